// The list rules of a search box's recent entries and their two stores.
#include "core/config/MruList.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "core/config/IniFile.h"
#include "core/config/SettingsStore.h"
#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

constexpr std::uint8_t kSearchBoxMaximum = 16;

std::optional<platform::RegistryRoot> HiveRootOf(TRootKey root) {
  switch (root) {
    case TRootKey::rkCurrentUser:
      return platform::RegistryRoot::CurrentUser;
    case TRootKey::rkClassesRoot:
      return platform::RegistryRoot::ClassesRoot;
    default:
      return std::nullopt;
  }
}

std::string SubKeyPath(const QString& keyPath, const QString& subKey) {
  QString path = keyPath;
  while (path.endsWith(u'\\'))
    path.chop(1);
  return (path + u'\\' + subKey).toStdString();
}

QString EntryName(qsizetype index) {
  return QStringLiteral("F%1").arg(index);
}

}  // namespace

MruList::MruList() : HivePath(platform::DefaultRegistryHivePath()) {}

void MruList::Clear() {
  items_.clear();
  itemIndex_ = -1;
}

void MruList::SetMaximum(std::uint8_t maximum) {
  maximum_ = maximum;
  // Unlike a plain "smaller than before" check, this also cuts a list that
  // grew while there was no limit, so the list never exceeds its maximum.
  if (maximum_ == 0) return;
  while (items_.size() > maximum_)
    items_.removeLast();
  if (itemIndex_ >= items_.size()) itemIndex_ = -1;
}

void MruList::SetText(const QString& text) {
  text_ = text;
  itemIndex_ = -1;
}

void MruList::MoveToTop(int index) {
  if (index > 0) items_.move(index, 0);
}

void MruList::AddItem(QString text) {
  bool add = true;
  if (OnAdd) OnAdd(text, add);
  if (!add || text.isEmpty()) return;

  qsizetype found = -1;
  for (qsizetype i = 0; i < items_.size(); ++i) {
    if (QString::compare(items_[i], text,
                         CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    items_.prepend(text);
    if (maximum_ != 0) {
      while (items_.size() > maximum_)
        items_.removeLast();
    }
    if (OnAdded) OnAdded(text);
  } else {
    MoveToTop(static_cast<int>(found));
  }
  // The OnAdded handler may have emptied the list.
  if (items_.isEmpty()) return;
  itemIndex_ = 0;
  text_ = items_.first();
  if (OnSelected) OnSelected(QString(text_));
}

void MruList::SelectItem(int index) {
  if (index < 0 || index >= items_.size()) return;
  text_ = items_[index];
  itemIndex_ = index;
  if (index == 0) return;
  MoveToTop(index);
  itemIndex_ = 0;
  if (OnSelected) OnSelected(QString(text_));
}

bool MruList::LoadItems() {
  if (SaveName.isEmpty() || SaveKey.isEmpty()) return false;
  return SaveMode == TMruSaveMode::smRegistry ? LoadFromRegistry() : LoadFromIniFile();
}

bool MruList::SaveItems() const {
  if (SaveName.isEmpty() || SaveKey.isEmpty()) return false;
  return SaveMode == TMruSaveMode::smRegistry ? SaveToRegistry() : SaveToIniFile();
}

// The value names play no part, only the order of the values; each goes on top
// in reverse so that the first stored value ends at index 0. Only the first
// entries that differ apart from letter case can stay in a list with a
// maximum, so no more are read: a damaged or hostile key may hold millions.
bool MruList::LoadFromRegistry() {
  const auto root = HiveRootOf(SaveRootKey);
  if (!root) return false;
  platform::TRegistry registry(HivePath);
  registry.RootKey = *root;
  if (registry.OpenKey(SaveName.toStdString(), true)) registry.CloseKey();
  QStringList values;
  if (registry.OpenKeyReadOnly(SubKeyPath(SaveName, SaveKey))) {
    // Only text values are entries; numbers are passed over.
    registry.ForEachString([&](const std::string& text) {
      return TakeStoredEntry(values, QString::fromStdString(text));
    });
    registry.CloseKey();
  }
  AddStoredEntries(values);
  return true;
}

bool MruList::TakeStoredEntry(QStringList& entries, const QString& entry) const {
  if (entry.isEmpty()) return true;
  if (maximum_ == 0) {
    entries.append(entry);
    return true;
  }
  // Of two entries equal apart from letter case, the place is the first's and
  // the spelling the later one's, as adding the stored list from its end gives.
  const auto same = [&](const QString& taken) {
    return QString::compare(taken, entry, Qt::CaseInsensitive) == 0;
  };
  const auto found = std::find_if(entries.begin(), entries.end(), same);
  if (found != entries.end())
    *found = entry;
  else
    entries.append(entry);
  return entries.size() < maximum_;
}

void MruList::AddStoredEntries(const QStringList& entries) {
  for (qsizetype i = entries.size() - 1; i >= 0; --i)
    AddItem(entries[i]);
}

bool MruList::LoadFromIniFile() {
  if (!QFileInfo(SaveName).isFile()) return false;
  const IniFile ini(SaveName);
  QStringList values;
  for (const auto& pair : ini.ReadSectionValues(SaveKey)) {
    if (!TakeStoredEntry(values, pair.second)) break;
  }
  AddStoredEntries(values);
  return true;
}

bool MruList::SaveToRegistry() const {
  const auto root = HiveRootOf(SaveRootKey);
  if (!root) return false;
  platform::TRegistry registry(HivePath);
  registry.RootKey = *root;
  if (!registry.OpenKey(SaveName.toStdString(), true) || !registry.CloseKey()) return false;
  const std::string subKey = SubKeyPath(SaveName, SaveKey);
  registry.DeleteKey(subKey);
  if (!registry.OpenKey(subKey, true)) return false;
  bool written = true;
  for (qsizetype i = 0; i < items_.size(); ++i) {
    written = registry.WriteString(EntryName(i).toStdString(), items_[i].toStdString()) && written;
  }
  // A list that could not be stored is reported, not taken as saved.
  return registry.CloseKey() && written;
}

bool MruList::SaveToIniFile() const {
  IniFile ini(SaveName);
  ini.EraseSection(SaveKey);
  for (qsizetype i = 0; i < items_.size(); ++i) {
    ini.WriteString(SaveKey, EntryName(i), items_[i]);
  }
  return ini.UpdateFile();
}

void UseSearchBoxStore(MruList& list, const QString& saveKey, bool portableMode,
                       const QString& portableFolder, const std::string& hivePath) {
  list.SaveRootKey = TRootKey::rkCurrentUser;
  list.SaveKey = saveKey;
  list.SetMaximum(kSearchBoxMaximum);
  list.CaseSensitive =
      saveKey == QLatin1String(kMruLocationKey) || saveKey == QLatin1String(kMruFindContentKey);
  if (portableMode) {
    QString folder = portableFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    list.SaveMode = TMruSaveMode::smIniFile;
    list.SaveName = folder + QString::fromLatin1(kApplicationName) + QStringLiteral("_MRU.ini");
  } else {
    list.SaveMode = TMruSaveMode::smRegistry;
    list.SaveName = QString::fromLatin1(kSettingsRegistryKey);
  }
  list.HivePath = hivePath;
}

}  // namespace trawlix
