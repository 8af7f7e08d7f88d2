/*
 * Checks how a selection is cut down to the paths that exist and lie on the same volume as the
 * first existing one, keeping their order. Temporary files stand for one volume and /proc for
 * another.
 */
#include "core/actions/PropertiesSelection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::TempTree;

TEST(PropertiesSelection, MissingItemsDropAndOnlyTheFirstVolumeCounts) {
  TempTree tree;
  tree.File("a");
  tree.File("b");
  EXPECT_EQ(ItemsOnFirstVolume({tree.Path("gone"), tree.Path("a"), tree.Path("b")}),
            (std::vector<std::string>{tree.Path("a"), tree.Path("b")}));
  EXPECT_TRUE(ItemsOnFirstVolume({tree.Path("gone1"), tree.Path("gone2")}).empty());

  struct stat here {};
  struct stat proc {};
  ASSERT_EQ(::stat(tree.Root().c_str(), &here), 0);
  if (::stat("/proc/self", &proc) != 0 || proc.st_dev == here.st_dev)
    GTEST_SKIP() << "no second volume to compare";
  EXPECT_EQ(ItemsOnFirstVolume({tree.Path("a"), "/proc/self", tree.Path("b")}),
            (std::vector<std::string>{tree.Path("a"), tree.Path("b")}));
  // With the order turned round, the other volume wins, so position decides and not the kind of
  // volume.
  EXPECT_EQ(ItemsOnFirstVolume({"/proc/self", tree.Path("a")}),
            (std::vector<std::string>{"/proc/self"}));
}

}  // namespace
}  // namespace trawlix
