// Copying files and folder trees on raw byte paths: a file copy that replaces
// the target, and the folder copy that merges into what exists. Questions
// about overwriting belong to the callers.
#pragma once

#include <string>

namespace trawlix {

enum class CopyOutcome {
  Copied,   // everything arrived
  Partial,  // some entries could not be copied (the rest did)
  Refused,  // the copy would have gone onto itself or into its own tree
  Failed,   // nothing was copied (source missing, target unusable)
};

// Copies the file `source` to the path `target`, replacing a file there. The
// data goes to a temporary file beside the target first, so a failed copy
// leaves the old target whole. Mode bits and the last-write time go along.
// Copying a file onto itself (the same inode) is refused.
CopyOutcome CopyFileReplacing(const std::string& source, const std::string& target);

// Copies `source` (a file or a folder with everything in it) into the folder
// `destinationFolder` under its own name. Folders that exist are merged, files
// that exist are replaced, nothing is asked. Symbolic links inside a tree are
// copied as links, never followed, so a link cycle cannot recurse. A folder
// copied into itself or into one of its own subfolders is refused.
CopyOutcome ShellCopy(const std::string& source, const std::string& destinationFolder);

// The last part of a path ("/a/b/" gives "b"); the path itself when it has no "/".
std::string LastPathPart(const std::string& path);

// `folder` + "/" + `name`, without doubling a "/" already there.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace trawlix
