// The multi-row copy into one folder: which items are copied, skipped or end
// the run, decided by one collision state shared by files and folders and by
// the five-button overwrite question, which the caller asks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/actions/FileCopy.h"

namespace trawlix {

// The answers of the overwrite question. Closed is a question dismissed in
// any other way; it counts as No.
enum class OverwriteAnswer { Yes, No, YesToAll, NoToAll, Cancel, Closed };

// What later collisions get without a question.
enum class CollisionState { None, YesToAll, NoToAll };

// The decision for one item.
struct CollisionStep {
  bool Copy = false;   // copy this item
  bool Stop = false;   // end the run before this item
  bool Asked = false;  // the question was asked for it
  CollisionState Next = CollisionState::None;
};

// One step of the state machine: `targetExists` is whether the item collides;
// `ask` is called only when the state leaves the answer open.
CollisionStep DecideCollision(CollisionState state, bool targetExists,
                              const std::function<OverwriteAnswer()>& ask);

// One selected row: its raw full path, and whether it is a folder row.
struct CopyItem {
  std::string Source;
  bool IsFolder = false;
};

// The question for one colliding item: its name as it would be in the
// destination, and whether it is a folder (the two texts differ).
struct OverwriteQuestion {
  std::string Name;
  bool IsFolder = false;
};
using AskOverwrite = std::function<OverwriteAnswer(const OverwriteQuestion&)>;

// An item whose copy did not (fully) succeed, and why.
struct CopyFailure {
  CopyItem Item;
  CopyOutcome Outcome = CopyOutcome::Failed;
};

struct CopyRowsResult {
  int Copied = 0;                     // items whose copy went through
  int Skipped = 0;                    // declined or covered by No to All
  int Failed = 0;                     // copies that did not (fully) succeed, including refusals
  std::vector<CopyFailure> Failures;  // those items in order, for the report
  bool Cancelled = false;
};

// Whether copying `item` into `destination` meets something already there:
// for a file anything of its name, which the copy replaces; for a folder a
// folder of its name, into which the copy merges, replacing its files.
bool CopyTargetCollides(const CopyItem& item, const std::string& destination);

// Copies `items` in order into `destination`. A file collides when anything of
// its name exists there and is replaced by a file copy; a folder collides
// when a folder of its name exists there and is merged by ShellCopy. Cancel
// ends the run and keeps what was already copied.
CopyRowsResult CopyRowsToFolder(const std::vector<CopyItem>& items, const std::string& destination,
                                const AskOverwrite& ask);

}  // namespace trawlix
