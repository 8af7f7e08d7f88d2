// The folders a search walks, with their masks and depth limits, and the two
// exclusion lists: what the walk needs of a search besides its entry tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace trawlix {

struct TTargetFolder {
  std::string Folder;  // absolute, ending with "/"
  bool Recursive = false;
  std::vector<std::string> FileMasks;  // in the order added; duplicates stay
  std::uint16_t MinLevel = 0;
  std::uint16_t MaxLevel = 0;
};

class TTargetFolderList {
 public:
  std::vector<std::string> ExcludedFiles;  // tested per file
  std::vector<std::string> ExcludedPaths;  // tested per subfolder

  int Count() const { return static_cast<int>(folders_.size()); }
  // Index 0 is the folder added last; the walk goes from Count()-1 down to 0.
  const TTargetFolder& Items(int index) const { return *folders_[StoredAt(index)]; }
  TTargetFolder& Items(int index) { return *folders_[StoredAt(index)]; }

  // The folder whose path equals `path` byte for byte, or -1.
  int IndexOfFolder(const std::string& path) const;
  // The folder for a path (made absolute, "/" appended), created at index 0
  // when new. The reference stays valid while the list lives.
  TTargetFolder& AddFolder(const std::string& path);
  // Whether a subfolder path (without trailing "/") starts with an entry.
  bool IsExcludedPath(const std::string& path) const;
  // Whether the entry `name` of `folder` matches an exclusion entry.
  bool IsExcludedFile(const std::string& folder, const std::string& name) const;

 private:
  // Folders in the order added (the reverse of the index order), so adding
  // one never moves the others, and each path's place in that order: a rules
  // file may name tens of thousands of folders.
  std::size_t StoredAt(int index) const { return folders_.size() - 1 - std::size_t(index); }
  std::vector<std::unique_ptr<TTargetFolder>> folders_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// Items of a ";"-separated text, trimmed, without empty items and without
// repeated items (compared ignoring ASCII case unless `ignoreCase` is false);
// order of first appearance.
std::vector<std::string> SplitList(const std::string& text, bool ignoreCase = true);
// Removes a leading "<" (answers false) or ">" (answers true); otherwise
// answers `defaultRecursive` and leaves the entry as it is.
bool TakeRecursionMarker(std::string& entry, bool defaultRecursive);
// Appends "/" unless the text is empty or already ends with one.
std::string AppendPathSeparator(std::string path);
// The path made absolute against the current directory, with "." and ".."
// resolved lexically (symbolic links are not looked at). Empty stays empty.
std::string ExpandFileName(const std::string& path);

}  // namespace trawlix
