// What the excluded-paths tree edits, as plain values: the thirteen marks and
// the custom paths in tree order, the rules a check-box click follows (a group
// and its own children are never ticked together), and the item texts with
// their hidden markers. The tree widget only shows this state.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "core/search/ExcludedPathList.h"
#include "core/search/SpecialFolders.h"

namespace trawlix {

struct TAppSettings;

// The marks into the settings keys cbMyDoc ... cbCusto (the reverse of
// ExclusionMarksFromSettings).
void StoreExclusionMarks(const ExclusionMarks& marks, TAppSettings& settings);

struct ExclusionTreeState {
  ExclusionMarks Marks;
  std::vector<CustomPath> CustomPaths;  // tree order
};

// The mark of a predefined folder.
bool& FolderMark(ExclusionMarks& marks, PredefinedFolder folder);

// A click on a folder's box, `checked` being its new state: a child clears its
// group's mark, a group clears its children's marks.
void CheckFolder(ExclusionTreeState& state, PredefinedFolder folder, bool checked);

// A click on the "Custom Paths" group. With no paths it cannot be ticked;
// otherwise every path is unticked, since the group's mark now stands for
// them all. True when the paths' ticks changed and the store must be written.
bool CheckCustomPathsGroup(ExclusionTreeState& state, bool checked);

// A click on one custom path: its tick, and the group's mark cleared. True
// when the store must be written (always, for an existing path).
bool CheckCustomPath(ExclusionTreeState& state, std::size_t index, bool checked);

// Whether the "I_Filter" indicator shows: exclusions on and any mark set or
// any stored path enabled.
bool ShowsExclusionIndicator(bool exclusionsOn, const ExclusionMarks& marks, bool anyCustomEnabled);

// The item texts: "<a href=\"N\"><IMG src=\"idx:9\"></a>" + path + "<!-M->"
// for a custom path numbered N, and the "Custom Paths" group with the delete
// symbol whose link target is "Root".
QString CustomPathItemText(int number, const CustomPath& path);
QString CustomPathsGroupText(const QString& caption);
inline constexpr char kCustomPathsGroupHref[] = "Root";

// ReadCustomPathText: the text after the first "</a>"; with the mark, up to
// 255 characters; without, the path before "<!-" (or up to 255 characters
// when there is no marker).
QString ReadCustomPathText(const QString& itemText, bool withMark);

}  // namespace trawlix
