// A rules file with a great many name masks or folders, from the file to the
// walk's targets: reading the file, the form state, the request assembly
// (with and without Smart Search) and the target list the walk starts from.
// Each size is twice the one before, so linear handling shows as doubling
// times and a quadratic step as quadrupling ones.
//   build/release/bench/rules_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "core/config/RulesFile.h"
#include "core/search/SearchRequest.h"
#include "engine/TargetSearch.h"

namespace {

using namespace trawlix;

// Writes the rules file once per size and returns its path.
QString RulesFile(const QTemporaryDir& folder, const QString& name, const TRulesStruct& rules) {
  const QString path = folder.filePath(name);
  if (!QFileInfo::exists(path)) WriteRules(path, rules);
  return path;
}

TRulesStruct ManyMasks(int count, bool smartSearch) {
  TRulesStruct rules;
  QStringList masks;
  for (int i = 0; i < count; ++i)
    masks << QStringLiteral("name%1.ext%2").arg(i).arg(i % 7);
  rules.FileName = masks.join(QLatin1Char(';'));
  rules.SmartSearch = smartSearch;
  rules.Path = QStringLiteral("/nonexistent/folder");
  return rules;
}

TRulesStruct ManyFolders(int count) {
  TRulesStruct rules;
  QStringList folders;
  for (int i = 0; i < count; ++i)
    folders << QStringLiteral("/nonexistent/tree%1/folder%2").arg(i % 100).arg(i);
  rules.FileName = QStringLiteral("*.txt");
  rules.Path = folders.join(QLatin1Char(';'));
  return rules;
}

void FromFileToTargets(benchmark::State& state, const QString& path) {
  const SearchRequestContext context;
  for (auto _ : state) {
    const RulesFileRequest request = SearchRequestFromRulesFile(path, context);
    if (!request.Request) {
      state.SkipWithError("the rules file was not read");
      return;
    }
    const TTargetSearch targets(request.Request->Criteria);
    benchmark::DoNotOptimize(targets.TargetFolders().Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

const QTemporaryDir& Folder() {
  static const QTemporaryDir folder;
  return folder;
}

void Masks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  FromFileToTargets(state, RulesFile(Folder(), QStringLiteral("masks-%1.rules").arg(count),
                                     ManyMasks(count, /*smartSearch=*/false)));
}

void MasksSmartSearch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  FromFileToTargets(state, RulesFile(Folder(), QStringLiteral("smart-%1.rules").arg(count),
                                     ManyMasks(count, /*smartSearch=*/true)));
}

void Folders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  FromFileToTargets(state, RulesFile(Folder(), QStringLiteral("folders-%1.rules").arg(count),
                                     ManyFolders(count)));
}

BENCHMARK(Masks)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(MasksSmartSearch)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Folders)->Arg(6250)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
