// Readers for the values of trawlix-cli's options: sizes, depths, dates and
// times of day, hexadecimal phrases. Each answers a value or a one-line reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SearchRec.h"

namespace trawlix {

// A value as messages quote it: 'like this'.
std::string Quoted(std::string_view text);

// A non-negative decimal byte count; no sign, no suffix, no overflow.
std::optional<std::int64_t> ParseByteCount(std::string_view text, std::string* why);

// A folder depth for --min-level/--max-level: 0 to 65535.
std::optional<std::uint16_t> ParseDepth(std::string_view text, std::string* why);

// Days since 30 December 1899 for a calendar date (no time zone involved:
// TDateTime counts local calendar days).
TDateTime DateToDays(int year, int month, int day);

// A time-stamp bound as typed: which parts it had and their TDateTime sum.
struct DateTimeBound {
  TDateTime value = 0;
  bool hasDate = false;
  bool hasTime = false;
};

// "YYYY-MM-DD", "HH:MM[:SS]" or both separated by blanks, as a time-stamp
// bound: a whole number, a fraction of a day, or their sum.
std::optional<DateTimeBound> ParseDateTimeBound(std::string_view text, std::string* why);

// Hexadecimal digits (either case, an even number of them) in upper case,
// ready for HexPhrase, which reads lower-case letters as zero digits.
std::optional<std::string> NormalizeHexDigits(std::string_view text, std::string* why);

}  // namespace trawlix
