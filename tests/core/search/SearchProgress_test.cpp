// The counters of a running search: the folder text handed from a writer
// thread is always one whole path, and the activity bar's steps.
#include "core/search/SearchProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace trawlix {
namespace {

// The second argument of FolderEntered decides whether the path is stored. The count rises either
// way, so two calls give 2 while the text stays at "/a/".
TEST(SearchProgress, CountsFoldersAndKeepsTheTextOnlyWhenAsked) {
  SearchProgress progress;
  progress.FolderEntered("/a/", true);
  progress.FolderEntered("/a/b/", false);
  EXPECT_EQ(progress.FoldersSearched(), 2u);
  EXPECT_EQ(progress.CurrentFolderText(), QStringLiteral("/a/"));
  // Asking takes the change: the two folders entered so far answer true once, and the next true
  // needs another FolderEntered.
  EXPECT_TRUE(progress.TakeFolderCountChange());
  EXPECT_FALSE(progress.TakeFolderCountChange());  // a walk stuck in one folder
  progress.FolderEntered("/c/", true);
  EXPECT_TRUE(progress.TakeFolderCountChange());

  // Reset has to bring back the count that TakeFolderCountChange compares with as well. Otherwise
  // the drop from 3 to 0 would be reported as a change below.
  progress.Reset();
  EXPECT_EQ(progress.FoldersSearched(), 0u);
  EXPECT_EQ(progress.CurrentFolderText(), QString());
  EXPECT_FALSE(progress.TakeFolderCountChange());
}

TEST(SearchProgress, FolderTextIsDecodedForDisplay) {
  SearchProgress progress;
  progress.FolderEntered("/home/\xc3\xa9t\xc3\xa9/", true);
  EXPECT_EQ(progress.CurrentFolderText(), QStringLiteral("/home/\u00e9t\u00e9/"));
  // The length 7 counts the byte 0xFF, which is not valid UTF-8. It shows as one U+FFFD, and the
  // text after it survives.
  progress.FolderEntered(std::string("/bad\xff/x", 7), true);
  EXPECT_EQ(progress.CurrentFolderText(), QStringLiteral("/bad\ufffd/x"));
}

TEST(SearchProgress, ReaderOnlySeesCompletePathsWhileAWriterRuns) {
  // Paths of very different lengths, so a torn read would mix a long tail
  // into a short head or cut a path short.
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) {
    std::string path = "/";
    // Each path repeats a letter of its own, from 3 characters for i = 0 to 1458 for i = 15, so a
    // mixture of two paths is never in the valid set.
    path.append(static_cast<std::size_t>(1 + i * 97), char('a' + i)).append("/");
    paths.push_back(path);
  }
  std::set<QString> valid;
  for (const auto& path : paths)
    valid.insert(QString::fromStdString(path));
  // The reader may ask before the writer has entered its first folder, so the empty text counts as
  // whole too.
  valid.insert(QString());

  SearchProgress progress;
  std::atomic<bool> done{false};
  constexpr std::uint32_t kWrites = 200000;
  std::thread writer([&] {
    for (std::uint32_t i = 0; i < kWrites; ++i)
      progress.FolderEntered(paths[i % paths.size()], true);
    done = true;
  });
  std::uint32_t lastCount = 0;
  int reads = 0;
  // The minimum of 100 reads keeps the loop meaningful when the writer finishes before the reader
  // has properly started.
  while (!done || reads < 100) {
    const QString text = progress.CurrentFolderText();
    ASSERT_TRUE(valid.count(text)) << "torn path of length " << text.size();
    const std::uint32_t count = progress.FoldersSearched();
    ASSERT_GE(count, lastCount);
    lastCount = count;
    ++reads;
  }
  // The exact totals below hold only once the writer has ended.
  writer.join();
  EXPECT_EQ(progress.FoldersSearched(), kWrites);
  // The last index is 199999, and 199999 % 16 is 15, so the longest path must remain. The 16 has
  // to match the size of paths.
  EXPECT_EQ(progress.CurrentFolderText(), QString::fromStdString(paths[(kWrites - 1) % 16]));
}

TEST(ActivityBarStep, TenStepsThenTheColoursSwapAndSwapBack) {
  const ActivityBarState start;
  // Literal values pin the two colours here, since the table below compares only against the named
  // constants.
  EXPECT_EQ(start.LevelColor, 0x40FF00u);
  EXPECT_EQ(start.BackgroundColor, 0x808080u);
  const struct {
    const char* name;
    int steps;
    ActivityBarState expected;
  } cases[] = {
      {"one step", 1, {10, kActivityGreen, kActivityGray}},
      {"nine steps", 9, {90, kActivityGreen, kActivityGray}},
      {"tenth step swaps to gray on green", 10, {0, kActivityGray, kActivityGreen}},
      {"filling again", 15, {50, kActivityGray, kActivityGreen}},
      {"twentieth step swaps back", 20, {0, kActivityGreen, kActivityGray}},
      {"third round", 30, {0, kActivityGray, kActivityGreen}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActivityBarState state;
    // The step returns a new state and is fed its own result: 15 steps are ten that fill and swap,
    // then five that reach 50.
    for (int i = 0; i < c.steps; ++i)
      state = ActivityBarStep(state);
    EXPECT_EQ(state, c.expected);
  }
}

TEST(ActivityBarStep, AnOddPositionStillWrapsAboveNinetyNine) {
  // 95 + 10 passes 99, so the bar restarts at 0, not at the remainder 5, and swaps its colours. 89
  // + 10 is exactly 99 and stays.
  EXPECT_EQ(ActivityBarStep({95, kActivityGreen, kActivityGray}),
            (ActivityBarState{0, kActivityGray, kActivityGreen}));
  EXPECT_EQ(ActivityBarStep({89, kActivityGreen, kActivityGray}),
            (ActivityBarState{99, kActivityGreen, kActivityGray}));
}

}  // namespace
}  // namespace trawlix
