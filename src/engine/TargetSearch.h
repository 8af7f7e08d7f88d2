// The search target: the folders to walk with their masks and depth limits,
// the two exclusion lists and private copies of the other criteria, built
// when a search starts so that the live criteria may change meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SearchCriteria.h"
#include "engine/SearchRec.h"

namespace trawlix {

namespace platform {
class FolderHandle;
class ReadOnlyFile;
}  // namespace platform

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
  const TTargetFolder& Items(int index) const { return *folders_[index]; }
  TTargetFolder& Items(int index) { return *folders_[index]; }

  // The first folder whose path equals `path` ignoring ASCII case, or -1.
  int IndexOfFolder(const std::string& path) const;
  // The folder for a path (made absolute, "/" appended), created at index 0
  // when new. The reference stays valid while the list lives.
  TTargetFolder& AddFolder(const std::string& path);
  // Whether a subfolder path (without trailing "/") starts with an entry.
  bool IsExcludedPath(const std::string& path) const;
  // Whether the entry `name` of `folder` matches an exclusion entry.
  bool IsExcludedFile(const std::string& folder, const std::string& name) const;

 private:
  std::vector<std::unique_ptr<TTargetFolder>> folders_;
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

class TTargetSearch {
 public:
  explicit TTargetSearch(const TSearchCriteria& criteria);
  TTargetSearch(const TTargetSearch&) = delete;
  TTargetSearch& operator=(const TTargetSearch&) = delete;

  const TTargetFolderList& TargetFolders() const { return targetFolders_; }
  const TAttributeCriteria& Attribute() const { return attribute_; }
  const TAttributeCriteriaEx& AttributeEx() const { return attributeEx_; }
  const TDateTimeCriteria& TimeStamp() const { return timeStamp_; }
  const TSizeCriteria& Size() const { return size_; }
  const TContentCriteria& Content() const { return content_; }

  // Runs the tests on one entry of `folder` (ending with "/") and records
  // them in `info`. With `openFolder` the content test opens the entry
  // relative to it; with `openedFile` (the entry, already open) it reads that
  // file instead. The content scan is skipped for an entry that already
  // failed another test (it is not reported either way). Safe to call from
  // several threads at once.
  bool Matches(const std::string& folder, const TSearchRec& entry, TMatchInfo& info,
               const platform::FolderHandle* openFolder = nullptr,
               platform::ReadOnlyFile* openedFile = nullptr) const;

  void BuildTargets(const TFileCriteria& files);

  // A flag that, once set, ends a content scan at its next read: a stop
  // must not wait for the end of a file of gigabytes. Set before the walk.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

 private:
  TTargetFolderList targetFolders_;
  TAttributeCriteria attribute_;
  TAttributeCriteriaEx attributeEx_;
  TDateTimeCriteria timeStamp_;
  TSizeCriteria size_;
  TContentCriteria content_;
  const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace trawlix
