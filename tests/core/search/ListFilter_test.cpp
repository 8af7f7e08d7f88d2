// The list filter's words against a small list of rows: which rows each typed
// filter keeps, and the sizes it reads.
#include "core/search/ListFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/FoundFileList.h"
#include "core/search/RowFixtures.h"

namespace trawlix {
namespace {

using testing::kKB;
using testing::MatchEntry;

// Rows in two folders; names chosen so each word kind has hits and misses.
FoundFileList FilterFixture() {
  FoundFileList list;
  const std::string docs = "/home/ann/Docs/";
  const std::string music = "/srv/Müsik/";
  list.Append(docs, MatchEntry("Report.PDF", 200 * kKB));       // 0
  list.Append(docs, MatchEntry("notes.txt", 3 * kKB));          // 1
  list.Append(docs, MatchEntry("archive.tar.gz", 2 << 20));     // 2
  list.Append(docs, MatchEntry("Makefile", 10 * kKB));          // 3
  list.Append(docs, MatchEntry("old", 0, 0, true));             // 4, a folder
  list.Append(music, MatchEntry("Ärger.mp3", 5 << 20));         // 5
  list.Append(music, MatchEntry("report-2.pdf", 10 * kKB));     // 6
  list.Append(music, MatchEntry("my song.ogg", 10 * kKB + 1));  // 7
  return list;
}

struct FilterCase {
  const char* Text;
  std::vector<std::uint32_t> Shown;
};

TEST(ListFilter, EachKindOfWordKeepsTheRowsItDescribes) {
  const FoundFileList list = FilterFixture();
  const FilterCase cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"   ", {0, 1, 2, 3, 4, 5, 6, 7}},
      // Pieces of the name or the location, any case, Unicode too.
      {"report", {0, 6}},
      {"REPORT", {0, 6}},
      {"docs", {0, 1, 2, 3, 4}},
      {"müsik", {5, 6, 7}},
      {"MÜSIK", {5, 6, 7}},
      {"ärger", {5}},
      {"docs/no", {1}},  // across the location and the name
      {"ann/docs/", {0, 1, 2, 3, 4}},
      {"\"my song\"", {7}},
      {"my song", {7}},  // two words, both in the row
      {"nothing-like-this", {}},
      // Masks on the name only.
      {"*.pdf", {0, 6}},
      {"r*", {0, 6}},
      {"?otes.*", {1}},
      {"*docs*", {}},
      // Sizes: files only, powers of 1024.
      {"size>10k", {0, 2, 5, 7}},
      {"size>=10k", {0, 2, 3, 5, 6, 7}},
      {"size<10k", {1}},
      {"size<=10KB", {1, 3, 6}},
      {"size=10240", {3, 6}},
      {"size>1M size<4M", {2}},
      {"size>1.5m", {2, 5}},
      // Extensions: after the last dot, any case, lists and none.
      {"ext:pdf", {0, 6}},
      {"ext:.PDF", {0, 6}},
      {"ext:gz,txt", {1, 2}},
      {"ext:", {3, 4}},
      {"ext:pdf ext:txt", {}},
      // Words combine.
      {"ext:pdf docs", {0}},
      {"ext:pdf size>100k", {0}},
      {"*.mp3 size>1m müsik", {5}},
  };
  for (const FilterCase& c : cases) {
    const ListFilter filter = ParseListFilter(QString::fromUtf8(c.Text));
    EXPECT_EQ(ShownRows(list.Rows(), filter), c.Shown) << "filter: " << c.Text;
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const bool shown =
          std::find(c.Shown.begin(), c.Shown.end(), static_cast<std::uint32_t>(i)) != c.Shown.end();
      EXPECT_EQ(FilterMatches(filter, list.Row(i)), shown) << "filter: " << c.Text << " row " << i;
    }
  }
}

TEST(ListFilter, UnreadableSizesAreReportedAndLeftOut) {
  const FoundFileList list = FilterFixture();
  for (const char* text : {"size>", "size<abc", "size>-3", "size=1x"}) {
    const ListFilter filter = ParseListFilter(QString::fromLatin1(text));
    EXPECT_EQ(filter.Unreadable, QStringList{QString::fromLatin1(text)}) << text;
    EXPECT_TRUE(filter.IsEmpty()) << text;
    EXPECT_EQ(ShownRows(list.Rows(), filter).size(), list.Count()) << text;
  }
  const ListFilter mixed = ParseListFilter(QStringLiteral("size>zz ext:txt"));
  EXPECT_EQ(mixed.Unreadable.size(), 1);
  EXPECT_EQ(ShownRows(list.Rows(), mixed), (std::vector<std::uint32_t>{1}));
}

// Typing on may reuse the rows shown before only when no row can come back.
TEST(ListFilter, OnlyGrowingPiecesAndAddedWordsNarrow) {
  const struct {
    const char* Before;
    const char* After;
    bool Narrows;
  } cases[] = {
      {"rep", "repo", true},
      {"rep", "rep ext:pdf", true},
      {"a b", "a bc", true},
      {"a b", "a b c", true},
      {"docs", "docs/", true},
      {"repo", "rep", false},        // erased: more rows
      {"a b", "ab", false},          // two words became one
      {"a b", "ax b", false},        // an earlier word changed
      {"*.c", "*.cpp", false},       // a longer mask is another mask
      {"ext:pd", "ext:pdf", false},  // another extension
      {"size>1", "size>10", false},  // another bound
      {"size>", "size>1", false},    // an unreadable word became one
      {"a", "a*", false},            // a piece became a mask
      {"x", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilterNarrows(QString::fromLatin1(c.Before), QString::fromLatin1(c.After)), c.Narrows)
        << c.Before << " -> " << c.After;
  }
  // Whenever it says so, the narrower filter keeps a subset of the rows.
  const FoundFileList list = FilterFixture();
  for (const auto& c : cases) {
    if (!c.Narrows) continue;
    const auto before = ShownRows(list.Rows(), ParseListFilter(QString::fromLatin1(c.Before)));
    const ListFilter after = ParseListFilter(QString::fromLatin1(c.After));
    EXPECT_EQ(ShownRowsAmong(list.Rows(), after, before), ShownRows(list.Rows(), after)) << c.After;
  }
}

TEST(ListFilter, SizesReadAsBytes) {
  const struct {
    const char* Text;
    std::optional<std::int64_t> Bytes;
  } cases[] = {
      {"0", 0},
      {"300", 300},
      {"10k", 10240},
      {"10KB", 10240},
      {"1M", 1 << 20},
      {"1.5k", 1536},
      {"2g", std::int64_t{2} << 30},
      {"1t", std::int64_t{1} << 40},
      {"", std::nullopt},
      {"k", std::nullopt},
      {"-1", std::nullopt},
      {"ten", std::nullopt},
      {"1e30", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseFilterSize(QString::fromLatin1(c.Text)), c.Bytes) << c.Text;
}

}  // namespace
}  // namespace trawlix
