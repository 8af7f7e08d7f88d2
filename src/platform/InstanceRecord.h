// The record of the running copies of one program file: a small file in the
// user's private runtime folder, read and rewritten under an exclusive lock,
// holding one line per running instance (process id and the name of the
// endpoint a later start talks to), oldest first. Processes that are gone no
// longer count, so a crash never leaves the program unable to start.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trawlix::platform {

struct InstanceEntry {
  long Pid = 0;
  std::string Endpoint;  // the local socket of that instance
};

// A stable name for the record of the program file at `canonicalPath`:
// "Trawlix-" and 16 hexadecimal digits of its FNV-1a hash, so copies of the
// program in different folders never see each other.
std::string InstanceRecordName(const std::string& canonicalPath);

struct InstanceJoinResult {
  bool Joined = false;  // this process now counts as running
  // When not joined: the newest instance, which must be activated instead.
  std::optional<InstanceEntry> Newest;
  bool Failed = false;  // the record could not be opened or locked
};

class InstanceRecord {
 public:
  explicit InstanceRecord(std::string filePath);
  ~InstanceRecord();  // leaves the record when this process joined it
  InstanceRecord(const InstanceRecord&) = delete;
  InstanceRecord& operator=(const InstanceRecord&) = delete;

  // Drops the entries of processes that are gone and of `ignoredPid` (the
  // instance that is restarting into this one); then joins when fewer than
  // `maximum` remain, or when `force` is set, and otherwise names the newest.
  InstanceJoinResult Join(int maximum, const std::string& endpoint, long ignoredPid = 0,
                          bool force = false);
  // Takes this process out of the record (once; Join again to re-enter).
  void Leave();

  // The live entries, oldest first (for tests and diagnostics).
  std::vector<InstanceEntry> Entries() const;

 private:
  std::string path_;
  bool joined_ = false;
};

// True when process `pid` exists (also when it belongs to another user).
bool ProcessIsAlive(long pid);

}  // namespace trawlix::platform
