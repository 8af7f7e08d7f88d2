// What trawlix-cli tells the search log that the window would take from its
// controls and settings: the options as the search form would show them, and
// the settings of a command-line run.
#pragma once

#include "cli/CliOptions.h"
#include "core/config/AppSettings.h"
#include "core/search/SearchFormState.h"

namespace trawlix {

// The search form that asks for what the options ask: advanced mode, Smart
// Search off, the exclusions, phrase and attribute boxes, and the time bounds
// on the one kind of time stamp the options name (the parser refuses more
// than one kind together with --log).
SearchFormState SearchFormStateForLog(const CliOptions& options);

// The settings of a command-line run: threading and priority as the search
// ran; no update check, hot key, shell integration or remembered entries,
// since the command line uses none of them; the English texts.
TAppSettings SettingsForLog(bool threaded, int priorityIndex);

// The current local time as a TDateTime.
TDateTime NowDateTime();

}  // namespace trawlix
