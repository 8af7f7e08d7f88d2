// Mapping trawlix-cli's options onto the search form for the log's criteria
// lines.
#include "cli/CliSearchLog.h"

#include <QDateTime>
#include <cmath>

#include "core/text/DateTimeFormat.h"

namespace trawlix {
namespace {

// Restates a command-line run in the terms of the search window, so that the log can describe both
// alike. The form builder copies the options field by field and uses three small helpers where a
// value changes shape: attribute demands, phrase encodings and time bounds. The run's settings and
// the current time are produced independently of the form, and no state is kept between calls.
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

// Text is the fallback, so a value outside the two other cases also ends up as PhraseMode::Text.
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
// picker; each box is ticked only when its part is there.
void SplitBound(TDateTime bound, bool& dateOn, TDateTime& date, bool& timeOn, TDateTime& time) {
  // 36526.25 gives day 36526 and time 0.25 (06:00), ticking both boxes; 0.25 alone leaves day 0
  // and ticks only the time; 0 ticks neither.
  date = std::floor(bound);
  time = bound - date;
  dateOn = date >= 1;
  timeOn = time > 0;
}

}  // namespace

SearchFormState SearchFormStateForLog(const CliOptions& o) {
  SearchFormState form;
  form.AdvancedMode = true;
  form.SmartSearch = false;
  form.FileNameText = QString::fromStdString(o.fileName);
  form.LocationText = QString::fromStdString(o.location);
  form.IncludeSubfolders = o.subfolders;
  form.FilesAndFolders = o.folders;
  form.ExcludeOn = !o.excluded.empty();
  QStringList excluded;
  for (const std::string& mask : o.excluded)
    excluded.append(QString::fromStdString(mask));
  // The masks *.o and *.tmp become the single text *.o;*.tmp.
  form.ExcludeText = excluded.join(QLatin1Char(';'));
  form.ExcludePathsOn = !o.excludedPath.empty();

  form.FindContentOn = !o.content.empty();
  form.PhraseText = QString::fromStdString(o.content);
  form.Mode = ModeFor(o.encoding);
  form.PhraseIsHex = o.encoding == PhraseEncoding::Hex;
  form.IgnoreCase = !o.matchCase;
  form.WholeWord = o.wholeWord;
  form.UseWildcard = o.wildcard;

  form.AttributesOn = false;
  // One demand other than Ignore is enough to switch the whole attribute group on.
  for (int box = 0; box < kAttributeBoxCount; ++box) {
    form.AttributeBoxes[box] = BoxFor(o.attributes[box]);
    if (o.attributes[box] != AttributeDemand::Ignore) form.AttributesOn = true;
  }

  const struct {
    int kind;
    TDateTime after;
    TDateTime before;
  } kinds[] = {{kDateKindCreation, o.createdAfter, o.createdBefore},
               {kDateKindModification, o.modifiedAfter, o.modifiedBefore},
               {kDateKindAccess, o.accessedAfter, o.accessedBefore}};
  // The form holds a single kind of time stamp, so the first with a bound wins, in the order
  // listed above; 0 on both sides means that kind was not asked for.
  for (const auto& each : kinds) {
    if (each.after == 0 && each.before == 0) continue;
    form.DateTimeOn = true;
    form.DateKind = each.kind;
    SplitBound(each.after, form.AfterDateOn, form.AfterDate, form.AfterTimeOn, form.AfterTime);
    SplitBound(each.before, form.BeforeDateOn, form.BeforeDate, form.BeforeTimeOn, form.BeforeTime);
    break;
  }

  form.Threaded = o.threaded;
  form.CreateLog = true;
  return form;
}

TAppSettings SettingsForLog(bool threaded, int priorityIndex) {
  TAppSettings settings;
  settings.Threaded = threaded;
  settings.CB_Pri = priorityIndex;
  settings.cbCheckUpd = false;
  settings.RemPath = false;
  settings.RemCheck = false;
  settings.cbHotKey = false;
  settings.cbShell = false;
  settings.Language = QStringLiteral("English");
  return settings;
}

TDateTime NowDateTime() {
  // Falls back to 0 when the conversion yields no value.
  return DateTimeFromQDateTime(QDateTime::currentDateTime()).value_or(0);
}

}  // namespace trawlix
