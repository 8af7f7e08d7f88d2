/*
 * Gives reader outcomes short names and joins them into one line: the status, the limit after a
 * colon, then the part in brackets.
 */
#include "formats/DocumentText.h"

namespace trawlix::formats {

std::string_view ReadStatusName(ReadStatus status) {
  switch (status) {
    case ReadStatus::Complete:
      return "read";
    case ReadStatus::Stopped:
      return "stopped";
    case ReadStatus::Encrypted:
      return "encrypted";
    case ReadStatus::Damaged:
      return "damaged";
    case ReadStatus::TooLarge:
      return "too large";
    case ReadStatus::Unreadable:
      return "unreadable";
    case ReadStatus::NotADocument:
      return "not a document";
  }
  // Only a value outside the enum gets here.
  return "unknown";
}

std::string_view ReadLimitName(ReadLimit limit) {
  switch (limit) {
    case ReadLimit::None:
      return "";
    case ReadLimit::UnpackedBytes:
      return "unpacked bytes";
    case ReadLimit::PartBytes:
      return "bytes of one part";
    case ReadLimit::Ratio:
      return "unpacked to packed ratio";
    case ReadLimit::Members:
      return "number of members";
    case ReadLimit::Pages:
      return "number of pages";
    case ReadLimit::Nesting:
      return "nesting depth";
  }
  return "";
}

// Limit and part are left out when unset. TooLarge with Ratio and the part "page 3" gives "too
// large: unpacked to packed ratio (page 3)"; Complete alone gives "read".
std::string DescribeReadResult(const ReadResult& result) {
  std::string text(ReadStatusName(result.status));
  if (result.limit != ReadLimit::None) text.append(": ").append(ReadLimitName(result.limit));
  if (!result.part.empty()) text.append(" (").append(result.part).append(")");
  return text;
}

}  // namespace trawlix::formats
