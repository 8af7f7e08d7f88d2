// Shared pieces of the export tests: sample rows with awkward names, a
// temporary folder, and running the outside readers (python3, LibreOffice)
// that check what the writers produce.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "actions/ExportLayout.h"

namespace trawlix::testing {

inline ExportRowValues Row(const QString& folder, const QString& name, const QString& size,
                           const QString& changed) {
  return {name, folder, size, changed, folder + name};
}

// Names that break naive writers: markup, quotes, non-ASCII (Latin-1, CJK,
// outside the BMP), blanks, a tab and a CR inside a name.
inline std::vector<ExportRowValues> AwkwardRows() {
  return {
      Row(QStringLiteral("/home/ann/"), QStringLiteral("<b>&x.txt"), QStringLiteral("1 KB"),
          QStringLiteral("01/02/2024 10:11:12")),
      Row(QStringLiteral("/home/ann/Résumés/"), QStringLiteral("café \"quoted\" 'single'.doc"),
          QStringLiteral("1,024 KB"), QStringLiteral("31/12/2023")),
      Row(QStringLiteral("/data/日本語/"), QString::fromUtf8("写真 \xF0\x9F\x98\x80.jpg"),
          QStringLiteral("Folder"), QString()),
      Row(QStringLiteral("/tmp/"), QStringLiteral("  two  blanks\tand tab"), QStringLiteral("0 KB"),
          QStringLiteral("05/06/2020 00:00:01")),
      Row(QStringLiteral("/tmp/"), QStringLiteral("line\rbreak;comma,"), QStringLiteral("12 KB"),
          QStringLiteral("07/08/2021 13:14:16")),
  };
}

inline ExportCaptions EnglishCaptions() {
  return {QStringLiteral("Name"), QStringLiteral("Location"), QStringLiteral("Size"),
          QStringLiteral("Last changes")};
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct ProcessResult {
  bool started = false;
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// Runs a program to its end; the timeout only guards against a hang.
inline ProcessResult RunProgram(const QString& program, const QStringList& arguments,
                                int hangGuardMilliseconds = 300000) {
  QProcess process;
  process.start(program, arguments);
  ProcessResult result;
  result.started = process.waitForStarted(60000);
  if (!result.started) return result;
  process.closeWriteChannel();
  if (!process.waitForFinished(hangGuardMilliseconds)) process.kill();
  process.waitForFinished(5000);
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

// A python3 that can import `module` (the system one first: a user's own
// python may lack the distribution's packages), or empty.
inline QString PythonWith(const QString& module) {
  for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    const ProcessResult result =
        RunProgram(candidate, {QStringLiteral("-c"), QStringLiteral("import ") + module}, 60000);
    if (result.started && result.exitCode == 0) return candidate;
  }
  return {};
}

}  // namespace trawlix::testing
