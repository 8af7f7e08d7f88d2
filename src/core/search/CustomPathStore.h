// Writing the custom excluded paths: the registry key "CustomExPath" or, in
// portable mode, the section "CustomExPath" of Trawlix_Excluded.ini. Values
// are named "0", "1", ... and hold the path followed by "<!-1->" (ticked) or
// "<!-0->". Reading the store for a search lives in ExcludedPathList.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/search/ExcludedPathList.h"

namespace trawlix {

// A stored value: the path and its marker.
QString CustomPathValue(const CustomPath& path);

// A folder the store can hold: not empty, and without "<!-" or a line break,
// which would cut the stored value into a different, shorter path.
bool CanStoreCustomPath(const QString& path);

// The order and the values SaveCustomPaths writes: sorted without regard to
// case, and a value that equals an earlier one without regard to case left out.
std::vector<CustomPath> SortedStoreValues(const std::vector<CustomPath>& paths);

class CustomPathStore {
 public:
  // The registry store in the hive file (normal mode).
  static CustomPathStore InRegistry(std::string hivePath);
  // The portable store: `portableFolder` + "Trawlix_Excluded.ini".
  static CustomPathStore InPortableFolder(const QString& portableFolder);
  // The portable store in an INI file of that path.
  static CustomPathStore InIniFile(QString iniPath);

  bool IsPortable() const { return portable_; }
  QString IniPath() const { return iniPath_; }

  // The paths in tree order (registry: value names sorted as texts; INI:
  // values sorted without regard to case). A missing store holds none.
  std::vector<CustomPath> Load() const;
  // AnyCustomEnabled: whether any stored path is ticked.
  bool AnyEnabled() const;

  // Replaces the whole store with SortedStoreValues(paths), named "0", "1",
  // ...; no value of a longer earlier list is left behind, and an empty list
  // removes the key (or the section). False when the store cannot be written,
  // in which case it is left as it was.
  bool Save(const std::vector<CustomPath>& paths) const;
  // EraseCustomPaths: removes the key, or the section.
  bool Erase() const;

 private:
  CustomPathStore() = default;
  bool portable_ = false;
  std::string hivePath_;
  QString iniPath_;
};

}  // namespace trawlix
