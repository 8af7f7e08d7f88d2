// The program's folders (beside the executable, in an installed tree's
// share/trawlix/, or per user when the program's folder cannot be written) and
// the choice of the portable settings store.
#pragma once

#include <QString>
#include <functional>

namespace trawlix {

// Every folder ends with "/".
struct TAppFolders {
  QString Base;       // the executable's folder
  QString Config;     // Options.ini, PrintOptions.ini, the missing-translation log
  QString Help;       // help pages
  QString Languages;  // language files
  QString Plugins;    // plug-in descriptors
  QString Rules;      // rules files, one sub-folder per language
  QString Portable;   // the portable store; its existence selects portable mode
};

// What resolving the folders needs from the machine, so tests can give their own.
struct AppFolderEnvironment {
  // True when files can be created in the folder.
  std::function<bool(const QString& folder)> IsWritableFolder;
  QString ConfigHome;  // $XDG_CONFIG_HOME, or ~/.config
  QString DataHome;    // $XDG_DATA_HOME, or ~/.local/share
  // True when the folder exists; unset: no folder exists.
  std::function<bool(const QString& folder)> IsFolder;
};

// The environment of this process: access(2) for writability, the XDG folders
// (a relative or empty XDG variable counts as unset).
AppFolderEnvironment CurrentAppFolderEnvironment();

// Beside a writable executable folder everything lives there: Config/, Help/,
// Languages/, Plugins/, Rules/ and Config/Portable/. When that folder cannot be
// written (a system-wide install), Config becomes <config home>/Trawlix/ and
// Rules <data home>/Trawlix/; Portable stays beside the program, because a
// portable store only means something there. An installed program (no
// Languages/ beside it, but ../share/trawlix/) reads Help/, Languages/ and
// Plugins/ there and keeps Config and Rules per user, writable or not.
TAppFolders ResolveAppFolders(const QString& executableFolder, const AppFolderEnvironment& env);
// Every folder under `base` (which ends with "/"), as beside a program whose
// folder can be written: what a scratch or test home uses.
TAppFolders AppFoldersUnder(const QString& base);
TAppFolders ResolveAppFolders(const QString& executableFolder);

// True when the Portable folder exists as a directory. The caller decides this
// once, when the main window is created, and keeps the answer for the run.
bool PortableMode(const TAppFolders& folders);

// Creates one of the program's own folders (and its parents) when it is
// missing, private to the user: Config outside portable mode exists only once
// something is first written there. True when the folder exists afterwards.
bool CreateProgramFolder(const QString& folder);

// Appends "/" unless the path already ends with one.
QString WithTrailingSlash(const QString& path);

}  // namespace trawlix
