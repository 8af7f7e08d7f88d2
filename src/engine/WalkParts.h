// Pieces the single walker and the read-ahead walker share, so that both
// describe entries and choose subfolders the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FindFile.h"
#include "engine/SearchRec.h"
#include "platform/DirectoryReader.h"
#include "platform/NameMask.h"

namespace trawlix {

class TTargetFolderList;
namespace platform {
struct EntryStatus;
class FolderHandle;
class MountTable;
}  // namespace platform

struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

void FillSearchRec(std::string_view name, const platform::EntryStatus& status, TSearchRec& rec);
// An entry described by its name and listed type alone.
void FillNameOnly(std::string_view name, bool isFolder, TSearchRec& rec);

inline bool MayBeFolder(platform::EntryType type) {
  return type == platform::EntryType::Directory || type == platform::EntryType::SymbolicLink ||
         type == platform::EntryType::Unknown;
}

// Which pseudo file systems a walk may enter: only the one its target lies in.
struct PseudoRules {
  const platform::MountTable* mounts = nullptr;
  std::uint64_t allowedDevice = 0;
  bool hasAllowedDevice = false;
};

// Whether the walk enters the possible subfolder `i` of `entries`, read from
// `folder`; `path` is its full path without the final "/", `here` the
// identity of `folder` when known. Opens it into `child` when so. A folder
// (or link to one) that is excluded, cannot be opened, is one of the walk's
// ancestors, or lies in another pseudo file system is not entered.
bool OpenSubfolder(const TTargetFolderList& targets, const PseudoRules& pseudo,
                   const platform::FolderHandle& folder, const platform::DirectoryEntries& entries,
                   std::size_t i, const std::string& path, const FolderIdentity* here,
                   const std::function<bool(const FolderIdentity&)>& isAncestor,
                   platform::FolderHandle& child, FolderIdentity& identity);

// What one target's walk carries from folder to folder.
struct TFindFile::WalkState {
  PseudoRules pseudo;
  // Neither the owner nor a test needs more than names and listed types.
  bool namesOnly = false;
  std::vector<platform::NameMask> masks;  // the target's masks, compiled once
  // The folder being walked, ending with "/", grown and cut back in place.
  std::string path;
  // The folders on the current walk path: one entered again is a cycle.
  std::vector<FolderIdentity> ancestors;
  // Reused for every reported entry, to keep its strings' buffers.
  TSearchRec entry;
  TMatchInfo info;
};

}  // namespace trawlix
