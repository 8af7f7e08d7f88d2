// The found-files list at a million rows: building the rows from matches
// (directly and through the match queue), the bytes each row costs, and
// sorting by every column.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>

#include "core/search/FoundFileList.h"
#include "core/search/RowFixtures.h"

namespace {

using namespace trawlix;
using trawlix::testing::PackedDosTime;

constexpr std::size_t kRows = 1000000;
// With a million rows this makes 20,000 folders, and 100 of them share each project folder (5000
// rows).
constexpr std::size_t kFilesPerFolder = 50;

// Synthetic matches: folders of 50 files, names of 8 to 30 characters with
// common extensions, sizes up to 4 GB, times spread over ten years.
struct Match {
  std::string Folder;
  TSearchRec Entry;
};

const std::vector<Match>& Matches() {
  // Built once and shared by the benchmarks, which fetch it outside their timing loops. The fixed
  // seed keeps the values repeatable between runs of the same program.
  static const std::vector<Match> matches = [] {
    std::mt19937_64 random(42);
    const char* extensions[] = {".txt", ".cpp", ".h", ".JPG", ".tar.gz", ".pdf", "", ".html"};
    std::vector<Match> result;
    result.reserve(kRows);
    std::string folder;
    for (std::size_t i = 0; i < kRows; ++i) {
      if (i % kFilesPerFolder == 0)
        folder = "/home/user/projects/p" + std::to_string(i / 5000) + "/dir" +
                 std::to_string(i / kFilesPerFolder) + "/";
      Match match;
      match.Folder = folder;
      std::string name = "file_" + std::to_string(random() % 100000000);
      name.append(random() % 16, 'x');
      name += extensions[random() % 8];
      match.Entry.Name = name;
      const bool isFolder = random() % 20 == 0;
      match.Entry.Attr = isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
      // One draw picks a power of two from 2^0 to 2^32 and another is reduced below it, so small
      // files are as common as huge ones. A power of 10 gives 0 to 1023 bytes, a power of 0 always
      // gives 0.
      const std::uint64_t size = random() % (std::uint64_t(1) << (random() % 33));
      // Sizes stay below 2^32, so the high half is 0 in all these rows.
      match.Entry.FindData.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
      match.Entry.FindData.nFileSizeLow = static_cast<std::uint32_t>(size);
      match.Entry.Time =
          PackedDosTime(2014 + int(random() % 10), 1 + int(random() % 12), 1 + int(random() % 28),
                        int(random() % 24), int(random() % 60), int(random() % 60));
      result.push_back(std::move(match));
    }
    return result;
  }();
  return matches;
}

RowFormat Format() {
  RowFormat format;
  format.ExtensionColumnShown = true;
  return format;
}

void BM_AppendMillionRows(benchmark::State& state) {
  const auto& matches = Matches();
  double bytesPerRow = 0;
  for (auto _ : state) {
    // Counts ordinary heap blocks plus those malloc maps separately. Large arrays usually fall in
    // the second group, so the row storage would be missed without hblkhd.
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    FoundFileList list(Format());
    for (const Match& match : matches)
      list.Append(match.Folder, match.Entry);
    benchmark::DoNotOptimize(list.Count());
    // Must be read while the list is still alive. The difference also includes spare capacity and
    // folder data, not just the rows themselves, and the last pass sets the reported figure.
    bytesPerRow = double(mallinfo2().uordblks + mallinfo2().hblkhd - before) / double(list.Count());
  }
  state.counters["bytes_per_row"] = bytesPerRow;
  state.counters["rows"] = double(kRows);
}
BENCHMARK(BM_AppendMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// As a threaded search delivers them: pushed one by one, taken in batches of
// about what a 100 ms timer tick would see.
void BM_QueueMillionRows(benchmark::State& state) {
  const auto& matches = Matches();
  for (auto _ : state) {
    MatchRowQueue queue;
    FoundFileList list(Format());
    for (std::size_t i = 0; i < matches.size(); ++i) {
      queue.Push(matches[i].Folder, matches[i].Entry);
      // The first batch, at i = 0, holds one row; the later ones hold 20,000 each, the last of
      // them taken at i = 980000.
      if (i % 20000 == 0) list.AppendRows(queue.TakeRows());
    }
    // Takes the 19,999 rows pushed after the last full batch, which would otherwise be missing
    // from the list.
    list.AppendRows(queue.TakeRows());
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_QueueMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortMillionRows(benchmark::State& state) {
  // The argument from DenseRange(0, 4) is both the sort column and the index into kNames, so the
  // range and the names must be changed together.
  const int column = static_cast<int>(state.range(0));
  FoundFileList list(Format());
  for (const Match& match : Matches())
    list.Append(match.Folder, match.Entry);
  // Each pass sorts a copy of this unsorted order; sorting the previous result again would time a
  // different job.
  const std::vector<FoundFileRow> original = list.Rows();
  const TFormatSettings read = TFormatSettings();
  for (auto _ : state) {
    // Copying a million rows is kept out of the sort time.
    state.PauseTiming();
    std::vector<FoundFileRow> rows = original;
    state.ResumeTiming();
    SortRows(rows, SortState{column, false}, list.Format(), read);
    benchmark::DoNotOptimize(rows.data());
  }
  static const char* const kNames[] = {"Name", "Ext", "Location", "Size", "Last changes"};
  state.SetLabel(kNames[column]);
}
// Three fixed passes for each column keep the run short and stop the library from choosing its own
// count.
BENCHMARK(BM_SortMillionRows)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
