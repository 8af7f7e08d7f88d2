// Lossless conversion between raw bytes and text, after the "surrogate
// escape" scheme of PEP 383.
#include "core/text/RawBytes.h"

#include <cstdint>

#include "platform/Utf8.h"

namespace trawlix {
namespace {

// Carries undecodable bytes through UTF-16 text as lone low surrogates, base plus byte: 0xE9
// becomes 0xDCE9, and the way back subtracts the base.
constexpr char16_t kEscapeBase = 0xDC00;

}  // namespace

QString TextFromRawBytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      text += QChar(lead);
      ++at;
      continue;
    }
    std::uint32_t codePoint = 0;
    if (const std::size_t length = platform::DecodeUtf8Char(bytes, at, codePoint)) {
      const char32_t character = codePoint;
      text += QString::fromUcs4(&character, 1);
      at += length;
    } else {
      // Only this one byte is consumed, so decoding resumes at the next, which may start a valid
      // character.
      text += QChar(static_cast<char16_t>(kEscapeBase + lead));
      ++at;
    }
  }
  return text;
}

std::string RawBytesOfText(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text.at(i).unicode();
    // Pairs are tested before escapes because a real low half can fall in the escape range:
    // U+1F480 is D83D DC80, and its second unit would otherwise be written as byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      platform::AppendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      out += static_cast<char>(unit - kEscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      // An unpaired surrogate outside the escape range has no UTF-8 form, so the replacement
      // character is written.
      platform::AppendUtf8(out, 0xFFFD);
    } else {
      platform::AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace trawlix
