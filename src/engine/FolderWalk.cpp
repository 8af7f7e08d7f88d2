// The folder walk of TFindFile: depth first, one directory read per folder
// shared by every mask and by the subfolder pass (with one mask, tested part
// by part as it is read), entry details fetched only for names a mask
// accepted and only when someone needs them. Folders are opened relative to their parent, so
// depth is limited by open descriptors (one per level), not by PATH_MAX.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FindFile.h"
#include "engine/TargetSearch.h"
#include "platform/DirectoryReader.h"
#include "platform/FileStatus.h"
#include "platform/FileTimes.h"
#include "platform/FolderHandle.h"
#include "platform/MountTable.h"
#include "platform/NameMask.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {

namespace {

struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

void FillSearchRec(std::string_view name, const platform::EntryStatus& status, TSearchRec& rec) {
  rec.Name.assign(name);
  rec.Attr = status.attributes;
  rec.Size = static_cast<std::uint32_t>(status.size);
  rec.Time = platform::FileTimeToLocalDosDateTime(status.lastWriteTime);
  rec.FindData.dwFileAttributes = status.attributes;
  rec.FindData.ftCreationTime = status.creationTime;
  rec.FindData.ftLastAccessTime = status.lastAccessTime;
  rec.FindData.ftLastWriteTime = status.lastWriteTime;
  rec.FindData.nFileSizeHigh = static_cast<std::uint32_t>(status.size >> 32);
  rec.FindData.nFileSizeLow = static_cast<std::uint32_t>(status.size);
  rec.FindData.cFileName.assign(name);
}

// Whether any test of the search looks at more than the name and whether the
// entry is a folder: the rest of the attribute word, sizes, times, content.
bool TestsNeedDetails(const TTargetSearch& search) {
  constexpr std::uint32_t kFromStatus = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                        FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const TAttributeCriteria& attributes = search.Attribute();
  return attributes.ExactMatch() || (attributes.AttributeMask() & kFromStatus) != kFromStatus ||
         search.AttributeEx().MustSet() != 0 || search.AttributeEx().MustUnset() != 0 ||
         search.Size().Min != 0 || search.Size().Max != 0 || search.TimeStamp().HasBounds() ||
         search.Content().PhraseLength() > 0;
}

// An entry described by its name and listed type alone.
void FillNameOnly(std::string_view name, bool isFolder, TSearchRec& rec) {
  // Field by field, so the strings keep their buffers from entry to entry.
  rec.Name.assign(name);
  rec.Attr = (isFolder ? std::uint32_t{FILE_ATTRIBUTE_DIRECTORY} : 0u) |
             (name.front() == '.' ? std::uint32_t{FILE_ATTRIBUTE_HIDDEN} : 0u);
  rec.Size = 0;
  rec.Time = 0;
  rec.FindData.dwFileAttributes = rec.Attr;
  rec.FindData.ftCreationTime = rec.FindData.ftLastAccessTime = rec.FindData.ftLastWriteTime = 0;
  rec.FindData.nFileSizeHigh = rec.FindData.nFileSizeLow = 0;
  rec.FindData.cFileName.assign(name);
}

bool MayBeFolder(platform::EntryType type) {
  return type == platform::EntryType::Directory || type == platform::EntryType::SymbolicLink ||
         type == platform::EntryType::Unknown;
}

}  // namespace

struct TFindFile::WalkState {
  const platform::MountTable* mounts = nullptr;
  // Neither the owner nor a test needs more than names and listed types.
  bool namesOnly = false;
  // The pseudo file system a target lies in may be walked, but no other.
  std::uint64_t allowedPseudoDevice = 0;
  bool hasAllowedPseudoDevice = false;
  std::vector<platform::NameMask> masks;  // the target's masks, compiled once
  // The folder being walked, ending with "/", grown and cut back in place.
  std::string path;
  // The folders on the current walk path: one entered again is a cycle.
  std::vector<FolderIdentity> ancestors;
  // Reused for every reported entry, to keep its strings' buffers.
  TSearchRec entry;
  TMatchInfo info;
};

void TFindFile::WalkAllTargets() {
  const platform::MountTable mounts = platform::MountTable::ReadCurrent();
  const TTargetFolderList& targets = TargetSearch->TargetFolders();
  int n = targets.Count();
  while (!StopRequested() && n > 0) {
    CurrentLevel = 0;
    --n;
    CurrentTarget = &targets.Items(n);
    WalkState state;
    state.mounts = &mounts;
    state.namesOnly = !MatchDetailsWanted && !TestsNeedDetails(*TargetSearch);
    WalkTarget(state, *CurrentTarget);
  }
}

void TFindFile::WalkTarget(WalkState& state, const TTargetFolder& target) {
  for (const std::string& mask : target.FileMasks)
    state.masks.emplace_back(mask);
  state.path = target.Folder;
  const platform::FolderHandle folder = platform::FolderHandle::Open(target.Folder);
  if (!folder.IsOpen()) FireTargetUnreadable(target.Folder, errno);
  FolderIdentity identity;
  if (folder.Identify(identity.device, identity.inode)) {
    state.ancestors.push_back(identity);
    if (state.mounts->IsPseudoDevice(identity.device)) {
      state.allowedPseudoDevice = identity.device;
      state.hasAllowedPseudoDevice = true;
    }
  }
  // A target that cannot be opened is still entered (and announced); it
  // just yields nothing.
  WalkFolder(state, folder);
}

void TFindFile::WalkFolder(WalkState& state, const platform::FolderHandle& folder) {
  if (StopRequested()) return;
  ++CurrentLevel;
  struct LevelGuard {
    std::uint16_t& level;
    ~LevelGuard() { --level; }
  } levelGuard{CurrentLevel};

  const TFolderIgnore ignore = FireFolderChange(state.path);
  const TTargetFolder& target = *CurrentTarget;
  const bool testFiles =
      (ignore == fiNone || ignore == fiJustSubfolders) && CurrentLevel >= target.MinLevel;
  const bool walkSubfolders = target.Recursive && (ignore == fiNone || ignore == fiJustThis) &&
                              (target.MaxLevel == 0 || CurrentLevel < target.MaxLevel);
  if (!testFiles && !walkSubfolders) return;

  // The possible subfolders, and with several masks every entry first.
  platform::DirectoryEntries entries;
  platform::EntryStatus status;
  const bool searchesContent = TargetSearch->Content().PhraseLength() > 0;
  // Whether the entry `i` is a candidate whose tests all hold; the file it
  // may have opened is closed before the match is reported.
  const auto accepts = [&](const platform::DirectoryEntries& entries, std::size_t i,
                           std::string_view name) {
    if (state.namesOnly) {
      // A link or an unlisted type still needs one look-up to tell a folder.
      const platform::EntryType type = entries.Type(i);
      const bool isFolder =
          type == platform::EntryType::Directory ||
          ((type == platform::EntryType::SymbolicLink || type == platform::EntryType::Unknown) &&
           platform::IsFolderEntry(folder, name));
      FillNameOnly(name, isFolder, state.entry);
      state.info = TMatchInfo{};
      return AcceptFile(state.path, state.entry, state.info, &folder);
    }
    platform::ReadOnlyFile opened;
    bool described = false;
    // A regular file whose content will be read is opened first and
    // described from its descriptor: one look-up by name instead of two.
    // Where that fails (unreadable, replaced meanwhile) the entry is
    // looked up by name as any other.
    if (searchesContent && entries.Type(i) == platform::EntryType::Regular)
      opened = platform::ReadOnlyFile::OpenDescribedAt(folder, name, status, described);
    // An entry that vanished since the folder was read is no candidate.
    if (!described && !platform::ReadEntryStatus(folder, name, status)) return false;
    FillSearchRec(name, status, state.entry);
    state.info = TMatchInfo{};
    struct OpenedEntryGuard {
      const TTargetSearch& search;
      ~OpenedEntryGuard() { search.SetOpenedEntry(nullptr); }
    } guard{*TargetSearch};
    TargetSearch->SetOpenedEntry(described ? &opened : nullptr);
    return AcceptFile(state.path, state.entry, state.info, &folder);
  };
  // Tests the names `mask` accepts among `list`, in directory order.
  const auto testEntries = [&](const platform::DirectoryEntries& list,
                               const platform::NameMask& mask) {
    for (std::size_t i = 0; i < list.Size() && !StopRequested(); ++i) {
      const std::string_view name = list.Name(i);
      if (!mask.Matches(name)) continue;
      if (accepts(list, i, name)) FireFileMatch(state.path, state.entry, state.info);
    }
  };

  if (testFiles && state.masks.size() == 1) {
    // One mask: the folder is tested a part at a time as it is read, keeping
    // only the possible subfolders, so a folder of millions of names is never
    // held whole.
    platform::DirectoryStream stream(folder);
    platform::DirectoryEntries part;
    while (!StopRequested() && stream.Next(part)) {
      testEntries(part, state.masks.front());
      if (!walkSubfolders) continue;
      for (std::size_t i = 0; i < part.Size(); ++i) {
        if (MayBeFolder(part.Type(i))) entries.Add(part.Name(i), part.Type(i));
      }
    }
    if (stream.Failed()) return;
  } else {
    if (!platform::ReadDirectory(folder, entries)) return;
    // Masks from the last to the first, each over the entries in directory
    // order: a name two masks accept is reported twice.
    for (std::size_t m = state.masks.size(); testFiles && m-- > 0 && !StopRequested();)
      testEntries(entries, state.masks[m]);
    // Only possible folders are kept while the walk is below this level.
    entries.KeepOnly([&](std::size_t i) { return MayBeFolder(entries.Type(i)); });
  }

  if (!walkSubfolders || StopRequested()) return;
  const std::size_t pathLength = state.path.size();
  // In a pseudo file system, links that lead out of it (/proc/<pid>/root,
  // cwd, fd/N) are not followed: they would walk the disk again.
  const std::uint64_t here = state.ancestors.empty() ? 0 : state.ancestors.back().device;
  const bool insidePseudo = !state.ancestors.empty() && state.mounts->IsPseudoDevice(here);
  for (std::size_t i = 0; i < entries.Size() && !StopRequested(); ++i) {
    const std::string_view name = entries.Name(i);
    if (entries.Type(i) != platform::EntryType::Directory && !platform::IsFolderEntry(folder, name))
      continue;
    state.path.append(name);
    struct PathGuard {
      std::string& path;
      std::size_t length;
      ~PathGuard() { path.resize(length); }
    } pathGuard{state.path, pathLength};
    if (TargetSearch->TargetFolders().IsExcludedPath(state.path)) continue;

    // Fails for a folder that vanished, is unreadable, or when the process
    // is out of descriptors: the folder is then skipped like any other.
    const platform::FolderHandle child = folder.OpenChild(name);
    FolderIdentity identity;
    if (!child.Identify(identity.device, identity.inode)) continue;
    if (std::find(state.ancestors.begin(), state.ancestors.end(), identity) !=
        state.ancestors.end())
      continue;
    if (state.mounts->IsPseudoDevice(identity.device) &&
        !(state.hasAllowedPseudoDevice && identity.device == state.allowedPseudoDevice))
      continue;
    if (insidePseudo && identity.device != here &&
        (entries.Type(i) == platform::EntryType::SymbolicLink ||
         (entries.Type(i) == platform::EntryType::Unknown &&
          platform::IsSymbolicLinkEntry(folder, name))))
      continue;

    state.path.push_back('/');
    state.ancestors.push_back(identity);
    WalkFolder(state, child);
    state.ancestors.pop_back();
  }
}

}  // namespace trawlix
