// Which applications open a MIME type, read from the freedesktop database:
// the desktop entries under the data folders' applications/, their
// mimeinfo.cache, and the user's and system's mimeapps.list (default, added
// and removed associations), in the order those files take precedence.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "core/actions/DesktopEntry.h"

namespace trawlix {

// The XDG base folders, most important first.
struct XdgFolders {
  QString ConfigHome;      // $XDG_CONFIG_HOME or ~/.config
  QStringList ConfigDirs;  // $XDG_CONFIG_DIRS or /etc/xdg
  QString DataHome;        // $XDG_DATA_HOME or ~/.local/share
  QStringList DataDirs;    // $XDG_DATA_DIRS or /usr/local/share:/usr/share
  QStringList Desktops;    // $XDG_CURRENT_DESKTOP, lower case
};

XdgFolders CurrentXdgFolders();

class DesktopApplications {
 public:
  // Reads every entry and association file once; `locale` picks the names.
  explicit DesktopApplications(const XdgFolders& folders, const QString& locale = {});

  // The applications for `types` (a type, then the types it derives from),
  // the default first, each once. Entries that are hidden, whose TryExec is
  // missing or that an association file removed are left out.
  std::vector<DesktopEntry> ApplicationsFor(const QStringList& types) const;

  // The installed entry with the id `id`.
  std::optional<DesktopEntry> Find(const QString& id) const;

 private:
  struct AssociationFile {
    std::map<QString, QStringList> Defaults, Added, Removed;
  };
  bool IsUsable(const QString& id) const;

  std::map<QString, DesktopEntry> entries_;    // by id; the first folder's wins
  std::vector<AssociationFile> associations_;  // most important first
  // mimeinfo.cache of each data folder, most important first.
  std::vector<std::map<QString, QStringList>> caches_;
};

}  // namespace trawlix
