// The search over a document's text as it arrives: whatever the phrase, the
// text and where the text is cut into pieces, the answer and the position
// are those of a plain search of the whole text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/DocumentContent.h"
#include "engine/EngineTables.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

long long WholeTextPosition(std::string_view text, std::string_view phrase,
                            const trawlix::TByteMap& map, bool wholeWord, bool wildcard) {
  for (std::size_t p = 0; p + phrase.size() <= text.size(); ++p) {
    bool fits = true;
    for (std::size_t k = 0; k < phrase.size() && fits; ++k)
      fits = (wildcard && phrase[k] == '?') ||
             map[static_cast<std::uint8_t>(text[p + k])] == static_cast<std::uint8_t>(phrase[k]);
    if (!fits) continue;
    if (wholeWord) {
      if (p > 0 && !trawlix::IsWordDelimiter(static_cast<std::uint8_t>(text[p - 1]))) continue;
      const std::size_t end = p + phrase.size();
      if (end < text.size() && !trawlix::IsWordDelimiter(static_cast<std::uint8_t>(text[end])))
        continue;
    }
    return static_cast<long long>(p);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool ignoreCase = data[0] & 1;
  const bool wholeWord = data[0] & 2;
  const bool wildcard = data[0] & 4;
  const std::size_t length = 1 + data[1] % 16;
  const std::size_t cuts = data[2];
  if (size < 3 + length) return 0;
  const trawlix::TByteMap& map = ignoreCase ? trawlix::LowerCaseMap : trawlix::IdentityMap;
  std::string phrase(reinterpret_cast<const char*>(data + 3), length);
  for (char& c : phrase)
    if (!(wildcard && c == '?')) c = static_cast<char>(map[static_cast<std::uint8_t>(c)]);
  const std::string_view text(reinterpret_cast<const char*>(data + 3 + length), size - 3 - length);

  const long long expected = WholeTextPosition(text, phrase, map, wholeWord, wildcard);
  trawlix::StreamedTextSearch search(phrase, map, wholeWord, wildcard);
  // Pieces of sizes taken from the cut byte, the last piece the rest.
  std::size_t at = 0;
  for (std::size_t step = 1 + cuts % 7; at < text.size(); at += step) {
    if (search.Feed(text.substr(at, step))) break;
  }
  const bool found = search.Finish();
  Check(found == (expected >= 0));
  if (found) Check(static_cast<long long>(search.Position()) == expected);
  return 0;
}
