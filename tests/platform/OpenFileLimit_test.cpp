// Raising the descriptor limit for the walk and giving started programs the
// limit the process began with.
#include "platform/OpenFileLimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace trawlix::platform {
namespace {

TEST(OpenFileLimit, RaisesToTheHardLimitAndRestoresTheStartingOne) {
  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
  if (original.rlim_max == RLIM_INFINITY || original.rlim_max < 64)
    GTEST_SKIP() << "no finite hard limit to raise to";
  rlimit lowered = original;
  lowered.rlim_cur = 48;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  EXPECT_EQ(OpenFileLimit(), 48u);

  RaiseOpenFileLimit();
  EXPECT_EQ(OpenFileLimit(), static_cast<std::size_t>(original.rlim_max));
  RestoreStartingOpenFileLimit();
  EXPECT_EQ(OpenFileLimit(), 48u);

  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);
}

}  // namespace
}  // namespace trawlix::platform
