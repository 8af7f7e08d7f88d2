// What deleting found rows does to the disk and to the list: the multi-row
// delete loop (trash or permanent, from the last row up) and the purge of
// rows whose item is gone. Questions and the wait box belong to the window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/actions/MoveToTrash.h"

namespace trawlix {

class FoundFileList;

// The indexes of the rows whose raw full path no longer exists, ascending.
std::vector<std::size_t> MissingRows(const FoundFileList& list);

// Removes every row whose raw full path no longer exists; returns how many
// went.
std::size_t PurgeMissingRows(FoundFileList& list);

struct DeleteRowsSettings {
  bool UseTrash = true;  // "Move to Trash instead of delete"
  TrashPlaces Places;
};

struct DeleteRowsCalls {
  // Asked when an item could not go to the trash: true deletes it
  // permanently. Without it nothing is deleted permanently in that case.
  std::function<bool(const std::string& path, TrashOutcome outcome)> ConfirmPermanentDelete;
  // After each visited row, with the number visited so far.
  std::function<void(std::size_t visited)> Progress;
  // Asked before each row: true ends the run, keeping the rows not visited.
  std::function<bool()> Stopped;
};

struct DeleteRowsResult {
  std::size_t Trashed = 0;
  std::size_t DeletedPermanently = 0;
  std::size_t Kept = 0;  // still on disk afterwards
  // Permanent deletes that were tried and did not happen (a read-only
  // folder, a file in use): the user must hear of these.
  std::size_t Failed = 0;
  // The items still on disk afterwards, in the order visited, then those a
  // stop left unvisited.
  std::vector<std::string> KeptPaths;
  bool FolderSeen = false;
  // The rows to take out of the list, as indexes into it, ascending.
  std::vector<std::size_t> RowsToRemove;
};

// Deletes the items of the rows `selected` (indexes into `list`), visiting
// them from the last to the first. A row goes when its item is gone; once a
// folder was deleted, the rows of everything gone are purged at the end
// instead, which also clears rows of items inside deleted folders. The list
// is left as it is: the caller removes RowsToRemove, so a view can follow.
DeleteRowsResult DeleteRows(const FoundFileList& list, std::vector<std::size_t> selected,
                            const DeleteRowsSettings& settings, const DeleteRowsCalls& calls);

}  // namespace trawlix
