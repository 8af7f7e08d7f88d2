// The figures a properties dialog shows for one or several items: name, type,
// location, size (folder trees summed), times, permissions and owner. The
// dialog only displays them.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace trawlix {

struct ItemProperties {
  int Items = 0;             // items described; 0 when none exists
  int Files = 0;             // files among them and inside their folders
  int Folders = 0;           // folders among them and inside them
  QString Name;              // the one item's name; "N items" is the dialog's to say
  QString TypeName;          // the MIME type's comment; empty when the items differ
  QString MimeType;          // "text/plain", "inode/directory"; empty when the items differ
  QString Location;          // the folder holding them; empty when they lie in several
  std::uint64_t Size = 0;    // bytes of the files, folder contents included
  bool SizeComplete = true;  // false when part of a tree could not be read
  // Of the one item; invalid for several, or where the file system keeps none.
  QDateTime Created, Modified, Accessed;
  QString Permissions;          // "-rw-r--r-- (644)"; empty when the items differ
  QString Owner;                // "user:group"; empty when the items differ
  bool IsSymbolicLink = false;  // the one item is a link; the rest describes its target
};

// Describes the items at the raw paths `paths`; those that do not exist are
// left out. Folders are walked without following links inside them.
ItemProperties ComputeItemProperties(const std::vector<std::string>& paths);

// "rwxr-xr-x"-style text of a mode with its octal digits: "drwxr-xr-x (755)".
QString PermissionsText(unsigned mode);

}  // namespace trawlix
