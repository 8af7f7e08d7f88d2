// Throughput of the content scan: the plain byte-by-byte loop against the
// fast scan, over a few MB of source-like text held in memory and in a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/ContentScan.h"
#include "engine/EngineTables.h"
#include "platform/ReadOnlyFile.h"

namespace {

using namespace trawlix;

// Text that looks like C headers, so that letters and blanks are common and
// the phrase's first bytes give many false candidates.
const std::string& Haystack() {
  // The text is built on the first call and kept for the rest of the process, so the benchmarks
  // all scan the same bytes. They fetch it before their timing loops, which keeps the building out
  // of the measured time.
  static const std::string text = [] {
    static const char* words[] = {"int",
                                  "static",
                                  "const",
                                  "struct",
                                  "return",
                                  "include",
                                  "define",
                                  "size_t",
                                  "unsigned",
                                  "char",
                                  "void",
                                  "if",
                                  "else",
                                  "while",
                                  "for",
                                  "typedef",
                                  "extern",
                                  "NULL",
                                  "__attribute__",
                                  "inline",
                                  "(",
                                  ")",
                                  ";",
                                  "{",
                                  "}",
                                  "*",
                                  "\n",
                                  "\t",
                                  "#",
                                  "=",
                                  ",",
                                  "0x1F"};
    // The fixed seed gives the same text on each run, so timings from separate runs can be
    // compared.
    std::mt19937 rng(1);
    std::string s;
    // The size is tested before an entry is added, so the text ends a few bytes past 8 MiB; the
    // rates below therefore use data.size() and not the round figure.
    while (s.size() < 8 * 1024 * 1024) {
      s += words[rng() % (sizeof words / sizeof *words)];
      // The blank keeps entries from running together. "include" is thus never followed by "s" or
      // "_", which is why the phrases searched for below cannot occur.
      s += ' ';
    }
    return s;
  }();
  return text;
}

// Feeds a string to the stream scan without any file calls. It keeps only a reference, so the
// string must outlive it, and the offset only moves forward, so one object serves one pass.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::string& data) : data_(data) {}
  std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) override {
    // With 10 bytes left and 4096 asked for, 10 are copied and the next call returns 0, the end of
    // the data. The offset never passes the size, so the unsigned subtraction cannot wrap.
    const std::size_t n = std::min(count, data_.size() - offset_);
    std::memcpy(buffer, data_.data() + offset_, n);
    offset_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  const std::string& data_;
  std::size_t offset_ = 0;
};

// The plain loop: one candidate per byte, one table lookup per compared byte.
bool PlainScan(const std::string& data, std::string_view phrase, const TByteMap& map,
               std::int32_t& position) {
  const std::size_t n = data.size();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  // Adding on the left, instead of subtracting the phrase length from n, leaves no candidates when
  // the data is shorter than the phrase; the unsigned difference would wrap to a huge bound.
  for (std::size_t p = 0; p + phrase.size() <= n; ++p) {
    std::size_t i = 0;
    // Only the data goes through the map, so the phrase must already be in mapped form, such as
    // lower case for LowerCaseMap.
    while (i < phrase.size() && map[bytes[p + i]] == static_cast<std::uint8_t>(phrase[i]))
      ++i;
    if (i == phrase.size()) {
      // The result is the offset inside its window, not in the whole text: a match 5 bytes into
      // the third window gives 5. Without a match, position keeps its old value.
      position = static_cast<std::int32_t>(p % kContentWindowSize);
      return true;
    }
  }
  return false;
}

// A phrase that does not occur: the whole haystack is scanned.
constexpr std::string_view kMissing = "includes_nothing";

void BM_PlainLoopIgnoreCase(benchmark::State& state) {
  const std::string& data = Haystack();
  for (auto _ : state) {
    std::int32_t position = 0;
    // Nothing else uses the result, so without DoNotOptimize the compiler could drop the scan.
    benchmark::DoNotOptimize(PlainScan(data, kMissing, LowerCaseMap, position));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_PlainLoopIgnoreCase);

void FastScan(benchmark::State& state, std::string_view phrase, PhraseScanOptions options) {
  const std::string& data = Haystack();
  for (auto _ : state) {
    // A new source for each pass: a used one stands at the end of the text and would deliver
    // nothing to scan.
    MemorySource source(data);
    std::int32_t position = 0;
    benchmark::DoNotOptimize(
        ScanStreamForPhrase(source, phrase, options, kContentWindowSize, position));
  }
  // Counting the full text for each pass is right only for phrases that do not occur, since a
  // match could end the scan early.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_FastIgnoreCase(benchmark::State& state) {
  FastScan(state, kMissing, {&LowerCaseMap, false, false});
}
BENCHMARK(BM_FastIgnoreCase);

void BM_FastExactCase(benchmark::State& state) {
  FastScan(state, kMissing, {&IdentityMap, false, false});
}
BENCHMARK(BM_FastExactCase);

void BM_FastWholeWordIgnoreCase(benchmark::State& state) {
  // Each "include" in the text agrees with the first seven bytes of this phrase and differs at the
  // eighth, a blank instead of "_".
  FastScan(state, "include_", {&LowerCaseMap, false, true});
}
BENCHMARK(BM_FastWholeWordIgnoreCase);

void BM_FastWildcard(benchmark::State& state) {
  FastScan(state, "inc?udes_n", {&LowerCaseMap, true, false});
}
BENCHMARK(BM_FastWildcard);

void BM_FastSingleByte(benchmark::State& state) {
  FastScan(state, "@", {&IdentityMap, false, false});
}
BENCHMARK(BM_FastSingleByte);

// From a file in the page cache, through the platform reader.
void BM_FastFileIgnoreCase(benchmark::State& state) {
  // mkstemp writes the chosen name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char path[] = "/tmp/trawlix-bench-XXXXXX";
  const int fd = ::mkstemp(path);
  const std::string& data = Haystack();
  if (fd < 0 || ::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
    state.SkipWithError("cannot write the haystack file");
    return;
  }
  ::close(fd);
  for (auto _ : state) {
    // Opening is part of the timed work, and each pass gets its own handle.
    platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(path);
    std::int32_t position = 0;
    benchmark::DoNotOptimize(
        ScanFileForPhrase(file, kMissing, {&LowerCaseMap, false, false}, position));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  ::unlink(path);
}
BENCHMARK(BM_FastFileIgnoreCase);

}  // namespace

BENCHMARK_MAIN();
