// The content scan: whether a phrase occurs in a file, and where. The answer
// and the position are those of a plain left-to-right scan through windows of
// 61,440 bytes; this scan finds candidates with a vectorised search on the
// phrase's rarest bytes and emulates the windows only where they matter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/EngineTables.h"

namespace trawlix {

namespace platform {
class ReadOnlyFile;
}
class TContentCriteria;

inline constexpr std::size_t kContentWindowSize = 61440;
inline constexpr std::uint8_t kWildcardByte = '?';

struct PhraseScanOptions {
  const TByteMap* Map = &IdentityMap;  // applied to file bytes before comparing
  bool UseWildcard = false;
  bool WholeWord = false;
};

// The window a file of `fileSize` bytes is scanned in for a phrase of
// `phraseLength` bytes: the whole file when it fits in 61,440 bytes,
// otherwise 61,440, or phraseLength + 1 for phrases of 61,440 bytes or more
// (so that the byte after a whole-word match always fits). A size of 0 is
// unknown (pseudo files), and is treated as a large file.
std::size_t ContentWindowSize(std::int64_t fileSize, std::size_t phraseLength);

// Where the scan reads its bytes from: fills `buffer` with up to `count`
// bytes (fewer only at the end), or answers -1 on a read error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) = 0;
};

// Reads an open file; once `stop` is set, every read fails.
class FileByteSource : public ByteSource {
 public:
  FileByteSource(platform::ReadOnlyFile& file, const std::atomic<bool>* stop)
      : file_(file), stop_(stop) {}
  std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) override;

 private:
  platform::ReadOnlyFile& file_;
  const std::atomic<bool>* stop_;
};

// Scans a byte stream for `phrase` (already folded through the map) in
// windows of `windowSize` bytes (at least the phrase's length). `readChunk`
// is how much is read ahead at a time. `position` receives the match's
// offset in the window it was accepted in, and is left alone otherwise.
bool ScanStreamForPhrase(ByteSource& source, std::string_view phrase,
                         const PhraseScanOptions& options, std::size_t windowSize,
                         std::int32_t& position, std::size_t readChunk = 128 * 1024);

// Scans an open file; files shorter than the phrase are not read.
bool ScanFileForPhrase(platform::ReadOnlyFile& file, std::string_view phrase,
                       const PhraseScanOptions& options, std::int32_t& position,
                       const std::atomic<bool>* stop = nullptr);

// The content test on a file that is already open: true for an empty
// phrase, false for a file that is not open. A regular expression is
// compiled for this one call. Once `stop` is set the scan
// reads no further and answers false.
bool ScanOpenedFile(platform::ReadOnlyFile& file, const TContentCriteria& criteria,
                    std::int32_t& position, const std::atomic<bool>* stop = nullptr);

}  // namespace trawlix
