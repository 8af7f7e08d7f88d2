// Finding the hits in a file read into memory up to a cap, in reads of the
// scan's window size; a hit that crosses from one read into the next is found
// because the matchers see the joined bytes.
#include "engine/ContentHits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/ContentRegex.h"
#include "engine/ContentScan.h"
#include "engine/EngineTables.h"
#include "engine/Pcre2Pattern.h"
#include "engine/SearchCriteria.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {
namespace {

using Bytes = std::string_view;  // file bytes, not text

// Reads the file up to `limits.MaxBytes`; false on a failed open or read, or
// when the caller stopped the look.
bool ReadCapped(const std::string& path, const HitLimits& limits, std::string& bytes,
                bool& truncated) {
  platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(path);
  if (!file.IsOpen()) return false;
  const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(limits.MaxBytes, 0));
  // One byte past the cap tells a longer file from one that fits.
  const std::size_t wanted = cap + 1;
  while (bytes.size() < wanted) {
    if (limits.Stop != nullptr && limits.Stop->load(std::memory_order_relaxed)) return false;
    const std::size_t before = bytes.size();
    const std::size_t count = std::min(kContentWindowSize, wanted - before);
    bytes.resize(before + count);
    const std::ptrdiff_t got = file.Read(bytes.data() + before, count);
    if (got < 0) return false;
    bytes.resize(before + static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < count) break;
  }
  truncated = bytes.size() > cap;
  if (truncated) bytes.resize(cap);
  return true;
}

// The plain phrase as the content scan compares it: file bytes through the
// criteria's map, "?" matching any byte when the wildcard is on.
class HitPhraseMatcher {
 public:
  explicit HitPhraseMatcher(const TContentCriteria& criteria)
      : phrase_(criteria.FoldedPhrase()),
        map_(criteria.ByteMap()),
        wildcard_(criteria.UseWildcard()),
        wholeWord_(criteria.WholeWord()) {}

  // The first hit at or after `from`, or npos.
  std::size_t Next(Bytes text, std::size_t from) const {
    const std::size_t length = phrase_.size();
    if (length == 0 || text.size() < length) return Bytes::npos;
    for (std::size_t at = from; at + length <= text.size(); ++at) {
      if (MatchesAt(text, at) && WordBounded(text, at)) return at;
    }
    return Bytes::npos;
  }
  std::size_t Length() const { return phrase_.size(); }

 private:
  bool MatchesAt(Bytes text, std::size_t at) const {
    for (std::size_t i = 0; i < phrase_.size(); ++i) {
      const auto wanted = static_cast<std::uint8_t>(phrase_[i]);
      if (wildcard_ && wanted == kWildcardByte) continue;
      if (map_[static_cast<std::uint8_t>(text[at + i])] != wanted) return false;
    }
    return true;
  }
  bool WordBounded(Bytes text, std::size_t at) const {
    if (!wholeWord_) return true;
    const std::size_t end = at + phrase_.size();
    return (at == 0 || IsWordDelimiter(static_cast<std::uint8_t>(text[at - 1]))) &&
           (end == text.size() || IsWordDelimiter(static_cast<std::uint8_t>(text[end])));
  }

  const std::string& phrase_;
  const TByteMap& map_;
  bool wildcard_;
  bool wholeWord_;
};

// Whether the line feed of the hit's encoding sits at `at`.
bool IsLineFeedAt(Bytes text, std::size_t at, HitEncoding encoding) {
  if (encoding != HitEncoding::Utf16Le) return text[at] == '\n';
  return at + 1 < text.size() && text[at] == '\n' && text[at + 1] == '\0';
}

// Line numbers for hits met in increasing order. UTF-16 counts units in step
// with the hit, so there is one running count for each byte parity.
class LineCounter {
 public:
  LineCounter(Bytes text, HitEncoding encoding)
      : text_(text), encoding_(encoding), step_(encoding == HitEncoding::Utf16Le ? 2 : 1) {}

  std::int64_t LineOf(std::size_t offset) {
    Running& run = runs_[step_ == 2 ? offset % 2 : 0];
    if (run.next > offset) run = Running{offset % step_, 1};  // out of order: start over
    for (; run.next < offset; run.next += step_) {
      if (IsLineFeedAt(text_, run.next, encoding_)) ++run.line;
    }
    return run.line;
  }

 private:
  struct Running {
    std::size_t next = 0;
    std::int64_t line = 1;
  };
  Bytes text_;
  HitEncoding encoding_;
  std::size_t step_;
  std::array<Running, 2> runs_{Running{0, 1}, Running{1, 1}};
};

void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The UTF-16 LE units in [from, to) as UTF-8; a lone surrogate or an odd last
// byte becomes U+FFFD.
void AppendUtf16(Bytes text, std::size_t from, std::size_t to, std::string& out) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  auto unitAt = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[at + 1])) << 8;
  };
  std::size_t at = from;
  for (; at + 1 < to; at += 2) {
    const std::uint32_t unit = unitAt(at);
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < to) {
      const std::uint32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        at += 2;
        continue;
      }
    }
    AppendUtf8(unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit, out);
  }
  if (at < to) AppendUtf8(kReplacement, out);
}

// Fills the hit's line text and the hit's span in it.
void DescribeLine(Bytes text, std::size_t hitEnd, std::size_t maxLineBytes, ContentHit& hit) {
  const auto offset = static_cast<std::size_t>(hit.Offset);
  const std::size_t step = hit.Encoding == HitEncoding::Utf16Le ? 2 : 1;
  std::size_t start = offset;
  while (start >= step && !IsLineFeedAt(text, start - step, hit.Encoding))
    start -= step;
  std::size_t end = offset;
  while (end + step <= text.size() && !IsLineFeedAt(text, end, hit.Encoding))
    end += step;
  end = std::min(end, text.size());
  // A long line is shown as a stretch around the hit.
  if (end - start > maxLineBytes) {
    const std::size_t half = maxLineBytes / 2 / step * step;
    start = std::max(start, offset >= half ? offset - half : offset % step);
    end = std::min(end, start + maxLineBytes / step * step);
  }
  hitEnd = std::clamp(hitEnd, offset, end);
  if (hit.Encoding != HitEncoding::Utf16Le) {
    hit.LineText.assign(text.substr(start, end - start));
    hit.TextStart = offset - start;
    hit.TextLength = hitEnd - offset;
    return;
  }
  // The hit's end in step with its units (a UTF-16 phrase may leave out
  // its last zero byte).
  hitEnd = std::min(end, offset + (hitEnd - offset + 1) / 2 * 2);
  AppendUtf16(text, start, offset, hit.LineText);
  hit.TextStart = hit.LineText.size();
  AppendUtf16(text, offset, hitEnd, hit.LineText);
  hit.TextLength = hit.LineText.size() - hit.TextStart;
  AppendUtf16(text, hitEnd, end, hit.LineText);
}

}  // namespace

HitsResult FindHits(const std::string& path, const TContentCriteria& criteria,
                    const HitLimits& limits) {
  HitsResult result;
  if (criteria.Phrase().empty() || limits.MaxHits == 0) return result;
  std::unique_ptr<Pcre2Pattern> regex;
  if (criteria.Regex()) {
    regex = Pcre2Pattern::Compile(BacktrackingRegex(criteria.Phrase(), criteria.WholeWord()),
                                  criteria.IgnoreCase(), nullptr);
    if (regex == nullptr) {
      result.Failed = true;
      return result;
    }
  }
  std::string bytes;
  if (!ReadCapped(path, limits, bytes, result.Truncated)) {
    result.Failed = true;
    return result;
  }
  const Bytes text = bytes;
  const HitPhraseMatcher phrase(criteria);
  LineCounter lines(text, limits.Encoding);
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t start = Bytes::npos;
    std::size_t end = 0;
    if (regex != nullptr) {
      const auto outcome = regex->FindFrom(text, from, start, end);
      if (outcome == Pcre2Pattern::Outcome::GaveUp) result.Truncated = true;
      if (outcome != Pcre2Pattern::Outcome::Match) break;
    } else {
      start = phrase.Next(text, from);
      if (start == Bytes::npos) break;
      end = start + phrase.Length();
    }
    if (result.Hits.size() == limits.MaxHits) {
      result.Truncated = true;
      break;
    }
    ContentHit& hit = result.Hits.emplace_back();
    hit.Offset = static_cast<std::int64_t>(start);
    hit.Line = lines.LineOf(start);
    hit.Encoding = limits.Encoding;
    hit.Matched.assign(text.substr(start, end - start));
    DescribeLine(text, end, std::max<std::size_t>(limits.MaxLineBytes, 2), hit);
    // An empty match moves on by one byte, so that the look ends.
    from = end > start ? end : end + 1;
  }
  return result;
}

}  // namespace trawlix
