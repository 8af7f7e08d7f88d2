// The new-features wizard's pictures: a small sketch of the window for each
// choice, so that the user sees what a choice changes before choosing it.
#pragma once

#include <QPixmap>

namespace trawlix {

enum class WizardPicture {
  ListIcons,        // the found-files list with a file-type icon per row
  ListNoIcons,      // the same rows without icons
  ExtensionColumn,  // names and their extensions in a column of their own
  ExtensionInName,  // "report.doc" in the name column
  ClassicView,      // search boxes and list in one panel
  XtView,           // the ribbon above the list
  StatusActionBar,  // the status bar's moving bar
  StatusPath,       // the status bar naming the folder being searched
  StatusNone,       // an empty status bar
};

inline constexpr QSize kWizardPictureSize(132, 60);

// Drawn in the palette's colours, at kWizardPictureSize.
QPixmap DrawWizardPicture(WizardPicture picture, const QPalette& palette);

}  // namespace trawlix
