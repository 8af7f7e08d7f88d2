// Resolution of the program's folders and the portable-mode probe.
#include "core/config/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace trawlix {

namespace {

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the given folder below $HOME.
QString XdgFolder(const char* variable, const QString& belowHome) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return WithTrailingSlash(value);
  return WithTrailingSlash(QDir::homePath()) + belowHome;
}

}  // namespace

QString WithTrailingSlash(const QString& path) {
  return path.endsWith(u'/') ? path : path + u'/';
}

AppFolderEnvironment CurrentAppFolderEnvironment() {
  AppFolderEnvironment env;
  env.IsWritableFolder = [](const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
  };
  env.ConfigHome = XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config/"));
  env.DataHome = XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share/"));
  env.IsFolder = [](const QString& folder) { return QFileInfo(folder).isDir(); };
  return env;
}

TAppFolders AppFoldersUnder(const QString& base) {
  TAppFolders f;
  f.Base = base;
  f.Config = f.Base + QStringLiteral("Config/");
  f.Help = f.Base + QStringLiteral("Help/");
  f.Languages = f.Base + QStringLiteral("Languages/");
  f.Plugins = f.Base + QStringLiteral("Plugins/");
  f.Rules = f.Base + QStringLiteral("Rules/");
  f.Portable = f.Config + QStringLiteral("Portable/");
  return f;
}

TAppFolders ResolveAppFolders(const QString& executableFolder, const AppFolderEnvironment& env) {
  TAppFolders f = AppFoldersUnder(
      WithTrailingSlash(executableFolder.isEmpty() ? QStringLiteral(".") : executableFolder));
  const auto isFolder = [&env](const QString& folder) {
    return env.IsFolder && env.IsFolder(folder);
  };
  // A build or unpacked copy has its data beside it, and that wins; an
  // installed one shares the prefix with its data, as in /usr/bin and
  // /usr/share/trawlix.
  const QString shared =
      QDir::cleanPath(f.Base + QStringLiteral("../share/trawlix")) + QLatin1Char('/');
  const bool installed = !isFolder(f.Languages) && isFolder(shared);
  if (installed) {
    f.Help = shared + QStringLiteral("Help/");
    f.Languages = shared + QStringLiteral("Languages/");
    f.Plugins = shared + QStringLiteral("Plugins/");
  }
  const bool baseIsWritable = env.IsWritableFolder && env.IsWritableFolder(f.Base);
  if (installed || !baseIsWritable) {
    f.Config = WithTrailingSlash(env.ConfigHome) + QStringLiteral("Trawlix/");
    f.Rules = WithTrailingSlash(env.DataHome) + QStringLiteral("Trawlix/");
  }
  return f;
}

TAppFolders ResolveAppFolders(const QString& executableFolder) {
  return ResolveAppFolders(executableFolder, CurrentAppFolderEnvironment());
}

bool CreateProgramFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  // Settings, logs and crash reports are the user's own business.
  const mode_t mask = ::umask(0077);
  const bool made = QDir().mkpath(folder);
  ::umask(mask);
  return made;
}

bool PortableMode(const TAppFolders& folders) {
  return !folders.Portable.isEmpty() && QFileInfo(folders.Portable).isDir();
}

}  // namespace trawlix
