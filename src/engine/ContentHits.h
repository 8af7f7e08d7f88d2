// Where a phrase or pattern occurs in one file: the first hits with their
// offsets, line numbers and lines. A search only asks whether a file matches;
// this is the separate, bounded look a caller takes afterwards at a file it
// wants to show, so that a plain search pays nothing for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trawlix {

class TContentCriteria;

// How the bytes of a hit and of its line are read as text.
enum class HitEncoding : std::uint8_t {
  Utf8,     // text typed as it is, and regular expressions
  Utf16Le,  // text searched as UTF-16 little-endian
  Bytes,    // hexadecimal phrases: no text encoding
};

struct ContentHit {
  std::int64_t Offset = 0;  // of the hit's first byte in the file
  // 1-based: one more than the line feeds before the hit, counted in the
  // hit's encoding (for UTF-16, the code units 0x000A in step with the hit).
  std::int64_t Line = 0;
  HitEncoding Encoding = HitEncoding::Utf8;
  std::string Matched;  // the hit's bytes as they are in the file
  // The line the hit starts on without its line feed: for UTF-16 decoded to
  // UTF-8 (a unit that is no character becomes U+FFFD), otherwise the bytes
  // as the file has them. A line longer than HitLimits::MaxLineBytes bytes
  // of the file is cut to that many around the hit.
  std::string LineText;
  // The hit's span in LineText, ending at the line's end when the hit goes on
  // past it.
  std::size_t TextStart = 0;
  std::size_t TextLength = 0;
};

struct HitLimits {
  std::size_t MaxHits = 100;
  // The file is read up to this many bytes; hits beyond are not looked for.
  std::int64_t MaxBytes = std::int64_t{64} << 20;
  std::size_t MaxLineBytes = 4096;           // of a hit's line, at least 2
  HitEncoding Encoding = HitEncoding::Utf8;  // the phrase's own encoding
  const std::atomic<bool>* Stop = nullptr;   // once set, no more is read
};

struct HitsResult {
  std::vector<ContentHit> Hits;  // in the order of their offsets
  bool Truncated = false;        // MaxHits or MaxBytes ended the look early
  bool Failed = false;           // the file did not open or read, or the search stopped
};

// The hits of the criteria's phrase (plain, with Ignore case, Whole word and
// the wildcard as a search applies them) or regular expression in `path`.
// Hits do not overlap: the next is looked for after the end of the last.
HitsResult FindHits(const std::string& path, const TContentCriteria& criteria,
                    const HitLimits& limits = {});

}  // namespace trawlix
