// The output file of a streamed result list: written while the search runs
// and put in place only when complete, so a failed or interrupted run never
// leaves half a list or destroys the file it was to replace.
#pragma once

#include <string>

namespace trawlix {

class PendingOutputFile {
 public:
  PendingOutputFile() = default;
  ~PendingOutputFile();  // discards what was written unless committed
  PendingOutputFile(const PendingOutputFile&) = delete;
  PendingOutputFile& operator=(const PendingOutputFile&) = delete;

  // Opens an unnamed file in the target's folder (a hidden named one where the
  // file system has no unnamed files), so the walk cannot find its own output.
  // A device or FIFO is opened itself and written in place, as a shell
  // redirection would. False with a one-line reason when nothing can be opened.
  bool Open(const std::string& path, std::string* error);
  int Fd() const { return fd_; }

  // Flushes the bytes to disk and renames them over the target. An existing
  // target keeps its permission bits, owner and group; a symbolic link has its
  // target replaced.
  // A target written in place is only closed.
  bool Commit(std::string* error);

 private:
  void Discard();

  std::string target_;     // the file to replace, links resolved
  std::string folder_;     // where the temporary file lives
  std::string namedTemp_;  // the fallback's name, empty for an unnamed file
  int fd_ = -1;
  bool inPlace_ = false;  // a device or FIFO: never renamed over
  bool committed_ = false;
};

}  // namespace trawlix
