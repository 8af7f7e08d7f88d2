/*
 * Checks moving items to the trash: the item lands in "files" and a matching ".trashinfo" record
 * in "info" says where it came from and when. Most tests point the home trash into a temporary
 * tree through PlacesIn, call MoveToTrash and then read both folders back from disk. The two
 * halves must stay in step: a name used in one is used in the other, and a failed move leaves no
 * record.
 */
#include "core/actions/MoveToTrash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::IsFolderThere;
using testing::IsThere;
using testing::ReadWholeFile;
using testing::TempTree;

// The trash lies two levels down in the test's own tree, so the user's real home trash is not
// touched and the folders above it may be missing too. The user id is the real one, which also
// names the trash folder on other volumes.
TrashPlaces PlacesIn(const TempTree& tree) {
  return TrashPlaces{tree.Path("data/Trash"), ::getuid()};
}

TEST(MoveToTrash, PathValueIsPercentEncodedByteByByte) {
  struct Case {
    const char* name;
    std::string path;
    std::string value;
  };
  // Letters, digits, "/", "-", "_", "." and "~" stay as they are; the other bytes here become "%"
  // and two upper-case hex digits. Encoding works on bytes, so a two-byte UTF-8 letter gives two
  // groups and a lone Latin-1 byte gives one.
  const Case cases[] = {
      {"plain", "/home/u/a-b_c.~txt", "/home/u/a-b_c.~txt"},
      {"blank and percent", "/a b/100%", "/a%20b/100%25"},
      {"UTF-8 bytes", "/caf\xc3\xa9", "/caf%C3%A9"},
      {"bytes that are not UTF-8", "/caf\xe9", "/caf%E9"},
      {"reserved characters", "/a#b?c&d=e;f", "/a%23b%3Fc%26d%3De%3Bf"},
      {"newline cannot break the record", "/a\nPath=/etc", "/a%0APath%3D/etc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrashInfoPathValue(c.path), c.value);
  }
}

TEST(MoveToTrash, InfoTextHasPathAndLocalDeletionDate) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The date is written in local time, so the time zone is set to UTC first; 1700000000 seconds is
  // then 22:13:20 on 14 November 2023. The setting stays in force for later tests in this process.
  EXPECT_EQ(TrashInfoText("/x y", 1700000000),
            "[Trash Info]\nPath=/x%20y\nDeletionDate=2023-11-14T22:13:20\n");
}

TEST(MoveToTrash, FileAndFolderGoToFilesWithTheirInfoRecords) {
  TempTree tree;
  tree.Folder("work");
  tree.File("work/report 1.txt", "data");
  tree.Folder("work/folder");
  tree.File("work/folder/inner", "x");
  const TrashPlaces places = PlacesIn(tree);  // the trash folder does not exist yet

  EXPECT_EQ(MoveToTrash(tree.Path("work/report 1.txt"), places), TrashOutcome::Trashed);
  EXPECT_EQ(MoveToTrash(tree.Path("work/folder"), places), TrashOutcome::Trashed);
  EXPECT_FALSE(IsThere(tree.Path("work/report 1.txt")));
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/report 1.txt")), "data");
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/folder/inner")), "x");

  const std::string info = ReadWholeFile(tree.Path("data/Trash/info/report 1.txt.trashinfo"));
  // The dot does not match a line feed, so the captured path is limited to one line, and
  // regex_match needs the whole text to fit, so an additional line in the record would fail.
  const std::regex record(
      "\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(info, parts, record)) << info;
  EXPECT_EQ(parts[1].str(), TrashInfoPathValue(tree.Path("work/report 1.txt")));
  EXPECT_TRUE(parts[1].str().starts_with("/"));  // absolute in the home trash
  EXPECT_TRUE(IsThere(tree.Path("data/Trash/info/folder.trashinfo")));

  struct stat status {};
  ASSERT_EQ(::stat(tree.Path("data/Trash").c_str(), &status), 0);
  // The move itself had to create this folder, and it must be open to its owner only.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(MoveToTrash, SameNameTwiceGetsASecondNameAndNonUtf8NamesWork) {
  TempTree tree;
  tree.Folder("one");
  tree.Folder("two");
  const std::string name = "r\xe9sum\xe9";  // Latin-1 bytes
  tree.File("one/" + name, "first");
  tree.File("two/" + name, "second");
  const TrashPlaces places = PlacesIn(tree);
  EXPECT_EQ(MoveToTrash(tree.Path("one/" + name), places), TrashOutcome::Trashed);
  EXPECT_EQ(MoveToTrash(tree.Path("two/" + name), places), TrashOutcome::Trashed);
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/" + name)), "first");
  // The number goes behind the full name and the record takes the same name, "<name>.2.trashinfo".
  // Its Path still gives the original name without ".2", since that is where the item would go
  // back to.
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/" + name + ".2")), "second");
  const std::string info = ReadWholeFile(tree.Path("data/Trash/info/" + name + ".2.trashinfo"));
  EXPECT_NE(info.find("/two/r%E9sum%E9\n"), std::string::npos) << info;
}

TEST(MoveToTrash, StaleEntryInFilesIsNotReplaced) {
  TempTree tree;
  tree.File("a", "new");
  tree.Folder("data");
  tree.Folder("data/Trash");
  tree.Folder("data/Trash/files");
  tree.Folder("data/Trash/info");
  // The name "a" is free in "info" but taken in "files", so looking at the records alone would not
  // reveal the clash.
  tree.File("data/Trash/files/a", "stale, without a record");
  EXPECT_EQ(MoveToTrash(tree.Path("a"), PlacesIn(tree)), TrashOutcome::Trashed);
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/a")), "stale, without a record");
  EXPECT_EQ(ReadWholeFile(tree.Path("data/Trash/files/a.2")), "new");
  // A record left under the given-up name would wrongly describe the stale file.
  EXPECT_FALSE(IsThere(tree.Path("data/Trash/info/a.trashinfo")));
}

TEST(MoveToTrash, LinkGoesItselfAndMissingPathsAnswerMissing) {
  TempTree tree;
  tree.Folder("target");
  tree.File("target/keep", "k");
  tree.Link(tree.Path("target"), "link");
  const TrashPlaces places = PlacesIn(tree);
  EXPECT_EQ(MoveToTrash(tree.Path("link"), places), TrashOutcome::Trashed);
  EXPECT_EQ(ReadWholeFile(tree.Path("target/keep")), "k");
  struct stat status {};
  // lstat looks at the link itself; stat would follow it and report the folder.
  ASSERT_EQ(::lstat(tree.Path("data/Trash/files/link").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(MoveToTrash(tree.Path("nothing"), places), TrashOutcome::Missing);
}

TEST(MoveToTrash, TheTrashItselfIsNeverTrashed) {
  TempTree tree;
  tree.Folder("data");
  const TrashPlaces places = PlacesIn(tree);
  tree.File("x", "x");
  // This first move creates the trash, so that "data" really contains it when it is passed in
  // next.
  ASSERT_EQ(MoveToTrash(tree.Path("x"), places), TrashOutcome::Trashed);
  EXPECT_EQ(MoveToTrash(tree.Path("data"), places), TrashOutcome::Failed);
  EXPECT_TRUE(IsFolderThere(tree.Path("data/Trash/files")));
}

TEST(MoveToTrash, ReadOnlyFolderFailsAndKeepsTheItem) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempTree tree;
  tree.Folder("locked");
  tree.File("locked/f", "f");
  ::chmod(tree.Path("locked").c_str(), 0555);
  // Taking an entry out of a folder needs write permission on that folder, which mode 0555
  // removes; the file's own mode does not matter.
  EXPECT_EQ(MoveToTrash(tree.Path("locked/f"), PlacesIn(tree)), TrashOutcome::Failed);
  EXPECT_TRUE(IsThere(tree.Path("locked/f")));
  EXPECT_EQ(testing::CountEntries(tree.Path("data/Trash/info")), 0);
}

// An item on another volume than the home trash goes to that volume's
// ".Trash-<uid>" with a Path= relative to the volume's top. Needs a second
// writable volume (a tmpfs on /dev/shm).
TEST(MoveToTrash, OtherVolumeUsesItsOwnTrashWithRelativePath) {
  TempTree home;
  struct stat homeStatus {};
  struct stat shmStatus {};
  // Different device numbers show that the two places are separate volumes.
  if (::stat(home.Root().c_str(), &homeStatus) != 0 || ::stat("/dev/shm", &shmStatus) != 0 ||
      homeStatus.st_dev == shmStatus.st_dev || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable volume";
  const std::string volumeTrash = "/dev/shm/.Trash-" + std::to_string(::getuid());
  // Noted before the move, so that the cleanup removes the volume's trash folders only if they
  // were not there earlier.
  const bool trashExisted = IsThere(volumeTrash);
  // mkdtemp writes the generated name over the X characters, so this has to be a writable array.
  char pattern[] = "/dev/shm/trawlix-trash-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string name = folder.substr(folder.rfind('/') + 1);
  const std::string file = folder + "/moved file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("v", f);
    std::fclose(f);
  }

  const TrashOutcome outcome = MoveToTrash(file, PlacesIn(home));
  const std::string trashed = volumeTrash + "/files/moved file";
  // The record and the item's presence are read into locals now, because the cleanup deletes both
  // before the checks run.
  const std::string info = ReadWholeFile(volumeTrash + "/info/moved file.trashinfo");
  const bool inTrash = IsThere(trashed);
  // Clean up what this test put on the shared volume before checking.
  ::unlink(trashed.c_str());
  ::unlink((volumeTrash + "/info/moved file.trashinfo").c_str());
  ::rmdir(folder.c_str());
  if (!trashExisted) {
    ::rmdir((volumeTrash + "/files").c_str());
    ::rmdir((volumeTrash + "/info").c_str());
    ::rmdir(volumeTrash.c_str());
  }
  EXPECT_EQ(outcome, TrashOutcome::Trashed);
  EXPECT_TRUE(inTrash);
  // The line feed before "Path=" and the folder name right after it pin down that the path starts
  // without a slash or the mount point.
  EXPECT_NE(info.find("\nPath=" + name + "/moved%20file\n"), std::string::npos) << info;
  EXPECT_FALSE(IsThere(home.Path("data/Trash/files/moved file")));
}

}  // namespace
}  // namespace trawlix
