// Permanent deletion on raw byte paths: one entry, or a folder's tree the way
// the program deletes it, sparing hidden and special files.
#pragma once

#include <string>

namespace trawlix {

// Whether anything (file, folder, link, even a dangling one) is at `path`.
bool ExistsAsFileOrFolder(const std::string& path);

// Unlinks a file or link; false when it is still there.
bool DeleteFilePermanently(const std::string& path);

// Deletes the plain files of `folder` (not hidden, not devices, FIFOs or
// sockets); with `recurse` also its subfolders that are not hidden, the same
// way; with `remove` then the folder itself, which stays while anything is
// left in it. A link to a folder is removed as a link when recursing, never
// entered, so nothing outside the tree is touched. Failures are silent; the
// answer is whether `folder` is gone.
bool DeleteFolderTree(const std::string& folder, bool recurse, bool remove);

}  // namespace trawlix
