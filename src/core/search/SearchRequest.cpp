// The search request: controls + context -> criteria and run options.
#include "core/search/SearchRequest.h"

#include <unistd.h>

#include <QFileInfo>
#include <QLocale>
#include <limits>

#include "core/search/RecycleBin.h"
#include "core/text/RawBytes.h"
#include "engine/FindFile.h"
#include "engine/PhraseEncoding.h"

namespace trawlix {
namespace {

constexpr std::int64_t kBytesPerKB = 1024;

// Texts hold paths and phrases as typed, or as raw bytes from the command line.
std::string Utf8(const QString& text) {
  return RawBytesOfText(text);
}

std::vector<std::string> Utf8List(const QStringList& list) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& item : list)
    out.push_back(Utf8(item));
  return out;
}

// What the engine looks for inside files, as bytes.
std::string PhraseBytes(const SearchFormState& s) {
  const std::string text = Utf8(s.PhraseText);
  switch (s.Mode) {
    case PhraseMode::Unicode:
      return UnicodePhrase(text);
    case PhraseMode::Hex:
      return HexPhrase(text);
    case PhraseMode::Text:
      break;
  }
  return TextPhrase(text);
}

void FillLocation(const SearchFormState& s, const SearchRequestContext& context,
                  TFileCriteria& files) {
  const QString recycleBin = context.Folders.RecycleBinPath();
  if (s.RecycleBinScan && s.AdvancedMode) {
    files.Location = Utf8(RecycleBinLocation(recycleBin, context.EnabledVolumes, context.UserId));
    files.Subfolders = true;
    return;
  }
  files.Location = Utf8(s.LocationText);
  // A location inside the bin is not walked into: the bin's own subfolders
  // are the deleted folders, not places the user meant to search.
  const bool insideRecycleBin =
      !recycleBin.isEmpty() && s.LocationText.contains(recycleBin, Qt::CaseInsensitive);
  files.Subfolders = s.IncludeSubfolders && !insideRecycleBin;
}

void FillAttributes(const SearchFormState& s, TSearchCriteria& criteria) {
  TFileAttributes attributes{TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                             TFileAttribute::ffHidden, TFileAttribute::ffSystem};
  if (s.FilesAndFolders || !s.AdvancedMode) attributes.Include(TFileAttribute::ffDirectory);
  criteria.Attribute.SetAttributes(attributes);
  criteria.Attribute.SetExactMatch(false);
  for (int i = TAttributeCriteriaEx::kFirstIndex; i <= TAttributeCriteriaEx::kLastIndex; ++i)
    criteria.AttributeEx.Set(i, TFileAttributeStatus::fsIgnore);
  if (!(s.AttributesOn && s.AdvancedMode)) return;
  for (int box = 0; box < kAttributeBoxCount; ++box) {
    criteria.AttributeEx.Set(TAttributeCriteriaEx::kFirstIndex + box,
                             AttributeBoxStatus(s.AttributeBoxes[static_cast<std::size_t>(box)]));
  }
}

void FillSize(const SearchFormState& s, const SearchRequestContext& context,
              SearchRequest& request) {
  TSizeCriteria& size = request.Criteria.Size;
  size.Min = 0;
  size.Max = 0;
  if (!(s.SizeOn && s.AdvancedMode)) return;
  // An unreadable field counts as 0 KB, so the search still starts and the
  // window is unlocked at its end as usual.
  if (s.MinSizeOn) {
    const std::optional<std::int64_t> kb = ParseKB(s.MinSizeText, context.ThousandsSeparators);
    if (!kb) request.Notes.push_back(RequestNote::MinSizeNotANumber);
    size.Min = UnitsToBytes(kb.value_or(0), s.SizeUnit);
  }
  if (s.MaxSizeOn) {
    const std::optional<std::int64_t> kb = ParseKB(s.MaxSizeText, context.ThousandsSeparators);
    if (!kb) request.Notes.push_back(RequestNote::MaxSizeNotANumber);
    size.Max = UnitsToBytes(kb.value_or(0), s.SizeUnit);
    if (size.Max == 0) size.Max = 1;
  }
}

void SetTimeStampBounds(int dateKind, TDateTime after, TDateTime before,
                        TDateTimeCriteria& stamps) {
  switch (dateKind) {
    case kDateKindCreation:
      stamps.CreatedBefore = before;
      stamps.CreatedAfter = after;
      break;
    case kDateKindModification:
      stamps.ModifiedBefore = before;
      stamps.ModifiedAfter = after;
      break;
    case kDateKindAccess:
      stamps.AccessedBefore = before;
      stamps.AccessedAfter = after;
      break;
    default:
      break;
  }
}

void FillTimeStamps(const SearchFormState& s, TDateTimeCriteria& stamps) {
  stamps = TDateTimeCriteria{};
  if (!(s.DateTimeOn && s.AdvancedMode)) return;
  const TDateTime before = DateBound(s.BeforeDateOn, s.BeforeDate, s.BeforeTimeOn, s.BeforeTime);
  const TDateTime after = DateBound(s.AfterDateOn, s.AfterDate, s.AfterTimeOn, s.AfterTime);
  SetTimeStampBounds(s.DateKind, after, before, stamps);
  for (int kind = kDateKindCreation; kind <= kDateKindAccess; ++kind) {
    const TimeStampRange& other = s.OtherTimeStamps[static_cast<std::size_t>(kind)];
    if (kind != s.DateKind && (other.After != 0 || other.Before != 0))
      SetTimeStampBounds(kind, other.After, other.Before, stamps);
  }
}

}  // namespace

SearchRequestContext CurrentSearchRequestContext() {
  SearchRequestContext context;
  context.Folders = SpecialFolders::Current();
  context.UserId = ::getuid();
  context.ThousandsSeparators = QLocale::system().groupSeparator();
  return context;
}

SearchRequest AssembleSearchRequest(const SearchFormState& s, const SearchRequestContext& context) {
  SearchRequest request;
  request.Form = s;
  TSearchCriteria& criteria = request.Criteria;

  request.Run.Threaded = s.Threaded;
  if (s.Priority >= platform::tpIdle && s.Priority <= platform::tpTimeCritical)
    request.Run.Priority = static_cast<platform::TThreadPriority>(s.Priority);
  request.Run.CreateLog = s.CreateLog;
  request.Run.RecycleBinScan = s.RecycleBinScan;

  request.TrimmedFileName = s.FileNameText.trimmed();
  QString fileName = request.TrimmedFileName;
  if (s.SmartSearch && !fileName.contains(QLatin1Char('*'))) fileName = ApplySmartSearch(fileName);
  criteria.Files.FileName = Utf8(fileName);

  FillLocation(s, context, criteria.Files);
  criteria.Files.MinLevel = s.MinLevel;
  criteria.Files.MaxLevel = s.MaxLevel;

  QStringList excluded;
  if (s.ExcludeOn && s.AdvancedMode) AddSplitItems(excluded, s.ExcludeText);
  criteria.Files.Excluded = Utf8List(excluded);
  criteria.Files.ExcludedPath.clear();
  if (s.ExcludePathsOn) {
    criteria.Files.ExcludedPath =
        Utf8List(BuildExcludedPathList(context.Marks, context.Folders, context.CustomPaths));
  }

  criteria.Content.SetPhrase(s.FindContentOn && s.AdvancedMode ? PhraseBytes(s) : std::string());
  criteria.Content.SetIgnoreCase(s.IgnoreCase);
  criteria.Content.SetWholeWord(s.WholeWord);
  criteria.Content.SetUseWildcard(s.UseWildcard);

  FillAttributes(s, criteria);
  FillSize(s, context, request);
  FillTimeStamps(s, criteria.TimeStamp);
  return request;
}

void ApplySearchRequest(const SearchRequest& request, TFindFile& engine) {
  engine.Criteria.Assign(request.Criteria);
  engine.Threaded = request.Run.Threaded;
  if (request.Run.Priority) engine.ThreadPriority = *request.Run.Priority;
}

QString ApplySmartSearch(const QString& masks) {
  // Positions follow the 1-based walk the rules are stated in; the text
  // grows and shrinks while it is walked. Past the end reads as a zero
  // character, which is neither "*" nor a blank.
  QString s = QLatin1Char('*') + masks + QLatin1Char('*');
  const auto at = [&](qsizetype i) { return i >= 1 && i <= s.size() ? s.at(i - 1) : QChar(); };
  const QChar star = QLatin1Char('*');
  const QChar blank = QLatin1Char(' ');
  qsizetype i = 2;
  while (i <= s.size()) {
    const QChar c = at(i);
    if (c == QLatin1Char('.') && at(i - 1) != star) {
      s.insert(i - 1, star);
      i += 1;
    } else if (c == QLatin1Char('.') && at(i + 1) != star) {
      s.insert(i, star);
      i += 2;
    } else if (c == QLatin1Char(';') && at(i - 1) == blank) {
      s.remove(i - 2, 1);
      i -= 1;
    } else if (c == QLatin1Char(';') && at(i + 1) == blank) {
      s.remove(i, 1);
      i -= 1;
    } else if (c == QLatin1Char(';') && at(i - 1) != star) {
      s.insert(i - 1, star);
      i += 1;
    } else if (c == QLatin1Char(';') && at(i + 1) != star) {
      s.insert(i, star);
      i += 2;
    } else {
      i += 1;
    }
    if (i < 1) i = 1;
  }
  if (!s.endsWith(star)) s += star;
  return s;
}

void AddSplitItems(QStringList& list, const QString& text) {
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QString item = part.trimmed();
    if (item.isEmpty() || list.contains(item, Qt::CaseInsensitive)) continue;
    list.append(item);
  }
}

TFileAttributeStatus AttributeBoxStatus(CheckBoxState box) {
  switch (box) {
    case CheckBoxState::Unchecked:
      return TFileAttributeStatus::fsUnset;
    case CheckBoxState::Checked:
      return TFileAttributeStatus::fsSet;
    case CheckBoxState::Grayed:
      break;
  }
  return TFileAttributeStatus::fsIgnore;
}

std::optional<std::int64_t> ParseKB(const QString& text, const QString& thousandsSeparators) {
  QString digits = text;
  for (QChar separator : thousandsSeparators)
    digits.remove(separator);
  digits = digits.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  bool ok = false;
  const qlonglong value = digits.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::int64_t KilobytesToBytes(std::int64_t kilobytes) {
  return UnitsToBytes(kilobytes, kBytesPerKB);
}

std::int64_t UnitsToBytes(std::int64_t units, std::int64_t unitBytes) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (unitBytes < 1) unitBytes = 1;
  if (units > kMax / unitBytes) return kMax;
  if (units < kMin / unitBytes) return kMin;
  return units * unitBytes;
}

TDateTime DateBound(bool dateOn, TDateTime date, bool timeOn, TDateTime time) {
  return (dateOn ? date : 0) + (timeOn ? time : 0);
}

SearchFormState NewSearchFormState() {
  SearchFormState state = SearchFormStateFromRules(NewSearchRules(DefaultLocationText()));
  state.Threaded = false;
  return state;
}

RulesFileRequest SearchRequestFromRulesFile(const QString& path,
                                            const SearchRequestContext& context) {
  RulesFileRequest result;
  const QFileInfo info(path);
  if (!info.exists()) {
    result.Error = QStringLiteral("rules file not found: %1").arg(path);
  } else if (!info.isFile() || !info.isReadable()) {
    result.Error = QStringLiteral("rules file cannot be read: %1").arg(path);
  } else if (const std::optional<SearchFormState> state =
                 ReadSearchFormStateFromRules(path, NewSearchFormState())) {
    result.Request = AssembleSearchRequest(*state, context);
  } else {
    result.Error =
        QStringLiteral("not a rules file (no [Mode], [Standard] or [Advanced] section): %1")
            .arg(path);
  }
  return result;
}

}  // namespace trawlix
