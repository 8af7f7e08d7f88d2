// A small fixture tree in a fresh temporary folder, removed again with
// descriptor-relative calls, so that trees deeper than PATH_MAX and folders
// without permissions are cleaned up too.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trawlix::testing {

// Builds files, folders and symbolic links under one root and deletes them with the object. The
// creating methods turn a relative name into a full path and throw through Check on failure, so
// parent folders must be made first. Removal is best effort and reports no errors; it empties
// root_, after which paths would start at the file system root, so create nothing more then.
class TempTree {
 public:
  TempTree() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X characters in place, so the buffer
    // must be writable.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/trawlix-walk-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() { RemoveAll(); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root, ending with "/".
  std::string Root() const { return root_ + "/"; }
  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  void Folder(std::string_view relative, mode_t mode = 0755) const {
    Check(::mkdir(Path(relative).c_str(), mode) == 0, relative);
  }
  void File(std::string_view relative, std::string_view content = {}) const {
    const int fd = ::open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, relative);
    std::size_t written = 0;
    while (written < content.size()) {
      const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Checked after the close, so a short write throws without leaking the descriptor.
    Check(written == content.size(), relative);
  }
  void Link(std::string_view target, std::string_view relative) const {
    Check(::symlink(std::string(target).c_str(), Path(relative).c_str()) == 0, relative);
  }

  // Removes the whole tree now (also called by the destructor).
  void RemoveAll() {
    if (root_.empty()) return;
    const std::size_t slash = root_.rfind('/');
    const int parent = ::open(root_.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
      // For /tmp/trawlix-walk-ab12cd the parent is /tmp and the name trawlix-walk-ab12cd; each
      // later call gets one name, not a growing path.
      RemoveEntry(parent, root_.substr(slash + 1).c_str());
      ::close(parent);
    }
    root_.clear();
  }

 private:
  static void Check(bool ok, std::string_view what) {
    if (!ok) throw std::runtime_error("fixture: cannot create " + std::string(what));
  }

  static void RemoveEntry(int parent, const char* name) {
    struct stat facts {};
    if (::fstatat(parent, name, &facts, AT_SYMLINK_NOFOLLOW) != 0) return;
    // The facts describe a link itself, so a link to a folder is unlinked here and its target
    // stays untouched.
    if (!S_ISDIR(facts.st_mode)) {
      ::unlinkat(parent, name, 0);
      return;
    }
    ::fchmodat(parent, name, 0700, 0);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
      if (DIR* dir = ::fdopendir(fd)) {
        // Names are copied before the first removal, because readdir may reuse its entry and
        // deleting during the scan could disturb it.
        std::vector<std::string> children;
        while (dirent* entry = ::readdir(dir)) {
          const std::string_view child = entry->d_name;
          if (child != "." && child != "..") children.emplace_back(child);
        }
        for (const std::string& child : children)
          RemoveEntry(::dirfd(dir), child.c_str());
        ::closedir(dir);
      } else {
        ::close(fd);
      }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
  }

  std::string root_;
};

}  // namespace trawlix::testing
