// Moving a file or folder to the freedesktop trash: the home trash for items
// on its own volume, the volume's own trash folder otherwise. Whether to
// delete permanently when this fails is the caller's question to ask.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace trawlix {

enum class TrashOutcome {
  Trashed,  // the item is in a trash's files/ folder, its info/ record beside it
  Missing,  // nothing exists at the path
  NoTrash,  // no usable trash for the item's volume
  Failed,   // a trash exists but the move did not happen; the item is untouched
};

// Where trashing looks; defaults come from the environment.
struct TrashPlaces {
  std::string HomeTrash;  // "$XDG_DATA_HOME/Trash", made when missing
  uid_t Uid = 0;
};

// $XDG_DATA_HOME/Trash (or ~/.local/share/Trash) and the real user id.
TrashPlaces CurrentTrashPlaces();

// Moves `path` (absolute, or relative to the working folder) to the trash. A
// symbolic link goes itself, never its target. On a volume other than the
// home trash's, "<top>/.Trash/<uid>" is used when ".Trash" is a sticky folder
// that is no link, else "<top>/.Trash-<uid>", made when missing.
TrashOutcome MoveToTrash(const std::string& path, const TrashPlaces& places);

// True when the item went to the trash, false when it did not (also when it
// does not exist).
bool ShellRecycle(const std::string& path);

// The Path= value of a .trashinfo file: every byte other than the unreserved
// URI characters and "/" as %XX, so names that are not UTF-8 survive.
std::string TrashInfoPathValue(std::string_view path);

// The whole .trashinfo text for `path` deleted at `when` (local time).
std::string TrashInfoText(std::string_view path, std::time_t when);

}  // namespace trawlix
