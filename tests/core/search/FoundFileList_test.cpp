// Sorting the found-files list: the fast key sort against the column
// comparison applied row by row, the named orders of each column, column
// clicks, and the row container and match queue.
#include "core/search/FoundFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "core/search/RowFixtures.h"

namespace trawlix {
namespace {

using testing::Cat;
using testing::FormatWithExtensionColumn;
using testing::kKB;
using testing::MatchEntry;
using testing::PackedDosTime;

TFormatSettings DateFormats(const char* dateFormat) {
  TFormatSettings settings;
  settings.ShortDateFormat = dateFormat;
  settings.DateSeparator = SeparatorOfFormat(dateFormat, '/');
  return settings;
}

std::vector<std::string> Names(const std::vector<FoundFileRow>& rows) {
  std::vector<std::string> names;
  for (const FoundFileRow& row : rows)
    names.push_back(row.Name);
  return names;
}

// Rows built to hit the awkward cases: ASCII case and punctuation, non-ASCII
// and invalid UTF-8 names, folders, equal keys, long extensions, sizes on both
// sides of the grouping steps and of 2^31 KB, equal and invalid times.
std::vector<FoundFileRow> RandomRows(std::mt19937& random, std::size_t count) {
  const std::vector<std::string> stems = {"a",
                                          "B",
                                          "_x",
                                          "readme",
                                          "README",
                                          "Zeta",
                                          "\xC3\xA9t\xC3\xA9",
                                          "caf\xE9",
                                          "\xF0\x9F\x98\x80",
                                          "\xEE\x80\x80",
                                          "",
                                          ".hidden",
                                          "name.",
                                          "x.y",
                                          "abcdefghijklmnop",
                                          "ABCDEFGHIJKLMNOPq",
                                          "abcdefghijklmnopqr"};
  const std::vector<std::string> extensions = {
      "", "txt", "TXT", "Gz", "tar.GZ", "\xC3\x89XT", "\xFF", std::string(260, 'q')};
  const std::vector<std::string> folders = {"/b/", "/A/", "/a/", "/\xC3\xA9/", "/\xFF/", "/_/"};
  std::vector<FoundFolderRef> folderRefs;
  for (const std::string& folder : folders)
    folderRefs.push_back(MakeFoundFolder(folder));
  // "/a/" twice as distinct records: equal texts must rank equal.
  folderRefs.push_back(MakeFoundFolder("/a/"));
  const std::vector<std::int64_t> sizes = {0,
                                           1,
                                           kKB,
                                           999 * kKB,
                                           1000 * kKB,
                                           999999 * kKB,
                                           1000000 * kKB,
                                           2147483648LL * kKB,
                                           7,
                                           4096 * kKB + 1};
  const std::vector<std::int32_t> times = {
      PackedDosTime(2020, 1, 5, 0, 0, 0),   PackedDosTime(2021, 3, 1, 9, 5, 2),
      PackedDosTime(2020, 1, 5, 13, 0, 0),  PackedDosTime(1999, 12, 31, 23, 59, 58),
      PackedDosTime(2019, 11, 30, 8, 0, 0), 0};
  std::vector<FoundFileRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = stems[random() % stems.size()];
    const std::string& extension = extensions[random() % extensions.size()];
    if (!extension.empty()) name += "." + extension;
    const bool folder = random() % 5 == 0;
    rows.push_back(MakeFoundFileRow(
        folderRefs[random() % folderRefs.size()],
        MatchEntry(name, sizes[random() % sizes.size()], times[random() % times.size()], folder)));
  }
  return rows;
}

// The reference: a stable sort of the rows with the column comparison itself.
std::vector<FoundFileRow> ReferenceSort(std::vector<FoundFileRow> rows, const SortState& state,
                                        const RowFormat& format, const TFormatSettings& read) {
  std::stable_sort(rows.begin(), rows.end(), [&](const FoundFileRow& a, const FoundFileRow& b) {
    return LV_FoundFilesCompare(a, b, state, format, read) < 0;
  });
  return rows;
}

struct SortCase {
  const char* name;
  const char* readFormat;  // the date format in force when sorting
};

TEST(SortRowsTest, GivesTheOrderOfTheColumnComparison) {
  const SortCase cases[] = {
      {"dates read back", "dd/mm/yyyy"},
      // Another format in force: most shown dates no longer read.
      {"dates as text", "yyyy/mm/dd"},
      // Month first: dates with a day above 12 do not read, the others do.
      {"dates partly read", "mm/dd/yyyy"},
  };
  std::mt19937 random(20240611);
  const auto rows = RandomRows(random, 600);
  for (const SortCase& c : cases) {
    for (bool extensionColumn : {true, false}) {
      const RowFormat format = FormatWithExtensionColumn(extensionColumn);
      const TFormatSettings read = DateFormats(c.readFormat);
      for (int column = -1; column <= ColumnCount(format); ++column) {
        for (bool descending : {false, true}) {
          SCOPED_TRACE(::testing::Message()
                       << c.name << ", ext column " << extensionColumn << ", column " << column
                       << ", descending " << descending);
          const SortState state{column, descending};
          auto sorted = rows;
          SortRows(sorted, state, format, read);
          const auto expected = ReferenceSort(rows, state, format, read);
          ASSERT_EQ(Names(sorted), Names(expected));
          for (std::size_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(sorted[i].Folder, expected[i].Folder) << i;
        }
      }
    }
  }
}

// Valid times only, so that the packed times can stand for the texts when the
// formats read them back; the shown and read formats vary so that they
// sometimes do not (two-digit years, no seconds, another order).
TEST(SortRowsTest, DatesOfValidTimesGiveTheOrderOfTheColumnComparison) {
  struct DateCase {
    const char* name;
    const char* shownDate;
    const char* shownTime;
    const char* readDate;
    const char* readTime;
  };
  const DateCase cases[] = {
      {"default formats", "dd/mm/yyyy", "hh:mm:ss", "dd/mm/yyyy", "hh:mm:ss"},
      {"year first", "yyyy-mm-dd", "hh:mm:ss", "yyyy-mm-dd", "hh:mm:ss"},
      {"two-digit years", "dd/mm/yy", "hh:mm:ss", "dd/mm/yy", "hh:mm:ss"},
      {"no seconds", "dd/mm/yyyy", "hh:mm", "dd/mm/yyyy", "hh:mm"},
      {"am/pm", "d/m/yyyy", "h:nn:ss am/pm", "d/m/yyyy", "h:nn:ss am/pm"},
      {"read month first", "dd/mm/yyyy", "hh:mm:ss", "mm/dd/yyyy", "hh:mm:ss"},
  };
  std::mt19937 random(20261215);
  std::vector<FoundFileRow> rows;
  const FoundFolderRef folder = MakeFoundFolder("/f/");
  for (int i = 0; i < 500; ++i) {
    // Few distinct values per field, so equal dates, equal times of day and
    // equal stamps all occur; midnight and both ends of the DOS range too.
    const int year = 1980 + int(random() % 4) * 42 + int(random() % 2);
    const bool midnight = random() % 6 == 0;
    rows.push_back(MakeFoundFileRow(
        folder, MatchEntry(Cat("r", std::to_string(i)), 1,
                           PackedDosTime(year, 1 + int(random() % 12), 1 + int(random() % 28),
                                         midnight ? 0 : int(random() % 24),
                                         midnight ? 0 : int(random() % 3) * 29,
                                         midnight ? 0 : int(random() % 30) * 2))));
  }
  for (const DateCase& c : cases) {
    RowFormat format = FormatWithExtensionColumn(false);
    format.DateTimeFormats = DateFormats(c.shownDate);
    format.DateTimeFormats.LongTimeFormat = c.shownTime;
    TFormatSettings read = DateFormats(c.readDate);
    read.LongTimeFormat = c.readTime;
    for (bool descending : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", descending " << descending);
      const SortState state{3, descending};
      auto sorted = rows;
      SortRows(sorted, state, format, read);
      EXPECT_EQ(Names(sorted), Names(ReferenceSort(rows, state, format, read)));
    }
  }
}

class NamedOrderTest : public ::testing::Test {
 protected:
  void Add(const std::string& folder, const std::string& name, std::int64_t size, std::int32_t time,
           bool isFolder = false) {
    list_.Append(folder, MatchEntry(name, size, time, isFolder));
  }
  std::vector<std::string> Order() const { return Names(list_.Rows()); }

  FoundFileList list_{FormatWithExtensionColumn(true)};
  const TFormatSettings read_ = DateFormats("dd/mm/yyyy");
};

TEST_F(NamedOrderTest, NamesIgnoreAsciiCaseAndFoldToUpperCase) {
  Add("/", "b", 1, 0);
  Add("/", "_x", 1, 0);
  Add("/", "A", 1, 0);
  Add("/", "\xC3\xA9", 1, 0);  // é sorts by its code after every ASCII name
  Add("/", "a", 1, 0);
  Add("/", "abcdefghijklmnopq", 1, 0);  // long names that differ only late
  Add("/", "ABCDEFGHIJKLMNOP", 1, 0);
  Add("/", "abcdefghijklmnop", 1, 0);
  ASSERT_TRUE(list_.ClickColumn(0, false, read_));
  // Upper-case folding puts "_" (0x5F) after the letters; names equal but for
  // ASCII case keep their order.
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "a", "ABCDEFGHIJKLMNOP", "abcdefghijklmnop",
                                               "abcdefghijklmnopq", "b", "_x", "\xC3\xA9"}));
}

TEST_F(NamedOrderTest, SizeClicksSortFoldersFirstThenReverse) {
  Add("/", "big", 2000 * kKB, 0);
  Add("/", "dir", 0, 0, true);
  Add("/", "small", 10, 0);
  Add("/", "huge", 3000000000LL * kKB, 0);  // beyond 2^31 KB: must not read as 0
  Add("/", "empty", 0, 0);
  ASSERT_TRUE(list_.ClickColumn(3, false, read_));
  EXPECT_EQ(list_.Sort().SortColumn, 3);
  EXPECT_FALSE(list_.Sort().SortDescending);
  EXPECT_EQ(Order(), (std::vector<std::string>{"dir", "empty", "small", "big", "huge"}));
  ASSERT_TRUE(list_.ClickColumn(3, false, read_));
  EXPECT_TRUE(list_.Sort().SortDescending);
  EXPECT_EQ(Order(), (std::vector<std::string>{"huge", "big", "small", "empty", "dir"}));
  // Another column starts ascending again.
  ASSERT_TRUE(list_.ClickColumn(0, false, read_));
  EXPECT_FALSE(list_.Sort().SortDescending);
  EXPECT_EQ(Order(), (std::vector<std::string>{"big", "dir", "empty", "huge", "small"}));
}

TEST_F(NamedOrderTest, ClickWhileSearchingChangesNothing) {
  Add("/", "b", 1, 0);
  Add("/", "a", 1, 0);
  EXPECT_FALSE(list_.ClickColumn(0, true, read_));
  EXPECT_EQ(list_.Sort().SortColumn, -1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(LV_FoundFilesCompare(list_.Row(0), list_.Row(1), SortState{0, false}, list_.Format(),
                                 read_, true),
            0);
}

TEST_F(NamedOrderTest, DatesChronologicallyOrAsTextAfterAFormatChange) {
  Add("/", "jan2020", 1, PackedDosTime(2020, 1, 5, 10, 0, 0));  // "05/01/2020 10:00:00"
  Add("/", "mar2021", 1, PackedDosTime(2021, 3, 1, 10, 0, 0));  // "01/03/2021 10:00:00"
  Add("/", "midnight", 1, PackedDosTime(2020, 1, 5, 0, 0, 0));  // "05/01/2020"
  ASSERT_TRUE(list_.ClickColumn(4, false, read_));
  EXPECT_EQ(Order(), (std::vector<std::string>{"midnight", "jan2020", "mar2021"}));
  // The shown texts no longer read as dates in "yyyy/mm/dd": they compare as text.
  FoundFileList again(list_.Format());
  again.AppendRows(std::vector<FoundFileRow>(list_.Rows()));
  ASSERT_TRUE(again.ClickColumn(4, false, DateFormats("yyyy/mm/dd")));
  EXPECT_EQ(Names(again.Rows()), (std::vector<std::string>{"mar2021", "midnight", "jan2020"}));
}

TEST_F(NamedOrderTest, EqualKeysKeepTheirOrderInBothDirections) {
  for (const char* name : {"one", "two", "three", "four"})
    Add("/same/", name, 5, 0);
  Add("/other/", "first", 5, 0);
  for (int column : {2, 3, 4}) {
    SCOPED_TRACE(column);
    FoundFileList list(list_.Format());
    list.AppendRows(std::vector<FoundFileRow>(list_.Rows()));
    ASSERT_TRUE(list.ClickColumn(column, false, read_));
    if (column == 2)
      EXPECT_EQ(Names(list.Rows()),
                (std::vector<std::string>{"first", "one", "two", "three", "four"}));
    else
      EXPECT_EQ(Names(list.Rows()), Order());
    ASSERT_TRUE(list.ClickColumn(column, false, read_));
    if (column == 2)
      EXPECT_EQ(Names(list.Rows()),
                (std::vector<std::string>{"one", "two", "three", "four", "first"}));
    else
      EXPECT_EQ(Names(list.Rows()), Order());
  }
}

TEST_F(NamedOrderTest, ExtensionAndLocationColumns) {
  Add("/b/", "x.TXT", 1, 0);
  Add("/A/", "y.doc", 1, 0);
  Add("/a/", "z", 1, 0);
  ASSERT_TRUE(list_.ClickColumn(1, false, read_));  // Ext: "", "doc", "txt"
  EXPECT_EQ(Order(), (std::vector<std::string>{"z", "y.doc", "x.TXT"}));
  ASSERT_TRUE(list_.ClickColumn(2, false, read_));  // Location: "/A/" = "/a/" < "/b/"
  EXPECT_EQ(Order(), (std::vector<std::string>{"z", "y.doc", "x.TXT"}));
  // Without the Ext column, column 1 is the Location.
  FoundFileList plain(FormatWithExtensionColumn(false));
  plain.AppendRows(std::vector<FoundFileRow>(list_.Rows()));
  ASSERT_TRUE(plain.ClickColumn(1, false, read_));
  ASSERT_TRUE(plain.ClickColumn(1, false, read_));
  EXPECT_EQ(Names(plain.Rows()), (std::vector<std::string>{"x.TXT", "z", "y.doc"}));
}

TEST_F(NamedOrderTest, HiddenFilesSortByTheirWholeName) {
  Add("/", ".profile", 1, 0);
  Add("/", "b.c", 1, 0);
  Add("/", ".bashrc", 1, 0);
  Add("/", ".config.old", 1, 0);
  Add("/", "a", 1, 0);
  // Ext: "", "c", "", "old", "": the hidden files sort with the dotless name.
  ASSERT_TRUE(list_.ClickColumn(1, false, read_));
  EXPECT_EQ(Order(), (std::vector<std::string>{".profile", ".bashrc", "a", "b.c", ".config.old"}));
  // Name: ".profile", "b", ".bashrc", ".config", "a".
  ASSERT_TRUE(list_.ClickColumn(0, false, read_));
  EXPECT_EQ(Order(), (std::vector<std::string>{".bashrc", ".config.old", ".profile", "a", "b.c"}));
}

TEST(FoundFileListTest, FoldersAreSharedAndRowsEditable) {
  FoundFileList list(FormatWithExtensionColumn(false));
  list.Append("/d/", MatchEntry("a", 1, 0));
  list.Append("/d/", MatchEntry("b", 1, 0));
  list.Append("/e/", MatchEntry("c", 1, 0));
  list.Append("/d/", MatchEntry("d", 1, 0));
  EXPECT_EQ(list.Row(0).Folder, list.Row(1).Folder);
  EXPECT_EQ(list.Row(0).Folder, list.Row(3).Folder);
  EXPECT_NE(list.Row(0).Folder, list.Row(2).Folder);

  list.RenameRow(1, "renamed");
  EXPECT_EQ(RowRawFullPath(list.Row(1)), "/d/renamed");
  list.RemoveRows({3, 0, 3, 99});
  EXPECT_EQ(Names(list.Rows()), (std::vector<std::string>{"renamed", "c"}));

  ASSERT_TRUE(list.ClickColumn(0, false));
  list.Clear(FormatWithExtensionColumn(true));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Sort().SortColumn, -1);
  EXPECT_TRUE(list.Format().ExtensionColumnShown);
}

TEST(MatchRowQueueTest, BatchesKeepTheMatchOrderAcrossThreads) {
  MatchRowQueue queue;
  FoundFileList list(FormatWithExtensionColumn(false));
  constexpr int kRows = 20000;
  std::thread worker([&] {
    for (int i = 0; i < kRows; ++i)
      queue.Push(Cat("/folder", std::to_string(i / 100), "/"), MatchEntry(std::to_string(i), i, 0));
  });
  while (list.Count() < kRows) {
    list.AppendRows(queue.TakeRows());
    std::this_thread::yield();
  }
  worker.join();
  list.AppendRows(queue.TakeRows());
  ASSERT_EQ(list.Count(), std::size_t(kRows));
  for (int i = 0; i < kRows; ++i) {
    ASSERT_EQ(list.Row(i).Name, std::to_string(i));
    ASSERT_EQ(list.Row(i).Folder->Raw, Cat("/folder", std::to_string(i / 100), "/"));
  }
  EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
}  // namespace trawlix

namespace trawlix {
namespace {

// Rows named by their number, for the segmented store.
std::string RowName(std::size_t i) {
  return "r" + std::to_string(i);
}

TEST(FoundFileListStore, AppendingNeverMovesTheRowsAlreadyListed) {
  // A growing vector moves every row when it reallocates: on the window's
  // thread that is a long pause with a million rows listed.
  FoundFileList list;
  list.Append("/f/", testing::MatchEntry(RowName(0), 1));
  const FoundFileRow* first = &list.Row(0);
  std::vector<FoundFileRow> batch;
  for (std::size_t i = 1; i < 3 * FoundFileListStore::kSegmentSize + 7; ++i) {
    batch.push_back(MakeFoundFileRow(MakeFoundFolder("/f/"), testing::MatchEntry(RowName(i), 1)));
    if (batch.size() == 1000) list.AppendRows(std::move(batch));
  }
  list.AppendRows(std::move(batch));
  EXPECT_EQ(&list.Row(0), first);
  ASSERT_EQ(list.Count(), 3 * FoundFileListStore::kSegmentSize + 7);
  std::size_t i = 0;
  for (const FoundFileRow& row : list.Rows())
    ASSERT_EQ(row.Name, RowName(i++));
  EXPECT_EQ(i, list.Count());
}

TEST(FoundFileListStore, RemovingAcrossSegmentsKeepsTheOrderOfTheRest) {
  const std::size_t count = 2 * FoundFileListStore::kSegmentSize + 100;
  const std::vector<std::vector<std::size_t>> removals = {
      {},
      {0},
      {count - 1},
      {FoundFileListStore::kSegmentSize - 1, FoundFileListStore::kSegmentSize},
      {5, 5, count + 3, 2 * FoundFileListStore::kSegmentSize + 1},
  };
  for (const auto& removal : removals) {
    FoundFileList list;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < count; ++i) {
      list.Append("/f/", testing::MatchEntry(RowName(i), 1));
      if (std::find(removal.begin(), removal.end(), i) == removal.end())
        expected.push_back(RowName(i));
    }
    list.RemoveRows(removal);
    EXPECT_EQ(Names(list.Rows()), expected);
    // The store still grows after a removal.
    list.Append("/f/", testing::MatchEntry("last", 1));
    EXPECT_EQ(list.Row(list.Count() - 1).Name, "last");
  }
  // Everything removed, then appended again.
  FoundFileList list;
  std::vector<std::size_t> all;
  for (std::size_t i = 0; i < count; ++i) {
    list.Append("/f/", testing::MatchEntry(RowName(i), 1));
    all.push_back(i);
  }
  list.RemoveRows(all);
  EXPECT_TRUE(list.IsEmpty());
  list.Append("/f/", testing::MatchEntry("again", 1));
  EXPECT_EQ(list.Row(0).Name, "again");
}

}  // namespace
}  // namespace trawlix
