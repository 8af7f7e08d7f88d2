// The search component's dispatcher for a Qt owner: tasks posted from any
// thread run on the thread of a QObject, either through one queued invocation
// on its event loop or when the owner serves the queue itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "engine/Dispatcher.h"

class QThread;

namespace trawlix {

class QtDispatcher final : public Dispatcher {
 public:
  // Tasks run on the thread `context` lives in; create the dispatcher there.
  // Once `context` is destroyed, queued and later tasks are dropped unrun.
  explicit QtDispatcher(QObject* context);
  ~QtDispatcher() override;

  QtDispatcher(const QtDispatcher&) = delete;
  QtDispatcher& operator=(const QtDispatcher&) = delete;

  // Any thread. Wakes the owner's event loop once for any number of tasks.
  void Post(std::function<void()> task) override;
  // Owner's thread only: runs the tasks queued so far, and nothing else of
  // the event loop, so a waiting StopSearch cannot re-enter window handlers.
  void ProcessPending() override;

  bool IsOwnerThread() const;

 private:
  struct Queue;

  QThread* ownerThread_;
  // Shared with the queued invocations, which hold it weakly and so find it
  // gone when they arrive after this dispatcher.
  std::shared_ptr<Queue> queue_;
};

}  // namespace trawlix
