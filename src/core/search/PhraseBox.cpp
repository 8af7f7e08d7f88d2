// Conversions of the phrase box between characters and hexadecimal digits.
#include "core/search/PhraseBox.h"

#include <QByteArray>
#include <QStringDecoder>
#include <string>

#include "engine/PhraseEncoding.h"

namespace trawlix {
namespace {

// Rewrites the text of the phrase box when its mode changes and filters typed keys one character
// at a time. The functions work on their arguments alone and return a new value, which the caller
// has to store. Going from digits to characters can be refused by PrintableText, and the box then
// comes back unchanged.
constexpr char16_t kBackspace = 0x08;
constexpr char16_t kEscape = 0x1B;

// The UTF-8 text the bytes spell, or nothing when they are not printable text.
std::optional<QString> PrintableText(const std::string& bytes) {
  // Stateless makes a sequence cut off at the end count as an error. By default the decoder would
  // hold such bytes back for a next call, and hasError would not report them.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) return std::nullopt;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
  }
  return text;
}

}  // namespace

PhraseBox PhraseBoxAfterHexClick(const PhraseBox& box) {
  PhraseBox result = box;
  // The IsHex test keeps a second click from encoding the digits themselves: "4142" would become
  // "34313432".
  if (!box.Text.isEmpty() && !box.IsHex) {
    const QByteArray bytes = box.Text.toUtf8();
    std::string digits;
    digits.reserve(static_cast<std::size_t>(bytes.size()) * 2);
    for (char byte : bytes)
      digits += ByteToHexPair(static_cast<std::uint8_t>(byte));
    result.Text = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
  }
  result.IsHex = true;
  return result;
}

PhraseBox PhraseBoxAfterTextClick(const PhraseBox& box) {
  PhraseBox result = box;
  if (!box.Text.isEmpty() && box.IsHex) {
    const QByteArray digits = box.Text.toUtf8();
    const std::optional<QString> text = PrintableText(
        HexPhrase(std::string_view(digits.data(), static_cast<std::size_t>(digits.size()))));
    if (!text) return result;  // keeps the digits and IsHex
    result.Text = *text;
  }
  result.IsHex = false;
  return result;
}

std::optional<QChar> FilterPhraseKey(QChar key, PhraseMode mode) {
  const char16_t c = key.unicode();
  if (mode != PhraseMode::Hex) {
    if (c == kEscape) return std::nullopt;
    return key;
  }
  if (c >= u'a' && c <= u'f') return QChar(static_cast<char16_t>(c - u'a' + u'A'));
  if (c == kBackspace || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) return key;
  return std::nullopt;
}

std::optional<QChar> FilterNameBoxKey(QChar key) {
  if (key.unicode() == kEscape) return std::nullopt;
  return key;
}

QString PhraseTextOnLeave(const QString& text, PhraseMode mode) {
  // The padding shifts the pairs: "414" is read as the bytes 04 and 14, not as 41 and a lone 4.
  if (mode == PhraseMode::Hex && text.size() % 2 != 0) return QLatin1Char('0') + text;
  return text;
}

}  // namespace trawlix
