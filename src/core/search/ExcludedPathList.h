// The folders a search skips when "Exclude paths from search" is on: built
// from the thirteen exclusion marks, the special-folder table and the custom
// paths the user keeps in the registry key "CustomExPath" (or, in portable
// mode, in Trawlix_Excluded.ini). Reading the store only; editing it belongs
// to the exclusion tree.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace trawlix {

class SpecialFolders;
struct TAppSettings;

// The check states of the exclusion tree's twelve folders and its "Custom
// Paths" group, under the names of their settings keys.
struct ExclusionMarks {
  bool cbMyDoc = false;  // My Documents
  bool cbMyMus = false;  // My Music
  bool cbMyVid = false;  // My Videos
  bool cbMyPic = false;  // My Pictures
  bool cbProgr = false;  // Program Files
  bool cbCommo = false;  // Common Files
  bool cbDocsA = false;  // Documents and Settings
  bool cbDeskt = false;  // Desktop
  bool cbAppli = false;  // Application Data
  bool cbTempo = false;  // Temporary Internet Files
  bool cbWindo = false;  // Windows
  bool cbSyste = false;  // System32
  bool cbCusto = false;  // Custom Paths: every custom path at once
  bool operator==(const ExclusionMarks&) const = default;
};

// The marks as the settings keep them.
ExclusionMarks ExclusionMarksFromSettings(const TAppSettings& settings);

// One custom path as the store holds it: the path followed by "<!-1->" when
// it is ticked, "<!-0->" when not.
struct CustomPath {
  QString Path;
  bool Enabled = false;
  bool operator==(const CustomPath&) const = default;
};

// The registry key and the portable INI file (section and key prefix) of the
// custom paths.
inline constexpr char kCustomPathsKey[] = "\\Software\\Velmora\\Trawlix\\CustomExPath";
inline constexpr char kCustomPathsSection[] = "CustomExPath";
inline constexpr char kCustomPathsIniName[] = "Trawlix_Excluded.ini";

// Splits a stored value: the path is the text before the first "<!-" (the
// whole value when there is none), and it is ticked when the character after
// that "<!-" is "1".
CustomPath ParseCustomPathValue(const QString& value);

// The custom paths of the registry store in tree order: the value names
// sorted as texts ("10" before "2"); a value that is not a string is skipped,
// a missing key gives none.
std::vector<CustomPath> ReadCustomPathsFromRegistry(const std::string& hivePath);
// The same from the portable INI file, sorted by value without regard to case.
std::vector<CustomPath> ReadCustomPathsFromIni(const QString& iniPath);

// The excluded folders in the order the search receives them: the four
// special-folder groups (a group's mark standing for its children), then the
// custom paths that are ticked, or all of them when the "Custom Paths" mark
// is set. Empty paths never enter the list.
QStringList BuildExcludedPathList(const ExclusionMarks& marks, const SpecialFolders& folders,
                                  const std::vector<CustomPath>& customPaths);

}  // namespace trawlix
