// Pins the process's time zone (TZ) for the life of a test and restores the
// one it found, so that local-time conversions give the same answers on
// every machine.
#pragma once

#include <time.h>

#include <cstdlib>
#include <string>

namespace trawlix::testing {

class PinnedTimeZone {
 public:
  explicit PinnedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    Pin(zone);
  }
  ~PinnedTimeZone() {
    if (hadZone_) {
      ::setenv("TZ", oldZone_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  PinnedTimeZone(const PinnedTimeZone&) = delete;
  PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

  // Moves to another zone; the destructor still restores the original.
  void Pin(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }

 private:
  bool hadZone_ = false;
  std::string oldZone_;
};

}  // namespace trawlix::testing
