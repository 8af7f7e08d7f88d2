// Turns trawlix-cli's checked options into the engine's criteria. Every
// member is set here, so a reused criteria object carries nothing over.
#include "cli/CliOptions.h"
#include "engine/PhraseEncoding.h"
#include "engine/SearchCriteria.h"
#include "engine/TargetSearch.h"

namespace trawlix {
namespace {

TFileAttributeStatus StatusFor(AttributeDemand demand) {
  switch (demand) {
    case AttributeDemand::MustBeSet:
      return TFileAttributeStatus::fsSet;
    case AttributeDemand::MustBeClear:
      return TFileAttributeStatus::fsUnset;
    case AttributeDemand::Ignore:
      break;
  }
  return TFileAttributeStatus::fsIgnore;
}

std::string PhraseBytes(const CliOptions& options) {
  switch (options.encoding) {
    case PhraseEncoding::Unicode:
      return UnicodePhrase(options.content);
    case PhraseEncoding::Hex:
      return HexPhrase(options.content);
    case PhraseEncoding::Text:
      break;
  }
  return TextPhrase(options.content);
}

}  // namespace

void FillCriteria(const CliOptions& options, TSearchCriteria& criteria) {
  criteria = TSearchCriteria{};

  TFileCriteria& files = criteria.Files;
  files.FileName = options.fileName;
  files.Location = options.location;
  files.Excluded = options.excluded;
  // The walk compares prefixes with absolute folder paths, so a relative
  // prefix ("--exclude-path .git") would never apply: anchor it here, where
  // the folders to search are anchored too.
  files.ExcludedPath.clear();
  for (const std::string& prefix : options.excludedPath) {
    files.ExcludedPath.push_back(prefix.front() == '/' ? prefix : ExpandFileName(prefix));
  }
  files.Subfolders = options.subfolders;
  files.MinLevel = options.minLevel;
  files.MaxLevel = options.maxLevel;

  TFileAttributes attributes{TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                             TFileAttribute::ffHidden, TFileAttribute::ffSystem};
  if (options.folders) attributes.Include(TFileAttribute::ffDirectory);
  criteria.Attribute.SetAttributes(attributes);
  criteria.Attribute.SetExactMatch(false);

  for (int index = TAttributeCriteriaEx::kFirstIndex; index <= TAttributeCriteriaEx::kLastIndex;
       ++index) {
    criteria.AttributeEx.Set(index, StatusFor(options.attributes[index - 1]));
  }

  TDateTimeCriteria& times = criteria.TimeStamp;
  times.CreatedAfter = options.createdAfter;
  times.CreatedBefore = options.createdBefore;
  times.ModifiedAfter = options.modifiedAfter;
  times.ModifiedBefore = options.modifiedBefore;
  times.AccessedAfter = options.accessedAfter;
  times.AccessedBefore = options.accessedBefore;

  criteria.Size.Min = options.minSize;
  criteria.Size.Max = options.maxSize;

  TContentCriteria& content = criteria.Content;
  content.SetPhrase(PhraseBytes(options));
  content.SetIgnoreCase(!options.matchCase);
  content.SetWholeWord(options.wholeWord);
  content.SetUseWildcard(options.wildcard);
}

}  // namespace trawlix
