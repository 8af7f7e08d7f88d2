// Permanent deletion of entries and folder trees.
#include "core/actions/DeleteFolderTree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/actions/FileCopy.h"

namespace trawlix {

// Deletes entries on disk and judges success by looking again with lstat instead of by the results
// of unlink or rmdir. DeleteFolderTree reads a folder's names, unlinks its files, then, when
// recursing, calls itself for the collected subfolders before it tries the folder itself. Because
// each level repeats this, whatever survives deep down also keeps the folders above it.
bool ExistsAsFileOrFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

bool DeleteFilePermanently(const std::string& path) {
  ::unlink(path.c_str());
  return !ExistsAsFileOrFolder(path);
}

bool DeleteFolderTree(const std::string& folder, bool recurse, bool remove) {
  std::vector<std::string> names;
  if (DIR* handle = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(handle)) {
      const std::string name = entry->d_name;
      if (!name.starts_with('.')) names.push_back(name);  // hidden entries stay, "." and ".." too
    }
    ::closedir(handle);
  }
  std::vector<std::string> subfolders;
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) continue;
    struct stat target {};
    // A dangling link fails stat, so it counts as a file and is unlinked even without recurse.
    const bool pointsToFolder =
        S_ISLNK(own.st_mode) && ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
    if (S_ISREG(own.st_mode) || (S_ISLNK(own.st_mode) && !pointsToFolder)) {
      ::unlink(path.c_str());
    } else if (pointsToFolder) {
      if (recurse) ::unlink(path.c_str());
    } else if (S_ISDIR(own.st_mode)) {
      subfolders.push_back(path);
    }
  }
  if (recurse) {
    for (const std::string& path : subfolders)
      DeleteFolderTree(path, recurse, remove);
  }
  // rmdir refuses a folder that is not empty, so spared entries need no check here.
  if (remove) ::rmdir(folder.c_str());
  return !ExistsAsFileOrFolder(folder);
}

}  // namespace trawlix
