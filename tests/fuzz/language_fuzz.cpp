// Language files from anywhere: reading must never crash, hang or lose the
// lines it decoded, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/text/LanguageFile.h"

namespace {

// Builds a UTF-16 file image: the byte order mark first, then each line with CR LF after it, the
// last line included. Code units are split by hand, so the result doesn't depend on the host's
// byte order: "A" (0x0041) becomes 41 00 in little-endian and 00 41 in big-endian.
QByteArray Utf16Bytes(const QStringList& lines, bool isLittleEndian) {
  QByteArray bytes = isLittleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const QString& line : lines) {
    for (QChar c : line + QStringLiteral("\r\n")) {
      const char low = static_cast<char>(c.unicode() & 0xFF);
      const char high = static_cast<char>(c.unicode() >> 8);
      bytes.append(isLittleEndian ? low : high);
      bytes.append(isLittleEndian ? high : low);
    }
  }
  return bytes;
}

// Unlike assert, this still stops the run when NDEBUG is defined.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trawlix;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const LanguageFile file = LanguageFile::FromBytes(bytes);

  for (const LanguageEntry& entry : file.MainWindowPass()) {
    Check(entry.lineIndex >= 0 && entry.lineIndex < file.LineCount());
    // The number range is required only of messages with status Stored; other statuses pass
    // unchecked.
    if (entry.kind == LanguageEntry::Kind::Message &&
        entry.message.status == MessageEntry::Status::Stored) {
      Check(entry.message.number >= 1 && entry.message.number <= 131);
    }
    if (entry.kind == LanguageEntry::Kind::CharSet) {
      Check(entry.charSet >= 0 && entry.charSet <= 255);
    }
  }
  for (const char* window : {"MainForm", "EditForm"}) {
    for (const LanguageEntry& entry : file.WindowPass(QString::fromLatin1(window))) {
      if (entry.kind != LanguageEntry::Kind::Property) continue;
      // A property entry must arrive normalised: a path of one component, a lower-case name and a
      // value that trimming leaves unchanged.
      Check(entry.property.componentPath.size() == 1);
      Check(entry.property.property == entry.property.property.toLower());
      Check(entry.property.value == TrimBlanks(entry.property.value));
    }
  }

  // Decoded text written back as UTF-16 reads as the same lines, unless a NUL
  // (which ends UTF-16 text) is part of it.
  const QStringList lines = file.Lines();
  bool hasNul = false;
  for (const QString& line : lines)
    hasNul = hasNul || line.contains(QChar(0));
  if (!hasNul) {
    // Whole lists are compared, so an extra empty line after the final CR LF would fail too. With
    // no lines, the mark alone must read back as none.
    for (bool isLittleEndian : {true, false}) {
      Check(LanguageFile::FromBytes(Utf16Bytes(lines, isLittleEndian)).Lines() == lines);
    }
  }
  return 0;
}
