// IniFile: parsing into line spans over the file's bytes, lookups, edits and
// the atomic rewrite. Lines are kept as spans rather than strings so that a
// huge or garbage file costs little more memory than its size.
#include "core/config/IniFile.h"

#include <QByteArrayView>
#include <QDebug>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

namespace trawlix {

namespace {

// Larger files are not read; such a file is also never rewritten, so whatever
// it holds is not replaced by the little that was understood of it.
constexpr std::size_t kMaxIniBytes = std::size_t(512) << 20;

// Blanks as the INI format has always trimmed them: every control character and space.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// The same blanks as the file's lines lose when read, so that a name or value
// looked up or written in memory reads as it will after the file is re-read.
QString Trimmed(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first].unicode() <= 0x20)
    ++first;
  while (last > first && text[last - 1].unicode() <= 0x20)
    --last;
  return (first == 0 && last == text.size()) ? text : text.mid(first, last - first);
}

// Half of a surrogate pair has no UTF-8 form, so it cannot be written to read
// back the same (a text cut between the two halves has one).
bool HasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      return true;
    }
  }
  return false;
}

QString WithoutLoneSurrogates(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Delphi's integer conversion: optional sign, decimal or "$"/"0x" hexadecimal;
// hexadecimal may use all 32 bits (so "$FFFFFFFF" is -1), decimal must fit.
std::optional<int> ParseInteger(const QString& text) {
  qsizetype pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  bool hex = false;
  if (pos < text.size() && text[pos] == u'$') {
    hex = true;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == u'0' &&
             (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
    hex = true;
    pos += 2;
  }
  if (pos >= text.size()) return std::nullopt;
  quint64 value = 0;
  const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  for (; pos < text.size(); ++pos) {
    const char16_t c = text[pos].unicode();
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<quint64>(digit);
    if (value > limit) return std::nullopt;
  }
  // Hexadecimal uses all 32 bits; the sign then applies with 32-bit wrap-around.
  qint64 result =
      hex ? static_cast<qint32>(static_cast<quint32>(value)) : static_cast<qint64>(value);
  if (negative) result = -result;
  return static_cast<int>(static_cast<quint32>(result & 0xFFFFFFFF));
}

}  // namespace

// One line of the file, as a span of Data::source, or an entry the program wrote.
struct IniLine {
  std::size_t start = 0;
  std::size_t length = 0;
  // Offset of the first "=" within the line; -1 for a comment or other text
  // that is no key (kept as it stands on rewrite).
  qsizetype equals = -1;
  qint32 edit = -1;     // index in Data::edits once the program has written the entry
  bool latin1 = false;  // not valid UTF-8: read as Latin-1 so that no byte is lost
};

struct IniSection {
  QString name;
  bool fromFile = false;  // header written back as it stood
  IniLine header;
  std::vector<IniLine> lines;
};

struct IniFile::Data {
  QString fileName;
  std::string source;
  bool hadByteOrderMark = false;
  bool canRewrite = true;         // false when a present file could not be read whole
  std::vector<IniLine> preamble;  // lines before the first section: kept, not readable
  std::vector<IniSection> sections;
  std::vector<QPair<QString, QString>> edits;  // key, value

  QString Decode(std::size_t start, std::size_t length, bool latin1) const {
    const char* bytes = source.data() + start;
    const auto size = static_cast<qsizetype>(length);
    if (latin1) return QString::fromLatin1(bytes, size);
    // QString::fromUtf8 would drop a leading byte order mark; inside the file it is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes, size));
  }

  QString DecodeTrimmed(std::size_t start, std::size_t length, bool latin1) const {
    while (length > 0 && IsBlank(source[start]))
      ++start, --length;
    while (length > 0 && IsBlank(source[start + length - 1]))
      --length;
    return Decode(start, length, latin1);
  }

  QString KeyOf(const IniLine& line) const {
    if (line.edit >= 0) return edits[line.edit].first;
    return DecodeTrimmed(line.start, static_cast<std::size_t>(line.equals), line.latin1);
  }

  QString ValueOf(const IniLine& line) const {
    if (line.edit >= 0) return Trimmed(edits[line.edit].second);
    const auto skip = static_cast<std::size_t>(line.equals) + 1;
    return DecodeTrimmed(line.start + skip, line.length - skip, line.latin1);
  }

  static bool IsKey(const IniLine& line) { return line.edit >= 0 || line.equals >= 0; }

  IniSection* FindSection(const QString& name) {
    const QString wanted = Trimmed(name);
    for (IniSection& section : sections) {
      if (SameName(section.name, wanted)) return &section;
    }
    return nullptr;
  }
  const IniSection* FindSection(const QString& name) const {
    return const_cast<Data*>(this)->FindSection(name);
  }

  const IniLine* FindKey(const IniSection& section, const QString& key) const {
    const QString wanted = Trimmed(key);
    for (const IniLine& line : section.lines) {
      if (IsKey(line) && SameName(KeyOf(line), wanted)) return &line;
    }
    return nullptr;
  }

  const IniLine* FindKey(const QString& section, const QString& key) const {
    const IniSection* found = FindSection(section);
    return found ? FindKey(*found, key) : nullptr;
  }

  void Parse();
  std::string Format() const;
  void AppendLine(std::string& out, const IniLine& line) const;
};

void IniFile::Data::Parse() {
  std::size_t pos = 0;
  if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    hadByteOrderMark = true;
    pos = 3;
  }
  std::vector<IniLine>* target = &preamble;
  const std::size_t size = source.size();
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && source[end] != '\r' && source[end] != '\n')
      ++end;
    IniLine line;
    line.start = pos;
    line.length = end - pos;
    pos = end;
    if (pos < size)
      pos += (source[pos] == '\r' && pos + 1 < size && source[pos + 1] == '\n') ? 2 : 1;

    std::size_t first = line.start;
    std::size_t last = line.start + line.length;
    while (first < last && IsBlank(source[first]))
      ++first;
    while (last > first && IsBlank(source[last - 1]))
      --last;
    if (first == last) continue;  // blank lines are layout; the writer adds its own
    line.latin1 = !QByteArrayView(source.data() + line.start, static_cast<qsizetype>(line.length))
                       .isValidUtf8();
    if (source[first] == '[' && source[last - 1] == ']' && last - first >= 2) {
      IniSection section;
      section.fromFile = true;
      section.header = line;
      section.name = DecodeTrimmed(first + 1, last - first - 2, line.latin1);
      sections.push_back(std::move(section));
      target = &sections.back().lines;
      continue;
    }
    if (source[first] != ';') {
      const auto equals = std::string_view(source).substr(first, last - first).find('=');
      if (equals != std::string_view::npos) {
        line.equals = static_cast<qsizetype>(first + equals - line.start);
      }
    }
    target->push_back(line);
  }
}

void IniFile::Data::AppendLine(std::string& out, const IniLine& line) const {
  if (line.edit >= 0) {
    out += edits[line.edit].first.toStdString();
    out += '=';
    out += edits[line.edit].second.toStdString();
  } else {
    out.append(source, line.start, line.length);
  }
  out += "\r\n";
}

std::string IniFile::Data::Format() const {
  std::string out;
  out.reserve(source.size() + 64);
  if (hadByteOrderMark) out += "\xEF\xBB\xBF";
  for (const IniLine& line : preamble)
    AppendLine(out, line);
  if (!preamble.empty()) out += "\r\n";
  for (const IniSection& section : sections) {
    if (section.fromFile) {
      out.append(source, section.header.start, section.header.length);
      out += "\r\n";
    } else {
      out += '[';
      out += section.name.toStdString();
      out += "]\r\n";
    }
    for (const IniLine& line : section.lines)
      AppendLine(out, line);
    out += "\r\n";
  }
  // Dropped blank lines can bring a kept line that starts with a byte order
  // mark to the front; it would then read back as the file's mark.
  if (!hadByteOrderMark && out.starts_with("\xEF\xBB\xBF")) out.insert(0, "\r\n");
  return out;
}

IniFile::IniFile(const QString& fileName) : d_(std::make_unique<Data>()) {
  d_->fileName = fileName;
  if (fileName.isEmpty()) return;
  int error = 0;
  auto bytes =
      platform::ReadWholeFile(QFile::encodeName(fileName).toStdString(), kMaxIniBytes, &error);
  if (!bytes) {
    // Missing is the ordinary "nothing stored yet"; anything else (no permission,
    // too large, a folder) must not be replaced by a rewrite.
    if (error != ENOENT && error != ENOTDIR) {
      d_->canRewrite = false;
      qWarning().noquote() << "Cannot read" << fileName << ":" << qt_error_string(error);
    }
    return;
  }
  d_->source = std::move(*bytes);
  d_->Parse();
}

IniFile::~IniFile() = default;

QString IniFile::FileName() const {
  return d_->fileName;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const IniLine* line = d_->FindKey(section, key);
  return line ? d_->ValueOf(*line) : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const IniLine* line = d_->FindKey(section, key);
  if (!line) return def;
  return ParseInteger(d_->ValueOf(*line)).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString sectionName = Trimmed(section);
  const QString keyName = Trimmed(key);
  // A name that cannot be written so that it reads back the same would corrupt
  // the file (a line break starts a new line, an "=" moves the key's end).
  if (sectionName.contains(u'\r') || sectionName.contains(u'\n') || keyName.contains(u'=') ||
      keyName.contains(u'\r') || keyName.contains(u'\n') || keyName.startsWith(u';') ||
      keyName.startsWith(u'[') || HasLoneSurrogate(sectionName) || HasLoneSurrogate(keyName)) {
    qWarning().noquote() << "INI name cannot be stored:" << sectionName << keyName;
    return;
  }
  // A value is one line: line breaks inside it become blanks. Half a
  // surrogate pair is stored as the replacement character UTF-8 can hold.
  QString storedValue = WithoutLoneSurrogates(value);
  storedValue.replace(u'\r', u' ').replace(u'\n', u' ');

  IniSection* target = d_->FindSection(sectionName);
  if (!target) {
    IniSection added;
    added.name = sectionName;
    d_->sections.push_back(std::move(added));
    target = &d_->sections.back();
  }
  for (IniLine& line : target->lines) {
    if (!Data::IsKey(line)) continue;
    const QString stored = d_->KeyOf(line);
    if (!SameName(stored, keyName)) continue;
    if (line.edit >= 0) {
      d_->edits[line.edit].second = storedValue;
    } else {
      line.edit = static_cast<qint32>(d_->edits.size());
      d_->edits.emplace_back(stored, storedValue);
    }
    return;
  }
  IniLine added;
  added.edit = static_cast<qint32>(d_->edits.size());
  d_->edits.emplace_back(keyName, storedValue);
  target->lines.push_back(added);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const {
  return d_->FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  return d_->FindKey(section, key) != nullptr;
}

QStringList IniFile::ReadSections() const {
  QStringList names;
  QSet<QString> seen;
  for (const IniSection& section : d_->sections) {
    // A repeated section reads as its first occurrence, so it is listed once.
    if (!seen.contains(section.name.toCaseFolded())) {
      seen.insert(section.name.toCaseFolded());
      names.append(section.name);
    }
  }
  return names;
}

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList keys;
  if (const IniSection* found = d_->FindSection(section)) {
    for (const IniLine& line : found->lines) {
      if (Data::IsKey(line)) keys.append(d_->KeyOf(line));
    }
  }
  return keys;
}

QList<QPair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const {
  QList<QPair<QString, QString>> values;
  if (const IniSection* found = d_->FindSection(section)) {
    for (const IniLine& line : found->lines) {
      if (Data::IsKey(line)) values.append({d_->KeyOf(line), d_->ValueOf(line)});
    }
  }
  return values;
}

void IniFile::EraseSection(const QString& section) {
  // Every occurrence goes: a later duplicate would otherwise surface as the
  // section and bring back entries the caller meant to remove.
  const QString wanted = Trimmed(section);
  std::erase_if(d_->sections, [&](const IniSection& s) { return SameName(s.name, wanted); });
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  IniSection* found = d_->FindSection(section);
  if (!found) return;
  const QString wanted = Trimmed(key);
  std::erase_if(found->lines, [&](const IniLine& line) {
    return Data::IsKey(line) && SameName(d_->KeyOf(line), wanted);
  });
}

bool IniFile::UpdateFile(QString* error) {
  if (d_->fileName.isEmpty()) {
    if (error) *error = QStringLiteral("no file is named");
    return false;
  }
  if (!d_->canRewrite) {
    if (error) *error = QStringLiteral("it could not be read whole, so it is kept as it is");
    return false;
  }
  int failure = 0;
  if (!platform::WriteFileAtomically(QFile::encodeName(d_->fileName).toStdString(), d_->Format(),
                                     0666, &failure)) {
    qWarning().noquote() << "Cannot write" << d_->fileName << ":" << qt_error_string(failure);
    if (error) *error = qt_error_string(failure);
    return false;
  }
  return true;
}

}  // namespace trawlix
