// Compiling a content pattern for Hyperscan's streams, or for PCRE2 where
// Hyperscan refuses it, and running it over a file.
#include "engine/ContentRegex.h"

#include <hs.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/SearchCriteria.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {
namespace {

// The bytes "whole word" treats as part of a word: ASCII letters and digits,
// and every byte of a multi-byte UTF-8 character (as the plain phrase does).
constexpr std::string_view kWordByteClass = "0-9A-Za-z\\x80-\\xff";

// The pattern with "whole word" applied. Hyperscan has no look-around, so
// its form takes the neighbouring delimiter into the match, which changes
// nothing for whether a file matches.
std::string StreamedPattern(std::string_view pattern, bool wholeWord) {
  if (!wholeWord) return std::string(pattern);
  const std::string delimiter = "[^" + std::string(kWordByteClass) + "]";
  return "(?:\\A|" + delimiter + ")(?:" + std::string(pattern) + ")(?:" + delimiter + "|\\z)";
}

// Hyperscan's scratch space for this thread, grown to fit each database it
// meets; freed when the thread ends.
struct StreamScratch {
  hs_scratch_t* scratch = nullptr;
  ~StreamScratch() {
    if (scratch != nullptr) hs_free_scratch(scratch);
  }
};

struct FirstMatch {
  bool found = false;
  unsigned long long end = 0;
};

int OnStreamMatch(unsigned int, unsigned long long, unsigned long long to, unsigned int,
                  void* context) {
  auto* first = static_cast<FirstMatch*>(context);
  first->found = true;
  first->end = to;
  return 1;  // the first match answers the question: stop the scan
}

}  // namespace

std::shared_ptr<const ContentRegex> ContentRegex::Compile(std::string_view pattern,
                                                          const ContentRegexOptions& options,
                                                          RegexError* error) {
  // The pattern is checked as typed, so that the message and offset refer
  // to what the user wrote, not to the "whole word" wrapping.
  if (Pcre2Pattern::Compile(pattern, options.IgnoreCase, error) == nullptr) return nullptr;

  std::shared_ptr<ContentRegex> regex(new ContentRegex);
  regex->wholeFileCap_ = options.WholeFileCap;
  const std::string streamed = StreamedPattern(pattern, options.WholeWord);
  // Hyperscan reads the pattern up to its first zero byte.
  const bool streamable = streamed.find('\0') == std::string::npos;
  if (streamable && hs_valid_platform() == HS_SUCCESS) {
    unsigned flags = HS_FLAG_MULTILINE | HS_FLAG_SINGLEMATCH | HS_FLAG_ALLOWEMPTY;
    if (options.IgnoreCase) flags |= HS_FLAG_CASELESS;
    hs_database_t* database = nullptr;
    hs_compile_error_t* refused = nullptr;
    if (hs_compile(streamed.c_str(), flags, HS_MODE_STREAM, nullptr, &database, &refused) ==
        HS_SUCCESS) {
      regex->database_ = database;
      return regex;
    }
    hs_free_compile_error(refused);
  }
  regex->fallback_ = Pcre2Pattern::Compile(BacktrackingRegex(pattern, options.WholeWord),
                                           options.IgnoreCase, error);
  if (regex->fallback_ == nullptr) return nullptr;
  return regex;
}

ContentRegex::~ContentRegex() {
  if (database_ != nullptr) hs_free_database(database_);
}

RegexScanResult ContentRegex::Scan(ByteSource& source, std::size_t readChunk) const {
  readChunk = std::max<std::size_t>(readChunk, 1);
  return Streams() ? Stream(source, readChunk) : ReadWhole(source, readChunk);
}

RegexScanResult ContentRegex::Stream(ByteSource& source, std::size_t readChunk) const {
  RegexScanResult result;
  thread_local StreamScratch scratch;
  // Cheap when the scratch already fits this database.
  if (hs_alloc_scratch(database_, &scratch.scratch) != HS_SUCCESS) {
    result.GaveUp = true;
    return result;
  }
  hs_stream_t* stream = nullptr;
  if (hs_open_stream(database_, 0, &stream) != HS_SUCCESS) {
    result.GaveUp = true;
    return result;
  }
  thread_local std::vector<std::uint8_t> buffer;
  if (buffer.size() < readChunk) buffer.resize(readChunk);
  FirstMatch first;
  std::int64_t total = 0;
  for (;;) {
    const std::ptrdiff_t got = source.Read(buffer.data(), readChunk);
    if (got < 0) {
      hs_close_stream(stream, nullptr, nullptr, nullptr);
      result.ReadFailed = true;
      return result;
    }
    if (got == 0) break;
    total += got;
    const hs_error_t rc =
        hs_scan_stream(stream, reinterpret_cast<const char*>(buffer.data()),
                       static_cast<unsigned>(got), 0, scratch.scratch, OnStreamMatch, &first);
    if (first.found || rc != HS_SUCCESS) {
      hs_close_stream(stream, nullptr, nullptr, nullptr);
      result.Matched = first.found;
      result.MatchEnd = static_cast<std::int64_t>(first.end);
      result.GaveUp = !first.found;
      return result;
    }
    if (static_cast<std::size_t>(got) < readChunk) break;  // the end of the stream
  }
  // Closing reports what only the end decides ("$", "\z", "whole word").
  hs_close_stream(stream, scratch.scratch, OnStreamMatch, &first);
  // A file without bytes has no line for a pattern to be found on.
  result.Matched = first.found && total > 0;
  result.MatchEnd = static_cast<std::int64_t>(first.end);
  return result;
}

RegexScanResult ContentRegex::ReadWhole(ByteSource& source, std::size_t readChunk) const {
  RegexScanResult result;
  std::vector<std::uint8_t> bytes;
  // One byte past the cap tells a file that is longer from one that fits.
  const std::size_t wanted = wholeFileCap_ + 1;
  while (bytes.size() < wanted) {
    const std::size_t before = bytes.size();
    const std::size_t count = std::min(readChunk, wanted - before);
    bytes.resize(before + count);
    const std::ptrdiff_t got = source.Read(bytes.data() + before, count);
    if (got < 0) {
      result.ReadFailed = true;
      return result;
    }
    bytes.resize(before + static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < count) break;
  }
  if (bytes.size() > wholeFileCap_) {
    bytes.resize(wholeFileCap_);
    result.Capped = true;
  }
  if (bytes.empty()) return result;
  std::size_t end = 0;
  const auto outcome = fallback_->Find(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &end);
  result.Matched = outcome == Pcre2Pattern::Outcome::Match;
  result.GaveUp = outcome == Pcre2Pattern::Outcome::GaveUp;
  result.MatchEnd = static_cast<std::int64_t>(end);
  return result;
}

std::string BacktrackingRegex(std::string_view pattern, bool wholeWord) {
  if (!wholeWord) return std::string(pattern);
  const std::string word = "[" + std::string(kWordByteClass) + "]";
  return "(?<!" + word + ")(?:" + std::string(pattern) + ")(?!" + word + ")";
}

ContentRegexOptions RegexOptionsOf(const TContentCriteria& criteria) {
  ContentRegexOptions options;
  options.IgnoreCase = criteria.IgnoreCase();
  options.WholeWord = criteria.WholeWord();
  return options;
}

std::int32_t RegexPosition(const RegexScanResult& result) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(result.MatchEnd, std::numeric_limits<std::int32_t>::max()));
}

RegexScanResult ScanOpenedFileForRegex(platform::ReadOnlyFile& file, const ContentRegex& regex,
                                       const std::atomic<bool>* stop) {
  if (!file.IsOpen()) return {};
  FileByteSource source(file, stop);
  return regex.Scan(source);
}

}  // namespace trawlix
