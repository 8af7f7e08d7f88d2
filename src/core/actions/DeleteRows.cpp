// The multi-row delete and the purge of rows whose item is gone.
#include "core/actions/DeleteRows.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/actions/DeleteFolderTree.h"
#include "core/search/FoundFileList.h"

namespace trawlix {

// Deletes the items behind selected list rows and works out which rows should then leave the list.
// DeleteRows changes the disk but not the list; it reports indexes, which stay valid because no
// row is removed during the loop. MissingRows asks the disk about every row, so it serves both
// PurgeMissingRows and runs in which a folder was met.
std::vector<std::size_t> MissingRows(const FoundFileList& list) {
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (!ExistsAsFileOrFolder(RowRawFullPath(list.Row(i)))) missing.push_back(i);
  }
  return missing;
}

std::size_t PurgeMissingRows(FoundFileList& list) {
  const std::vector<std::size_t> missing = MissingRows(list);
  list.RemoveRows(missing);
  return missing.size();
}

DeleteRowsResult DeleteRows(const FoundFileList& list, std::vector<std::size_t> selected,
                            const DeleteRowsSettings& settings, const DeleteRowsCalls& calls) {
  DeleteRowsResult result;
  // Sorted, unique and in range, the selection can be walked backwards with each row handled once:
  // with 6 rows, {5, 2, 2, 9} becomes {2, 5} and is visited as 5, then 2.
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::erase_if(selected, [&](std::size_t index) { return index >= list.Count(); });

  std::vector<std::size_t> gone;
  std::size_t visited = 0;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (calls.Stopped && calls.Stopped()) {
      // The rows not visited stay, and count among the items kept.
      for (; it != selected.rend(); ++it) {
        const std::string kept = RowRawFullPath(list.Row(*it));
        if (!ExistsAsFileOrFolder(kept)) continue;
        ++result.Kept;
        result.KeptPaths.push_back(kept);
      }
      // The inner loop has reached rend, so leaving here keeps the outer loop from stepping past
      // it.
      break;
    }
    const std::string path = RowRawFullPath(list.Row(*it));
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
      const bool isFolder = S_ISDIR(status.st_mode);
      // With the trash off this starting value leads straight into the permanent branch.
      TrashOutcome outcome = TrashOutcome::NoTrash;
      if (settings.UseTrash) outcome = MoveToTrash(path, settings.Places);
      if (outcome == TrashOutcome::Trashed) {
        ++result.Trashed;
      } else if (outcome != TrashOutcome::Missing) {
        // Trash off: the setting itself is the consent; trash failed: ask first.
        const bool permanent = !settings.UseTrash || (calls.ConfirmPermanentDelete &&
                                                      calls.ConfirmPermanentDelete(path, outcome));
        if (permanent) {
          const bool deleted =
              isFolder ? DeleteFolderTree(path, true, true) : DeleteFilePermanently(path);
          if (deleted)
            ++result.DeletedPermanently;
          else
            ++result.Failed;
        }
      }
      // Set even if the folder stays, since part of its contents may be gone and their rows with
      // it.
      if (isFolder) result.FolderSeen = true;
      if (ExistsAsFileOrFolder(path)) {
        ++result.Kept;
        result.KeptPaths.push_back(path);
      }
    }
    // An item that was missing before its visit also gets here, changing no counter but still
    // losing its row.
    if (!result.FolderSeen && !ExistsAsFileOrFolder(path)) gone.push_back(*it);
    if (calls.Progress) calls.Progress(++visited);
  }
  // Every row the loop removed is among the missing ones at the end.
  if (result.FolderSeen) {
    result.RowsToRemove = MissingRows(list);
  } else {
    std::sort(gone.begin(), gone.end());
    result.RowsToRemove = std::move(gone);
  }
  return result;
}

}  // namespace trawlix
