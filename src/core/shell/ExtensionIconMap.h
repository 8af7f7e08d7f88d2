// The table from file extension to picture number that the icon loader fills
// and the found-files list reads: "key=number" lines, looked up by key without
// regard to case, the first line with a key winning.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace trawlix {

// The picture numbers for the three roles that no extension names.
struct FileIconIndexes {
  int Folder = 0;
  int NoExtension = 0;
  int Default = 0;
};

class ExtensionIconMap {
 public:
  // The value of the first line whose key equals `key` (any case); empty when none.
  QString Value(const QString& key) const;
  bool HasValue(const QString& key) const;
  // Appends "key=value" whatever the map holds already.
  void AppendLine(const QString& key, const QString& value);
  void AppendLine(const QString& key, int value) { AppendLine(key, QString::number(value)); }

  const QStringList& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }

 private:
  QStringList lines_;
};

// The picture of one list row: folders and names without extension take their
// role's picture; otherwise the map's number for ".ext", or the default one
// when the map has none or its value is not an integer.
int IconIndexForFile(const ExtensionIconMap& map, const FileIconIndexes& indexes, bool isFolder,
                     const QString& extension);
// The same for a raw file name (its extension after the last dot, a leading
// dot marking a hidden file rather than an extension).
int IconIndexForName(const ExtensionIconMap& map, const FileIconIndexes& indexes, bool isFolder,
                     std::string_view rawName);

}  // namespace trawlix
