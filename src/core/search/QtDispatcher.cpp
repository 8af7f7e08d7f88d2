// A locked task queue woken through Qt's queued invocations.
#include "core/search/QtDispatcher.h"

#include <QMetaObject>
#include <QThread>
#include <deque>
#include <mutex>
#include <utility>

namespace trawlix {

struct QtDispatcher::Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  // One queued invocation is on its way; further posts ride on it.
  bool wakePending = false;
  bool closed = false;
  // Posts go to this private object rather than to the context, so that a
  // context destroyed first never receives a post through a dangling pointer.
  QObject* receiver = nullptr;
  // Read on the owner's thread only, where the context also dies.
  QPointer<QObject> context;

  // Owner's thread: runs the tasks queued at the moment of the call. Tasks
  // posted meanwhile wait for the next wake, so a task that posts again
  // cannot keep the owner here.
  void RunQueued() {
    std::size_t count;
    {
      std::lock_guard lock(mutex);
      count = tasks.size();
    }
    while (count-- > 0) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex);
        if (closed || tasks.empty()) return;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      if (context.isNull()) continue;  // the owner is gone: drop, never run
      if (task) task();
    }
  }
};

QtDispatcher::QtDispatcher(QObject* context)
    : ownerThread_(context != nullptr ? context->thread() : QThread::currentThread()),
      queue_(std::make_shared<Queue>()) {
  queue_->context = context;
  queue_->receiver = new QObject;
  if (queue_->receiver->thread() != ownerThread_) queue_->receiver->moveToThread(ownerThread_);
}

QtDispatcher::~QtDispatcher() {
  std::deque<std::function<void()>> dropped;
  QObject* receiver;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    dropped.swap(queue_->tasks);
    receiver = std::exchange(queue_->receiver, nullptr);
  }
  // Deleting the receiver discards the invocations still queued for it.
  if (receiver->thread() == QThread::currentThread()) {
    delete receiver;
  } else {
    receiver->deleteLater();
  }
}

bool QtDispatcher::IsOwnerThread() const {
  return QThread::currentThread() == ownerThread_;
}

void QtDispatcher::Post(std::function<void()> task) {
  std::lock_guard lock(queue_->mutex);
  if (queue_->closed) return;
  queue_->tasks.push_back(std::move(task));
  if (queue_->wakePending) return;
  queue_->wakePending = true;
  // Posted under the lock so that the destructor cannot delete the receiver
  // between the check above and this call.
  QMetaObject::invokeMethod(
      queue_->receiver,
      [weak = std::weak_ptr<Queue>(queue_)] {
        const auto queue = weak.lock();
        if (!queue) return;
        {
          std::lock_guard lock(queue->mutex);
          queue->wakePending = false;
        }
        queue->RunQueued();
      },
      Qt::QueuedConnection);
}

void QtDispatcher::ProcessPending() {
  if (!IsOwnerThread()) return;
  // Keep the queue alive even if a task destroys this dispatcher.
  const auto queue = queue_;
  queue->RunQueued();
}

}  // namespace trawlix
