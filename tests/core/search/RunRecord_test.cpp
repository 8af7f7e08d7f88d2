// Run records: the comparison of two runs, the record's bytes read back, and
// the record kept in a state folder across runs of a tree that changed in
// between; damaged records are reported, never compared with, and replaced.
#include "core/search/RunRecord.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/search/RowFixtures.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;

// The values follow the field order of RunEntry: path, size, packed time, folder flag. Times in
// the comparison tests are plain small numbers because only their equality matters there.
RunEntry RunRow(std::string path, std::int64_t size, std::int32_t time, bool folder = false) {
  return {std::move(path), size, time, folder};
}

// The two runs list their rows in different orders, so rows have to be paired by path and not by
// position.
TEST(RunRecord, ComparisonMarksNewChangedAndListsGone) {
  const std::vector<RunEntry> previous = {
      RunRow("/t/same", 10, 100),    RunRow("/t/grown", 10, 100), RunRow("/t/touched", 10, 100),
      RunRow("/t/old-name", 5, 100), RunRow("/t/removed", 1, 1),  RunRow("/t/dir", 0, 7, true),
      RunRow("/t/became-dir", 0, 7),
  };
  // Each changed row differs in one field only: touched in its time (100 to 102), grown in its
  // size (10 to 11), became-dir in its folder flag. Any one of the three must be enough for
  // Changed.
  const std::vector<RunEntry> current = {
      RunRow("/t/touched", 10, 102),
      RunRow("/t/new-name", 5, 100),
      RunRow("/t/same", 10, 100),
      RunRow("/t/grown", 11, 100),
      RunRow("/t/added", 3, 3),
      RunRow("/t/dir", 0, 7, true),
      RunRow("/t/became-dir", 0, 7, true),
  };
  const RunComparison comparison = CompareRuns(previous, current);
  // Marks run parallel to the current rows in the order they were passed, so the first mark
  // belongs to /t/touched.
  const std::vector<RunMark> expected = {RunMark::Changed, RunMark::New, RunMark::Same,
                                         RunMark::Changed, RunMark::New, RunMark::Same,
                                         RunMark::Changed};
  EXPECT_EQ(comparison.Marks, expected);
  // New are new-name and added; changed are touched, grown and became-dir.
  EXPECT_EQ(comparison.NewCount, 2u);
  EXPECT_EQ(comparison.ChangedCount, 3u);
  ASSERT_EQ(comparison.Gone.size(), 2u);
  // A rename is not recognised as one: old-name is gone and new-name is new, although size and
  // time are equal.
  EXPECT_EQ(comparison.Gone[0], RunRow("/t/old-name", 5, 100));
  EXPECT_EQ(comparison.Gone[1], RunRow("/t/removed", 1, 1));

  // Against an empty run everything is new; an empty run has everything gone.
  EXPECT_EQ(CompareRuns({}, current).NewCount, current.size());
  // With no current rows, each previous row ends up in Gone.
  EXPECT_EQ(CompareRuns(previous, {}).Gone.size(), previous.size());
}

TEST(RunRecord, RecordsReadBackSortedAndAnyDamageIsRefused) {
  std::vector<RunEntry> entries = {
      RunRow("/home/u/b.txt", 1, 5),
      RunRow("/home/u/a.txt", std::int64_t{5} << 40, -1),  // beyond 4 GB, every time bit set
      RunRow("/home/u/sub/caf\xc3\xa9", 0, 9, true),
      RunRow(std::string("/home/u/\xff\x01raw", 13), 7, 0),  // not UTF-8
      RunRow("/home/u/a.txt", 1, 1),                         // a repeated path is kept once
  };
  // The checks below index `entries` in its original order, so encoding must sort a copy and leave
  // the caller's vector alone.
  const std::string bytes = EncodeRun("/r/x.rules", entries);
  std::vector<RunEntry> read;
  QString problem;
  ASSERT_TRUE(DecodeRun(bytes, "/r/x.rules", read, problem)) << problem.toStdString();
  ASSERT_EQ(read.size(), 4u);
  // entries[1] and entries[4] share the path a.txt. The first one wins, so the size read back is 5
  // << 40 and not 1.
  EXPECT_EQ(read[0], entries[1]);
  EXPECT_EQ(read[1], entries[0]);
  EXPECT_EQ(read[2], entries[2]);
  // The explicit length 13 in the fixture covers the 8 bytes of "/home/u/", the two raw bytes and
  // "raw". With signed chars 0xFF would be -1 and sort before the letters.
  EXPECT_EQ(read[3], entries[3]);  // bytes compare unsigned: 0xFF after every letter

  // Another rules file's record is not this one's.
  EXPECT_FALSE(DecodeRun(bytes, "/r/y.rules", read, problem));
  // `read` still held four rows from the successful call, so a refusal has to clear it; a caller
  // cannot pick up stale rows.
  EXPECT_TRUE(read.empty());
  // Every cut and every changed byte is noticed.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(DecodeRun(bytes.substr(0, length), "/r/x.rules", read, problem)) << length;
  // XOR with 0x20 flips exactly one bit, so the byte differs from the original whatever its value
  // was. A single flipped bit anywhere must be enough for a refusal.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(DecodeRun(damaged, "/r/x.rules", read, problem)) << at;
    EXPECT_FALSE(problem.isEmpty());
  }
  // Bytes after the end count as damage too, so a record must be used up exactly.
  EXPECT_FALSE(DecodeRun(bytes + "x", "/r/x.rules", read, problem));
  EXPECT_FALSE(DecodeRun("", "/r/x.rules", read, problem));
}

// A tree whose files are listed as a search would list them.
class RunRecordTree : public ::testing::Test {
 protected:
  // Only the rules file is made here. The tree appears with the first Write, and the state folder
  // is left for CompareWithLastRun to create, so the tests also cover a first start without one.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    tree_ = fs::path(dir_.path().toStdString()) / "tree";
    state_ = dir_.path() + QStringLiteral("/state/trawlix/runs");
    rules_ = dir_.path() + QStringLiteral("/mine.rules");
    QFile rules(rules_);
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  }

  // The temporary stream is closed at the end of its statement. SetTime has to come after that,
  // because writing the data would set the modification time to now.
  void Write(const std::string& name, std::size_t bytes, std::time_t modified) {
    const fs::path path = tree_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    SetTime(name, modified);
  }
  void SetTime(const std::string& name, std::time_t modified) {
    // The first slot is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (tree_ / name).c_str(), times, 0), 0);
  }

  // Every file under the tree, with the size and the packed time the list keeps.
  std::vector<RunEntry> Listed() const {
    // The directory iterator promises no order, so callers must look rows up by path or keep the
    // vector they passed on.
    std::vector<RunEntry> entries;
    for (const auto& item : fs::recursive_directory_iterator(tree_)) {
      // Folders are skipped, which is why the folder flag below can be a constant false.
      if (!item.is_regular_file()) continue;
      struct stat status {};
      ::stat(item.path().c_str(), &status);
      std::tm local{};
      // The packed time is local time. tm_year counts from 1900 and tm_mon from 0, hence the
      // corrections in the call below.
      localtime_r(&status.st_mtime, &local);
      const std::int32_t packed =
          testing::PackedDosTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, local.tm_sec);
      entries.push_back({item.path().string(), status.st_size, packed, false});
    }
    return entries;
  }

  // Builds the same absolute path text that Listed reports, so the two can be compared as strings.
  std::string Path(const std::string& name) const { return (tree_ / name).string(); }

  // Owns everything the fixture writes and removes it on destruction, so the paths below are valid
  // only as long as it lives.
  QTemporaryDir dir_;
  fs::path tree_;
  QString state_;
  QString rules_;
};

TEST_F(RunRecordTree, ASecondRunSeesWhatChangedInTheTree) {
  // One fixed time for all files, so that only the deliberate edits below can make a row differ.
  const std::time_t t = 1600000000;
  Write("same.txt", 10, t);
  Write("grows.txt", 10, t);
  Write("touched.txt", 10, t);
  Write("sub/removed.txt", 3, t);
  Write("sub/old-name.txt", 4, t);

  // One call does two jobs: it compares with the stored record and then stores these rows as the
  // new one. Each further call therefore compares with the one before it.
  const RunChanges first = CompareWithLastRun(state_, rules_, Listed());
  EXPECT_FALSE(first.HadPrevious);
  EXPECT_TRUE(first.Notes.isEmpty()) << first.Notes.join(' ').toStdString();
  EXPECT_EQ(first.Comparison.NewCount, 0u);  // nothing to compare with: no marks
  // The path follows from the state folder and the rules file alone, so the test can find the
  // record without being told where it was written.
  const QString record = RunRecordPath(state_, rules_);
  ASSERT_TRUE(QFile::exists(record));
  // The record lists the paths of a user's files, so neither group nor others may read it.
  EXPECT_EQ(QFile(record).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

  Write("added.txt", 1, t);
  Write("grows.txt", 20, t);
  // The packed time halves its seconds, so a shift of one second could vanish: seconds 40 and 41
  // both pack as 20. A whole minute is sure to show.
  SetTime("touched.txt", t + 60);
  fs::remove(tree_ / "sub/removed.txt");
  fs::rename(tree_ / "sub/old-name.txt", tree_ / "sub/new-name.txt");

  // The rows are kept in a variable because the marks refer to them by index; a second Listed call
  // might return another order.
  const std::vector<RunEntry> now = Listed();
  const RunChanges second = CompareWithLastRun(state_, rules_, now);
  ASSERT_TRUE(second.HadPrevious);
  EXPECT_TRUE(second.Notes.isEmpty());
  std::map<std::string, RunMark> marks;
  for (std::size_t i = 0; i < now.size(); ++i)
    marks[now[i].Path] = second.Comparison.Marks[i];
  const std::map<std::string, RunMark> expected = {
      {Path("same.txt"), RunMark::Same},        {Path("grows.txt"), RunMark::Changed},
      {Path("touched.txt"), RunMark::Changed},  {Path("added.txt"), RunMark::New},
      {Path("sub/new-name.txt"), RunMark::New},
  };
  EXPECT_EQ(marks, expected);
  std::vector<std::string> gone;
  for (const RunEntry& entry : second.Comparison.Gone)
    gone.push_back(entry.Path);
  // The gone paths are compared as a list, so their order matters here: old-name comes before
  // removed.
  EXPECT_EQ(gone, (std::vector<std::string>{Path("sub/old-name.txt"), Path("sub/removed.txt")}));

  // The second run is now the last one: a third run without changes marks nothing.
  const RunChanges third = CompareWithLastRun(state_, rules_, Listed());
  // Had the second call not replaced the record, the added file and the edits would be marked
  // again here.
  EXPECT_EQ(third.Comparison.NewCount + third.Comparison.ChangedCount, 0u);
  EXPECT_TRUE(third.Comparison.Gone.empty());
}

TEST_F(RunRecordTree, ADamagedRecordIsReportedNotTrustedAndReplaced) {
  Write("a.txt", 1, 1600000000);
  const QString record = RunRecordPath(state_, rules_);
  // "empty" and "cut" hold the same empty bytes here; the loop tells them apart by the label and
  // fills the second one in.
  const std::vector<std::pair<const char*, QByteArray>> damages = {
      {"empty", QByteArray()},
      {"garbage", QByteArray("not a record at all")},
      {"cut", QByteArray()},  // filled below: the real record without its end
  };
  for (const auto& [what, bytes] : damages) {
    // Without this, the damaged state of one turn could reach into the next. The call after it
    // then writes a sound record to be damaged.
    QFile::remove(record);
    // The recorded path is not in the tree. If the damaged record were used after all, this path
    // would turn up in Gone.
    CompareWithLastRun(state_, rules_, {RunRow(Path("gone-if-trusted"), 1, 1)});
    QByteArray damaged = bytes;
    if (std::string(what) == "cut") {
      QFile whole(record);
      ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
      damaged = whole.readAll();
      // Three bytes off the end leave a record whose beginning is still genuine, which is harder
      // to notice than garbage.
      damaged.chop(3);
    }
    QFile file(record);
    // Truncate matters: the damaged bytes can be shorter than the record, and its old tail must
    // not remain behind them.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();

    const RunChanges changes = CompareWithLastRun(state_, rules_, Listed());
    EXPECT_FALSE(changes.HadPrevious) << what;
    ASSERT_EQ(changes.Notes.size(), 1) << what;
    EXPECT_TRUE(changes.Notes[0].contains(record)) << what;
    EXPECT_TRUE(changes.Comparison.Gone.empty()) << what;
    // A record that cannot be read counts as no previous run, not as an empty one. Against an
    // empty run a.txt would be marked new.
    EXPECT_EQ(changes.Comparison.NewCount, 0u) << what;
    // Replaced by a sound record of this run.
    const RunChanges next = CompareWithLastRun(state_, rules_, Listed());
    // The call that reported the damage also saved its own rows, so this run has something to
    // compare with again and no note is left.
    EXPECT_TRUE(next.HadPrevious) << what;
    EXPECT_TRUE(next.Notes.isEmpty()) << what;
  }
}

TEST_F(RunRecordTree, EachRulesFileHasItsOwnRecordAndAFailedSaveIsReported) {
  const QString other = dir_.path() + QStringLiteral("/other.rules");
  EXPECT_NE(RunRecordPath(state_, rules_), RunRecordPath(state_, other));
  // The same file named two ways is one record.
  EXPECT_EQ(RunRecordPath(state_, rules_),
            RunRecordPath(state_, dir_.path() + QStringLiteral("/./mine.rules")));
  // The path /x need not exist, as the rows are taken as passed and not looked up on disk.
  CompareWithLastRun(state_, rules_, {RunRow("/x", 1, 1)});
  // The same state folder already holds a record for `rules_`, yet the other rules file still
  // starts without a previous run.
  EXPECT_FALSE(CompareWithLastRun(state_, other, {RunRow("/x", 1, 1)}).HadPrevious);

  // A state folder that cannot be made: the comparison still answers.
  const QString blocked = dir_.path() + QStringLiteral("/blocked");
  // A plain file stands where a folder would be needed, so `blocked/runs` cannot be created even
  // by a user with full rights.
  QFile plain(blocked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  const RunChanges changes = CompareWithLastRun(blocked + QStringLiteral("/runs"), rules_, {});
  EXPECT_EQ(changes.Notes.size(), 1);
}

TEST(RunRecord, StateFolderFollowsXdgStateHome) {
  // qgetenv returns a null array for an unset variable and an empty one for a variable set to
  // nothing. The last line of the test uses that difference to restore the environment as it was.
  const QByteArray saved = qgetenv("XDG_STATE_HOME");
  qputenv("XDG_STATE_HOME", "/somewhere/state");
  EXPECT_EQ(RunRecordFolder(), QStringLiteral("/somewhere/state/trawlix/runs"));
  // The XDG rules call for absolute paths, so a relative value is ignored and the folder under the
  // home directory is used, just as when the variable is unset.
  qputenv("XDG_STATE_HOME", "relative/state");
  EXPECT_EQ(RunRecordFolder(), QDir::homePath() + QStringLiteral("/.local/state/trawlix/runs"));
  qunsetenv("XDG_STATE_HOME");
  EXPECT_EQ(RunRecordFolder(), QDir::homePath() + QStringLiteral("/.local/state/trawlix/runs"));
  if (!saved.isNull()) qputenv("XDG_STATE_HOME", saved);
}

}  // namespace
}  // namespace trawlix
