#include "platform/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace trawlix::platform {
namespace {

int gWriteEnd = -1;
int gReadEnd = -1;

void OnEndSignal(int number) {
  const int saved = errno;  // the interrupted code may be reading errno
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds a request to end: losing this one is harmless.
  [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
  errno = saved;
}

}  // namespace

int WatchEndSignals() {
  if (gReadEnd >= 0) return gReadEnd;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  gReadEnd = ends[0];
  gWriteEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP})
    ::sigaction(number, &action, nullptr);
  return gReadEnd;
}

int TakeEndSignal(int fd) {
  unsigned char byte = 0;
  int number = 0;
  // Several signals in a row ask for the same end: the pipe is emptied.
  while (::read(fd, &byte, 1) == 1)
    number = byte;
  return number;
}

}  // namespace trawlix::platform
