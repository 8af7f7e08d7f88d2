// The requests to end the program that come from outside the window: the
// end signals (a logout's SIGTERM, Ctrl+C, a closed terminal), turned into a
// Qt signal on the event loop so the window can save and clean up in order.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace trawlix {

class EndRequests : public QObject {
  Q_OBJECT

 public:
  // Starts watching for the end signals; one object per program, as the
  // signals are the whole process's.
  explicit EndRequests(QObject* parent = nullptr);
  bool IsWatching() const { return notifier_ != nullptr; }
  // True once a request came, also one that came before anything listened.
  bool WasRequested() const { return requested_; }

 signals:
  // The program was asked to end; `number` is the signal.
  void EndRequested(int number);

 private:
  QSocketNotifier* notifier_ = nullptr;
  bool requested_ = false;
};

}  // namespace trawlix
