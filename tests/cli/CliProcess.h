// Running trawlix-cli and its oracles as real processes, and building small
// fixture trees: shared by the command-line test programs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace trawlix::clitest {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

enum class StdoutTo { Capture, ClosedPipe, DevFull };

// Runs a program without a shell; oracles get the C locale so that byte
// names and byte contents compare the same way everywhere.
inline ProcessResult RunProgram(const Args& argv, StdoutTo stdoutTo = StdoutTo::Capture,
                                bool cLocale = false) {
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (stdoutTo == StdoutTo::DevFull) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, STDOUT_FILENO);
    } else {
      dup2(outPipe[1], STDOUT_FILENO);
    }
    dup2(errPipe[1], STDERR_FILENO);
    if (cLocale) setenv("LC_ALL", "C", 1);
    std::vector<char*> raw;
    for (const std::string& arg : argv)
      raw.push_back(const_cast<char*>(arg.c_str()));
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  // With the only reader gone before the child writes, every write it makes
  // fails with EPIPE: no race with the child's progress.
  if (stdoutTo == StdoutTo::ClosedPipe) close(outPipe[0]);

  ProcessResult result;
  std::vector<pollfd> fds;
  if (stdoutTo != StdoutTo::ClosedPipe) fds.push_back({outPipe[0], POLLIN, 0});
  fds.push_back({errPipe[0], POLLIN, 0});
  while (!fds.empty()) {
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < fds.size();) {
      if (fds[i].revents == 0) {
        ++i;
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (fds[i].fd == errPipe[0] ? result.err : result.out).append(buffer, n);
        ++i;
      } else {
        close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

inline std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// ctest names the build folder in TRAWLIX_BINARY_DIR; run by hand, the test
// finds it from its own place in that folder (tests/cli/).
inline std::string CliPath() {
  if (const char* dir = std::getenv("TRAWLIX_BINARY_DIR")) {
    return std::string(dir) + "/src/cli/trawlix-cli";
  }
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path().parent_path().parent_path() / "src/cli/trawlix-cli").string();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets the last-write time to a local calendar time.
inline void SetModified(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace trawlix::clitest
