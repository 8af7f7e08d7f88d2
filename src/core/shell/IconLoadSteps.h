// What the file-type icon loader does, in order, without the pictures
// themselves: the host appends pictures to the target list (on the main
// thread) and says which extensions the system knows, and these steps decide
// which key gets which picture.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/shell/ExtensionIconMap.h"

namespace trawlix {

// The number of built-in pictures, numbered 0 to kBuiltInPictureCount - 1.
inline constexpr int kBuiltInPictureCount = 81;

// Built-in pictures of the three roles, added first (target numbers 0, 1, 2).
inline constexpr int kBuiltInDefaultPicture = 10;
inline constexpr int kBuiltInFolderPicture = 2;
inline constexpr int kBuiltInNoExtensionPicture = 59;

// The built-in picture of each extension that the system leaves without one,
// in the order they are added.
struct BuiltInExtensionPicture {
  int Picture;
  const char* Extension;
};
const std::vector<BuiltInExtensionPicture>& BuiltInExtensionPictures();

// An icon location: a file or icon name, optionally quoted, optionally
// followed by a comma and a decimal icon number (0 when absent).
struct IconLocation {
  QString Source;
  int Number = 0;
};
// Nothing when the text after the comma is not a decimal integer.
std::optional<IconLocation> ParseIconLocation(const QString& location);

// The system's own pictures for the three roles, as icon locations.
struct SystemRoleLocations {
  QString Default;
  QString Folder;
  QString NoExtension;
  QString Zip;  // tried for ".zip" when nothing else gave it a picture
};

struct IconLoadHost {
  // Every extension the system registers with its icon location, in the
  // system's order; keys may come in any case. Runs on the loader's thread.
  std::function<std::vector<std::pair<QString, QString>>()> ExtensionLocations;
  // Append a picture to the target list and return its number; -1 when
  // appending failed. Called only inside OnMainThread.
  std::function<int(int picture)> AppendBuiltIn;
  // Nothing when the system has no such icon; otherwise as AppendBuiltIn.
  std::function<std::optional<int>(const IconLocation& location)> AppendFromLocation;
  // Runs `work` on the thread that owns the map and the target list and
  // waits for it; the map is changed only in there.
  std::function<void(const std::function<void()>& work)> OnMainThread;
  SystemRoleLocations Roles;
};

// Runs every step and returns the role pictures' numbers.
FileIconIndexes RunIconLoad(ExtensionIconMap& map, const IconLoadHost& host);

// Single steps, for the loader and its tests.
void AddBuiltInIcon(ExtensionIconMap& map, const IconLoadHost& host, const QString& key,
                    int picture);
bool AddIconFromLocation(ExtensionIconMap& map, const IconLoadHost& host, const QString& location,
                         const QString& key, int* number = nullptr);

}  // namespace trawlix
