/*
 * Wraps the descriptor from WatchEndSignals in a socket notifier and records each request before
 * announcing it; a negative descriptor leaves the object not watching.
 */
#include "gui/desktop/EndRequests.h"

#include <QSocketNotifier>

#include "platform/EndSignals.h"

namespace trawlix {

EndRequests::EndRequests(QObject* parent) : QObject(parent) {
  const int fd = platform::WatchEndSignals();
  if (fd < 0) return;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this, fd] {
    if (const int number = platform::TakeEndSignal(fd)) {
      requested_ = true;
      emit EndRequested(number);
    }
  });
}

}  // namespace trawlix
