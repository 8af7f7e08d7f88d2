// A search box's recent list loaded from a settings hive of 52 MB: 240,000
// values in the list's own key, or in an unrelated key beside a normal list.
// "fresh" runs take the file in again each time (as a start of the program
// does); "parsed" ones reuse the process's parse, so they show the list's
// own share.
//   build/release/bench/recent_list_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "core/config/MruList.h"

namespace {

using namespace trawlix;

constexpr int kValues = 240000;

std::string WriteHive(const char* name, bool inTheListsKey) {
  const char* base = std::getenv("TMPDIR");
  static std::string folder;
  if (folder.empty()) {
    folder = std::string(base && *base ? base : "/tmp") + "/trawlix-recent-XXXXXX";
    if (!::mkdtemp(folder.data())) std::abort();
  }
  const std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n\"Language\"=\"English\"\r\n\r\n";
  out << "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\"
      << (inTheListsKey ? "MRU_Location" : "Unrelated") << "]\r\n";
  const std::string filler(190, 'x');
  for (int i = 0; i < kValues; ++i)
    out << "\"F" << i << "\"=\"/home/user/" << filler << i << "\"\r\n";
  if (!inTheListsKey) {
    out << "\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\MRU_Location]\r\n";
    for (int i = 0; i < 16; ++i)
      out << "\"F" << i << "\"=\"/home/user/folder" << i << "\"\r\n";
  }
  out << "\r\n";
  return path;
}

// A new modification time, an hour or more back: the hive reads as changed
// (so it is parsed again) and as settled (so the parse may be kept).
void Restamp(const std::string& path) {
  static long shift = 0;
  const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600 - ++shift, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void LoadRecentList(benchmark::State& state, bool inTheListsKey, bool fresh) {
  static const std::string ownKey = WriteHive("own-key.reg", true);
  static const std::string otherKey = WriteHive("other-key.reg", false);
  const std::string& hive = inTheListsKey ? ownKey : otherKey;
  Restamp(hive);
  const auto load = [&] {
    MruList list;
    UseSearchBoxStore(list, QString::fromLatin1(kMruLocationKey), false, QString(), hive);
    return list.LoadItems() && list.Count() == 16;
  };
  if (!fresh && !load()) state.SkipWithError("the list did not load");  // the one parse
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      Restamp(hive);
      state.ResumeTiming();
    }
    if (!load()) {
      state.SkipWithError("the list did not load");
      return;
    }
  }
}

BENCHMARK_CAPTURE(LoadRecentList, own_key_fresh, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecentList, own_key_parsed, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecentList, other_key_fresh, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadRecentList, other_key_parsed, false, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
