// An open folder that entries are read from and files opened relative to, so
// that no operation depends on a full path fitting in PATH_MAX.
#pragma once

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
  // The native descriptor, for the platform's own *at() calls.
  int Native() const { return fd_; }

 private:
  explicit FolderHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace trawlix::platform
