// Moves the settings record into the main window's controls and back, finding
// each control by its object name below `root`.
#pragma once

#include "core/config/AppSettings.h"

class QWidget;

namespace trawlix {

// The field's type picks the control's property: a bool is a button's checked
// state, an int a combo box's current index, a text a combo box's edit text or
// a line edit's text. A control that does not exist is skipped.
void ApplySettingsToControls(QWidget* root, const TAppSettings& settings);
void ReadSettingsFromControls(const QWidget* root, TAppSettings& settings);

}  // namespace trawlix
