// The overwrite state machine of the multi-row copy and the loop around it.
#include "core/actions/CopyRowsToFolder.h"

#include <sys/stat.h>

#include "core/actions/FileCopy.h"

namespace trawlix {

// Copies rows into a folder one by one, asking before a row replaces something. For each row
// CopyTargetCollides looks for an existing target and DecideCollision turns that, the remembered
// answer and perhaps a new one into copy, skip or stop. The state it returns is carried to the
// next row, so an answer for all rows silences later questions.
CollisionStep DecideCollision(CollisionState state, bool targetExists,
                              const std::function<OverwriteAnswer()>& ask) {
  CollisionStep step;
  step.Next = state;
  if (state == CollisionState::YesToAll || !targetExists) {
    step.Copy = true;
    return step;
  }
  // Reached only for an existing target, so rows without a collision are still copied after
  // NoToAll.
  if (state == CollisionState::NoToAll) return step;
  step.Asked = true;
  // Without a callback the question counts as closed, which skips this row and leaves the state as
  // it was.
  switch (ask ? ask() : OverwriteAnswer::Closed) {
    case OverwriteAnswer::YesToAll:
      step.Next = CollisionState::YesToAll;
      step.Copy = true;
      break;
    case OverwriteAnswer::NoToAll:
      step.Next = CollisionState::NoToAll;
      break;
    case OverwriteAnswer::Yes:
      step.Copy = true;
      break;
    case OverwriteAnswer::Cancel:
      step.Stop = true;
      break;
    case OverwriteAnswer::No:
    case OverwriteAnswer::Closed:
      break;
  }
  return step;
}

// A folder collides only with an existing folder, also one reached through a link. A file collides
// with whatever has its name, even a dangling link, because lstat does not follow it.
bool CopyTargetCollides(const CopyItem& item, const std::string& destination) {
  const std::string target = JoinPath(destination, LastPathPart(item.Source));
  struct stat targetStatus {};
  if (item.IsFolder)
    return ::stat(target.c_str(), &targetStatus) == 0 && S_ISDIR(targetStatus.st_mode);
  return ::lstat(target.c_str(), &targetStatus) == 0;
}

CopyRowsResult CopyRowsToFolder(const std::vector<CopyItem>& items, const std::string& destination,
                                const AskOverwrite& ask) {
  CopyRowsResult result;
  CollisionState state = CollisionState::None;
  for (const CopyItem& item : items) {
    const std::string name = LastPathPart(item.Source);
    const std::string target = JoinPath(destination, name);
    // Checked at each row's turn, so a second x.txt collides with the one just copied.
    const bool exists = CopyTargetCollides(item, destination);
    const CollisionStep step = DecideCollision(state, exists, [&] {
      return ask ? ask(OverwriteQuestion{name, item.IsFolder}) : OverwriteAnswer::Closed;
    });
    state = step.Next;
    // Rows copied earlier stay, and the remaining ones enter no count.
    if (step.Stop) {
      result.Cancelled = true;
      break;
    }
    if (!step.Copy) {
      ++result.Skipped;
      continue;
    }
    const CopyOutcome outcome = item.IsFolder ? ShellCopy(item.Source, destination)
                                              : CopyFileReplacing(item.Source, target);
    if (outcome == CopyOutcome::Copied) {
      ++result.Copied;
    } else {
      ++result.Failed;
      result.Failures.push_back({item, outcome});
    }
  }
  return result;
}

}  // namespace trawlix
