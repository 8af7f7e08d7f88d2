// The regular-expression content test. A pattern is compiled once per search
// for Hyperscan's streaming mode, which reads a file in bounded chunks and
// still finds a match that crosses from one chunk into the next. A pattern
// Hyperscan refuses (back-references, look-around) runs on PCRE2 instead,
// over the file read whole up to a cap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ContentScan.h"
#include "engine/Pcre2Pattern.h"

struct hs_database;

namespace trawlix {

namespace platform {
class ReadOnlyFile;
}
class TContentCriteria;

// How much of a file the PCRE2 fallback reads; the rest is not searched.
inline constexpr std::size_t kRegexWholeFileCap = std::size_t{64} << 20;

struct ContentRegexOptions {
  bool IgnoreCase = true;  // ASCII letters, as the plain phrase compares them
  bool WholeWord = false;  // the match neither follows nor precedes a word byte
  std::size_t WholeFileCap = kRegexWholeFileCap;
};

struct RegexScanResult {
  bool Matched = false;
  std::int64_t MatchEnd = 0;  // the offset just past the first match found
  // The file was longer than the fallback's cap: only its start was searched.
  bool Capped = false;
  // The backtracking matcher gave up (its match limit) without an answer.
  bool GaveUp = false;
  bool ReadFailed = false;
};

class ContentRegex {
 public:
  // Nothing, and `error` filled, when the pattern does not compile.
  static std::shared_ptr<const ContentRegex> Compile(std::string_view pattern,
                                                     const ContentRegexOptions& options,
                                                     RegexError* error = nullptr);
  ~ContentRegex();
  ContentRegex(const ContentRegex&) = delete;
  ContentRegex& operator=(const ContentRegex&) = delete;

  // Whether the pattern runs streamed (Hyperscan) or on whole files (PCRE2).
  bool Streams() const { return database_ != nullptr; }

  // Reads `source` to its end or to the first match, `readChunk` bytes at a
  // time. Safe to call from several threads at once.
  RegexScanResult Scan(ByteSource& source, std::size_t readChunk = kContentWindowSize) const;

 private:
  ContentRegex() = default;
  RegexScanResult Stream(ByteSource& source, std::size_t readChunk) const;
  RegexScanResult ReadWhole(ByteSource& source, std::size_t readChunk) const;

  hs_database* database_ = nullptr;
  std::unique_ptr<Pcre2Pattern> fallback_;
  std::size_t wholeFileCap_ = kRegexWholeFileCap;
};

// `pattern` for a backtracking matcher with "whole word" applied: the match
// neither follows nor precedes a word byte.
std::string BacktrackingRegex(std::string_view pattern, bool wholeWord);

// Ignore case and Whole word as the criteria set them.
ContentRegexOptions RegexOptionsOf(const TContentCriteria& criteria);

// The match info's content position for a match: the offset just past the
// first match, held at the largest position the field can carry.
std::int32_t RegexPosition(const RegexScanResult& result);

// The regex test on an open file; false for a file that is not open. Once
// `stop` is set the scan reads no further and answers false.
RegexScanResult ScanOpenedFileForRegex(platform::ReadOnlyFile& file, const ContentRegex& regex,
                                       const std::atomic<bool>* stop = nullptr);

}  // namespace trawlix
