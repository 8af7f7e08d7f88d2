// The folders a search walks and the two exclusion lists, and the list
// helpers that read the criteria's ";"-separated texts.
#include "engine/TargetFolders.h"

#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "engine/EngineTables.h"
#include "engine/FileNameMatching.h"

namespace trawlix {

namespace {

// Blanks and control characters, as the list texts are trimmed of them.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsTrimmed(text[first]))
    ++first;
  while (last > first && IsTrimmed(text[last - 1]))
    --last;
  return std::string(text.substr(first, last - first));
}

std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

}  // namespace

std::vector<std::string> SplitList(const std::string& text, bool ignoreCase) {
  std::vector<std::string> items;
  // Items already taken, letter case folded when it is ignored: a list may
  // hold hundreds of thousands of masks, so each is looked up, not compared.
  std::unordered_set<std::string> taken;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string item = Trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    std::string key = item;
    if (ignoreCase) {
      for (char& c : key)
        c = ToLowerAscii(c);
    }
    if (taken.insert(std::move(key)).second) items.push_back(std::move(item));
  }
  return items;
}

bool TakeRecursionMarker(std::string& entry, bool defaultRecursive) {
  if (entry.empty()) return defaultRecursive;
  if (entry[0] == '<') {
    entry.erase(0, 1);
    return false;
  }
  if (entry[0] == '>') {
    entry.erase(0, 1);
    return true;
  }
  return defaultRecursive;
}

std::string AppendPathSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return path;
  std::string full = path;
  if (path[0] != '/') {
    const std::string cwd = CurrentDirectory();
    if (cwd.empty()) return path;
    full = cwd + "/" + path;
  }
  // Resolve "." and ".." without looking at the file system, as the Windows
  // path normalisation does; ".." at the root stays at the root.
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (std::string_view part : parts) {
    result += '/';
    result += part;
  }
  if (result.empty() || full.back() == '/') result += '/';
  return result;
}

int TTargetFolderList::IndexOfFolder(const std::string& path) const {
  // Linux file names are case-sensitive: "/data/A/" and "/data/a/" are two
  // folders, and merging them would leave one of them unsearched.
  const auto found = positions_.find(path);
  if (found == positions_.end()) return -1;
  return static_cast<int>(folders_.size() - 1 - found->second);
}

TTargetFolder& TTargetFolderList::AddFolder(const std::string& path) {
  const std::string folder = AppendPathSeparator(ExpandFileName(path));
  const auto [found, added] = positions_.try_emplace(folder, folders_.size());
  if (!added) return *folders_[found->second];
  auto target = std::make_unique<TTargetFolder>();
  target->Folder = folder;
  folders_.push_back(std::move(target));
  return *folders_.back();
}

bool TTargetFolderList::IsExcludedPath(const std::string& path) const {
  for (auto it = ExcludedPaths.rbegin(); it != ExcludedPaths.rend(); ++it) {
    // An empty entry would be a prefix of every path and hide the whole tree.
    if (it->empty() || path.size() < it->size()) continue;
    if (EqualsIgnoringAsciiCase(std::string_view(path).substr(0, it->size()), *it)) return true;
  }
  return false;
}

bool TTargetFolderList::IsExcludedFile(const std::string& folder, const std::string& name) const {
  for (auto it = ExcludedFiles.rbegin(); it != ExcludedFiles.rend(); ++it) {
    // An empty entry would exclude every file of every folder.
    if (it->empty()) continue;
    if (ExclusionMatches(folder, name, *it)) return true;
  }
  return false;
}

}  // namespace trawlix
