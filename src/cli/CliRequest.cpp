// Mapping trawlix-cli's options onto the search form and its context.
#include "cli/CliRequest.h"

#include "core/text/RawBytes.h"
#include "engine/TargetSearch.h"

namespace trawlix {
namespace {

CheckBoxState BoxFor(AttributeDemand demand) {
  switch (demand) {
    case AttributeDemand::MustBeSet:
      return CheckBoxState::Checked;
    case AttributeDemand::MustBeClear:
      return CheckBoxState::Unchecked;
    case AttributeDemand::Ignore:
      break;
  }
  return CheckBoxState::Grayed;
}

PhraseMode ModeFor(PhraseEncoding encoding) {
  switch (encoding) {
    case PhraseEncoding::Unicode:
      return PhraseMode::Unicode;
    case PhraseEncoding::Hex:
      return PhraseMode::Hex;
    case PhraseEncoding::Text:
      break;
  }
  return PhraseMode::Text;
}

// A bound's whole days go to the date picker, its fraction to the time
// picker; each box is ticked only when its part is there. Bounds are never
// before 1900, so the parts add up to the bound exactly.
void SplitBound(TDateTime bound, bool& dateOn, TDateTime& date, bool& timeOn, TDateTime& time) {
  date = DatePartOf(bound);
  time = TimePartOf(bound);
  dateOn = date >= 1;
  timeOn = time > 0;
}

void FillTimeStamps(const CliOptions& o, SearchFormState& form) {
  const TimeStampRange kinds[] = {{o.createdAfter, o.createdBefore},
                                  {o.modifiedAfter, o.modifiedBefore},
                                  {o.accessedAfter, o.accessedBefore}};
  for (int kind = kDateKindCreation; kind <= kDateKindAccess; ++kind) {
    const TimeStampRange& range = kinds[kind];
    if (range.After == 0 && range.Before == 0) continue;
    if (form.DateTimeOn) {
      form.OtherTimeStamps[static_cast<std::size_t>(kind)] = range;
      continue;
    }
    form.DateTimeOn = true;
    form.DateKind = kind;
    SplitBound(range.After, form.AfterDateOn, form.AfterDate, form.AfterTimeOn, form.AfterTime);
    SplitBound(range.Before, form.BeforeDateOn, form.BeforeDate, form.BeforeTimeOn,
               form.BeforeTime);
  }
}

}  // namespace

SearchFormState SearchFormStateFromOptions(const CliOptions& o) {
  SearchFormState form;
  form.AdvancedMode = true;
  form.SmartSearch = false;
  form.FileNameText = TextFromRawBytes(o.fileName);
  form.LocationText = TextFromRawBytes(o.location);
  form.IncludeSubfolders = o.subfolders;
  form.MinLevel = o.minLevel;
  form.MaxLevel = o.maxLevel;
  form.FilesAndFolders = o.folders;
  form.ExcludeOn = !o.excluded.empty();
  QStringList excluded;
  for (const std::string& mask : o.excluded)
    excluded.append(TextFromRawBytes(mask));
  form.ExcludeText = excluded.join(QLatin1Char(';'));
  form.ExcludePathsOn = !o.excludedPath.empty();

  form.FindContentOn = !o.content.empty();
  form.PhraseText = TextFromRawBytes(o.content);
  form.Mode = ModeFor(o.encoding);
  form.PhraseIsHex = o.encoding == PhraseEncoding::Hex;
  form.IgnoreCase = !o.matchCase;
  form.WholeWord = o.wholeWord;
  form.UseWildcard = o.wildcard;

  form.AttributesOn = false;
  for (int box = 0; box < kAttributeBoxCount; ++box) {
    form.AttributeBoxes[box] = BoxFor(o.attributes[box]);
    if (o.attributes[box] != AttributeDemand::Ignore) form.AttributesOn = true;
  }

  form.SizeUnit = 1;
  form.MinSizeOn = o.minSize > 0;
  form.MinSizeText = QString::number(o.minSize);
  form.MaxSizeOn = o.maxSize > 0;
  form.MaxSizeText = QString::number(o.maxSize);
  form.SizeOn = form.MinSizeOn || form.MaxSizeOn;

  FillTimeStamps(o, form);

  form.Threaded = o.threaded;
  form.CreateLog = !o.logFile.empty();
  return form;
}

SearchRequestContext SearchRequestContextFromOptions(const CliOptions& options) {
  SearchRequestContext context;
  // The walk compares prefixes with absolute folder paths, so a relative
  // prefix ("--exclude-path .git") would never apply: anchor it here, where
  // the folders to search are anchored too.
  for (const std::string& prefix : options.excludedPath) {
    const std::string anchored = prefix.front() == '/' ? prefix : ExpandFileName(prefix);
    context.CustomPaths.push_back({TextFromRawBytes(anchored), /*Enabled=*/true});
  }
  return context;
}

SearchRequest SearchRequestFromOptions(const CliOptions& options) {
  return AssembleSearchRequest(SearchFormStateFromOptions(options),
                               SearchRequestContextFromOptions(options));
}

TAppSettings SettingsForLog(const SearchRunOptions& run) {
  TAppSettings settings;
  settings.Threaded = run.Threaded;
  settings.CB_Pri = run.Priority.value_or(platform::tpNormal);
  settings.cbCheckUpd = false;
  settings.RemPath = false;
  settings.RemCheck = false;
  settings.cbHotKey = false;
  settings.cbShell = false;
  settings.Language = QStringLiteral("English");
  return settings;
}

}  // namespace trawlix
