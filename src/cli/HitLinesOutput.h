// The "lines" output: for each matching file, every line that holds a hit,
// as "path:line:text", the way `grep -n` prints them. The hits are looked
// for only once a file has matched, so the search itself is unchanged.
#pragma once

#include <string_view>

#include "core/search/SearchQuery.h"
#include "engine/ContentHits.h"
#include "engine/SearchCriteria.h"

namespace trawlix {

class ResultWriter;

// Hits of one file beyond this many are not shown.
inline constexpr std::size_t kMaxHitsPerFile = 10'000;
// Lines are shown whole up to this many bytes, and cut around the hit beyond.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// How the text of hits in a phrase of this mode is read.
HitEncoding HitEncodingOf(PhraseMode mode);

// The lines of one file's hits, each "path:line:text\n"; a line with several
// hits comes once. With `colour`, each hit is marked for a terminal.
std::string HitLinesText(std::string_view path, const HitsResult& hits, bool colour);

class HitLinesOutput {
 public:
  HitLinesOutput(const TContentCriteria& criteria, PhraseMode mode, ResultWriter& writer,
                 bool colour);
  // Writes the hit lines of the matching file folder + name; false once the
  // writer has failed.
  bool Add(std::string_view folder, std::string_view name);

 private:
  const TContentCriteria& criteria_;
  HitLimits limits_;
  ResultWriter& writer_;
  bool colour_;
};

}  // namespace trawlix
