// The content scan. The answer must equal that of a byte-by-byte scan through
// fixed windows, including the position, which is counted from the start of
// the window the match was accepted in. Windows only matter where a match
// candidate runs into a window's end (the window is then re-based at that
// candidate), so the scan searches whole read-ahead blocks and replays the
// window boundaries arithmetically.
#include "engine/ContentScan.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/ContentRegex.h"
#include "engine/SearchCriteria.h"
#include "platform/FolderHandle.h"
#include "platform/ReadOnlyFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trawlix {

namespace {

// Rough frequency of each byte in text, source and binary files (higher is
// more common); the scan looks for the phrase's rarest bytes first.
constexpr std::array<std::uint8_t, 256> BuildByteRank() {
  std::array<std::uint8_t, 256> rank{};
  for (int b = 0; b < 256; ++b) {
    std::uint8_t r = 20;  // control bytes and most bytes >= 0x80
    if (b >= 'a' && b <= 'z') r = 170;
    if (b >= 'A' && b <= 'Z') r = 90;
    if (b >= '0' && b <= '9') r = 110;
    if (b >= '!' && b <= '/') r = 70;
    if (b >= ':' && b <= '@') r = 70;
    if (b >= '[' && b <= '`') r = 60;
    if (b >= '{' && b <= '~') r = 60;
    rank[b] = r;
  }
  for (char c : std::string_view("etaoinsr"))
    rank[static_cast<std::uint8_t>(c)] = 220;
  for (char c : std::string_view("lcdumhpf"))
    rank[static_cast<std::uint8_t>(c)] = 195;
  for (char c : std::string_view("qzxjkv"))
    rank[static_cast<std::uint8_t>(c)] = 110;
  for (char c : std::string_view("ETAOINSR_"))
    rank[static_cast<std::uint8_t>(c)] = 120;
  for (char c : std::string_view("(),;.*/=-\"#{}<>:"))
    rank[static_cast<std::uint8_t>(c)] = 130;
  rank[' '] = 255;
  rank['\n'] = 200;
  rank['\t'] = 150;
  rank[0x00] = 180;
  rank[0xFF] = 100;
  return rank;
}
constexpr std::array<std::uint8_t, 256> kByteRank = BuildByteRank();

// A phrase byte the candidate search can test in one vector compare: a file
// byte b fits when (b | OrMask) == Value.
struct Anchor {
  std::size_t Offset = 0;
  std::uint8_t Value = 0;
  std::uint8_t OrMask = 0;
  bool Fits(std::uint8_t b) const { return static_cast<std::uint8_t>(b | OrMask) == Value; }
};

class PhraseMatcher {
 public:
  PhraseMatcher(std::string_view phrase, const PhraseScanOptions& options)
      : phrase_(reinterpret_cast<const std::uint8_t*>(phrase.data())),
        length_(phrase.size()),
        map_(*options.Map),
        useWildcard_(options.UseWildcard) {
    // Which file bytes the map sends to each value.
    std::array<int, 256> preimages{};
    std::array<std::uint8_t, 256> firstPreimage{};
    std::array<std::uint8_t, 256> secondPreimage{};
    for (int b = 0; b < 256; ++b) {
      const std::uint8_t value = map_[b];
      if (preimages[value] == 0) firstPreimage[value] = static_cast<std::uint8_t>(b);
      if (preimages[value] == 1) secondPreimage[value] = static_cast<std::uint8_t>(b);
      ++preimages[value];
    }
    int bestScore = 1 << 30;
    int secondScore = 1 << 30;
    for (std::size_t k = 0; k < length_; ++k) {
      const std::uint8_t value = phrase_[k];
      if (IsWildcardAt(k)) continue;
      if (preimages[value] == 0) {
        canMatch_ = false;  // no file byte maps to this phrase byte
        return;
      }
      Anchor anchor;
      anchor.Offset = k;
      int score;
      if (preimages[value] == 1) {
        anchor.Value = firstPreimage[value];
        score = kByteRank[anchor.Value];
      } else if (preimages[value] == 2 && (firstPreimage[value] ^ secondPreimage[value]) == 0x20) {
        anchor.OrMask = 0x20;
        anchor.Value = firstPreimage[value] | 0x20;
        score = kByteRank[firstPreimage[value]] + kByteRank[secondPreimage[value]];
      } else {
        continue;  // a map this search does not know; verified byte by byte
      }
      if (score < bestScore) {
        if (anchorCount_ > 0) {
          second_ = first_;
          secondScore = bestScore;
        }
        first_ = anchor;
        bestScore = score;
        anchorCount_ = std::min(anchorCount_ + 1, 2);
      } else if (score < secondScore || anchorCount_ == 1) {
        second_ = anchor;
        secondScore = score;
        anchorCount_ = 2;
      }
    }
  }

  bool CanMatch() const { return canMatch_; }
  std::size_t Length() const { return length_; }

  // Whether the first n bytes at p fit the phrase's first n bytes.
  bool FitsPrefix(const std::uint8_t* p, std::size_t n) const {
    for (std::size_t k = 0; k < n; ++k) {
      if (map_[p[k]] != phrase_[k] && !IsWildcardAt(k)) return false;
    }
    return true;
  }
  bool FitsAt(const std::uint8_t* p) const { return FitsPrefix(p, length_); }

  // The first start in [first, last] where the whole phrase fits, or null;
  // the bytes up to last + Length() - 1 must be readable.
  const std::uint8_t* FindFit(const std::uint8_t* first, const std::uint8_t* last) const {
    const std::uint8_t* p = first;
    if (anchorCount_ == 0) {
      for (; p <= last; ++p) {
        if (FitsAt(p)) return p;
      }
      return nullptr;
    }
    if (anchorCount_ == 1 && first_.OrMask == 0) {
      // A single exact byte: the C library's memchr is as fast as it gets.
      while (p <= last) {
        const void* found =
            std::memchr(p + first_.Offset, first_.Value, static_cast<std::size_t>(last - p) + 1);
        if (found == nullptr) return nullptr;
        p = static_cast<const std::uint8_t*>(found) - first_.Offset;
        if (FitsAt(p)) return p;
        ++p;
      }
      return nullptr;
    }
    const Anchor& a = first_;
    const Anchor& b = anchorCount_ == 2 ? second_ : first_;
#if defined(__SSE2__)
    const __m128i valueA = _mm_set1_epi8(static_cast<char>(a.Value));
    const __m128i orA = _mm_set1_epi8(static_cast<char>(a.OrMask));
    const __m128i valueB = _mm_set1_epi8(static_cast<char>(b.Value));
    const __m128i orB = _mm_set1_epi8(static_cast<char>(b.OrMask));
    while (last - p >= 15) {
      const __m128i bytesA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a.Offset));
      const __m128i bytesB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b.Offset));
      const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(bytesA, orA), valueA),
                                         _mm_cmpeq_epi8(_mm_or_si128(bytesB, orB), valueB));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      while (mask != 0) {
        const std::uint8_t* candidate = p + __builtin_ctz(mask);
        if (FitsAt(candidate)) return candidate;
        mask &= mask - 1;
      }
      p += 16;
    }
#endif
    for (; p <= last; ++p) {
      if (a.Fits(p[a.Offset]) && b.Fits(p[b.Offset]) && FitsAt(p)) return p;
    }
    return nullptr;
  }

 private:
  bool IsWildcardAt(std::size_t k) const {
    return useWildcard_ && phrase_[k] == kWildcardByte;
  }

  const std::uint8_t* phrase_;
  std::size_t length_;
  const TByteMap& map_;
  bool useWildcard_;
  bool canMatch_ = true;
  int anchorCount_ = 0;
  Anchor first_;
  Anchor second_;
};

// How much the first read of a stream takes when its first window is larger:
// one page.
constexpr std::size_t kFirstLookBytes = 4 * 1024;

// The stream's bytes in one buffer that slides forward: everything from the
// byte before the scan position to the end of the current window stays
// loaded, and whole read-ahead blocks are read at a time.
class ReadAhead {
 public:
  ReadAhead(ByteSource& source, std::vector<std::uint8_t>& buffer)
      : source_(source), buffer_(buffer) {}

  // Loads [keepFrom, upTo) and `ahead` bytes more, or up to the stream's
  // end; false on a read error.
  bool Load(std::int64_t keepFrom, std::int64_t upTo, std::size_t ahead) {
    if (End() >= upTo || ended_) return true;
    if (failed_) return false;
    if (keepFrom > start_) {
      const auto drop = static_cast<std::size_t>(std::min<std::int64_t>(keepFrom - start_, size_));
      std::memmove(buffer_.data(), buffer_.data() + drop, size_ - drop);
      size_ -= drop;
      start_ += static_cast<std::int64_t>(drop);
    }
    const auto needed = static_cast<std::size_t>(upTo - start_);
    if (buffer_.size() < needed + ahead) buffer_.resize(needed + ahead);
    const std::size_t wanted = needed + ahead - size_;
    const std::ptrdiff_t got = source_.Read(buffer_.data() + size_, wanted);
    if (got < 0) {
      failed_ = true;
      return false;
    }
    if (static_cast<std::size_t>(got) < wanted) ended_ = true;
    size_ += static_cast<std::size_t>(got);
    return End() >= upTo || ended_;
  }

  std::int64_t End() const { return start_ + static_cast<std::int64_t>(size_); }
  bool Ended() const { return ended_; }
  const std::uint8_t* At(std::int64_t offset) const { return buffer_.data() + (offset - start_); }

 private:
  ByteSource& source_;
  std::vector<std::uint8_t>& buffer_;
  std::int64_t start_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

PhraseScanOptions OptionsOf(const TContentCriteria& criteria) {
  PhraseScanOptions options;
  options.Map = &criteria.ByteMap();
  options.UseWildcard = criteria.UseWildcard();
  options.WholeWord = criteria.WholeWord();
  return options;
}

}  // namespace

std::ptrdiff_t FileByteSource::Read(std::uint8_t* buffer, std::size_t count) {
  if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return -1;
  return file_.Read(buffer, count);
}

bool ScanOpenedFile(platform::ReadOnlyFile& file, const TContentCriteria& criteria,
                    std::int32_t& position, const std::atomic<bool>* stop) {
  if (criteria.PhraseLength() == 0) return true;
  if (!file.IsOpen()) return false;
  try {
    if (criteria.Regex()) {
      // Compiled here for a caller without a running search; a search
      // compiles its pattern once instead (TTargetSearch).
      const auto regex = ContentRegex::Compile(criteria.Phrase(), RegexOptionsOf(criteria));
      if (regex == nullptr) return false;
      const RegexScanResult result = ScanOpenedFileForRegex(file, *regex, stop);
      if (result.Matched) position = RegexPosition(result);
      return result.Matched;
    }
    return ScanFileForPhrase(file, criteria.FoldedPhrase(), OptionsOf(criteria), position, stop);
  } catch (const std::exception&) {
    return false;  // e.g. no memory for the window of an enormous phrase
  }
}

std::size_t ContentWindowSize(std::int64_t fileSize, std::size_t phraseLength) {
  if (fileSize > 0 && static_cast<std::uint64_t>(fileSize) <= kContentWindowSize) {
    return static_cast<std::size_t>(fileSize);
  }
  return phraseLength >= kContentWindowSize ? phraseLength + 1 : kContentWindowSize;
}

bool ScanStreamForPhrase(ByteSource& source, std::string_view phrase,
                         const PhraseScanOptions& options, std::size_t windowSize,
                         std::int32_t& position, std::size_t readChunk) {
  const auto length = static_cast<std::int64_t>(phrase.size());
  if (length == 0) return true;
  const PhraseMatcher matcher(phrase, options);
  if (!matcher.CanMatch()) return false;
  const std::int64_t window =
      windowSize >= phrase.size() ? static_cast<std::int64_t>(windowSize) : length + 1;
  const bool wholeWord = options.WholeWord;

  // One buffer per thread, reused from file to file; one grown for an
  // enormous phrase is given back afterwards.
  thread_local std::vector<std::uint8_t> buffer;
  struct ReleaseOversized {
    std::vector<std::uint8_t>& buffer;
    ~ReleaseOversized() {
      if (buffer.size() > (std::size_t{4} << 20)) std::vector<std::uint8_t>().swap(buffer);
    }
  } release{buffer};
  ReadAhead data(source, buffer);
  readChunk = std::max<std::size_t>(readChunk, 1);
  const auto isDelimiterBefore = [&](std::int64_t p) {
    return p == 0 || IsWordDelimiter(*data.At(p - 1));
  };

  std::int64_t base = 0;  // where the current window starts in the stream
  std::int64_t cur = 0;   // the next start the byte-by-byte scan would try

  // Phrases mostly turn up near the start (a licence, a header): the first
  // look reads a little and searches that before loading the whole window.
  const auto firstLook = static_cast<std::int64_t>(std::min(kFirstLookBytes, readChunk));
  if (window + 1 > firstLook) {
    if (!data.Load(0, firstLook, 0)) return false;
    if (!data.Ended()) {
      // Starts whose whole phrase, and the byte after it, are loaded: all
      // inside the first window, so the answer is the window scan's.
      const std::int64_t lastSure = data.End() - length - 1;
      for (std::int64_t p = cur; p <= lastSure;) {
        const std::uint8_t* hit = matcher.FindFit(data.At(p), data.At(lastSure));
        if (hit == nullptr) break;
        const std::int64_t at = p + (hit - data.At(p));
        if (!wholeWord || (isDelimiterBefore(at) && IsWordDelimiter(*data.At(at + length)))) {
          position = static_cast<std::int32_t>(at);
          return true;
        }
        p = at + 1;
      }
      cur = std::max<std::int64_t>(cur, lastSure + 1);
    }
  }

  for (;;) {
    const std::int64_t windowEnd = base + window;
    if (!data.Load(std::max<std::int64_t>(cur - 1, 0), windowEnd + 1, readChunk)) return false;
    const std::int64_t end = std::min(windowEnd, data.End());
    const bool windowEndsStream = data.Ended() && data.End() <= windowEnd;
    const std::int64_t lastFull = end - length;  // the last start with the whole phrase inside

    // Matches inside the window, with the byte after a whole word at hand.
    const std::int64_t lastInside = wholeWord ? lastFull - 1 : lastFull;
    for (std::int64_t p = cur; p <= lastInside;) {
      const std::uint8_t* hit = matcher.FindFit(data.At(p), data.At(lastInside));
      if (hit == nullptr) break;
      const std::int64_t at = p + (hit - data.At(p));
      if (!wholeWord || (isDelimiterBefore(at) && IsWordDelimiter(*data.At(at + length)))) {
        position = static_cast<std::int32_t>(at - base);
        return true;
      }
      p = at + 1;
    }

    // A whole word ending with the window: the next byte decides; if it is
    // no delimiter the window has been re-based at the candidate.
    if (wholeWord && lastFull >= cur && isDelimiterBefore(lastFull) &&
        matcher.FitsAt(data.At(lastFull))) {
      if (windowEndsStream || IsWordDelimiter(*data.At(end))) {
        position = static_cast<std::int32_t>(lastFull - base);
        return true;
      }
      base = lastFull;
      cur = lastFull + 1;
      continue;
    }

    // A candidate cut by the window's end moves to the start of the next window.
    std::int64_t cut = std::max(cur, lastFull + 1);
    while (cut < end && !((!wholeWord || isDelimiterBefore(cut)) &&
                          matcher.FitsPrefix(data.At(cut), static_cast<std::size_t>(end - cut)))) {
      ++cut;
    }
    if (windowEndsStream) return false;
    if (cut < end) {
      base = cut;
      cur = cut;
    } else {
      base = end;
      cur = end;
    }
  }
}

bool ScanFileForPhrase(platform::ReadOnlyFile& file, std::string_view phrase,
                       const PhraseScanOptions& options, std::int32_t& position,
                       const std::atomic<bool>* stop) {
  const std::int64_t size = file.Size();
  // A size of 0 may be a pseudo file with content: it is read to its end.
  if (size > 0 && static_cast<std::uint64_t>(size) < phrase.size()) return false;
  FileByteSource source(file, stop);
  return ScanStreamForPhrase(source, phrase, options, ContentWindowSize(size, phrase.size()),
                             position);
}

bool TContentCriteria::Matches(const std::string& path, std::int32_t& position) const {
  if (PhraseLength() == 0) return true;
  platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(path);
  return ScanOpenedFile(file, *this, position);
}

bool TContentCriteria::Matches(const platform::FolderHandle& folder, const std::string& name,
                               std::int32_t& position) const {
  if (PhraseLength() == 0) return true;
  platform::ReadOnlyFile file = platform::ReadOnlyFile::OpenAt(folder, name);
  return ScanOpenedFile(file, *this, position);
}

}  // namespace trawlix
