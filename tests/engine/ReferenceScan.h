// A plain transcription of the byte-by-byte content scan through fixed
// windows. It is the oracle the fast scan is compared against; keep it
// literal, never optimise it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/ContentScan.h"
#include "engine/EngineTables.h"

namespace trawlix::testing {

// Reads with the window size `window` (the caller applies the file-size
// rules). Answers the match and the position in the window it was accepted in.
inline bool ReferenceScan(ByteSource& source, std::string_view phrase, const TByteMap& map,
                          bool wildcard, bool wholeWord, std::size_t window,
                          std::int32_t& position) {
  const std::size_t length = phrase.size();
  const auto fits = [&](std::uint8_t b, std::size_t k) {
    const auto wanted = static_cast<std::uint8_t>(phrase[k]);
    return map[b] == wanted || (wildcard && wanted == '?');
  };
  std::vector<std::uint8_t> buffer(window);
  std::uint8_t prev = 0;
  bool result = false;
  std::ptrdiff_t n = source.Read(buffer.data(), window);
  if (n < 0) return false;
  std::size_t p = 0;
  while (n > 0) {
    bool advance = false;
    if (!fits(buffer[p], 0) || (wholeWord && !IsWordDelimiter(prev))) {
      advance = true;
    } else {
      std::size_t i = 1;
      for (;;) {
        if (i == length) {
          if (!wholeWord) {
            position = static_cast<std::int32_t>(p);
            return true;
          }
          if (static_cast<std::ptrdiff_t>(i) < n) {
            if (IsWordDelimiter(buffer[p + i])) {
              position = static_cast<std::int32_t>(p);
              return true;
            }
            advance = true;
            break;
          }
          position = static_cast<std::int32_t>(p);
          result = true;
        }
        if (static_cast<std::ptrdiff_t>(i) == n) {
          std::memmove(buffer.data(), buffer.data() + p, i);
          p = 0;
          const std::ptrdiff_t c = source.Read(buffer.data() + i, window - i);
          if (c < 0) return false;
          n = static_cast<std::ptrdiff_t>(i) + c;
          if (n < static_cast<std::ptrdiff_t>(length)) return result;
          if (result) {
            if (c == 0 || IsWordDelimiter(buffer[i])) return true;
            result = false;
            advance = true;
            break;
          }
        }
        if (fits(buffer[p + i], i)) {
          ++i;
        } else {
          advance = true;
          break;
        }
      }
    }
    if (advance) {
      prev = buffer[p];
      ++p;
      --n;
      if (n == 0) {
        n = source.Read(buffer.data(), window);
        if (n < 0) return false;
        p = 0;
      }
    }
  }
  return result;
}

// A byte source over memory that hands out at most `piece` bytes per call
// of the underlying reads, but fills requests like a file does.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, data_.size() - offset_);
    std::memcpy(buffer, data_.data() + offset_, n);
    offset_ += n;
    ++reads_;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::size_t Consumed() const { return offset_; }
  int Reads() const { return reads_; }

 private:
  std::string_view data_;
  std::size_t offset_ = 0;
  int reads_ = 0;
};

}  // namespace trawlix::testing
