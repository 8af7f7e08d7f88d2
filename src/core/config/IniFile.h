// An INI file held in memory: read whole when opened, changed in memory, and
// written back whole and atomically by UpdateFile. Section and key names
// compare without regard to case; sections and keys keep their file order.
// Text is UTF-8 (a line that is not valid UTF-8 reads as Latin-1 and is
// written back byte for byte); CR LF, LF and CR all end a line.
//
// Nothing of the file is lost on rewrite: comments (";" first), lines without
// "=" and lines before the first section are written back where they stood,
// though only keys inside sections can be read. A repeated section or key
// reads as its first occurrence; writes change that first occurrence.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace trawlix {

class IniFile {
 public:
  // Reads the whole file; a missing or unreadable file reads as empty. A file
  // that exists but cannot be read (no permission, a folder, over 512 MB) is
  // never replaced: UpdateFile then fails.
  explicit IniFile(const QString& fileName);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  QString FileName() const;

  // The text after the first "=" with surrounding blanks removed; `def` when
  // the section or key is absent.
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // `def` when absent or when the value does not parse as a decimal (or $hex) integer.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // True when the value reads as a non-zero integer.
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  // The value is stored as it is, except that line breaks become blanks; it
  // reads back trimmed. A name that cannot be stored (a line break in either,
  // or a key with "=" or starting with ";" or "[") is refused with a warning.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // 1 / 0

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;  // in file order, a repeated section once
  // Key names and pairs of the section in file order, repeated keys included.
  QStringList ReadSection(const QString& section) const;
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;

  // Both remove every occurrence, so that a repeated one cannot resurface.
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Rewrites the whole file (CR LF line ends) through a temporary file and a
  // rename, so a crash or a full disk never leaves half a file. False on failure,
  // in which case the old file is untouched and `*error` (when given) says why.
  bool UpdateFile(QString* error = nullptr);

 private:
  struct Data;
  std::unique_ptr<Data> d_;
};

}  // namespace trawlix
