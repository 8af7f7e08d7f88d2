// Renaming a found file: the rules the rename dialog applies to the new name
// and the rename itself, which never replaces an existing entry.
#pragma once

#include <QString>
#include <string>

namespace trawlix {

// The text with leading and trailing blanks (control characters and spaces)
// removed.
QString TrimBlanks(const QString& text);

// Whether the dialog may submit `proposed` for `current`: the two, trimmed,
// differ, and the new name is not empty. A change of letter case alone is a
// rename of its own on Linux file systems.
bool IsRenameSubmittable(const QString& current, const QString& proposed);

enum class NewNameProblem {
  None,
  Empty,         // nothing but blanks
  DotName,       // "." or "..", or a folder part that is one
  EmptyPart,     // ends with "/" or holds "//"
  NulCharacter,  // cannot be passed to the system
  PartTooLong,   // a part longer than 255 bytes
};

// What is wrong with the raw new name; a folder part ("sub/name") is allowed
// and moves the file below its folder.
NewNameProblem CheckNewName(const std::string& rawName);

// rename(2) that fails with EEXIST instead of replacing `to`. Returns 0 or the
// errno value. Where the file system lacks the no-replace flag, files are
// moved by link and unlink, and folders only when nothing is at `to`.
int RenameWithoutReplacing(const std::string& from, const std::string& to);
// The same for file systems without the no-replace flag: a file by link and
// unlink (the new name is removed again when the old one cannot be), a folder
// by rename when nothing is at `to`.
int RenameByLinkWithoutReplacing(const std::string& from, const std::string& to);

// Moves `from` to `to` by way of a free temporary name beside `from`, both
// steps without replacing anything; when the second step fails the item goes
// back to `from`. Returns 0 or the errno value of the failing step.
int RenameThroughTemporaryName(const std::string& from, const std::string& to);

enum class RenameOutcome { Renamed, InvalidName, TargetExists, Failed };

// Renames `rawFolder` + `oldName` to `rawFolder` + `newName` on raw bytes.
// Where the file system ignores letter case, the new name of a change of
// case finds the item itself; the rename then goes by a temporary name.
RenameOutcome RenameEntry(const std::string& rawFolder, const std::string& oldName,
                          const std::string& newName);

}  // namespace trawlix
