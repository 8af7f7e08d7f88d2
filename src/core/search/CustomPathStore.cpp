// The custom-path store in the registry hive and in the portable INI file.
#include "core/search/CustomPathStore.h"

#include <algorithm>
#include <set>

#include "core/config/IniFile.h"
#include "platform/RegistryHive.h"

namespace trawlix {

// ParseCustomPathValue reads this back by cutting at the first "<!-" and testing the character
// after it, so the marker has to stay behind the path. "/a" when ticked becomes "/a<!-1->".
QString CustomPathValue(const CustomPath& path) {
  return path.Path + (path.Enabled ? QStringLiteral("<!-1->") : QStringLiteral("<!-0->"));
}

bool CanStoreCustomPath(const QString& path) {
  return !path.isEmpty() && !path.contains(QStringLiteral("<!-")) &&
         !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

// Sorting works on the composed values, marker included. "/a" unticked and "/a" ticked are
// therefore two different values: both stay, the unticked one first.
std::vector<CustomPath> SortedStoreValues(const std::vector<CustomPath>& paths) {
  std::vector<QString> values;
  for (const CustomPath& path : paths)
    values.push_back(CustomPathValue(path));
  const auto caseless = [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  };
  // Stable, so of values that differ only in case the one given first comes first and is the one
  // the loop below keeps.
  std::stable_sort(values.begin(), values.end(), caseless);
  std::vector<CustomPath> sorted;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && values[i].compare(values[i - 1], Qt::CaseInsensitive) == 0) continue;
    sorted.push_back(ParseCustomPathValue(values[i]));
  }
  return sorted;
}

CustomPathStore CustomPathStore::InRegistry(std::string hivePath) {
  CustomPathStore store;
  store.hivePath_ = std::move(hivePath);
  return store;
}

CustomPathStore CustomPathStore::InPortableFolder(const QString& portableFolder) {
  QString folder = portableFolder;
  // An empty folder gets no slash: the INI name then stays a relative path instead of pointing
  // into the root folder.
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return InIniFile(folder + QString::fromLatin1(kCustomPathsIniName));
}

CustomPathStore CustomPathStore::InIniFile(QString iniPath) {
  CustomPathStore store;
  store.portable_ = true;
  store.iniPath_ = std::move(iniPath);
  return store;
}

std::vector<CustomPath> CustomPathStore::Load() const {
  return portable_ ? ReadCustomPathsFromIni(iniPath_) : ReadCustomPathsFromRegistry(hivePath_);
}

// Reads the store again on each call and looks at the paths' own ticks only; the "Custom Paths"
// mark is not part of the answer.
bool CustomPathStore::AnyEnabled() const {
  const std::vector<CustomPath> paths = Load();
  return std::any_of(paths.begin(), paths.end(), [](const CustomPath& p) { return p.Enabled; });
}

bool CustomPathStore::Save(const std::vector<CustomPath>& paths) const {
  const std::vector<CustomPath> values = SortedStoreValues(paths);
  if (values.empty()) return Erase();
  if (portable_) {
    IniFile ini(iniPath_);
    const QString section = QString::fromLatin1(kCustomPathsSection);
    // Cleared before writing, because a shorter list would overwrite only the low numbers: going
    // from five values to three would leave "3" and "4" behind.
    ini.EraseSection(section);
    for (std::size_t i = 0; i < values.size(); ++i)
      ini.WriteString(section, QString::number(i), CustomPathValue(values[i]));
    return ini.UpdateFile();
  }
  platform::TRegistry registry(hivePath_);
  if (!registry.OpenKey(kCustomPathsKey, true)) return false;
  // Replaced in one rewrite of the hive: the stale names go with the new values.
  std::set<std::string> names;
  for (std::size_t i = 0; i < values.size(); ++i)
    names.insert(std::to_string(i));
  // Names still in use are kept and overwritten below. With three values "0" to "2" stay and "3"
  // or any foreign name is deleted.
  for (const std::string& name : registry.GetValueNames())
    if (names.count(name) == 0) registry.DeleteValue(name);
  bool written = true;
  // The write stands left of &&, so a failed value does not keep the later ones from being
  // written, yet one failure makes the result false.
  for (std::size_t i = 0; i < values.size(); ++i)
    written = registry.WriteString(std::to_string(i), CustomPathValue(values[i]).toStdString()) &&
              written;
  registry.CloseKey();
  return written;
}

bool CustomPathStore::Erase() const {
  if (portable_) {
    IniFile ini(iniPath_);
    const QString section = QString::fromLatin1(kCustomPathsSection);
    // A section that is already absent counts as success, and the file is not rewritten.
    if (!ini.SectionExists(section)) return true;
    ini.EraseSection(section);
    return ini.UpdateFile();
  }
  platform::TRegistry registry(hivePath_);
  if (!registry.KeyExists(kCustomPathsKey)) return true;
  return registry.DeleteKey(kCustomPathsKey);
}

}  // namespace trawlix
