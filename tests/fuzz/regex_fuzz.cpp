// Patterns and texts from anywhere: compiling never crashes, a pattern the
// window's check accepts always compiles for the search, and whether a text
// matches never depends on how it is cut into reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/ContentRegex.h"
#include "engine/ContentScan.h"
#include "engine/Pcre2Pattern.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Hands out a text `chunk` bytes at a time.
class ChunkedText : public trawlix::ByteSource {
 public:
  ChunkedText(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
  std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) override {
    const std::size_t n = std::min({count, chunk_, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view text_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

}  // namespace

// The first byte holds the options and the read size, the pattern runs up to
// the first zero byte, the text is the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t zero = rest.find('\0');
  const std::string_view pattern = rest.substr(0, zero);
  const std::string_view text =
      zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);

  trawlix::ContentRegexOptions options;
  options.IgnoreCase = (flags & 1) != 0;
  options.WholeWord = (flags & 2) != 0;
  trawlix::RegexError error;
  const auto regex = trawlix::ContentRegex::Compile(pattern, options, &error);
  if (!trawlix::CheckRegex(pattern)) Check(regex != nullptr);
  if (!regex) return 0;

  ChunkedText whole(text, text.size() + 1);
  const trawlix::RegexScanResult once = regex->Scan(whole);
  ChunkedText pieces(text, 1 + (flags >> 2));
  const trawlix::RegexScanResult cut = regex->Scan(pieces, 1 + (flags >> 2));
  if (!once.GaveUp && !cut.GaveUp) Check(once.Matched == cut.Matched);
  return 0;
}
