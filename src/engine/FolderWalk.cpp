// The folder walk of TFindFile: depth first, one directory read per folder
// shared by every mask and by the subfolder pass (with one mask, tested part
// by part as it is read), entry details fetched only for names a mask
// accepted and only when someone needs them. Folders are opened relative to their parent, so
// depth is limited by open descriptors (one per level), not by PATH_MAX.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/FindFile.h"
#include "engine/TargetFolders.h"
#include "engine/TargetSearch.h"
#include "engine/WalkParts.h"
#include "platform/DirectoryReader.h"
#include "platform/FileStatus.h"
#include "platform/FileTimes.h"
#include "platform/FolderHandle.h"
#include "platform/MountTable.h"
#include "platform/NameMask.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {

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

bool OpenSubfolder(const TTargetFolderList& targets, const PseudoRules& pseudo,
                   const platform::FolderHandle& folder, const platform::DirectoryEntries& entries,
                   std::size_t i, const std::string& path, const FolderIdentity* here,
                   const std::function<bool(const FolderIdentity&)>& isAncestor,
                   platform::FolderHandle& child, FolderIdentity& identity) {
  const std::string_view name = entries.Name(i);
  const platform::EntryType type = entries.Type(i);
  if (type != platform::EntryType::Directory && !platform::IsFolderEntry(folder, name))
    return false;
  if (targets.IsExcludedPath(path)) return false;
  // Fails for a folder that vanished, is unreadable, or when the process
  // is out of descriptors: the folder is then skipped like any other.
  child = folder.OpenChild(name);
  if (!child.Identify(identity.device, identity.inode)) return false;
  if (isAncestor(identity)) return false;
  if (pseudo.mounts->IsPseudoDevice(identity.device) &&
      !(pseudo.hasAllowedDevice && identity.device == pseudo.allowedDevice))
    return false;
  // In a pseudo file system, links are not followed: those that lead out of
  // it (/proc/<pid>/root, cwd) would walk the disk again, and fd/N leads into
  // whatever the search itself holds open at that moment, so the results
  // would change from run to run. What they lead to has a path of its own.
  const bool insidePseudo = here != nullptr && pseudo.mounts->IsPseudoDevice(here->device);
  if (insidePseudo &&
      (type == platform::EntryType::SymbolicLink ||
       (type == platform::EntryType::Unknown && platform::IsSymbolicLinkEntry(folder, name))))
    return false;
  return true;
}

void TFindFile::WalkAllTargets() {
  const platform::MountTable mounts = platform::MountTable::ReadCurrent();
  const TTargetFolderList& targets = Targets();
  const int jobs = EffectiveJobs();
  int n = targets.Count();
  while (!StopRequested() && n > 0) {
    CurrentLevel = 0;
    --n;
    CurrentTarget = &targets.Items(n);
    WalkState state;
    state.pseudo.mounts = &mounts;
    state.namesOnly = !walkNeedsDetails_;
    WalkTarget(state, *CurrentTarget, jobs);
  }
}

void TFindFile::WalkTarget(WalkState& state, const TTargetFolder& target, int jobs) {
  for (const std::string& mask : target.FileMasks)
    state.masks.emplace_back(mask);
  state.path = target.Folder;
  platform::FolderHandle folder = platform::FolderHandle::Open(target.Folder);
  if (!folder.IsOpen()) FireTargetUnreadable(target.Folder, errno);
  FolderIdentity identity;
  const bool identified = folder.Identify(identity.device, identity.inode);
  if (identified) {
    state.ancestors.push_back(identity);
    if (state.pseudo.mounts->IsPseudoDevice(identity.device)) {
      state.pseudo.allowedDevice = identity.device;
      state.pseudo.hasAllowedDevice = true;
    }
  }
  // A target that cannot be opened is still entered (and announced); it
  // just yields nothing.
  if (jobs > 1) {
    WalkAhead(state, std::move(folder), identified ? &identity : nullptr, jobs);
    return;
  }
  WalkFolder(state, folder);
}

bool TFindFile::TestListedEntry(bool namesOnly, const platform::FolderHandle& folder,
                                const std::string& path, const platform::DirectoryEntries& list,
                                std::size_t i, TSearchRec& entry, TMatchInfo& info) {
  const std::string_view name = list.Name(i);
  // A name the name pattern rejects costs no look-up.
  if (!TargetSearch->NameAccepted(name)) return false;
  if (namesOnly) {
    // A link or an unlisted type still needs one look-up to tell a folder.
    const platform::EntryType type = list.Type(i);
    const bool isFolder =
        type == platform::EntryType::Directory ||
        ((type == platform::EntryType::SymbolicLink || type == platform::EntryType::Unknown) &&
         platform::IsFolderEntry(folder, name));
    FillNameOnly(name, isFolder, entry);
    info = TMatchInfo{};
    return AcceptFile(path, entry, info, &folder);
  }
  platform::EntryStatus status;
  platform::ReadOnlyFile opened;
  bool described = false;
  // A regular file whose content will be read is opened first and
  // described from its descriptor: one look-up by name instead of two.
  // Where that fails (unreadable, replaced meanwhile) the entry is
  // looked up by name as any other.
  if (walkScansContent_ && list.Type(i) == platform::EntryType::Regular)
    opened = platform::ReadOnlyFile::OpenDescribedAt(folder, name, status, described);
  // An entry that vanished since the folder was read is no candidate.
  if (!described && !platform::ReadEntryStatus(folder, name, status)) return false;
  FillSearchRec(name, status, entry);
  info = TMatchInfo{};
  // The file is closed (when `opened` goes) before the match is reported.
  return AcceptFile(path, entry, info, &folder, described ? &opened : nullptr);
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
  // Tests the names `mask` accepts among `list`, in directory order.
  const auto testEntries = [&](const platform::DirectoryEntries& list,
                               const platform::NameMask& mask) {
    for (std::size_t i = 0; i < list.Size() && !StopRequested(); ++i) {
      if (!mask.Matches(list.Name(i))) continue;
      if (TestListedEntry(state.namesOnly, folder, state.path, list, i, state.entry, state.info))
        FireFileMatch(state.path, state.entry, state.info);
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
  const FolderIdentity* here = state.ancestors.empty() ? nullptr : &state.ancestors.back();
  const auto isAncestor = [&](const FolderIdentity& identity) {
    return std::find(state.ancestors.begin(), state.ancestors.end(), identity) !=
           state.ancestors.end();
  };
  for (std::size_t i = 0; i < entries.Size() && !StopRequested(); ++i) {
    state.path.append(entries.Name(i));
    struct PathGuard {
      std::string& path;
      std::size_t length;
      ~PathGuard() { path.resize(length); }
    } pathGuard{state.path, pathLength};
    platform::FolderHandle child;
    FolderIdentity identity;
    if (!OpenSubfolder(Targets(), state.pseudo, folder, entries, i, state.path, here, isAncestor,
                       child, identity))
      continue;
    state.path.push_back('/');
    state.ancestors.push_back(identity);
    WalkFolder(state, child);
    state.ancestors.pop_back();
    here = &state.ancestors.back();
  }
}

}  // namespace trawlix
