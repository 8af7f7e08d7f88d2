// Reads all entries of an open folder in one go, in directory order, as raw
// byte names with their entry type. The names live in one arena so that a
// folder of 100,000 entries costs one buffer, not 100,000 strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trawlix::platform {

class FolderHandle;

// The kind a directory entry reports before any stat call.
enum class EntryType : std::uint8_t {
  Unknown,  // the file system does not say; ask stat
  Regular,
  Directory,
  SymbolicLink,
  Other,  // FIFO, socket, device
};

class DirectoryEntries {
 public:
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  std::string_view Name(std::size_t index) const {
    const Entry& e = entries_[index];
    return std::string_view(names_.data() + e.offset, e.length);
  }
  EntryType Type(std::size_t index) const { return entries_[index].type; }

  void Add(std::string_view name, EntryType type);
  void Clear();
  // Keeps only the entries for which keep(index) is true, in their order,
  // and gives back the memory of the others.
  template <typename Predicate>
  void KeepOnly(Predicate keep) {
    DirectoryEntries kept;
    for (std::size_t i = 0; i < Size(); ++i)
      if (keep(i)) kept.Add(Name(i), Type(i));
    *this = std::move(kept);
  }

 private:
  struct Entry {
    std::uint32_t offset;
    std::uint32_t length;
    EntryType type;
  };
  std::string names_;
  std::vector<Entry> entries_;
};

// Reads every entry of `folder` except "." and ".." into `entries` (which is
// cleared first). Answers false when the folder could not be read at all; a
// failure part way keeps what was read. Entries that vanish while the folder
// is read are simply not there.
bool ReadDirectory(const FolderHandle& folder, DirectoryEntries& entries);

// Reads a folder a part at a time, so that a walk of a folder of millions of
// names never holds them all. Starts at the folder's beginning; the folder
// handle must outlive the stream.
class DirectoryStream {
 public:
  explicit DirectoryStream(const FolderHandle& folder);
  // Replaces `entries` with the next part (one kernel read, "." and ".."
  // left out). False at the end, or when a read failed.
  bool Next(DirectoryEntries& entries);
  // True when the folder could not be read at all.
  bool Failed() const { return failed_; }

 private:
  int fd_ = -1;
  bool readAnything_ = false;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace trawlix::platform
