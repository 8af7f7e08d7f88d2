// Fuzzes the date/time formatter and readers: any format and any text are
// handled without harm, and every date-time the list shows in the default
// formats reads back as itself. Input: format, a zero byte, text to read.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/text/DateTimeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype split = bytes.indexOf('\0');
  const QString format = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
  const QString text = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));

  // A value on whole seconds within the calendar, taken from the input bytes.
  std::uint64_t seed = 1469598103934665603ull;
  for (const char c : bytes)
    seed = (seed ^ std::uint8_t(c)) * 1099511628211ull;
  const double day = double(seed % 3652059) - 693593;  // 0001-01-01 .. 9999-12-31
  const double seconds = double((seed >> 24) % 86400);
  const trawlix::TDateTime value = day >= 0 ? day + seconds / 86400 : day - seconds / 86400;

  trawlix::TFormatSettings odd;
  odd.ShortDateFormat = format;
  odd.DateSeparator = trawlix::SeparatorOfFormat(format, u'/');
  odd.LongTimeFormat = format;
  odd.TimeSeparator = trawlix::SeparatorOfFormat(format, u':');
  (void)trawlix::FormatDateTime(format, value, odd);
  (void)trawlix::ClockText(value, odd);
  (void)trawlix::StrToDateTime(text, odd, 2026);
  if (const auto read = trawlix::StrToDateTime(text, trawlix::TFormatSettings{}, 2026)) {
    if (!trawlix::DecodeDateTime(*read)) std::abort();
  }

  const trawlix::TFormatSettings standard;
  const QString shown = trawlix::FormatDateTime(QStringLiteral("c"), value, standard);
  const auto back = trawlix::StrToDateTime(shown, standard, 2026);
  if (!back || std::fabs(*back - value) > 1e-6) std::abort();
  return 0;
}
