// Readers for the values of trawlix-cli's options. Every reader is strict:
// a value it cannot read exactly is refused with a reason, never guessed at.
#include "cli/CliValues.h"

#include <cctype>
#include <limits>
#include <vector>

#include "platform/FileTimes.h"

namespace trawlix {

// Turns the text of option values into numbers, day counts and hexadecimal digits, or refuses it
// with a message that quotes the text. The public parsers share a few stateless helpers: one reads
// digits with an overflow limit, one splits at a separator, and two read a date and a time of day.
// A date-time bound is first cut into words, each word goes to the date or the time reader, and
// the results are added up. A refusal is an empty optional, with the reason stored through the
// caller's pointer.
std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The pointer may be null, for a caller that only needs to know whether the value was accepted.
void SetReason(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
}

// Reads a run of decimal digits into an unsigned value, refusing overflow.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap around. With limit 99, a 9 followed by 9
    // passes because 9 is not above (99 - 9) / 10 = 9, while 10 followed by 0 is refused because
    // 10 is above 9. The limit must be at least 9, or the subtraction itself could wrap.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Empty pieces are kept, so "2024--5" gives three parts with an empty middle one, and empty text
// gives one empty part. The callers rely on this to notice a missing field.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// "YYYY-MM-DD" (month and day may have one digit) as whole days.
std::optional<TDateTime> ReadDate(std::string_view text, std::string* why) {
  const auto parts = SplitAt(text, '-');
  // Checked first because the parts are indexed below; only the lengths are tested here, and
  // ReadDigits then rejects anything but digits.
  const bool shaped = parts.size() == 3 && parts[0].size() == 4 && !parts[1].empty() &&
                      parts[1].size() <= 2 && !parts[2].empty() && parts[2].size() <= 2;
  const auto year = shaped ? ReadDigits(parts[0], 9999) : std::nullopt;
  const auto month = shaped ? ReadDigits(parts[1], 99) : std::nullopt;
  const auto day = shaped ? ReadDigits(parts[2], 99) : std::nullopt;
  if (!year || !month || !day) {
    SetReason(why, Quoted(text) + " is not a date of the form YYYY-MM-DD");
    return std::nullopt;
  }
  // Day 0 of the TDateTime scale means "no bound", and days before it do
  // not split into a date and a time the way the comparison expects.
  if (*year < 1900) {
    SetReason(why, Quoted(text) + " lies before the year 1900");
    return std::nullopt;
  }
  if (*month < 1 || *month > 12) {
    SetReason(why, Quoted(text) + " has no month " + std::to_string(*month));
    return std::nullopt;
  }
  const int y = static_cast<int>(*year);
  const int m = static_cast<int>(*month);
  // The month must already be known to lie in 1 to 12 here, as it is passed on to find the length
  // of that month. "2023-02-30" is refused at this point.
  if (*day < 1 || static_cast<int>(*day) > platform::DaysInMonth(y, m)) {
    SetReason(why, Quoted(text) + " has no day " + std::to_string(*day) + " in its month");
    return std::nullopt;
  }
  return DateToDays(y, m, static_cast<int>(*day));
}

// "HH:MM" or "HH:MM:SS" (the hour may have one digit) as a fraction of a day.
std::optional<TDateTime> ReadTimeOfDay(std::string_view text, std::string* why) {
  const auto parts = SplitAt(text, ':');
  const bool shaped = (parts.size() == 2 || parts.size() == 3) && !parts[0].empty() &&
                      parts[0].size() <= 2 && parts[1].size() == 2 &&
                      (parts.size() == 2 || parts[2].size() == 2);
  const auto hour = shaped ? ReadDigits(parts[0], 99) : std::nullopt;
  const auto minute = shaped ? ReadDigits(parts[1], 99) : std::nullopt;
  // Seconds left out count as 0, but seconds that are present and unreadable still make the whole
  // time unreadable.
  const auto second = !shaped             ? std::nullopt
                      : parts.size() == 3 ? ReadDigits(parts[2], 99)
                                          : std::optional<std::uint64_t>(0);
  if (!hour || !minute || !second) {
    SetReason(why, Quoted(text) + " is not a time of the form HH:MM or HH:MM:SS");
    return std::nullopt;
  }
  if (*hour > 23 || *minute > 59 || *second > 59) {
    SetReason(why, Quoted(text) + " is not a time of day (00:00:00 to 23:59:59)");
    return std::nullopt;
  }
  const auto seconds = static_cast<double>(*hour * 3600 + *minute * 60 + *second);
  // The largest accepted time is 86399 seconds, so the fraction stays below 1 and cannot spill
  // into the next day when added to a date. 18:00 is 64800 / 86400 = 0.75.
  return seconds / 86400.0;
}

}  // namespace

std::optional<std::int64_t> ParseByteCount(std::string_view text, std::string* why) {
  const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!text.empty() && text.front() == '-') {
    SetReason(why, Quoted(text) + " is negative; a size is a whole number of bytes, 0 or more");
    return std::nullopt;
  }
  const auto value = ReadDigits(text, limit);
  if (!value) {
    // ReadDigits does not say why it failed, so the text is scanned again: if it holds nothing but
    // digits, overflow was the cause. Empty text counts as not a number.
    bool allDigits = !text.empty();
    for (char c : text)
      allDigits = allDigits && IsDigit(c);
    SetReason(why, allDigits ? Quoted(text) + " is too large for a size in bytes"
                             : Quoted(text) + " is not a whole number of bytes");
    return std::nullopt;
  }
  return static_cast<std::int64_t>(*value);
}

std::optional<std::uint16_t> ParseDepth(std::string_view text, std::string* why) {
  // Read with the widest limit and narrowed below, so that 70000 and "abc" get the same message,
  // which names the valid range.
  const auto value = ReadDigits(text, std::numeric_limits<std::uint64_t>::max());
  if (!value || *value > std::numeric_limits<std::uint16_t>::max()) {
    SetReason(why, Quoted(text) + " is not a folder depth (a whole number from 0 to 65535)");
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*value);
}

// Does no range checking here; ReadDate validates year, month and day before calling it.
TDateTime DateToDays(int year, int month, int day) {
  return platform::EncodeDate(year, month, day);
}

std::optional<DateTimeBound> ParseDateTimeBound(std::string_view text, std::string* why) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
      ++i;
    // Trailing blanks leave an empty stretch at the end, which must not count as a word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  const auto looksLikeTime = [](std::string_view word) {
    return word.find(':') != std::string_view::npos;
  };
  DateTimeBound bound;
  // A colon alone decides that a single word is a time; any other single word is read as a date,
  // so its error message speaks of dates.
  if (words.size() == 1 && looksLikeTime(words[0])) {
    const auto time = ReadTimeOfDay(words[0], why);
    if (!time) return std::nullopt;
    bound.value = *time;
    // The flag tells a typed "00:00" from no time at all, since both have the value 0.
    bound.hasTime = true;
    return bound;
  }
  if (words.size() == 1 || words.size() == 2) {
    // With two words the date must come first; a time in this place is refused by ReadDate.
    const auto date = ReadDate(words[0], why);
    if (!date) return std::nullopt;
    bound.value = *date;
    bound.hasDate = true;
    if (words.size() == 2) {
      const auto time = ReadTimeOfDay(words[1], why);
      if (!time) return std::nullopt;
      // "2000-01-01 06:00" is 36526 + 0.25 = 36526.25.
      bound.value += *time;
      bound.hasTime = true;
    }
    return bound;
  }
  // Reached with no words at all or with more than two.
  SetReason(why, Quoted(text) + " is not a date (YYYY-MM-DD), a time (HH:MM[:SS]) or both");
  return std::nullopt;
}

std::optional<std::string> NormalizeHexDigits(std::string_view text, std::string* why) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    // The cast matters: a byte above 127 may be a negative char, for which isxdigit is undefined.
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      SetReason(why, Quoted(text) + " is not hexadecimal: it holds " + Quoted(std::string(1, c)));
      return std::nullopt;
    }
    digits.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // An odd count leaves it unclear which digit stands alone.
  if (digits.size() % 2 != 0) {
    SetReason(why, Quoted(text) + " has an odd number of hexadecimal digits; give whole bytes");
    return std::nullopt;
  }
  // "0aFf" comes back as "0AFF"; empty text passes both checks and comes back empty.
  return digits;
}

}  // namespace trawlix
