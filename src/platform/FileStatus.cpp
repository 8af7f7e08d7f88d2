// Entry details with statx: one call for ordinary entries, a second one only
// for symbolic links (to follow them), or one on a descriptor already open.
#include "platform/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <string>

#include "platform/FileTimes.h"
#include "platform/FolderHandle.h"

namespace trawlix::platform {

namespace {

constexpr std::uint32_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kDirectory = 0x10,
                        kArchive = 0x20, kSparse = 0x200, kReparsePoint = 0x400,
                        kCompressed = 0x800, kEncrypted = 0x4000;

constexpr unsigned kWantedFields = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS |
                                   STATX_ATIME | STATX_MTIME | STATX_BTIME;

bool StatxAt(int dir, const char* name, int flags, struct statx& out) {
  int rc;
  do {
    rc = ::statx(dir, name, flags | AT_NO_AUTOMOUNT, kWantedFields, &out);
  } while (rc < 0 && errno == EINTR);
  return rc == 0;
}

// Short names fit a stack buffer; the walk's names are at most NAME_MAX.
class NulTerminated {
 public:
  explicit NulTerminated(std::string_view name) {
    if (name.size() < sizeof small_) {
      name.copy(small_, name.size());
      small_[name.size()] = '\0';
      text_ = small_;
    } else {
      large_.assign(name);
      text_ = large_.c_str();
    }
  }
  const char* c_str() const { return text_; }

 private:
  char small_[256];
  std::string large_;
  const char* text_;
};

}  // namespace

std::uint32_t AttributesOf(const AttributeFacts& facts) {
  std::uint32_t attributes = 0;
  const mode_t type = facts.mode & S_IFMT;
  if ((facts.mode & 0222) == 0) attributes |= kReadOnly;
  if (facts.nameIsHidden) attributes |= kHidden;
  if (type == S_IFCHR || type == S_IFBLK || type == S_IFIFO || type == S_IFSOCK)
    attributes |= kSystem;
  if (type == S_IFDIR) attributes |= kDirectory;
  if (type == S_IFREG) {
    attributes |= kArchive;
    if (facts.allocatedBytes < facts.size) attributes |= kSparse;
  }
  if (facts.isSymbolicLink) attributes |= kReparsePoint;
  if (facts.isCompressed) attributes |= kCompressed;
  if (facts.isEncrypted) attributes |= kEncrypted;
  return attributes;
}

namespace {
std::uint64_t FileTimeOf(const struct statx_timestamp& stamp) {
  struct timespec time {};
  time.tv_sec = stamp.tv_sec;
  time.tv_nsec = stamp.tv_nsec;
  return TimespecToFileTime(time);
}
}  // namespace

namespace {
// Fills `status` from the facts of an entry; `isLink` tells whether the entry
// itself is a symbolic link (the facts are then those of its target, if any).
void DescribeEntry(const struct statx& facts, bool isLink, std::string_view name,
                   EntryStatus& status) {
  AttributeFacts attributeFacts;
  attributeFacts.mode = facts.stx_mode;
  attributeFacts.isSymbolicLink = isLink;
  attributeFacts.nameIsHidden = name.front() == '.';
  attributeFacts.size = facts.stx_size;
  attributeFacts.allocatedBytes = facts.stx_blocks * 512u;
  attributeFacts.isCompressed = (facts.stx_attributes_mask & STATX_ATTR_COMPRESSED) &&
                                (facts.stx_attributes & STATX_ATTR_COMPRESSED);
  attributeFacts.isEncrypted = (facts.stx_attributes_mask & STATX_ATTR_ENCRYPTED) &&
                               (facts.stx_attributes & STATX_ATTR_ENCRYPTED);

  status.attributes = AttributesOf(attributeFacts);
  status.size = facts.stx_size;
  status.lastWriteTime = FileTimeOf(facts.stx_mtime);
  status.lastAccessTime = FileTimeOf(facts.stx_atime);
  // Not every file system records a birth time; the last write stands in.
  status.creationTime =
      (facts.stx_mask & STATX_BTIME) ? FileTimeOf(facts.stx_btime) : status.lastWriteTime;
  status.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
  status.inode = facts.stx_ino;
  status.mode = facts.stx_mode;
}
}  // namespace

bool ReadEntryStatus(const FolderHandle& folder, std::string_view name, EntryStatus& status) {
  if (!folder.IsOpen() || name.empty()) return false;
  const NulTerminated path(name);
  struct statx own {};
  if (!StatxAt(folder.Native(), path.c_str(), AT_SYMLINK_NOFOLLOW, own)) return false;

  const bool isLink = S_ISLNK(own.stx_mode);
  struct statx target {};
  // A dangling or looping link stays described as the link itself.
  const struct statx& facts =
      isLink && StatxAt(folder.Native(), path.c_str(), 0, target) ? target : own;
  DescribeEntry(facts, isLink, name, status);
  return true;
}

bool ReadOpenedEntryStatus(int fd, std::string_view name, EntryStatus& status) {
  if (fd < 0 || name.empty()) return false;
  struct statx facts {};
  if (!StatxAt(fd, "", AT_EMPTY_PATH, facts)) return false;
  // A descriptor never refers to a link itself (O_PATH aside, which the
  // content scan does not use).
  DescribeEntry(facts, /*isLink=*/false, name, status);
  return true;
}

bool IsFolderEntry(const FolderHandle& folder, std::string_view name) {
  if (!folder.IsOpen() || name.empty()) return false;
  const NulTerminated path(name);
  struct statx facts {};
  int rc;
  do {
    rc = ::statx(folder.Native(), path.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &facts);
  } while (rc < 0 && errno == EINTR);
  return rc == 0 && S_ISDIR(facts.stx_mode);
}

bool IsSymbolicLinkEntry(const FolderHandle& folder, std::string_view name) {
  if (!folder.IsOpen() || name.empty()) return false;
  const NulTerminated path(name);
  struct statx facts {};
  int rc;
  do {
    rc = ::statx(folder.Native(), path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE,
                 &facts);
  } while (rc < 0 && errno == EINTR);
  return rc == 0 && S_ISLNK(facts.stx_mode);
}

}  // namespace trawlix::platform
