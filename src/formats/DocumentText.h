// What every document reader shares: the sink its text goes to, the bounds it
// reads within, and the outcome it reports. Readers never throw: whatever
// stopped them comes back as a value the caller can name in its log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace trawlix::formats {

// Receives a document's text as UTF-8, a piece at a time, in reading order;
// paragraphs end with '\n'. Answers false to stop the reader (the content
// test stops at its first hit).
using TextSink = std::function<bool(std::string_view text)>;

// Bounds that keep a hostile document from filling memory or time: unpacked
// bytes are those of the parts read (or the text of the pages read).
struct ReadLimits {
  std::uint64_t maxUnpackedBytes = 512ull << 20;  // all parts together
  std::uint64_t maxPartBytes = 256ull << 20;      // any one part
  // Unpacked bytes over the document's own size; the first `ratioAllowance`
  // bytes never count, so a small file with a repetitive part still reads.
  std::uint64_t maxRatio = 200;
  std::uint64_t ratioAllowance = 4ull << 20;
  std::uint64_t maxMembers = 20000;  // entries of a zip-based document
  std::uint64_t maxPages = 100000;   // pages of a PDF
  int maxNesting = 1000;             // groups of an RTF file, elements of an XML part
};

enum class ReadStatus {
  Complete,      // all the text was delivered
  Stopped,       // the sink asked to stop
  Encrypted,     // a password is needed to read it
  Damaged,       // not a well-formed document of its kind
  TooLarge,      // a bound of ReadLimits was reached
  Unreadable,    // the file could not be opened or read
  NotADocument,  // of no kind these readers know: its bytes are its content
};

// Which bound stopped a reader that answered TooLarge.
enum class ReadLimit { None, UnpackedBytes, PartBytes, Ratio, Members, Pages, Nesting };

struct ReadResult {
  ReadStatus status = ReadStatus::Complete;
  ReadLimit limit = ReadLimit::None;
  std::string part;   // the member or page the reader was in, when it matters
  int errorCode = 0;  // errno, for Unreadable

  // Whether the whole text, or all of it up to where the sink stopped, was seen.
  bool IsRead() const { return status == ReadStatus::Complete || status == ReadStatus::Stopped; }
};

// Short English names for logs and test messages ("too large: ratio").
std::string_view ReadStatusName(ReadStatus status);
std::string_view ReadLimitName(ReadLimit limit);
std::string DescribeReadResult(const ReadResult& result);

}  // namespace trawlix::formats
