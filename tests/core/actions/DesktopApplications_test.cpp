/*
 * Writes small application folders, association lists and a cache into a temporary tree and checks
 * which desktop entry ids are offered for a MIME type, and in what order. SetUp makes the folders
 * and points folders_ at them; each test adds its files and settings first and constructs
 * DesktopApplications after that, so the database finds them in place.
 */
#include "core/actions/DesktopApplications.h"

#include <gtest/gtest.h>

#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::TempTree;

// The text in extra lands in the same group, after MimeType, so it can add keys such as Hidden or
// TryExec. The Exec program is made up from the name, and no test here starts it.
std::string App(const char* name, const char* mimeTypes, const char* extra = "") {
  return std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + name +
         " %F\nMimeType=" + mimeTypes + "\n" + extra;
}

QStringList Ids(const std::vector<DesktopEntry>& entries) {
  QStringList ids;
  for (const DesktopEntry& entry : entries)
    ids << entry.Id;
  return ids;
}

// A user data folder, a system one and a user config folder, as a desktop has.
class DesktopApplicationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each parent stands before its subfolders in this list.
    for (const char* folder : {"user", "user/applications", "system", "system/applications",
                               "system/applications/kde", "config", "etc"})
      tree_.Folder(folder);
    folders_.DataHome = QString::fromStdString(tree_.Path("user"));
    folders_.DataDirs = {QString::fromStdString(tree_.Path("system"))};
    folders_.ConfigHome = QString::fromStdString(tree_.Path("config"));
    folders_.ConfigDirs = {QString::fromStdString(tree_.Path("etc"))};
  }
  TempTree tree_;
  XdgFolders folders_;
};

TEST_F(DesktopApplicationsTest, DefaultFirstThenAddedThenCachedThenListed) {
  tree_.File("system/applications/editor.desktop", App("editor", "text/plain;"));
  tree_.File("system/applications/viewer.desktop", App("viewer", "text/plain;"));
  // A file in a subfolder gets an id with a dash for the slash: kde/writer.desktop is
  // kde-writer.desktop in the lists.
  tree_.File("system/applications/kde/writer.desktop", App("writer", "text/plain;"));
  tree_.File("system/applications/other.desktop", App("other", "image/png;"));
  tree_.File("system/applications/cached.desktop", App("cached", ""));
  tree_.File("system/applications/mimeinfo.cache",
             "[MIME Cache]\ntext/plain=cached.desktop;viewer.desktop;\n");
  tree_.File("config/mimeapps.list",
             "[Default Applications]\ntext/plain=missing.desktop;kde-writer.desktop;\n"
             "[Added Associations]\ntext/plain=other.desktop;\n");
  const DesktopApplications database(folders_);
  // missing.desktop has no file and is skipped, so the second default leads. "other" comes in
  // through the added association although its own MimeType names image/png, and "cached" through
  // the cache although its MimeType is empty. "viewer" is named by both the cache and its own
  // entry but appears once; "editor" is left for the end.
  EXPECT_EQ(Ids(database.ApplicationsFor({QStringLiteral("text/plain")})),
            QStringList({"kde-writer.desktop", "other.desktop", "cached.desktop", "viewer.desktop",
                         "editor.desktop"}));
  EXPECT_TRUE(database.ApplicationsFor({QStringLiteral("audio/x-none")}).empty());
}

TEST_F(DesktopApplicationsTest, RemovedHiddenAndShadowedEntriesAreLeftOut) {
  tree_.File("system/applications/editor.desktop", App("editor", "text/plain;"));
  tree_.File("system/applications/viewer.desktop", App("viewer", "text/plain;"));
  tree_.File("system/applications/gone.desktop", App("gone", "text/plain;"));
  tree_.File("system/applications/tried.desktop",
             App("tried", "text/plain;", "TryExec=trawlix-no-such-program\n"));
  // The user's own copy hides the system's entry.
  tree_.File("user/applications/gone.desktop", App("gone", "text/plain;", "Hidden=true\n"));
  tree_.File("config/mimeapps.list", "[Removed Associations]\ntext/plain=viewer.desktop;\n");
  const DesktopApplications database(folders_);
  // "viewer" is removed for this type, "gone" is hidden by the user's copy, and "tried" names a
  // TryExec program that cannot be found.
  EXPECT_EQ(Ids(database.ApplicationsFor({QStringLiteral("text/plain")})),
            QStringList({"editor.desktop"}));
  // Hiding takes an entry out of the database altogether, whereas a removed association affects
  // the type's list, so Find still returns "viewer".
  EXPECT_FALSE(database.Find(QStringLiteral("gone.desktop")));
  EXPECT_TRUE(database.Find(QStringLiteral("viewer.desktop")));
}

TEST_F(DesktopApplicationsTest, ParentTypesFollowTheTypeItself) {
  tree_.File("system/applications/editor.desktop", App("editor", "text/plain;"));
  tree_.File("system/applications/cc.desktop", App("cc", "text/x-csrc;"));
  const DesktopApplications database(folders_);
  // The caller gives the types from the most specific to its parent, and the result keeps that
  // order.
  EXPECT_EQ(
      Ids(database.ApplicationsFor({QStringLiteral("text/x-csrc"), QStringLiteral("text/plain")})),
      QStringList({"cc.desktop", "editor.desktop"}));
}

TEST_F(DesktopApplicationsTest, TheDesktopsOwnListComesFirst) {
  tree_.File("system/applications/a.desktop", App("a", ""));
  tree_.File("system/applications/b.desktop", App("b", ""));
  tree_.File("config/mimeapps.list", "[Default Applications]\nimage/png=a.desktop\n");
  tree_.File("config/xfce-mimeapps.list", "[Default Applications]\nimage/png=b.desktop\n");
  // The desktop's name is the prefix of its list file, xfce-mimeapps.list, which counts before the
  // general mimeapps.list.
  folders_.Desktops = {QStringLiteral("xfce")};
  const DesktopApplications database(folders_);
  // One default is taken for the type, so "a" does not follow "b"; its empty MimeType gives it no
  // other way in.
  EXPECT_EQ(Ids(database.ApplicationsFor({QStringLiteral("image/png")})),
            QStringList({"b.desktop"}));
}

}  // namespace
}  // namespace trawlix
