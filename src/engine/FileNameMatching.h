// The exclusion tests on file names: an exclusion entry is a name mask,
// optionally preceded by a drive and/or the last levels of a folder path.
// Include masks are the directory reader's business, not this file's.
#pragma once

#include <string>
#include <string_view>

namespace trawlix {

// Everything up to and including the last "/" (empty when there is none).
std::string_view FolderPart(std::string_view path);
// What follows the last "/".
std::string_view NamePart(std::string_view path);
// The drive of a path: its first two characters when the second is ":"
// ("C:", "*:"), otherwise empty. POSIX paths themselves never have one.
std::string_view DriveOf(std::string_view path);

// Whether the entry `name` of `folder` (ending with "/") is excluded by `entry`.
bool ExclusionMatches(std::string_view folder, std::string_view name, std::string_view entry);
// Whether the folder's drive `folderDrive` satisfies the entry's drive
// `entryDrive`: "*" or "?" first applies everywhere, a letter only to its drive.
bool DriveMatches(std::string_view folderDrive, std::string_view entryDrive);
// Name and extension compared separately; a mask without extension matches
// every extension, and a name without extension has "." as one.
bool FileNameMatchesMask(std::string_view name, std::string_view mask);
// The exclusion wildcard comparison: "*" ends the comparison with success,
// "?" takes any character, other characters compare ASCII case-insensitively.
bool MaskMatch(std::string_view text, std::string_view mask);

}  // namespace trawlix
