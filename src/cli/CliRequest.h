// trawlix-cli's options as a search query, and the request assembled from it:
// the one request assembly turns the query into the engine's criteria.
#pragma once

#include "cli/CliOptions.h"
#include "core/search/SearchLog.h"
#include "core/search/SearchQuery.h"
#include "core/search/SearchRequest.h"

namespace trawlix {

// What the options ask for: names without Smart Search, folders, masks and
// phrases as their raw bytes, sizes in bytes, time bounds as given. The
// excluded path prefixes are anchored at the current folder, like the
// folders to search.
SearchQuery QueryFromCliOptions(const CliOptions& options);

// The query assembled. No special folder applies, since the command line
// names its folders exactly.
SearchRequest SearchRequestFromOptions(const CliOptions& options);

// The settings a command-line run names in its log: threading and priority
// as the search runs; no update check, hot key, shell integration or
// remembered entries, since the command line uses none of them; the English
// texts.
SearchLogSettings LogSettingsForRun(const SearchRunOptions& run);

}  // namespace trawlix
