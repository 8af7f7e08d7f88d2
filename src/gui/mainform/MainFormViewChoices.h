// How the main window shows itself, as chosen by the settings and the Setup
// tab: values the window reads back when it lays out the list, colours its
// other windows and shows tooltips.
#pragma once

#include <QColor>

namespace trawlix {

struct MainFormViewChoices {
  // The column layout the list was built with at start-up; it changes only
  // at a restart even when the Setup box is toggled meanwhile.
  bool ExtensionColumn = true;
  // The colour scheme by index, and its window colour.
  int SkinIndex = 0;
  QColor WindowColor;
  bool TipsShown = true;
};

}  // namespace trawlix
