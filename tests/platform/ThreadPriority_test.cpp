// Thread priorities as nice values of the calling thread only; raising the
// priority without the privilege is ignored, never an error.
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace trawlix::platform {
namespace {

int OwnNice() {
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// The nice value a fresh thread ends with after applying `priority`.
int NiceAfter(TThreadPriority priority) {
  int result = 0;
  std::thread([&] {
    ApplyThreadPriority(priority);
    result = OwnNice();
  }).join();
  return result;
}

TEST(ThreadPriority, OffsetsAreOrdered) {
  for (int p = tpIdle; p < tpTimeCritical; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(NiceOffsetOf(static_cast<TThreadPriority>(p)),
              NiceOffsetOf(static_cast<TThreadPriority>(p + 1)));
  }
  EXPECT_EQ(NiceOffsetOf(tpNormal), 0);
}

TEST(ThreadPriority, LoweringAppliesToTheCallingThreadOnly) {
  const int base = OwnNice();
  EXPECT_EQ(NiceAfter(tpLowest), std::min(base + 10, 19));
  EXPECT_EQ(NiceAfter(tpIdle), 19);
  EXPECT_EQ(NiceAfter(tpNormal), base);
  EXPECT_EQ(OwnNice(), base);
}

TEST(ThreadPriority, RaisingIsAppliedOrIgnored) {
  const int base = OwnNice();
  const int raised = NiceAfter(tpHighest);
  // Without the privilege nothing changes; with it the value drops by 10.
  EXPECT_TRUE(raised == base || raised == std::max(base - 10, -20)) << raised;
  EXPECT_EQ(OwnNice(), base);
}

}  // namespace
}  // namespace trawlix::platform
