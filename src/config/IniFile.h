// An INI file held in memory: read whole when opened, changed in memory, and
// written back whole and atomically by UpdateFile. Section and key names
// compare without regard to case; sections and keys keep their file order.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace trawlix {

class IniFile {
 public:
  // Reads the whole file; a missing or unreadable file reads as empty.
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

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // 1 / 0

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;                       // in file order
  QStringList ReadSection(const QString& section) const;  // key names in file order
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;

  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Rewrites the whole file (CR LF line ends) through a temporary file and a
  // rename, so a crash or a full disk never leaves half a file. False on failure,
  // in which case the old file is untouched.
  bool UpdateFile();

 private:
  struct Data;
  std::unique_ptr<Data> d_;
};

}  // namespace trawlix
