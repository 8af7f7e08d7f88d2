// Fuzzes the INI reader with a round trip: whatever a file reads as, the
// rewritten file must read the same, and rewriting that again changes no byte.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/config/IniFile.h"

namespace {

using Snapshot = QList<QPair<QString, QList<QPair<QString, QString>>>>;

Snapshot Read(const trawlix::IniFile& ini) {
  Snapshot snapshot;
  for (const QString& section : ini.ReadSections()) {
    snapshot.append({section, ini.ReadSectionValues(section)});
  }
  return snapshot;
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

QString ScratchPath() {
  const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return QString::fromLatin1("%1/ini_fuzz_%2.ini").arg(folder).arg(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Rejected names are reported as warnings; thousands per second only slow the run.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QString path = ScratchPath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  Snapshot first;
  {
    trawlix::IniFile ini(path);
    first = Read(ini);
    // Also an edit through the API, with names and a value taken from the input.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(std::min<std::size_t>(size, 24)));
    ini.WriteString(text.left(4), text.mid(4, 4), text.mid(8));
    ini.ReadInteger(text.left(4), text.mid(4, 4), 0);
    first = Read(ini);
    if (!ini.UpdateFile()) std::abort();
  }
  const QByteArray written = Contents(path);
  {
    trawlix::IniFile ini(path);
    if (Read(ini) != first) {
      std::fprintf(stderr, "re-read differs from the first read\n");
      std::abort();
    }
    if (!ini.UpdateFile()) std::abort();
  }
  if (Contents(path) != written) {
    std::fprintf(stderr, "a second rewrite changed the file\n");
    std::abort();
  }
  return 0;
}
