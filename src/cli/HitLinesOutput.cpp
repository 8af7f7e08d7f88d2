// Grouping a file's hits by line and marking them, as grep does on a
// terminal.
#include "cli/HitLinesOutput.h"

#include <string>

#include "cli/ResultWriter.h"

namespace trawlix {
namespace {

// Turns the hits of one matching file into output lines for a shared writer. Add joins folder and
// name into a path, runs FindHits under limits fixed at construction, and passes the text built by
// HitLinesText to the writer in one call. The encoding in those limits follows from the phrase
// mode.
constexpr std::string_view kMarkStart = "\x1b[01;31m";
constexpr std::string_view kMarkEnd = "\x1b[m";

}  // namespace

HitEncoding HitEncodingOf(PhraseMode mode) {
  switch (mode) {
    case PhraseMode::Unicode:
      return HitEncoding::Utf16Le;
    case PhraseMode::Hex:
      return HitEncoding::Bytes;
    case PhraseMode::Text:
    case PhraseMode::Regex:
      break;
  }
  return HitEncoding::Utf8;
}

std::string HitLinesText(std::string_view path, const HitsResult& hits, bool colour) {
  std::string text;
  const std::vector<ContentHit>& all = hits.Hits;
  for (std::size_t first = 0; first < all.size();) {
    std::size_t last = first + 1;
    // Only neighbouring hits are compared, so a line comes out once as long as its hits stand
    // together in the list.
    while (last < all.size() && all[last].Line == all[first].Line)
      ++last;
    const std::string& line = all[first].LineText;
    text.append(path).append(":").append(std::to_string(all[first].Line)).append(":");
    if (!colour) {
      text += line;
    } else {
      // End of the part of the line already written. In "foo bar foo" with hits of length 3 at 0
      // and 8 it goes 0, 3, 11, leaving an empty tail. A hit starting before it overlaps one
      // already marked and is skipped.
      std::size_t shown = 0;
      for (std::size_t i = first; i < last; ++i) {
        const ContentHit& hit = all[i];
        // A long line is cut around each hit: mark only those in the first cut.
        if (hit.LineText != line || hit.TextStart < shown || hit.TextLength == 0) continue;
        text.append(line, shown, hit.TextStart - shown);
        text.append(kMarkStart).append(line, hit.TextStart, hit.TextLength).append(kMarkEnd);
        shown = hit.TextStart + hit.TextLength;
      }
      text.append(line, shown);
    }
    text += '\n';
    first = last;
  }
  return text;
}

// The criteria and the writer are kept by reference and must outlive this object.
HitLinesOutput::HitLinesOutput(const TContentCriteria& criteria, PhraseMode mode,
                               ResultWriter& writer, bool colour)
    : criteria_(criteria), writer_(writer), colour_(colour) {
  limits_.MaxHits = kMaxHitsPerFile;
  limits_.MaxLineBytes = kMaxLineBytes;
  limits_.Encoding = HitEncodingOf(mode);
}

bool HitLinesOutput::Add(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += name;
  const HitsResult hits = FindHits(path, criteria_, limits_);
  return writer_.Write(HitLinesText(path, hits, colour_));
}

}  // namespace trawlix
