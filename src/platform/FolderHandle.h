// An open folder that entries are read from and files opened relative to, so
// that no operation depends on a full path fitting in PATH_MAX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trawlix::platform {

class FolderHandle {
 public:
  FolderHandle() = default;
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  // Opens a folder by path (relative paths against the current directory).
  static FolderHandle Open(const std::string& path);
  // Opens the sub-folder `name` of this folder, following a symbolic link.
  FolderHandle OpenChild(std::string_view name) const;

  bool IsOpen() const { return fd_ >= 0; }
  // The device and inode of the open folder (st_dev, st_ino); false when the
  // handle is closed or fstat fails. Two handles on the same folder, reached
  // through a symbolic link or not, answer the same pair.
  bool Identify(std::uint64_t& device, std::uint64_t& inode) const;
  // The native descriptor, for the platform's own *at() calls.
  int Native() const { return fd_; }
  // Puts the entry offset back at the start before a read of the entries;
  // a fresh handle is there already, which saves a system call per folder.
  bool RewindEntries() const;

 private:
  explicit FolderHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
  mutable bool entriesRead_ = false;
};

}  // namespace trawlix::platform
