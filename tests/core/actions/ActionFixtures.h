// Small checks on real files for the file-operation tests.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace trawlix::testing {

// A missing or unreadable file gives an empty string, just as an empty file does, so test contents
// should not be empty.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// lstat does not follow links, so a dangling symbolic link counts as there.
inline bool IsThere(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// A symbolic link to a folder gives false, since lstat looks at the link itself.
inline bool IsFolderThere(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names in `folder` other than "." and "..".
inline int CountEntries(const std::string& folder) {
  int count = 0;
  // A folder that cannot be opened counts as 0, like an empty one.
  if (DIR* handle = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(handle)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ++count;
    }
    ::closedir(handle);
  }
  return count;
}

}  // namespace trawlix::testing
