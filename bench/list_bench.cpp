// The found-files list at a million rows through the model and a shown view
// (offscreen): appending in batches as a search delivers them, sorting by
// every column both ways, and what the list costs per row. Prints a table.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/search/RowFixtures.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"

namespace {

using namespace trawlix;
using trawlix::testing::PackedDosTime;

constexpr std::size_t kRows = 1000000;
constexpr std::size_t kBatch = 5000;
constexpr std::size_t kFilesPerFolder = 50;

std::size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Synthetic matches like a big tree: folders of 50 entries, names of 8 to 30
// characters with common extensions, sizes up to 4 GB, times over ten years.
std::vector<std::vector<FoundFileRow>> MakeBatches() {
  std::mt19937_64 random(42);
  const char* extensions[] = {".txt", ".cpp", ".h", ".JPG", ".tar.gz", ".pdf", "", ".html"};
  std::vector<std::vector<FoundFileRow>> batches;
  FolderTable folders;
  FoundFolderRef folder;
  for (std::size_t i = 0; i < kRows; ++i) {
    if (i % kBatch == 0) {
      batches.emplace_back();
      batches.back().reserve(kBatch);
    }
    if (i % kFilesPerFolder == 0)
      folder = folders.Intern("/home/user/projects/p" + std::to_string(i / 5000) + "/dir" +
                              std::to_string(i / kFilesPerFolder) + "/");
    TSearchRec entry;
    entry.Name = "file_" + std::to_string(random() % 100000000);
    entry.Name.append(random() % 16, 'x');
    entry.Name += extensions[random() % 8];
    entry.Attr = random() % 20 == 0 ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    const std::uint64_t size = random() % (std::uint64_t(1) << (random() % 33));
    entry.FindData.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
    entry.FindData.nFileSizeLow = static_cast<std::uint32_t>(size);
    entry.Time =
        PackedDosTime(2014 + int(random() % 10), 1 + int(random() % 12), 1 + int(random() % 28),
                      int(random() % 24), int(random() % 60), int(random() % 60));
    batches.back().push_back(MakeFoundFileRow(folder, entry));
  }
  return batches;
}

double Milliseconds(const QElapsedTimer& timer) {
  return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const std::size_t heapAtStart = HeapBytes();
  const std::size_t residentAtStart = ResidentBytes();
  auto model = std::make_unique<FoundFilesModel>();
  RowFormat format;
  format.ExtensionColumnShown = true;
  model->Clear(format);
  auto view = std::make_unique<FoundFilesView>();
  view->setModel(model.get());
  view->resize(1000, 700);
  view->show();
  QCoreApplication::processEvents();

  // The rows are made before timing, as the worker makes them while the
  // window only takes them in.
  auto batches = MakeBatches();
  const std::size_t heapOfRows = HeapBytes() - heapAtStart;

  double longest = 0, total = 0, inModel = 0;
  for (auto& batch : batches) {
    QElapsedTimer timer;
    timer.start();
    model->AppendRows(std::move(batch));
    inModel += Milliseconds(timer);
    QCoreApplication::processEvents();  // the view lays out and paints as in the window
    const double took = Milliseconds(timer);
    longest = std::max(longest, took);
    total += took;
  }
  batches.clear();
  batches.shrink_to_fit();
  view->selectionModel()->select(
      QItemSelection(model->index(0, 0), model->index(int(kRows) - 1, model->columnCount() - 1)),
      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->setCurrentIndex(model->index(10, 0));
  QCoreApplication::processEvents();
  const std::size_t heapOfList = HeapBytes() - heapAtStart;
  const std::size_t residentOfList = ResidentBytes() - residentAtStart;

  std::printf("found-files list, %zu rows, batches of %zu, view shown (offscreen)\n", kRows,
              kBatch);
  std::printf("%-38s %12s\n", "measure", "value");
  std::printf("%-38s %9.2f ms\n", "append: longest batch", longest);
  std::printf("%-38s %9.2f ms\n", "append: all batches", total);
  std::printf("%-38s %9.2f ms\n", "append: of which model and signals", inModel);
  std::printf("%-38s %9.1f B\n", "heap per row: rows alone", double(heapOfRows) / kRows);
  std::printf("%-38s %9.1f B\n", "heap per row: +model, view, selection",
              double(heapOfList) / kRows);
  std::printf("%-38s %9.1f B\n", "RSS per row: +model, view, selection",
              double(residentOfList) / kRows);

  // Sorting keeps a small selection and the current row with their rows, as
  // after a click on a few rows.
  view->selectionModel()->clearSelection();
  view->selectionModel()->select(model->index(10, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const char* names[] = {"Name", "Ext", "Location", "Size", "Last changes"};
  for (int column = 0; column < model->columnCount(); ++column) {
    for (const char* direction : {"ascending", "descending"}) {
      QElapsedTimer timer;
      timer.start();
      model->ClickColumn(column, false);
      QCoreApplication::processEvents();
      std::printf("sort %-12s %-20s %9.2f ms\n", names[column], direction, Milliseconds(timer));
    }
  }
  // The worst case for the selection: every row selected while sorting.
  view->selectAll();
  QCoreApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  model->ClickColumn(3, false);
  QCoreApplication::processEvents();
  std::printf("sort %-12s %-20s %9.2f ms\n", "Size", "all rows selected", Milliseconds(timer));
  return 0;
}
