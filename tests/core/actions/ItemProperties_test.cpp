/*
 * Checks the figures worked out for a set of selected paths: counts, a summed size, and text
 * fields that are filled for a single item but may stay empty for several. Each file test builds a
 * temporary tree, passes its paths to ComputeItemProperties and compares the returned record.
 * PermissionsText is called directly with mode words and needs no files.
 */
#include "core/actions/ItemProperties.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::TempTree;

TEST(ItemProperties, OneFileShowsItsOwnFigures) {
  TempTree tree;
  tree.File("notes.txt", "hello");
  ::chmod(tree.Path("notes.txt").c_str(), 0640);
  const ItemProperties figures = ComputeItemProperties({tree.Path("notes.txt")});
  EXPECT_EQ(figures.Items, 1);
  EXPECT_EQ(figures.Name, QStringLiteral("notes.txt"));
  EXPECT_EQ(figures.MimeType, QStringLiteral("text/plain"));
  EXPECT_FALSE(figures.TypeName.isEmpty());
  // Location comes without a trailing slash, but the tree's root ends in one, so it is added
  // before comparing.
  EXPECT_EQ(figures.Location.toStdString() + "/", tree.Root());
  EXPECT_EQ(figures.Size, 5u);
  EXPECT_EQ(figures.Permissions, QStringLiteral("-rw-r----- (640)"));
  EXPECT_TRUE(figures.Modified.isValid());
  EXPECT_TRUE(figures.Owner.contains(QLatin1Char(':')));
}

TEST(ItemProperties, FoldersAreSummedAndLinksInsideThemNotFollowed) {
  TempTree tree;
  tree.Folder("docs");
  tree.Folder("docs/deep");
  tree.File("docs/a", "123");
  tree.File("docs/deep/b", "4567");
  tree.Folder("big");
  tree.File("big/huge", std::string(1000, 'x'));
  tree.Link(tree.Path("big"), "docs/link-to-big");  // counted as one small entry
  tree.File("single", "12");

  const ItemProperties figures =
      ComputeItemProperties({tree.Path("docs"), tree.Path("single"), tree.Path("missing")});
  EXPECT_EQ(figures.Items, 2);  // the missing item is left out
  EXPECT_EQ(figures.Folders, 2);
  EXPECT_EQ(figures.Files, 4);  // a, b, the link, single
  EXPECT_LT(figures.Size, 1000u);
  // The three real files hold 3 + 4 + 2 = 9 bytes. The link may add its own small size, but
  // following it would add the 1000 bytes of big/huge.
  EXPECT_GE(figures.Size, 9u);
  EXPECT_TRUE(figures.Name.isEmpty());
  EXPECT_TRUE(figures.MimeType.isEmpty());  // a folder and a file
  EXPECT_EQ(figures.Location.toStdString() + "/", tree.Root());
  EXPECT_FALSE(figures.Modified.isValid());
}

TEST(ItemProperties, NothingThatExistsGivesNoItems) {
  const ItemProperties figures = ComputeItemProperties({"/nonexistent/trawlix/x"});
  EXPECT_EQ(figures.Items, 0);
  EXPECT_EQ(figures.Size, 0u);
}

TEST(ItemProperties, PermissionsText) {
  EXPECT_EQ(PermissionsText(S_IFDIR | 0755), QStringLiteral("drwxr-xr-x (755)"));
  // The set-user-ID bit appears only in the octal number; the letters keep a plain x.
  EXPECT_EQ(PermissionsText(S_IFREG | 04711), QStringLiteral("-rwx--x--x (4711)"));
  EXPECT_EQ(PermissionsText(S_IFLNK | 0777), QStringLiteral("lrwxrwxrwx (777)"));
}

}  // namespace
}  // namespace trawlix
