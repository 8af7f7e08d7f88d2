// Reading a language file: decoding, line kinds, message and character-set
// entries, and the two property-line splits.
#include "core/text/LanguageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <utility>

#include "core/text/MessageTable.h"

namespace trawlix {
namespace {

bool IsBlank(QChar c) {
  return c.unicode() <= u' ';
}

QStringView TrimmedView(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  return text.mid(begin, end - begin);
}

// UTF-16 code units up to the first zero unit, an odd last byte dropped.
QString DecodeUtf16(const QByteArray& bytes, bool isLittleEndian) {
  QString text;
  const qsizetype unitCount = bytes.size() / 2;
  text.reserve(unitCount);
  for (qsizetype i = 0; i < unitCount; ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    const char16_t unit =
        isLittleEndian ? char16_t(low | (high << 8)) : char16_t(high | (low << 8));
    if (unit == 0) break;
    text.append(QChar(unit));
  }
  // A lone surrogate is not a character; make it a replacement character so
  // that writing the text out as UTF-8 later never meets it.
  QChar* data = text.data();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    if (data[i].isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate()) {
      ++i;
    } else if (data[i].isSurrogate()) {
      data[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned
// bytes there map to the C1 controls as Windows itself does.
QString DecodeWindows1252(const QByteArray& bytes) {
  static constexpr char16_t kHighControls[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
  }
  return text;
}

// The Windows code page that goes with a font character-set number, for 8-bit
// files written in that code page.
const char* CodePageForCharSet(int charSet) {
  switch (charSet) {
    case 128:
      return "Shift_JIS";
    case 129:
      return "windows-949";
    case 134:
      return "GBK";
    case 136:
      return "Big5";
    case 161:
      return "windows-1253";
    case 162:
      return "windows-1254";
    case 163:
      return "windows-1258";
    case 177:
      return "windows-1255";
    case 178:
      return "windows-1256";
    case 186:
      return "windows-1257";
    case 204:
      return "windows-1251";
    case 222:
      return "windows-874";
    case 238:
      return "windows-1250";
    default:
      return nullptr;
  }
}

// The last character-set entry of an 8-bit file, found before decoding: the
// entry is plain ASCII in every code page that can carry it.
std::optional<int> FindCharSetInBytes(const QByteArray& bytes) {
  std::optional<int> found;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
      ++end;
    const QString line = QString::fromLatin1(bytes.constData() + start, end - start);
    if (const auto charSet = ParseCharSetEntry(TrimmedView(line))) found = charSet;
    start = end + 1;
  }
  return found;
}

QString DecodeEightBit(const QByteArray& bytes) {
  // The decoder keeps state, so a character cut off by the end of the file is
  // dropped instead of being taken for a sign of another code page.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  if (const auto charSet = FindCharSetInBytes(bytes)) {
    if (const char* codePage = CodePageForCharSet(*charSet)) {
      QStringDecoder decoder(codePage);
      if (decoder.isValid()) return decoder(bytes);
    }
  }
  return DecodeWindows1252(bytes);
}

qsizetype IndexOf(QStringView text, QChar c, qsizetype from = 0) {
  return text.indexOf(c, from);
}

// Calls `onLine(start, length)` for every line ending in CR LF, LF or CR; a
// final line break opens no empty line.
template <typename OnLine>
void ForEachLine(QStringView text, OnLine onLine) {
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
      ++end;
    onLine(start, end - start);
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
}

// The pass entries of line `index` of each kind.
LanguageEntry MessageLineEntry(qsizetype index, MessageEntry message) {
  LanguageEntry entry;
  entry.kind = LanguageEntry::Kind::Message;
  entry.lineIndex = static_cast<int>(index);
  entry.message = std::move(message);
  return entry;
}

LanguageEntry CharSetLineEntry(qsizetype index, int charSet) {
  LanguageEntry entry;
  entry.kind = LanguageEntry::Kind::CharSet;
  entry.lineIndex = static_cast<int>(index);
  entry.charSet = charSet;
  return entry;
}

LanguageEntry PropertyLineEntry(qsizetype index, PropertyEntry property) {
  LanguageEntry entry;
  entry.kind = LanguageEntry::Kind::Property;
  entry.lineIndex = static_cast<int>(index);
  entry.property = std::move(property);
  return entry;
}

}  // namespace

QString DecodeLanguageText(const QByteArray& bytes) {
  if (bytes.size() >= 2) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) return DecodeUtf16(bytes.mid(2), true);
    if (first == 0xFE && second == 0xFF) return DecodeUtf16(bytes.mid(2), false);
  }
  return DecodeEightBit(bytes);
}

QStringList SplitLanguageLines(QStringView text) {
  QStringList lines;
  ForEachLine(text, [&](qsizetype start, qsizetype length) {
    lines.append(text.mid(start, length).toString());
  });
  return lines;
}

QString TrimBlanks(QStringView text) {
  return TrimmedView(text).toString();
}

LanguageLineKind ClassifyLanguageLine(QStringView line) {
  const QStringView trimmed = TrimmedView(line);
  if (trimmed.isEmpty()) return LanguageLineKind::Empty;
  if (trimmed.startsWith(u"//") || trimmed.startsWith(u';')) return LanguageLineKind::Comment;
  if (trimmed.startsWith(u"msg[")) return LanguageLineKind::Message;
  if (trimmed.contains(u'=')) return LanguageLineKind::Property;
  return LanguageLineKind::Other;
}

QString StripQuotes(QStringView text) {
  const auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
  if (text.size() >= 2 && isQuote(text.front()) && isQuote(text.back())) {
    return text.mid(1, text.size() - 2).toString();
  }
  return text.toString();
}

MessageEntry ParseMessageEntry(QStringView line) {
  const QStringView trimmed = TrimmedView(line);
  MessageEntry entry;
  const qsizetype bracket = IndexOf(trimmed, u'[');
  const qsizetype equals = IndexOf(trimmed, u'=');
  // A line without "=" has no text; taking "the rest of the line" would store
  // the whole line as a translation.
  if (bracket < 0 || equals < 0) return entry;
  const QStringView digits = QStringView(trimmed).mid(bracket + 1, 3);
  if (digits.size() != 3) return entry;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return entry;
  }
  entry.number = digits.toInt();
  entry.text = StripQuotes(QStringView(trimmed).mid(equals + 1));
  entry.status = (entry.number >= 1 && entry.number <= kMessageCount) ? MessageEntry::Status::Stored
                                                                      : MessageEntry::Status::Extra;
  return entry;
}

int ReadCharSet(QStringView text) {
  QString digits;
  for (QChar c : text) {
    if (IsBlank(c)) continue;
    if (c < u'0' || c > u'9') return 1;
    digits.append(c);
    if (digits.size() > 3) return 1;
  }
  if (digits.isEmpty()) return 1;
  const int value = digits.toInt();
  // A font character set is one byte; a larger number names none.
  return value <= 255 ? value : 1;
}

std::optional<int> ParseCharSetEntry(QStringView line) {
  const QLatin1StringView prefix(kCharSetEntryPrefix);
  if (!line.startsWith(prefix)) return std::nullopt;
  return ReadCharSet(line.mid(prefix.size(), 3));
}

std::optional<PropertyEntry> SplitMainWindowEntry(QStringView line) {
  PropertyEntry entry;
  QStringList path;
  qsizetype tokenStart = 0;
  qsizetype i = 0;
  for (; i < line.size() && line[i] != u'='; ++i) {
    if (line[i] != u'.') continue;
    if (path.size() > kMaxComponentDepth) return std::nullopt;
    path.append(line.mid(tokenStart, i - tokenStart).toString());
    tokenStart = i + 1;
  }
  entry.property = line.mid(tokenStart, i - tokenStart).toString();
  if (i < line.size()) entry.value = line.mid(i + 1).toString();
  // Without any dot the one name is the property and nothing names a window.
  if (!path.isEmpty()) entry.window = path.takeFirst();
  entry.componentPath = std::move(path);
  return entry;
}

std::optional<PropertyEntry> SplitWindowEntry(QStringView line, QStringView windowName) {
  if (windowName.isEmpty() || !line.startsWith(windowName)) return std::nullopt;
  // Both dots must come before the first "=": a dot after it belongs to the value.
  const qsizetype equals = IndexOf(line, u'=');
  const qsizetype firstDot = IndexOf(line, u'.');
  const qsizetype secondDot = firstDot < 0 ? -1 : IndexOf(line, u'.', firstDot + 1);
  if (equals < 0 || secondDot < 0 || secondDot > equals) return std::nullopt;

  PropertyEntry entry;
  entry.window = line.left(firstDot).toString();
  entry.componentPath = {line.mid(firstDot + 1, secondDot - firstDot - 1).toString()};
  entry.property = TrimBlanks(line.mid(secondDot + 1, equals - secondDot - 1)).toLower();
  QString value = line.mid(equals + 1).toString();
  const qsizetype innerEquals = value.indexOf(u'=');
  if (innerEquals >= 0) value.remove(innerEquals, 1);
  entry.value = TrimBlanks(value);
  return entry;
}

LanguageFile LanguageFile::FromBytes(const QByteArray& bytes) {
  LanguageFile file;
  file.status_ = Status::Read;
  file.text_ = DecodeLanguageText(bytes);
  ForEachLine(file.text_, [&](qsizetype start, qsizetype length) {
    file.lineSpans_.push_back({start, length});
  });
  return file;
}

QStringView LanguageFile::Line(qsizetype index) const {
  if (index < 0 || index >= LineCount()) return {};
  const LineSpan& span = lineSpans_[static_cast<size_t>(index)];
  return QStringView(text_).mid(span.start, span.length);
}

QStringList LanguageFile::Lines() const {
  QStringList lines;
  lines.reserve(LineCount());
  for (qsizetype index = 0; index < LineCount(); ++index)
    lines.append(Line(index).toString());
  return lines;
}

LanguageFile LanguageFile::Read(const QString& path) {
  LanguageFile file;
  const QFileInfo info(path);
  if (!info.exists()) {
    file.status_ = Status::Missing;
    file.errorText_ = QStringLiteral("The language file \"%1\" does not exist.").arg(path);
    return file;
  }
  if (!info.isFile()) {
    file.status_ = Status::Unreadable;
    file.errorText_ = QStringLiteral("\"%1\" is not a language file.").arg(path);
    return file;
  }
  QFile device(path);
  if (!device.open(QIODevice::ReadOnly)) {
    file.status_ = Status::Unreadable;
    file.errorText_ = QStringLiteral("The language file \"%1\" cannot be read: %2")
                          .arg(path, device.errorString());
    return file;
  }
  // Read one byte past the limit rather than trusting the size, which can
  // change between the check and the read.
  const QByteArray bytes = device.read(kMaxLanguageFileSize + 1);
  if (bytes.size() > kMaxLanguageFileSize) {
    file.status_ = Status::TooLarge;
    file.errorText_ =
        QStringLiteral("The language file \"%1\" is too large to be a language file.").arg(path);
    return file;
  }
  if (device.error() != QFileDevice::NoError) {
    file.status_ = Status::Unreadable;
    file.errorText_ = QStringLiteral("The language file \"%1\" cannot be read: %2")
                          .arg(path, device.errorString());
    return file;
  }
  return FromBytes(bytes);
}

std::vector<LanguageEntry> LanguageFile::MainWindowPass() const {
  std::vector<LanguageEntry> entries;
  const QLatin1StringView mainWindow(kMainWindowName);
  for (qsizetype index = 0; index < LineCount(); ++index) {
    const QStringView line = TrimmedView(Line(index));
    const LanguageLineKind kind = ClassifyLanguageLine(line);
    if (kind == LanguageLineKind::Message) {
      entries.push_back(MessageLineEntry(index, ParseMessageEntry(line)));
      continue;
    }
    if (kind != LanguageLineKind::Property) continue;
    if (const auto charSet = ParseCharSetEntry(line))
      entries.push_back(CharSetLineEntry(index, *charSet));
    if (!line.contains(mainWindow)) continue;
    if (auto property = SplitMainWindowEntry(line))
      entries.push_back(PropertyLineEntry(index, std::move(*property)));
  }
  return entries;
}

std::vector<LanguageEntry> LanguageFile::WindowPass(QStringView windowName) const {
  std::vector<LanguageEntry> entries;
  for (qsizetype index = 0; index < LineCount(); ++index) {
    const QStringView line = Line(index);
    if (const auto charSet = ParseCharSetEntry(TrimmedView(line)))
      entries.push_back(CharSetLineEntry(index, *charSet));
    if (auto property = SplitWindowEntry(line, windowName))
      entries.push_back(PropertyLineEntry(index, std::move(*property)));
  }
  return entries;
}

}  // namespace trawlix
