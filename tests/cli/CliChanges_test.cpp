// trawlix-cli --rules FILE --changes over a tree changed between two runs:
// the lines name exactly what was added, removed, grown, touched and renamed;
// the record lives in XDG_STATE_HOME; a damaged record is reported and
// replaced; --changes without --rules, or with another output, is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/CliProcess.h"

namespace trawlix {
namespace {

using namespace clitest;

// Runs trawlix-cli with one fixed rules file again and again over a tree that the test alters
// between runs, and checks what each run says has changed since the one before. The fixture makes
// a private folder holding the tree, the rules file and, through XDG_STATE_HOME, the program's own
// record. Put writes files of a chosen size and time, Changes starts the program, and In gives the
// path expected in its output. The order of runs matters: each successful run leaves the record
// that the next one is compared with.
class CliChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CliPath())) << "no trawlix-cli at '" << CliPath() << "'";
    setenv("TZ", "UTC", 1);
    tzset();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and pattern
    // holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "trawlix-changes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = fs::canonical(pattern);
    tree_ = base_ / "tree";
    // The child processes inherit it: the records stay inside the test's folder.
    setenv("XDG_STATE_HOME", (base_ / "state").c_str(), 1);
    rules_ = base_ / "tree.rules";
    WriteFile(rules_, "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileName=*\r\nPath=" +
                          tree_.string() + "\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\n");
  }

  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  // The time is set explicitly to 10:minute on 5 April 2023, so rewriting a file with the same
  // minute leaves its modification time unchanged.
  void Put(const std::string& name, std::size_t bytes, int minute) {
    WriteFile(tree_ / name, std::string(bytes, 'x'));
    SetModified(tree_ / name, 2023, 4, 5, 10, minute);
  }

  ProcessResult Changes(Args more = {}) {
    Args args = {CliPath(), "--rules", rules_.string(), "--changes"};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(args, StdoutTo::Capture, /*cLocale=*/true);
  }

  std::string In(const std::string& name) const { return (tree_ / name).string(); }

  fs::path base_;
  fs::path tree_;
  fs::path rules_;
};

TEST_F(CliChanges, TheSecondRunPrintsWhatChangedInTheTree) {
  Put("same.txt", 10, 0);
  Put("grows.txt", 10, 0);
  Put("touched.txt", 10, 0);
  Put("sub/removed.txt", 3, 0);
  Put("sub/old-name.txt", 4, 0);

  const ProcessResult first = Changes();
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "");  // nothing to compare with yet
  EXPECT_NE(first.err.find("no earlier run"), std::string::npos) << first.err;
  ASSERT_TRUE(fs::exists(base_ / "state/trawlix/runs"));

  Put("added.txt", 1, 0);
  // Size and time are varied one at a time: this file goes from 10 to 20 bytes at the same minute,
  // while touched.txt below keeps its 10 bytes and moves from 10:00 to 10:01. Either difference
  // alone must count as a change.
  Put("grows.txt", 20, 0);
  SetModified(tree_ / "touched.txt", 2023, 4, 5, 10, 1);
  fs::remove(tree_ / "sub/removed.txt");
  // A rename has no line of its own: the old path is reported gone and the new one new, which
  // brings both counts in the summary to 2.
  fs::rename(tree_ / "sub/old-name.txt", tree_ / "sub/new-name.txt");

  const ProcessResult second = Changes({"--stats"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Sorted(Lines(second.out)), Sorted({
                                           "new\t" + In("added.txt"),
                                           "new\t" + In("sub/new-name.txt"),
                                           "changed\t" + In("grows.txt"),
                                           "changed\t" + In("touched.txt"),
                                           "gone\t" + In("sub/old-name.txt"),
                                           "gone\t" + In("sub/removed.txt"),
                                       }));
  EXPECT_NE(second.err.find("2 new, 2 changed, 2 gone"), std::string::npos) << second.err;

  // Unchanged since: nothing to say, and no note either.
  const ProcessResult third = Changes();
  EXPECT_EQ(third.status, 0);
  EXPECT_EQ(third.out, "");
  EXPECT_EQ(third.err, "");
}

TEST_F(CliChanges, ADamagedRecordIsReportedAndReplaced) {
  Put("a.txt", 1, 0);
  ASSERT_EQ(Changes().status, 0);
  std::vector<fs::path> records;
  for (const auto& item : fs::directory_iterator(base_ / "state/trawlix/runs"))
    records.push_back(item.path());
  // The test overwrites records[0], so there must be exactly one record for it to be the one the
  // next run reads.
  ASSERT_EQ(records.size(), 1u);
  WriteFile(records[0], "TRAWLIX-RUN\x01\nthis is not what was written");

  // Added before the damaged run, so that a comparison with the old state would have had something
  // to print.
  Put("b.txt", 1, 0);
  const ProcessResult damaged = Changes();
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_EQ(damaged.out, "");  // never compared with the damaged record
  EXPECT_NE(damaged.err.find(records[0].string()), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;

  Put("c.txt", 1, 0);
  const ProcessResult after = Changes();
  // Only c.txt is new, which shows that the damaged run stored a fresh record already holding
  // a.txt and b.txt.
  EXPECT_EQ(after.out, "new\t" + In("c.txt") + "\n");
  EXPECT_EQ(after.err, "");
}

TEST_F(CliChanges, ChangesNeedARulesFileAndItsOwnOutput) {
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{"--changes", base_.string()}, "--changes needs --rules"},
      {{"--rules", rules_.string(), "--changes", "--format", "list"}, "--changes writes"},
      {{"--rules", rules_.string(), "--changes", "--output", (base_ / "o").string()},
       "--changes writes"},
  };
  for (const auto& c : cases) {
    Args args = c.args;
    args.insert(args.begin(), CliPath());
    const ProcessResult run = RunProgram(args);
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // The refusal must come before any state is written, so not even the state folder may appear.
    EXPECT_FALSE(fs::exists(base_ / "state")) << c.error;
  }
}

}  // namespace
}  // namespace trawlix
