// The list text and HTML written row batch by row batch while a search runs
// must be byte for byte what the collected output gives for the same rows,
// whatever the batch boundaries; and the command line must stop the walk
// when the reader of a streamed list goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/CliProcess.h"
#include "cli/CollectedRowsOutput.h"
#include "cli/ResultWriter.h"

namespace {

using namespace trawlix;
using namespace trawlix::clitest;

// What an fd-writing function left in a fresh temporary file.
template <typename WriteTo>
std::string Captured(WriteTo write) {
  std::FILE* file = std::tmpfile();
  const int fd = ::fileno(file);
  write(fd);
  std::string bytes;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  std::fclose(file);
  return bytes;
}

TSearchRec Entry(int i) {
  TSearchRec entry;
  // Markup characters, a tab-free odd name and growing sizes and times.
  entry.Name = i % 7 == 0 ? "a<b>&\"c'" + std::to_string(i) + ".txt" : "file" + std::to_string(i);
  entry.Size = static_cast<std::uint32_t>(i * 1013);
  entry.FindData.nFileSizeLow = entry.Size;
  entry.FindData.ftLastWriteTime = 133000000000000000ull + std::uint64_t(i) * 10000000ull * 3600;
  entry.FindData.ftCreationTime = entry.FindData.ftLastWriteTime;
  entry.Time = 0x5a210000 + i;
  entry.FindData.cFileName = entry.Name;
  return entry;
}

TEST(StreamedRows, BatchesGiveTheBytesOfTheCollectedOutput) {
  for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(700)}) {
    FoundFileList rows(CliRowFormat());
    std::vector<std::pair<std::string, TSearchRec>> found;
    for (std::size_t i = 0; i < count; ++i) {
      found.emplace_back("/tmp/folder " + std::to_string(i / 100) + "/", Entry(int(i)));
      rows.Append(found.back().first, found.back().second);
    }
    for (const OutputFormat format : {OutputFormat::List, OutputFormat::Html}) {
      SCOPED_TRACE(std::to_string(count) + (format == OutputFormat::List ? " list" : " html"));
      const std::string collected =
          Captured([&](int fd) { EXPECT_TRUE(WriteCollectedRows(rows, format, {}, fd).Written); });
      const std::string streamed = Captured([&](int fd) {
        ResultWriter writer(fd);
        StreamedRowsOutput output(format, writer);
        EXPECT_TRUE(output.Start());
        for (const auto& [folder, entry] : found)
          EXPECT_TRUE(output.Add(folder, entry));
        EXPECT_TRUE(output.Finish());
      });
      EXPECT_EQ(streamed, collected);
    }
  }
}

TEST(StreamedRows, AClosedPipeStopsTheWalk) {
  std::string root = (fs::temp_directory_path() / "trawlix-stream-XXXXXX").string();
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  for (int folder = 0; folder < 20; ++folder) {
    const fs::path dir = fs::path(root) / ("folder-" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 150; ++file)
      std::ofstream(dir / ("file-" + std::to_string(file) + ".txt"));
  }
  const std::string log = root + ".log";
  for (const char* format : {"list", "html"}) {
    SCOPED_TRACE(format);
    const ProcessResult result =
        RunProgram({CliPath(), "--format", format, "--log", log, root}, StdoutTo::ClosedPipe);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The log has one line per match: far fewer than the 3,000 files.
    std::ifstream in(log);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);)
      lines += line.find("file-") != std::string::npos ? 1 : 0;
    EXPECT_LT(lines, 1000u);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::remove(log, ignored);
}

}  // namespace
