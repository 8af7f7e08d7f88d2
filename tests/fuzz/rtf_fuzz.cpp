// RTF from anywhere: whatever the bytes, reading never crashes, the text is
// valid UTF-8, and cutting the input into two pieces anywhere gives the same
// text and the same outcome as reading it whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/RtfText.h"
#include "platform/Utf8.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsUtf8(std::string_view text) {
  std::uint32_t codePoint;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = trawlix::platform::DecodeUtf8Char(text, at, codePoint);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trawlix::formats;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadLimits limits;
  limits.maxUnpackedBytes = 1 << 20;
  limits.maxNesting = 200;

  std::string whole;
  const ReadResult first = ReadRtfText(
      input,
      [&](std::string_view text) {
        whole.append(text);
        return true;
      },
      limits);
  Check(first.status != ReadStatus::Stopped);
  Check(IsUtf8(whole));

  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  std::string pieces;
  const TextSink sink = [&](std::string_view text) {
    pieces.append(text);
    return true;
  };
  BufferedSink out(sink, 7);
  RtfTextReader reader(out, limits);
  if (reader.Feed(input.substr(0, cut))) reader.Feed(input.substr(cut));
  const ReadResult second = reader.Finish();
  Check(second.status == first.status && second.limit == first.limit);
  // Past a bound the text may end at a different point; below it, it is the same.
  if (first.status != ReadStatus::TooLarge) Check(pieces == whole);
  return 0;
}
