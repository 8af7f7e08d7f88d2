// Shared pieces of the export tests: sample rows with awkward names, sample
// layouts, the cells a grid shows, and running the outside readers (python3,
// LibreOffice) that check what the writers produce.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"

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

// A layout of chosen columns; full paths off.
inline ExportLayout Columns(bool name, bool location, bool size, bool changes,
                            bool headers = true) {
  ExportLayout layout;
  layout.IncludesName = name;
  layout.IncludesLocation = location;
  layout.IncludesSize = size;
  layout.IncludesLastChanges = changes;
  layout.IncludesColumnHeaders = headers;
  return layout;
}

// A full-paths layout; the column boxes keep their start-up state.
inline ExportLayout FullPaths() {
  ExportLayout layout;
  layout.FullPathsList = true;
  return layout;
}

struct NamedLayout {
  const char* name;
  ExportLayout layout;
};

// Layouts that each writer must render cell for cell: every column, a few
// columns with and without headers, a single column, and full paths.
inline std::vector<NamedLayout> SampleLayouts() {
  return {
      {"all columns with headers", Columns(true, true, true, true, true)},
      {"name and last changes without headers", Columns(true, false, false, true, false)},
      {"location and size with headers", Columns(false, true, true, false, true)},
      {"size alone with headers", Columns(false, false, true, false, true)},
      {"full paths", FullPaths()},
  };
}

// The visible cells of a grid, row after row, as the writers must show them.
inline std::vector<QStringList> VisibleCells(const ExportGrid& grid) {
  std::vector<QStringList> cells;
  for (std::size_t row : grid.VisibleRows()) {
    QStringList line;
    for (std::size_t column : grid.VisibleColumns())
      line << grid.Cell(row, column);
    cells.push_back(line);
  }
  return cells;
}

// A JSON array of rows of texts, as the reader scripts print a table.
inline std::vector<QStringList> TextRows(const QJsonValue& rows) {
  std::vector<QStringList> result;
  for (const QJsonValue& row : rows.toArray()) {
    QStringList cells;
    for (const QJsonValue& cell : row.toArray())
      cells << cell.toString();
    result.push_back(cells);
  }
  return result;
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
