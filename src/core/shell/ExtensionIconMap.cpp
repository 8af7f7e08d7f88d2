// Lookups go line by line: the map holds a few hundred lines and is read on
// the main thread only, once per painted row.
#include "core/shell/ExtensionIconMap.h"

#include "platform/FileNameParts.h"

namespace trawlix {

// The scan runs front to back and each line splits at its first "=", so a second line for a key is
// never reached. A key must not contain "=" itself: ".a=b" with value 7 is stored as ".a=b=7" and
// reads back as key ".a" with value "b=7".
QString ExtensionIconMap::Value(const QString& key) const {
  for (const QString& line : lines_) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    if (QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1);
  }
  return {};
}

// A line with an empty value counts as no value, the same as a missing key.
bool ExtensionIconMap::HasValue(const QString& key) const {
  return !Value(key).isEmpty();
}

void ExtensionIconMap::AppendLine(const QString& key, const QString& value) {
  lines_.append(key + u'=' + value);
}

int IconIndexForFile(const ExtensionIconMap& map, const FileIconIndexes& indexes, bool isFolder,
                     const QString& extension) {
  if (isFolder) return indexes.Folder;
  if (extension.isEmpty()) return indexes.NoExtension;
  bool ok = false;
  // The map's keys carry the dot and `extension` does not. A missing key gives an empty text,
  // which does not parse either, so both cases end at Default.
  const int number = map.Value(u'.' + extension).toInt(&ok, 10);
  return ok ? number : indexes.Default;
}

int IconIndexForName(const ExtensionIconMap& map, const FileIconIndexes& indexes, bool isFolder,
                     std::string_view rawName) {
  const std::string_view extension = platform::ExtensionOf(rawName);
  return IconIndexForFile(
      map, indexes, isFolder,
      QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())));
}

}  // namespace trawlix
