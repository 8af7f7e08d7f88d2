// Reading the custom excluded paths and building the excluded-folder list.
#include "core/search/ExcludedPathList.h"

#include <algorithm>

#include "core/config/AppSettings.h"
#include "core/config/IniFile.h"
#include "core/search/SpecialFolders.h"
#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

const QString kMarkerStart = QStringLiteral("<!-");

}  // namespace

// The values are matched to the members of ExclusionMarks by position alone. They are all bool, so
// a changed order in either place would still compile and silently swap marks.
ExclusionMarks ExclusionMarksFromSettings(const TAppSettings& s) {
  return ExclusionMarks{s.cbMyDoc, s.cbMyMus, s.cbMyVid, s.cbMyPic, s.cbProgr, s.cbCommo, s.cbDocsA,
                        s.cbDeskt, s.cbAppli, s.cbTempo, s.cbWindo, s.cbSyste, s.cbCusto};
}

CustomPath ParseCustomPathValue(const QString& value) {
  CustomPath path;
  const qsizetype marker = value.indexOf(kMarkerStart);
  if (marker < 0) {
    // Long paths are kept whole: cutting one short would turn it into the
    // prefix of other folders and exclude those too.
    path.Path = value;
    // Enabled keeps its default here, so a value without a marker loads as unticked.
    return path;
  }
  path.Path = value.left(marker);
  const qsizetype flag = marker + kMarkerStart.size();
  // In "/a<!-1->" the marker starts at 2 and the flag sits at 5. A value that ends right after
  // "<!-" has its flag position equal to the size; the bounds test makes it unticked instead of
  // reading past the end.
  path.Enabled = flag < value.size() && value.at(flag) == QLatin1Char('1');
  return path;
}

std::vector<CustomPath> ReadCustomPathsFromRegistry(const std::string& hivePath) {
  std::vector<CustomPath> paths;
  platform::TRegistry registry(hivePath);
  if (!registry.OpenKeyReadOnly(kCustomPathsKey)) return paths;
  std::vector<std::string> names = registry.GetValueNames();
  // Save numbers the values in sorted order, but from eleven values on "10" lands between "1" and
  // "2", so the order read here differs from the order saved.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::optional<std::string> value = registry.ReadString(name);
    if (!value) continue;
    paths.push_back(ParseCustomPathValue(QString::fromStdString(*value)));
  }
  return paths;
}

std::vector<CustomPath> ReadCustomPathsFromIni(const QString& iniPath) {
  const IniFile ini(iniPath);
  QStringList values;
  for (const auto& [key, value] : ini.ReadSectionValues(QString::fromLatin1(kCustomPathsSection)))
    values.append(value);
  // The INI keys are dropped, so the numbers in the file do not decide the order. The markers are
  // still attached while sorting, which puts an unticked value before a ticked one of the same
  // path.
  std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  std::vector<CustomPath> paths;
  for (const QString& value : values)
    paths.push_back(ParseCustomPathValue(value));
  return paths;
}

// Works from the given values alone and removes no duplicates: a custom path that equals a special
// folder appears twice when both are marked.
QStringList BuildExcludedPathList(const ExclusionMarks& marks, const SpecialFolders& folders,
                                  const std::vector<CustomPath>& customPaths) {
  QStringList list;
  // One folder can stand for several paths; each is appended in the order the table gives it.
  const auto add = [&](PredefinedFolder folder) {
    for (const QString& path : folders.PredefinedPaths(folder))
      if (!path.isEmpty()) list.append(path);
  };
  // A group's mark covers its children, whose own marks are then not read.
  if (marks.cbMyDoc) {
    add(PredefinedFolder::MyDocuments);
  } else {
    if (marks.cbMyMus) add(PredefinedFolder::MyMusic);
    if (marks.cbMyVid) add(PredefinedFolder::MyVideos);
    if (marks.cbMyPic) add(PredefinedFolder::MyPictures);
  }
  if (marks.cbDocsA) {
    add(PredefinedFolder::DocsAndSettings);
  } else {
    if (marks.cbDeskt) add(PredefinedFolder::Desktop);
    if (marks.cbAppli) add(PredefinedFolder::ApplicationData);
    if (marks.cbTempo) add(PredefinedFolder::TemporaryIE);
  }
  // The same rule for the groups with a single child: Common Files and System32 count only while
  // their group is unmarked.
  if (marks.cbProgr)
    add(PredefinedFolder::ProgramFiles);
  else if (marks.cbCommo)
    add(PredefinedFolder::CommonFiles);
  if (marks.cbWindo)
    add(PredefinedFolder::Windows);
  else if (marks.cbSyste)
    add(PredefinedFolder::System32);

  // The group's mark has to override the single ticks, because CheckCustomPathsGroup clears them
  // all when it sets that mark. With cbCusto set and three unticked paths, all three are added.
  for (const CustomPath& custom : customPaths) {
    if ((marks.cbCusto || custom.Enabled) && !custom.Path.isEmpty()) list.append(custom.Path);
  }
  return list;
}

}  // namespace trawlix
