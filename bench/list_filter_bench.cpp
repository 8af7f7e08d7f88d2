// One keystroke in the filter box over a million found rows: the filter
// read, every row tested, the model reset, and the shown (offscreen) view
// brought up to date. Each iteration types the next text of a short
// sequence, so every call really changes the filter. Goal: at most 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/search/RowFixtures.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"

namespace {

using namespace trawlix;
using trawlix::testing::PackedDosTime;

constexpr std::size_t kRows = 1000000;

// Folders of 50 entries, names of 8 to 30 characters with common extensions,
// sizes up to 4 GB: the same shape as the list bench's rows.
std::vector<FoundFileRow> MillionRows() {
  std::mt19937_64 random(42);
  const char* extensions[] = {".txt", ".cpp", ".h", ".JPG", ".tar.gz", ".pdf", "", ".html"};
  FolderTable folders;
  FoundFolderRef folder;
  std::vector<FoundFileRow> rows;
  rows.reserve(kRows);
  for (std::size_t i = 0; i < kRows; ++i) {
    if (i % 50 == 0)
      folder = folders.Intern("/home/user/projects/p" + std::to_string(i / 5000) + "/dir" +
                              std::to_string(i / 50) + "/");
    TSearchRec entry;
    entry.Name = "file_" + std::to_string(random() % 100000000);
    entry.Name.append(random() % 16, 'x');
    entry.Name += extensions[random() % 8];
    entry.Attr = random() % 20 == 0 ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    const std::uint64_t size = random() % (std::uint64_t(1) << (random() % 33));
    entry.FindData.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
    entry.FindData.nFileSizeLow = static_cast<std::uint32_t>(size);
    entry.Time = PackedDosTime(2014 + int(random() % 10), 1 + int(random() % 12),
                               1 + int(random() % 28), 0, 0, 0);
    rows.push_back(MakeFoundFileRow(folder, entry));
  }
  return rows;
}

struct ShownList {
  FoundFilesModel model;
  FoundFilesView view;
};

ShownList& List() {
  static ShownList* list = [] {
    auto* made = new ShownList;
    made->model.Clear(RowFormat{});
    made->model.AppendRows(MillionRows());
    made->view.setModel(&made->model);
    made->view.resize(1000, 700);
    made->view.show();
    QCoreApplication::processEvents();
    return made;
  }();
  return *list;
}

void TypeSequence(benchmark::State& state, const std::vector<QString>& texts) {
  ShownList& list = List();
  std::size_t next = 0;
  std::size_t shown = 0;
  for (auto _ : state) {
    list.model.SetFilter(texts[next]);
    QCoreApplication::processEvents();  // the view lays out and paints
    shown = static_cast<std::size_t>(list.model.rowCount());
    next = (next + 1) % texts.size();
  }
  state.counters["rows"] = static_cast<double>(kRows);
  state.counters["shown_last"] = static_cast<double>(shown);
  list.model.SetFilter(QString());
  QCoreApplication::processEvents();
}

// A word typed letter by letter, then erased: narrowing and widening.
void BM_KeystrokeWord(benchmark::State& state) {
  TypeSequence(state, {"f", "fi", "fil", "file_1", "file_12", "file_123", "file_12", "file_1"});
}
// A folder piece: every row of a folder decided at once.
void BM_KeystrokeLocation(benchmark::State& state) {
  TypeSequence(state, {"p1", "p12", "p12/", "p12/dir12", "p12/dir1"});
}
void BM_KeystrokeMask(benchmark::State& state) {
  TypeSequence(state, {"*.c", "*.cpp", "*.h", "file_9*"});
}
void BM_KeystrokeSizeAndExtension(benchmark::State& state) {
  TypeSequence(state, {"size>1m", "size>10m", "ext:pdf", "ext:pdf,txt", "ext:pdf size<1k"});
}
// The worst widening: from few rows back to every row.
void BM_KeystrokeClear(benchmark::State& state) {
  TypeSequence(state, {"file_1234", ""});
}

BENCHMARK(BM_KeystrokeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeLocation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeSizeAndExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeClear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
