// A document's text searched as it is read: the reader hands over pieces, the
// search keeps only the tail that a hit across pieces could start in.
#include "engine/DocumentContent.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>

#include "engine/ContentScan.h"
#include "engine/SearchCriteria.h"
#include "formats/DocumentReader.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {

StreamedTextSearch::StreamedTextSearch(std::string_view foldedPhrase, const TByteMap& map,
                                       bool wholeWord, bool useWildcard)
    : phrase_(foldedPhrase), map_(map), wholeWord_(wholeWord), useWildcard_(useWildcard) {}

bool StreamedTextSearch::FitsAt(std::size_t p) const {
  for (std::size_t k = 0; k < phrase_.size(); ++k) {
    const auto wanted = static_cast<std::uint8_t>(phrase_[k]);
    if (useWildcard_ && wanted == kWildcardByte) continue;
    if (map_[static_cast<std::uint8_t>(held_[p + k])] != wanted) return false;
  }
  return true;
}

bool StreamedTextSearch::Search(bool atEnd) {
  const std::size_t length = phrase_.size();
  const auto first = static_cast<std::uint8_t>(phrase_.front());
  // With an exact first byte memchr finds the candidates; a folded letter
  // or a wildcard is checked byte by byte.
  const bool exactFirst =
      !(useWildcard_ && first == kWildcardByte) && std::count(map_.begin(), map_.end(), first) == 1;
  for (std::size_t p = next_; p + length <= held_.size(); ++p) {
    if (exactFirst) {
      const void* hit =
          std::memchr(held_.data() + p, static_cast<char>(first), held_.size() - length - p + 1);
      if (hit == nullptr) break;
      p = static_cast<std::size_t>(static_cast<const char*>(hit) - held_.data());
    }
    // A whole word needs the byte after it, which may come with the next piece.
    if (wholeWord_ && p + length == held_.size() && !atEnd) {
      next_ = p;
      return false;
    }
    if (!FitsAt(p)) continue;
    if (wholeWord_) {
      // p is 0 only at the very start of the text: trimming keeps the byte before.
      const bool before = p == 0 || IsWordDelimiter(static_cast<std::uint8_t>(held_[p - 1]));
      const bool after = p + length == held_.size() ||
                         IsWordDelimiter(static_cast<std::uint8_t>(held_[p + length]));
      if (!before || !after) continue;
    }
    found_ = true;
    position_ = heldStart_ + p;
    return true;
  }
  if (held_.size() >= length) next_ = held_.size() - length + 1;
  return false;
}

bool StreamedTextSearch::Feed(std::string_view piece) {
  if (found_) return true;
  if (phrase_.empty()) return found_ = true;
  // Keep what a later hit may still start in, and the byte before it.
  const std::size_t keepFrom = next_ > 0 ? next_ - 1 : 0;
  if (keepFrom > 0) {
    held_.erase(0, keepFrom);
    heldStart_ += keepFrom;
    next_ -= keepFrom;
  }
  held_.append(piece);
  return Search(/*atEnd=*/false);
}

bool StreamedTextSearch::Finish() {
  if (found_) return true;
  if (phrase_.empty()) return found_ = true;
  return Search(/*atEnd=*/true);
}

namespace {

// Document bounds for a search: a file that asks for more is named in the
// log as too large rather than read for minutes.
formats::ReadLimits SearchReadLimits() {
  return formats::ReadLimits{};
}

}  // namespace

DocumentScanResult ScanDocumentText(platform::ReadOnlyFile& file, std::string_view name,
                                    const TContentCriteria& criteria,
                                    const std::atomic<bool>* stop) {
  DocumentScanResult result;
  const int fd = file.Descriptor();
  if (fd < 0 || criteria.DocumentPhrase().empty()) return result;
  char head[formats::kDocumentSniffBytes];
  ssize_t got;
  do {
    got = pread(fd, head, sizeof head, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return result;  // the byte scan meets and answers the same error
  const formats::DocumentKind kind =
      formats::DocumentKindOf(name, std::string_view(head, static_cast<std::size_t>(got)));
  if (kind == formats::DocumentKind::None) return result;

  StreamedTextSearch search(criteria.FoldedDocumentPhrase(), criteria.ByteMap(),
                            criteria.WholeWord(), criteria.UseWildcard());
  bool stopped = false;
  const formats::TextSink sink = [&](std::string_view text) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      stopped = true;
      return false;
    }
    return !search.Feed(text);
  };
  const formats::ReadResult read = formats::ReadDocumentText(fd, kind, sink, SearchReadLimits());
  if (search.Found() || (read.status == formats::ReadStatus::Complete && search.Finish())) {
    result.Outcome = DocumentScanOutcome::Matched;
    result.Position = static_cast<std::int32_t>(
        std::min<std::uint64_t>(search.Position(), std::numeric_limits<std::int32_t>::max()));
    return result;
  }
  if (read.IsRead() || stopped) {
    result.Outcome = DocumentScanOutcome::NotMatched;
    return result;
  }
  result.Outcome = DocumentScanOutcome::Unreadable;
  result.Problem = formats::DescribeReadResult(read);
  return result;
}

}  // namespace trawlix
