// The English captions of the twelve predefined folders, shared by the
// locations pop-up and the exclusion tree. They name what the folders are on
// this system (the home folders, /opt, /usr), in the order of
// PredefinedFolder.
#pragma once

#include "core/search/SpecialFolders.h"

namespace trawlix {

inline constexpr const char* kPredefinedFolderCaptions[kPredefinedFolderCount] = {
    "Documents",
    "Music",
    "Videos",
    "Pictures",
    "Home Folders (/home)",
    "Desktop",
    "Settings and Data",
    "Caches",
    "Add-on Programs (/opt)",
    "Local Programs (/usr/local)",
    "System Programs (/usr)",
    "System Libraries (/usr/lib)",
};

}  // namespace trawlix
