#pragma once

#include <fcntl.h>

#include <cerrno>

namespace trawlix::platform {

// openat() again when a signal interrupted it (a slow network mount, a FIFO);
// any other failure is the caller's, with errno set.
inline int RetryOpenAt(int dir, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(dir, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace trawlix::platform
