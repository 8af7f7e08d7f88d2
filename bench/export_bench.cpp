// A million found files through every export: the clipboard text, the text
// file, the export grid and its HTML and .xls files. Each step runs first the
// way the program exports (reading the list row by row), then the older way
// through every row's values held at once (ExportedRowsOf); the files of the
// two ways must be identical. Prints the wall and CPU time of each step and the
// peak resident memory after it (getrusage), since the writers must stream
// rather than copy.
//
//   export_bench [rows] [output folder] [streamed|held|both]
//   (defaults: 1000000, a temporary folder, both)
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"
#include "core/actions/ExportRows.h"
#include "core/actions/HtmlExport.h"
#include "core/actions/XlsExport.h"
#include "core/search/FoundFileList.h"

namespace {

using namespace trawlix;

// On Linux ru_maxrss is in KiB and is the highest value the process has reached so far. It never
// falls, so a step shows its own need only if it goes beyond all earlier steps; this is why the
// streamed way has to run before the held one.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Sums user and system time over all threads of the process, so a step's CPU time can exceed its
// wall time if work runs in parallel.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the work at once on the calling thread, so the callers' lambdas may capture locals by
// reference. An empty file name leaves out the size column.
void Measure(const char* step, const std::function<void()>& work, const QString& file = {}) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  work();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-40s %7.2f s  cpu %6.2f s  peak RSS %7.1f MiB", step, seconds,
              CpuSeconds() - cpuStart, PeakResidentKiB() / 1024.0);
  // The size is looked up only after the work has returned, when the step has written its file,
  // and outside the timed span.
  if (!file.isEmpty()) std::printf("  file %7.1f MiB", QFileInfo(file).size() / 1048576.0);
  std::printf("\n");
  // Flushing shows each line as its step ends, even through a pipe, and keeps it if a later step
  // crashes.
  std::fflush(stdout);
}

// Packs a DOS date and time: the date in the high 16 bits, the time in the low 16. For 2015-01-01
// 00:00:00 the date is 35 << 9 | 1 << 5 | 1 = 0x4621, so the result is 0x46210000. Seconds are
// stored halved, so 13 reads back as 12.
std::int32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  const std::uint32_t date =
      (std::uint32_t(year - 1980) << 9) | (std::uint32_t(month) << 5) | std::uint32_t(day);
  const std::uint32_t time =
      (std::uint32_t(hour) << 11) | (std::uint32_t(minute) << 5) | std::uint32_t(second / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

// Compares 1 MiB at a time, so large exports are not loaded whole. Files of different length
// differ in some chunk, at the latest when one is empty and the other is not. A file that cannot
// be opened counts as different.
bool SameFile(const QString& a, const QString& b) {
  QFile first(a), second(b);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
  while (true) {
    const QByteArray x = first.read(1 << 20), y = second.read(1 << 20);
    if (x != y) return false;
    if (x.isEmpty()) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rowCount = argc > 1 ? std::stoul(argv[1]) : 1000000;
  // The temporary folder and its files are removed when main returns; exports written to a folder
  // given on the command line stay there.
  QTemporaryDir temporary;
  const QDir out(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
  const char* mode = argc > 3 ? argv[3] : "both";
  // Each flag is cleared only by the name of the other way, so "both" and any unknown word run the
  // two of them.
  const bool streamed = std::strcmp(mode, "held") != 0;
  const bool held = std::strcmp(mode, "streamed") != 0;
  std::printf("%zu rows, output in %s\n", rowCount, qPrintable(out.path()));

  FoundFileList list;
  Measure("found-files list (matches)", [&] {
    for (std::size_t i = 0; i < rowCount; ++i) {
      TSearchRec entry;
      entry.Name = "document-" + std::to_string(i) + (i % 3 ? ".txt" : ".tar.gz");
      entry.Attr = i % 50 == 0 ? 0x10 : 0x20;
      // The last of a million rows gets 999999 * 977 = 976999023, which fits 32 bits. From about
      // 4.4 million rows on the sizes wrap, which does not disturb the comparison, as both ways
      // read the same list.
      entry.Size = std::uint32_t(i * 977);
      entry.FindData.nFileSizeLow = entry.Size;
      // The remainders keep each field valid, with days up to 28 so that they exist in every
      // month. Row 13 gets 2018-02-14 13:13:13.
      entry.Time = Packed(2015 + int(i % 10), 1 + int(i % 12), 1 + int(i % 28), int(i % 24),
                          int(i % 60), int(i % 60));
      // Fifty rows in a row share a folder, so a million rows spread over 20,000 folders.
      list.Append("/home/user/projects/area-" + std::to_string(i / 50) + "/sources/", entry);
    }
  });

  const ExportLayout layout;  // every column, with headers
  const ExportCaptions captions =
      CaptionsFromListColumns({"Name", "Location", "Size", "Last changes"}, false);
  const QString names[] = {"Trawlix.txt", "Trawlix.html", "Trawlix.xls"};
  // The prefix keeps the files of the two ways apart in one folder, as in held-Trawlix.xls, so
  // that they can be compared at the end.
  auto path = [&](const char* way, int kind) { return out.filePath(way + names[kind]); };
  QString error;

  if (streamed) {
    std::printf("-- read from the list row by row\n");
    Measure("clipboard text (ListText)", [&] {
      // The row reader is made inside the step, here and in the steps below, so its cost is
      // counted with the export that uses it.
      ExportedListRows rows(list, {}, layout);
      const QString text = ListText(layout, captions, rows);
      if (text.isEmpty()) std::printf("empty text\n");
    });
    Measure(
        "text file",
        [&] {
          ExportedListRows rows(list, {}, layout);
          WriteListTextFile(path("streamed-", 0), layout, captions, rows);
        },
        path("streamed-", 0));
    Measure(
        "HTML file",
        [&] {
          ExportedListRows rows(list, {}, layout);
          WriteHtmlExport(rows, layout, captions, path("streamed-", 1));
        },
        path("streamed-", 1));
    {
      // The grid is declared outside the two steps because the second writes what the first filled
      // in. The enclosing block frees it before the held way starts.
      ExportGrid grid;
      Measure("export grid (FillExportGrid)", [&] {
        ExportedListRows rows(list, {}, layout);
        FillExportGrid(grid, layout, captions, rows);
      });
      Measure(
          "xls file (from the grid)",
          [&] {
            // A failed write is reported but does not stop the run.
            if (!WriteXlsExport(grid, path("streamed-", 2), &error))
              std::printf("xls failed: %s\n", qPrintable(error));
          },
          path("streamed-", 2));
    }
  }

  if (held) {
    std::printf("-- every row's values held first (ExportedRowsOf)\n");
    // These values stay alive through all the held steps, so their memory is part of each peak
    // printed from here on.
    std::vector<ExportRowValues> rows;
    Measure("export rows (ExportedRowsOf)", [&] { rows = ExportedRowsOf(list, {}, layout); });
    Measure("clipboard text (ListText)", [&] {
      const QString text = ListText(layout, captions, rows);
      if (text.isEmpty()) std::printf("empty text\n");
    });
    Measure(
        "text file", [&] { WriteListTextFile(path("held-", 0), layout, captions, rows); },
        path("held-", 0));
    ExportGrid grid;
    Measure("export grid (FillExportGrid)", [&] { FillExportGrid(grid, layout, captions, rows); });
    // The HTML comes from the grid here but straight from the rows in the streamed way, so the
    // final comparison also checks that these two routes agree.
    Measure(
        "HTML file (from the grid)", [&] { WriteHtmlExport(grid, path("held-", 1)); },
        path("held-", 1));
    Measure(
        "xls file (from the grid)",
        [&] {
          if (!WriteXlsExport(grid, path("held-", 2), &error))
            std::printf("xls failed: %s\n", qPrintable(error));
        },
        path("held-", 2));
  }

  // Only a run of both ways has two sets of files to compare. The first difference ends the
  // program with status 1, and the remaining kinds are then not compared.
  if (streamed && held) {
    for (int kind = 0; kind < 3; ++kind) {
      const bool same = SameFile(path("streamed-", kind), path("held-", kind));
      std::printf("%s: %s\n", qPrintable(names[kind]), same ? "identical" : "DIFFERENT");
      if (!same) return 1;
    }
  }
  return 0;
}
