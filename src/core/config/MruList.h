// The most-recently-used list behind a search box: unique entries (letter case
// ignored, the stored case kept), newest first, a maximum length, and loading
// and saving as F0, F1, ... in a registry key or an INI section. The combo-box
// widget wraps this class and only mirrors its items and text.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

namespace trawlix {

enum class TMruSaveMode { smRegistry, smIniFile };

// The registry roots a list may name. This program's hive has only the current
// user's root and the classes root; the others cannot be loaded or saved.
enum class TRootKey {
  rkClassesRoot,
  rkCurrentUser,
  rkLocalMachine,
  rkUsers,
  rkCurrentConfig,
  rkDynData
};

class MruList {
 public:
  MruList();

  // Where LoadItems and SaveItems go: in registry mode `SaveName` is a key path
  // below `SaveRootKey` and `SaveKey` its sub-key; in INI mode `SaveName` is the
  // file and `SaveKey` the section.
  TMruSaveMode SaveMode = TMruSaveMode::smRegistry;
  QString SaveName = QStringLiteral("\\Software\\My Application");
  QString SaveKey = QStringLiteral("MRU Items");
  TRootKey SaveRootKey = TRootKey::rkCurrentUser;
  // The registry hive file used in registry mode.
  std::string HivePath;

  // Whether entries that differ only in letter case are different entries:
  // paths on this system's file systems and case-sensitive phrases are.
  bool CaseSensitive = false;

  // Raised before an entry goes in: may change the text or clear `add`.
  std::function<void(QString& text, bool& add)> OnAdd;
  // Raised after a new entry was inserted (not when an entry moves up).
  std::function<void(const QString& text)> OnAdded;
  // Raised when an entry becomes the top entry and the current text.
  std::function<void(const QString& text)> OnSelected;

  const QStringList& Items() const { return items_; }
  qsizetype Count() const { return items_.size(); }
  void Clear();

  // Longest list kept; 0 means no limit. Setting a non-zero maximum smaller
  // than the list drops entries from the end.
  std::uint8_t Maximum() const { return maximum_; }
  void SetMaximum(std::uint8_t maximum);

  // The box's edit text and the selected entry (-1 when the text was typed).
  const QString& Text() const { return text_; }
  void SetText(const QString& text);
  int ItemIndex() const { return itemIndex_; }

  // Puts a text on top: an equal entry (apart from letter case, unless
  // CaseSensitive) moves up and keeps its stored case; otherwise the text is inserted and the list
  // cut to the maximum. The top entry becomes the current text. Empty texts and texts refused by
  // OnAdd change nothing.
  void AddItem(QString text);

  // The user picks entry `index` from the drop-down: it becomes the text and
  // moves to the top.
  void SelectItem(int index);

  // Adds the stored entries on top of the current ones, the store's first
  // entry ending on top. False when nothing could be read: an empty SaveName
  // or SaveKey, a missing INI file, an unsupported registry root.
  bool LoadItems();
  // Replaces the stored list with this one. False when it could not be written.
  bool SaveItems() const;

 private:
  bool LoadFromRegistry();
  bool LoadFromIniFile();
  bool SaveToRegistry() const;
  bool SaveToIniFile() const;
  void MoveToTop(int index);
  // Collects a stored entry, in stored order; one that repeats an entry apart
  // from letter case only respells it. False once the list can keep no more.
  bool TakeStoredEntry(QStringList& entries, const QString& entry) const;
  // Puts the collected entries on top, the first one ending at index 0.
  void AddStoredEntries(const QStringList& entries);

  QStringList items_;
  QString text_;
  int itemIndex_ = -1;
  std::uint8_t maximum_ = 5;
};

// The section names of the main window's four search boxes.
inline constexpr char kMruFileNameKey[] = "MRU_File_Name";
inline constexpr char kMruExcludeKey[] = "MRU_Exclude";
inline constexpr char kMruFindContentKey[] = "MRU_Find_Content";
inline constexpr char kMruLocationKey[] = "MRU_Location";

// Points a search box's list at the program's store: in portable mode the
// section `saveKey` of <portableFolder>/Trawlix_MRU.ini, otherwise the sub-key
// `saveKey` of the settings key in the registry hive `hivePath`. Sets the
// main window's maximum of 16 entries. The location and phrase lists tell
// letter case apart: "/data/Photos" is not "/data/photos", and a phrase
// searched with Ignore case off is not its lower-case twin.
void UseSearchBoxStore(MruList& list, const QString& saveKey, bool portableMode,
                       const QString& portableFolder, const std::string& hivePath);

}  // namespace trawlix
