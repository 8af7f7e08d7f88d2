// The filter typed over the found-files list: which rows stay shown. A filter
// is words separated by blanks ("..." keeps blanks inside one word), and a row
// is shown when every word holds for it:
//   size>10k size>=10k size<1M size<=1M size=0   the file's size (folders never
//                                                 pass); k, M, G, T are powers
//                                                 of 1024, a trailing "b" is
//                                                 allowed
//   ext:pdf  ext:pdf,doc  ext:                     the name's extension (after
//                                                 its last dot); "ext:" alone
//                                                 means no extension
//   a word with * or ?                             a mask on the name
//   any other word                                 a piece of the full path
//                                                 (location and name)
// Letters compare without regard to case.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/search/FoundFileListStore.h"
#include "core/search/FoundFileRow.h"
#include "platform/NameMask.h"

namespace trawlix {

// A piece of text looked for without regard to case: ASCII text by folded
// bytes, anything else through Unicode case folding.
struct FilterText {
  std::string AsciiFolded;  // lower-case bytes when the text is ASCII
  QString Folded;           // the text case-folded
  bool IsAscii = true;
  bool HasSlash = false;  // may span the location and the name
};

struct SizeBound {
  enum class Relation { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };
  Relation Is = Relation::Equal;
  std::int64_t Bytes = 0;
};

struct ListFilter {
  std::vector<FilterText> Pieces;
  std::vector<platform::NameMask> Masks;
  std::vector<SizeBound> Sizes;
  // Each "ext:" word is one set of folded extensions; a row must be in every set.
  std::vector<std::vector<std::string>> ExtensionSets;
  // The words that could not be read (a size that is no number); they are
  // left out of the filter so that typing never hides every row by accident.
  QStringList Unreadable;

  bool IsEmpty() const {
    return Pieces.empty() && Masks.empty() && Sizes.empty() && ExtensionSets.empty();
  }
};

ListFilter ParseListFilter(const QString& text);

// A size like "10k", "1.5M" or "300" in bytes; nothing when it is not one.
std::optional<std::int64_t> ParseFilterSize(const QString& text);

bool FilterMatches(const ListFilter& filter, const FoundFileRow& row);

// The indexes of the rows `filter` keeps, ascending. Rows share their
// folder's record, so a folder's location is looked at once per run of rows.
std::vector<std::uint32_t> ShownRows(const FoundFileListStore& rows, const ListFilter& filter);
// The same over `among` only (ascending indexes into `rows`).
std::vector<std::uint32_t> ShownRowsAmong(const FoundFileListStore& rows, const ListFilter& filter,
                                          const std::vector<std::uint32_t>& among);

// Whether every row `after` keeps is also kept by `before`, as when a word
// is typed on or a word added: the rows shown for `before` then suffice.
bool FilterNarrows(const QString& before, const QString& after);

}  // namespace trawlix
