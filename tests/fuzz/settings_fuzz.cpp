// Fuzzes the settings store: any INI file or hive loads without harm, and what
// it loads as survives a save and a second load unchanged. The first byte picks
// the back end, the rest is the store file.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/config/SettingsStore.h"

namespace {

QString ScratchFolder() {
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  const QString folder = QString::fromLatin1("%1/settings_fuzz_%2").arg(base).arg(::getpid());
  QDir().mkpath(folder);
  return folder;
}

trawlix::TAppSettings Load(const trawlix::SettingsStoreLocation& store) {
  trawlix::TAppSettings s;
  trawlix::LoadDefaultSettings(s, trawlix::ScreenSize{1024, 768}, store.PortableMode);
  trawlix::LoadSettings(s, store);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const QString folder = ScratchFolder();
  trawlix::SettingsStoreLocation store;
  store.PortableMode = (data[0] & 1) != 0;
  store.IniFileName = folder + QStringLiteral("/Trawlix.ini");
  store.RegistryHivePath = (folder + QStringLiteral("/registry.reg")).toStdString();
  QFile::remove(store.IniFileName);
  QFile::remove(QString::fromStdString(store.RegistryHivePath));
  {
    QFile file(store.PortableMode ? store.IniFileName
                                  : QString::fromStdString(store.RegistryHivePath));
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
  }
  trawlix::TAppSettings first = Load(store);
  if (!trawlix::SaveSettings(first, store, {})) return 0;
  // A status-bar mode the boxes cannot show is saved as 0.
  first.SBSearch = trawlix::StatusBarModeOfChecks(trawlix::StatusBarChecksForMode(first.SBSearch));
  if (!(Load(store) == first)) std::abort();
  return 0;
}
