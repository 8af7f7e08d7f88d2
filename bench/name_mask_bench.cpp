// The include-mask matcher in the hot loop of a name search: the compiled
// shapes (suffix, prefix, exact), the general wildcard path, and names that
// need Unicode folding or are not UTF-8.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/NameMask.h"

namespace {

std::vector<std::string> SampleNames() {
  // Roughly what /usr holds: many short ASCII names, a few long or accented ones.
  std::vector<std::string> names;
  const char* stems[] = {"stdio",    "libfoo.so",        "README", "Makefile",    "config",
                         "__init__", "x86_64-linux-gnu", "Ärger",  "caf\xC3\xA9", "data\xE9"};
  const char* extensions[] = {".h", ".c", ".py", ".txt", "", ".so.6", ".H", ".hpp"};
  for (int i = 0; i < 4096; ++i)
    names.push_back(std::string(stems[i % 10]) + std::to_string(i) + extensions[(i / 10) % 8]);
  return names;
}

void MatchAll(benchmark::State& state, const char* mask) {
  const auto names = SampleNames();
  const trawlix::platform::NameMask compiled(mask);
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const std::string& name : names)
      hits += compiled.Matches(name);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

BENCHMARK_CAPTURE(MatchAll, everything, "*.*");
BENCHMARK_CAPTURE(MatchAll, suffix, "*.h");
BENCHMARK_CAPTURE(MatchAll, prefix, "readme*");
BENCHMARK_CAPTURE(MatchAll, exact, "Makefile");
BENCHMARK_CAPTURE(MatchAll, wildcards, "*o?.*");
BENCHMARK_CAPTURE(MatchAll, accented, "*\xC3\xA9*");
BENCHMARK_CAPTURE(MatchAll, dot_rule, "readme.*");

}  // namespace

BENCHMARK_MAIN();
