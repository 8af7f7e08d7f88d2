// Which control of the main window shows each stored setting, by the
// control's object name. Settings without a control of their own are absent.
#pragma once

#include <span>

namespace trawlix {

struct SettingsControlBinding {
  const char* Key;          // the settings key (a TAppSettings field)
  const char* ControlName;  // the control's object name
};

// Every bound key, in the order of the key table.
std::span<const SettingsControlBinding> SettingsControlBindings();

// The control bound to `key`, or nullptr.
const char* ControlNameOfKey(const char* key);

}  // namespace trawlix
