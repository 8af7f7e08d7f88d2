// The instance record: a text file locked with flock(2) while it is read and
// rewritten in place, so that two starts at the same moment are serialised.
#include "platform/InstanceRecord.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace trawlix::platform {
namespace {

// An open, locked record file; unlocked and closed on destruction.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path) {
    // The first start creates an empty record that only its owner can access; a symbolic link at
    // this path makes the open fail.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    // Blocks until the current holder closes its descriptor. A signal may interrupt the wait,
    // which is then resumed; other errors leave the object closed, so callers must check IsOpen.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~LockedFile() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // Reads from offset 0 whatever the descriptor's position. Each line is a process id, a space and
  // an endpoint; lines lacking either field or with an id below 1 are skipped. Extraction stops at
  // white space, so an endpoint containing a space would come back shortened.
  std::vector<InstanceEntry> Read() const {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      offset += got;
      if (text.size() > (1u << 20)) break;  // not a record this program wrote
    }
    std::vector<InstanceEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      InstanceEntry entry;
      if (fields >> entry.Pid >> entry.Endpoint && entry.Pid > 0) entries.push_back(entry);
    }
    return entries;
  }

  void Write(const std::vector<InstanceEntry>& entries) const {
    std::string text;
    for (const InstanceEntry& entry : entries)
      text += std::to_string(entry.Pid) + ' ' + entry.Endpoint + '\n';
    // Emptied first, so a shorter list leaves no tail of the old lines behind.
    if (::ftruncate(fd_, 0) != 0) return;
    std::size_t done = 0;
    // pwrite may accept only part of the text, so the rest is offered again from where it stopped.
    while (done < text.size()) {
      const ssize_t put =
          ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
      if (put <= 0) return;
      done += static_cast<std::size_t>(put);
    }
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::string InstanceRecordName(const std::string& canonicalPath) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const unsigned char byte : canonicalPath) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // Sixteen digits and the terminating NUL; zero padding keeps the name's length constant.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("Trawlix-") + digits;
}

bool ProcessIsAlive(long pid) {
  // kill treats 0 and negative ids as process groups, so they must not reach it.
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but may
  // not be signalled.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

InstanceRecord::InstanceRecord(std::string filePath) : path_(std::move(filePath)) {}

namespace {

// An instance that was killed never removed its socket; only a socket is
// removed, whatever else a damaged record names.
void RemoveStaleSocket(const std::string& endpoint) {
  struct stat status {};
  // lstat examines the name itself, so a symbolic link pointing to a socket is left alone.
  if (!endpoint.empty() && ::lstat(endpoint.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
    ::unlink(endpoint.c_str());
}

}  // namespace

InstanceRecord::~InstanceRecord() {
  Leave();
}

// The lock is held from the read to the write, so two simultaneous starts cannot both take the
// last place. With a maximum of 1 and one live entry, the caller is refused and gets that entry as
// Newest.
InstanceJoinResult InstanceRecord::Join(int maximum, const std::string& endpoint, long ignoredPid,
                                        bool force) {
  InstanceJoinResult result;
  LockedFile file(path_);
  if (!file.IsOpen()) {
    result.Failed = true;
    return result;
  }
  const long self = static_cast<long>(::getpid());
  std::vector<InstanceEntry> live;
  for (const InstanceEntry& entry : file.Read()) {
    // Dropping this process's own entry keeps a repeated Join from listing it twice; it moves to
    // the end as the newest.
    if (entry.Pid == self || entry.Pid == ignoredPid) continue;
    if (!ProcessIsAlive(entry.Pid)) {
      RemoveStaleSocket(entry.Endpoint);
      continue;
    }
    live.push_back(entry);
  }
  if (force || static_cast<int>(live.size()) < maximum) {
    live.push_back(InstanceEntry{self, endpoint});
    file.Write(live);
    joined_ = true;
    result.Joined = true;
    return result;
  }
  // Written back even when refused, so that the entries dropped above disappear from the file.
  file.Write(live);
  // Joining appends, so the last entry is the newest. Newest stays empty if nothing is live, as
  // with a maximum of 0.
  if (!live.empty()) result.Newest = live.back();
  return result;
}

void InstanceRecord::Leave() {
  if (!joined_) return;
  // Cleared before the file is touched, so the destructor does nothing after an explicit Leave,
  // even one that could not open the record.
  joined_ = false;
  LockedFile file(path_);
  if (!file.IsOpen()) return;
  const long self = static_cast<long>(::getpid());
  std::vector<InstanceEntry> kept;
  for (const InstanceEntry& entry : file.Read()) {
    if (entry.Pid != self && ProcessIsAlive(entry.Pid)) kept.push_back(entry);
  }
  file.Write(kept);
}

// Filters out dead processes in the result only; the file keeps their lines until a later Join or
// Leave rewrites it.
std::vector<InstanceEntry> InstanceRecord::Entries() const {
  LockedFile file(path_);
  std::vector<InstanceEntry> live;
  if (!file.IsOpen()) return live;
  for (const InstanceEntry& entry : file.Read()) {
    if (ProcessIsAlive(entry.Pid)) live.push_back(entry);
  }
  return live;
}

}  // namespace trawlix::platform
