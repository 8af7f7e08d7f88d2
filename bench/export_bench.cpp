// A million found files through every export: assembling the export rows from
// the found-files list, the clipboard text, the text file, the export grid and
// its HTML and .xls files. Prints the time of each step and the peak resident
// memory after it (getrusage), since the writers must stream rather than copy.
//
//   export_bench [rows] [output folder]     (defaults: 1000000, a temporary folder)
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "actions/ExportGrid.h"
#include "actions/ExportLayout.h"
#include "actions/ExportRows.h"
#include "actions/HtmlExport.h"
#include "actions/XlsExport.h"
#include "search/FoundFileList.h"

namespace {

using namespace trawlix;

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Measure(const char* step, const std::function<void()>& work, const QString& file = {}) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %8.2f s   peak RSS %7.1f MiB", step, seconds, PeakResidentKiB() / 1024.0);
  if (!file.isEmpty()) std::printf("   file %7.1f MiB", QFileInfo(file).size() / 1048576.0);
  std::printf("\n");
  std::fflush(stdout);
}

std::int32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  const std::uint32_t date =
      (std::uint32_t(year - 1980) << 9) | (std::uint32_t(month) << 5) | std::uint32_t(day);
  const std::uint32_t time =
      (std::uint32_t(hour) << 11) | (std::uint32_t(minute) << 5) | std::uint32_t(second / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rowCount = argc > 1 ? std::stoul(argv[1]) : 1000000;
  QTemporaryDir temporary;
  const QDir out(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
  std::printf("%zu rows, output in %s\n", rowCount, qPrintable(out.path()));

  FoundFileList list;
  Measure("found-files list (matches)", [&] {
    for (std::size_t i = 0; i < rowCount; ++i) {
      TSearchRec entry;
      entry.Name = "document-" + std::to_string(i) + (i % 3 ? ".txt" : ".tar.gz");
      entry.Attr = i % 50 == 0 ? 0x10 : 0x20;
      entry.Size = std::uint32_t(i * 977);
      entry.FindData.nFileSizeLow = entry.Size;
      entry.Time = Packed(2015 + int(i % 10), 1 + int(i % 12), 1 + int(i % 28), int(i % 24),
                          int(i % 60), int(i % 60));
      list.Append("/home/user/projects/area-" + std::to_string(i / 50) + "/sources/", entry);
    }
  });

  ExportLayout layout;  // every column, with headers
  const ExportCaptions captions =
      CaptionsFromListColumns({"Name", "Location", "Size", "Last changes"}, false);
  std::vector<ExportRowValues> rows;
  Measure("export rows (ExportedRowsOf)", [&] { rows = ExportedRowsOf(list, {}, layout); });

  Measure("clipboard text (ListText)", [&] {
    const QString text = ListText(layout, captions, rows);
    if (text.isEmpty()) std::printf("empty text\n");
  });

  const QString textPath = out.filePath("Trawlix.txt");
  Measure(
      "text file", [&] { WriteListTextFile(textPath, layout, captions, rows); }, textPath);

  ExportGrid grid;
  Measure("export grid (FillExportGrid)", [&] { FillExportGrid(grid, layout, captions, rows); });

  const QString htmlPath = out.filePath("Trawlix.html");
  Measure(
      "HTML file", [&] { WriteHtmlExport(grid, htmlPath); }, htmlPath);

  const QString xlsPath = out.filePath("Trawlix.xls");
  QString error;
  Measure(
      "xls file",
      [&] {
        if (!WriteXlsExport(grid, xlsPath, &error))
          std::printf("xls failed: %s\n", qPrintable(error));
      },
      xlsPath);
  return 0;
}
