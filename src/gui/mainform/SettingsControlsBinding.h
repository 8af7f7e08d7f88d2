// Moves the settings record into the main window's controls and back. Each
// bound setting names its control through a typed accessor, so a control
// that is renamed or removed fails the build instead of being skipped.
#pragma once

#include "core/config/AppSettings.h"

namespace trawlix {

struct MainFormCommands;
class PredefinedLocationsWidget;
class SearchPageWidget;
class SetupPageWidget;

// The parts of the main window whose controls show stored settings.
struct SettingsControls {
  const MainFormCommands& Commands;
  const SearchPageWidget& Search;
  const SetupPageWidget& Setup;
  const PredefinedLocationsWidget& Predefined;
};

// A bool field is a button's checked state, an int a combo box's current
// index, a text a combo box's edit text. Settings without a control of their
// own (the language, the window geometry, the status-bar mode ...) are left
// to their owners: apply ignores them and read keeps the record's values.
void ApplySettingsToControls(const SettingsControls& controls, const TAppSettings& settings);
void ReadSettingsFromControls(const SettingsControls& controls, TAppSettings& settings);

}  // namespace trawlix
