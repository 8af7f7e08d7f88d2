// trawlix-cli's options as the search the window would hold for them: the
// search form and its context, which the one request assembly turns into the
// engine's criteria, and the settings a command-line run names in its log.
#pragma once

#include "cli/CliOptions.h"
#include "core/config/AppSettings.h"
#include "core/search/SearchFormState.h"
#include "core/search/SearchRequest.h"

namespace trawlix {

// The search form that asks for what the options ask: advanced mode, Smart
// Search off, sizes in bytes, folders and phrases as their raw bytes. The
// first kind of time stamp with a bound shows on the date page; bounds on
// the other kinds go with it (the log, like the window, names one kind).
SearchFormState SearchFormStateFromOptions(const CliOptions& options);

// What the request reads besides the form: the excluded path prefixes,
// anchored at the current folder like the folders to search. No special
// folder applies, since the command line names its folders exactly.
SearchRequestContext SearchRequestContextFromOptions(const CliOptions& options);

// The two above, assembled.
SearchRequest SearchRequestFromOptions(const CliOptions& options);

// The settings of a command-line run: threading and priority as the search
// runs; no update check, hot key, shell integration or remembered entries,
// since the command line uses none of them; the English texts.
TAppSettings SettingsForLog(const SearchRunOptions& run);

}  // namespace trawlix
