// Exclusion entries against file names, with the wildcard rules of the
// exclusion list (which differ from the include masks: "*" ends the test).
#include "engine/FileNameMatching.h"

#include "engine/EngineTables.h"

namespace trawlix {

namespace {

// The last "." and what follows; empty without a ".".
std::string_view ExtensionOf(std::string_view text) {
  // The last dot counts even at the front: "a.tar.gz" gives ".gz", while ".profile" is all
  // extension and leaves BaseOf empty.
  const std::size_t dot = text.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : text.substr(dot);
}

std::string_view BaseOf(std::string_view text) {
  return text.substr(0, text.size() - ExtensionOf(text).size());
}

}  // namespace

std::string_view FolderPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Keeping the slash lets NamePart skip exactly this prefix, so the two parts together always
  // rebuild the path.
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
  return path.substr(FolderPart(path).size());
}

std::string_view DriveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' && path[0] != '/') return path.substr(0, 2);
  return {};
}

bool ExclusionMatches(std::string_view folder, std::string_view name, std::string_view entry) {
  std::string_view folderPart = FolderPart(entry);
  if (!folderPart.empty()) {
    // Folders here are POSIX paths, which never carry a drive.
    const std::string_view folderDrive;
    const std::string_view entryDrive = DriveOf(folderPart);
    if (!entryDrive.empty()) {
      // With an empty folder drive only "*" or "?" passes: "C:/tmp/" fails here, while "*:/tmp/"
      // goes on as "/tmp/".
      if (!DriveMatches(folderDrive, entryDrive)) return false;
      folderPart.remove_prefix(entryDrive.size());
    }
    if (!folderPart.empty()) {
      // Must precede the substr below, whose unsigned subtraction would wrap for a shorter folder.
      if (folder.size() < folderPart.size()) return false;
      // The entry names the last levels of the folder, not necessarily all.
      if (!EqualsIgnoringAsciiCase(folder.substr(folder.size() - folderPart.size()), folderPart)) {
        return false;
      }
    }
  }
  const std::string_view mask = NamePart(entry);
  // An entry ending in "/" has no name mask and excludes every name in the folders it matched.
  if (mask.empty()) return true;
  return FileNameMatchesMask(name, mask);
}

bool DriveMatches(std::string_view folderDrive, std::string_view entryDrive) {
  if (entryDrive.empty()) return folderDrive.empty();
  if (entryDrive[0] == '*' || entryDrive[0] == '?') return true;
  if (folderDrive.empty()) return false;
  return ToLowerAscii(folderDrive[0]) == ToLowerAscii(entryDrive[0]);
}

bool FileNameMatchesMask(std::string_view name, std::string_view mask) {
  const std::string_view maskExtension = ExtensionOf(mask);
  // The name's extension is dropped here, so mask "core" accepts "core.txt" as well as "core".
  if (maskExtension.empty()) return MaskMatch(BaseOf(name), mask);
  std::string_view nameExtension = ExtensionOf(name);
  // Lets "Makefile" match "*.*" and "*.", but not "*.txt", where "txt" stays unmatched.
  if (nameExtension.empty()) nameExtension = ".";
  return MaskMatch(nameExtension, maskExtension) && MaskMatch(BaseOf(name), BaseOf(mask));
}

bool MaskMatch(std::string_view text, std::string_view mask) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (; i < text.size() && j < mask.size(); ++i, ++j) {
    // Whatever follows the star is never looked at: "ab*yz" accepts "abc".
    if (mask[j] == '*') return true;
    if (mask[j] != '?' && ToLowerAscii(text[i]) != ToLowerAscii(mask[j])) return false;
  }
  if (i < text.size()) return false;
  while (j < mask.size() && (mask[j] == '*' || mask[j] == '?'))
    ++j;
  return j == mask.size();
}

}  // namespace trawlix
