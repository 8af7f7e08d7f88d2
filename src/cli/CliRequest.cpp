// Mapping trawlix-cli's options onto a search query.
#include "cli/CliRequest.h"

#include "core/search/ExcludedPathList.h"
#include "core/text/RawBytes.h"
#include "engine/TargetFolders.h"

namespace trawlix {

SearchQuery QueryFromCliOptions(const CliOptions& o) {
  SearchQuery q;
  q.NameMasks = o.fileName;
  if (!o.nameRegex.empty()) {
    q.NameMasks = o.nameRegex;
    q.NameRegex = true;
  }
  q.SmartSearch = false;
  q.FilesAndFolders = o.folders;
  q.Folders = o.location;
  q.Subfolders = o.subfolders;
  q.MinLevel = o.minLevel;
  q.MaxLevel = o.maxLevel;
  q.Exclusions = o.excluded;
  // The walk compares prefixes with absolute folder paths, so a relative
  // prefix ("--exclude-path .git") would never apply: anchor it here, where
  // the folders to search are anchored too.
  std::vector<CustomPath> prefixes;
  for (const std::string& prefix : o.excludedPath) {
    const std::string anchored = prefix.front() == '/' ? prefix : ExpandFileName(prefix);
    prefixes.push_back({TextFromRawBytes(anchored), /*Enabled=*/true});
  }
  for (const QString& path : BuildExcludedPathList({}, SpecialFolders(), prefixes))
    q.ExcludedPaths.push_back(RawBytesOfText(path));

  q.Phrase = o.content;
  q.Mode = o.encoding;
  q.IgnoreCase = !o.matchCase;
  q.WholeWord = o.wholeWord;
  q.UseWildcard = o.wildcard;
  q.LookInsideDocuments = o.documents;

  q.Attributes = o.attributes;
  q.MinSize = o.minSize > 0 ? o.minSize : 0;
  q.MaxSize = o.maxSize > 0 ? o.maxSize : 0;
  q.TimeStamps = o.timeStamps;

  q.Run.Threaded = o.threaded;
  q.Run.CreateLog = !o.logFile.empty();
  return q;
}

SearchRequest SearchRequestFromOptions(const CliOptions& options) {
  return AssembleSearchRequest(QueryFromCliOptions(options), SearchRequestContext());
}

SearchLogSettings LogSettingsForRun(const SearchRunOptions& run) {
  SearchLogSettings settings;
  settings.Threaded = run.Threaded;
  settings.Priority = run.Priority.value_or(platform::tpNormal);
  return settings;
}

}  // namespace trawlix
