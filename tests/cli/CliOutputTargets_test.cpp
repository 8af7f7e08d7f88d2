// --output naming a device or a FIFO: the node must still be there after the
// run and must have received the results (or a write error reported), never
// be replaced by a regular file. Device nodes are made with mknod in a
// temporary folder, which needs root; the FIFO cases run for everyone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "cli/CliProcess.h"

namespace {

using namespace trawlix::clitest;

struct FormatCase {
  const char* format;
  std::string firstBytes;  // what the output starts with
};

const FormatCase kFormats[] = {
    {"paths", "/"},
    {"list", "Name\t"},
    {"html", "<"},
    {"xls", std::string("\xd0\xcf\x11\xe0", 4)},
};

class CliOutputTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LANG", "C.UTF-8", 1);
    std::string pattern = (fs::temp_directory_path() / "trawlix-out-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern).string();
    WriteFile(root_ + "/tree/a.txt", "a\n");
    WriteFile(root_ + "/tree/sub/b.txt", "b\n");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  ProcessResult Run(const char* format, const std::string& output) {
    return RunProgram({CliPath(), "--format", format, "--output", output, root_ + "/tree"});
  }

  static mode_t TypeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & S_IFMT;
  }

  std::string root_;
};

TEST_F(CliOutputTargets, ADeviceIsWrittenInPlaceAndAFullOneReportsTheError) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  const std::string null = root_ + "/null";
  const std::string full = root_ + "/full";
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.format);
    const ProcessResult toNull = Run(c.format, null);
    EXPECT_EQ(toNull.status, 0) << toNull.err;
    EXPECT_EQ(toNull.err, "");
    EXPECT_EQ(TypeOf(null), S_IFCHR);

    const ProcessResult toFull = Run(c.format, full);
    EXPECT_EQ(toFull.status, 2);
    EXPECT_NE(toFull.err.find(std::strerror(ENOSPC)), std::string::npos) << toFull.err;
    EXPECT_EQ(TypeOf(full), S_IFCHR);
  }
  // Nothing else appeared beside them: no leftover temporary file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"full", "null", "tree"}));
}

TEST_F(CliOutputTargets, AFifoGetsTheResultsAndStaysAFifo) {
  const std::string fifo = root_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.format);
    // The reader is open before the run, so the program's open never waits
    // and the few hundred bytes fit in the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const ProcessResult result = Run(c.format, fifo);
    std::string received;
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);
    EXPECT_EQ(received.substr(0, c.firstBytes.size()), c.firstBytes);
    if (std::string(c.format) != "xls") {
      EXPECT_NE(received.find("b.txt"), std::string::npos) << received;
    }
  }
}

TEST_F(CliOutputTargets, ASocketIsRefusedAndKept) {
  // A socket cannot be opened for writing; it must not be replaced either.
  const std::string socketPath = root_ + "/socket";
  ASSERT_EQ(::mknod(socketPath.c_str(), S_IFSOCK | 0600, 0), 0);
  for (const char* format : {"paths", "list"}) {
    SCOPED_TRACE(format);
    const ProcessResult result = Run(format, socketPath);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("cannot write '" + socketPath + "'"), std::string::npos)
        << result.err;
    EXPECT_EQ(TypeOf(socketPath), S_IFSOCK);
  }
}

TEST_F(CliOutputTargets, AReplacedFileKeepsItsModeAndForRootItsOwner) {
  // Root writing over a user's file must leave it the user's, in every format.
  const bool root = ::geteuid() == 0;
  constexpr uid_t kOwner = 54321;
  constexpr gid_t kGroup = 54322;
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.format);
    const std::string output = root_ + "/results-" + c.format;
    WriteFile(output, "old\n");
    ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
    if (root) {
      ASSERT_EQ(::chown(output.c_str(), kOwner, kGroup), 0);
    }
    const ProcessResult result = Run(c.format, output);
    EXPECT_EQ(result.status, 0) << result.err;
    struct stat st {};
    ASSERT_EQ(::stat(output.c_str(), &st), 0);
    std::ifstream written(output, std::ios::binary);
    std::string start(c.firstBytes.size(), '\0');
    written.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, c.firstBytes);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(st.st_uid, kOwner);
      EXPECT_EQ(st.st_gid, kGroup);
    }
  }
  if (!root) GTEST_SKIP() << "the mode was checked; keeping another user's ownership needs root";
}

}  // namespace
