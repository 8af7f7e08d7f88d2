// Search log lines and the log file.
#include "core/search/SearchLog.h"

#include <sys/utsname.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/text/RawBytes.h"
#include "platform/AtomicFile.h"

namespace trawlix {

namespace {

const QString kQuote = QStringLiteral("\"");

// Delphi's Trim: every character up to the blank goes, control characters too.
QString TrimBlanks(const QString& text) {
  // The text kept is the half-open range from `first` to `last`. For a tab, a blank, "*.txt", a
  // blank and a carriage return, `first` stops at 2 and `last` at 7, so five characters remain.
  // Text of blanks alone makes the two meet and gives an empty string.
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first].unicode() <= u' ')
    ++first;
  while (last > first && text[last - 1].unicode() <= u' ')
    --last;
  return text.mid(first, last - first);
}

// The value of one os-release line: quotes removed, shell escapes undone.
std::string OsReleaseValue(std::string value) {
  // Trailing carriage returns and blanks go first, because otherwise the closing quote would not
  // be the last character and the quotes would stay.
  while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
    value.pop_back();
  // The length check keeps a lone quote character from counting as both the opening and the
  // closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    // Inside single quotes the shell takes a backslash literally, so only double-quoted values are
    // unescaped.
    if (quote == '"') {
      std::string unescaped;
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Steps over the backslash so that the next line copies the character after it: a\"b
        // becomes a"b. A backslash at the very end has nothing to escape and is kept.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        unescaped += value[i];
      }
      value = unescaped;
    }
  }
  return value;
}

QString DateKindLine(int dateKind) {
  switch (dateKind) {
    case 0:
      return QStringLiteral("-- (Creation)");
    case 1:
      return QStringLiteral("-- (Modification)");
    case 2:
      return QStringLiteral("-- (Access)");
    // No kind selected gives an empty text, which LogCriteria takes as a sign to leave the line
    // out.
    default:
      return {};
  }
}

QString PhraseModeWord(PhraseMode mode) {
  switch (mode) {
    case PhraseMode::Unicode:
      return QStringLiteral("Unicode");
    case PhraseMode::Hex:
      return QStringLiteral("Hex");
    case PhraseMode::Regex:
      return QStringLiteral("Regular Expression");
    case PhraseMode::Text:
    default:
      return QStringLiteral("Text");
  }
}

// What a query without a Shown record shows: its exclusions joined, its
// phrase, its attribute demands, and the first kind of stamp with a bound,
// each bound's whole days as a date and its fraction as a time of day.
ShownCriteria ShownByQuery(const SearchQuery& query) {
  ShownCriteria shown;
  // Without exclusions the field stays unset rather than empty, and LogCriteria then writes
  // "Exclude: no" instead of a pair of quotes. The phrase below works the same way.
  if (!query.Exclusions.empty()) {
    QStringList masks;
    for (const std::string& mask : query.Exclusions)
      masks.append(TextFromRawBytes(mask));
    shown.Exclusions = masks.join(QLatin1Char(';'));
  }
  if (!query.Phrase.empty()) shown.Phrase = TextFromRawBytes(query.Phrase);
  shown.Attributes = query.Attributes;
  for (int kind = kDateKindCreation; kind <= kDateKindAccess; ++kind) {
    const TimeStampRange range = BoundsOfKind(query.TimeStamps, kind);
    // A bound of 0 means no bound on that side, so a kind is passed over only when both sides are
    // 0.
    if (range.After == 0 && range.Before == 0) continue;
    // A bound splits into two optional parts: 45000.25 gives the date 45000 and the time 0.25,
    // while 0.25 has no whole day and gives a time only.
    const auto dateOf = [](TDateTime bound) {
      const TDateTime days = std::trunc(bound);
      return days >= 1 ? std::optional<TDateTime>(days) : std::nullopt;
    };
    // An exact midnight has no fraction, so a bound of 45000 shows a date and no time line.
    const auto timeOf = [](TDateTime bound) {
      const TDateTime time = std::fabs(bound - std::trunc(bound));
      return time > 0 ? std::optional<TDateTime>(time) : std::nullopt;
    };
    shown.DateKind = kind;
    shown.BeforeDate = dateOf(range.Before);
    shown.BeforeTime = timeOf(range.Before);
    shown.AfterDate = dateOf(range.After);
    shown.AfterTime = timeOf(range.After);
    // The record has room for one kind only, so with bounds on both creation and access the
    // creation bounds are shown.
    break;
  }
  return shown;
}

}  // namespace

OSDescriptionText OSDescriptionFrom(const std::string& osRelease, const QString& kernelRelease,
                                    const QString& machine) {
  std::string prettyName;
  std::string name;
  std::size_t start = 0;
  while (start < osRelease.size()) {
    std::size_t end = osRelease.find('\n', start);
    // A last line without a newline still counts: it runs to the end of the text, and `start` then
    // moves past the end and stops the loop.
    if (end == std::string::npos) end = osRelease.size();
    const std::string line = osRelease.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    // Blank lines and comments without an equals sign are skipped here. A comment that has one
    // yields a key starting with "#", which matches neither name below.
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    // The whole key is compared, so PRETTY_NAME is not mistaken for NAME. If a key appears twice,
    // the later line wins.
    if (key == "PRETTY_NAME") prettyName = OsReleaseValue(line.substr(equals + 1));
    if (key == "NAME") name = OsReleaseValue(line.substr(equals + 1));
  }
  OSDescriptionText text;
  // An empty PRETTY_NAME counts as missing, so NAME is used, and "Linux" when that is empty too.
  const std::string& chosen = !prettyName.empty() ? prettyName : name;
  text.Name = chosen.empty() ? QStringLiteral("Linux") : QString::fromStdString(chosen);
  text.Version = kernelRelease;
  if (!machine.isEmpty())
    text.Version += (text.Version.isEmpty() ? QString() : QStringLiteral(" ")) + machine;
  return text;
}

OSDescriptionText OSDescription() {
  // os-release(5): /etc first, the vendor's copy in /usr/lib otherwise.
  auto contents = platform::ReadWholeFile("/etc/os-release", 1 << 16);
  // The second file is tried only if the first could not be read. If both fail, the empty text
  // below makes the name "Linux".
  if (!contents) contents = platform::ReadWholeFile("/usr/lib/os-release", 1 << 16);
  struct utsname names {};
  QString release;
  QString machine;
  // When uname fails, both strings stay empty and the version comes out empty.
  if (uname(&names) == 0) {
    release = QString::fromUtf8(names.release);
    machine = QString::fromUtf8(names.machine);
  }
  return OSDescriptionFrom(contents.value_or(std::string()), release, machine);
}

QString YesNo(bool flag) {
  return flag ? QStringLiteral("yes") : QStringLiteral("no");
}

QString DemandWord(TFileAttributeStatus demand) {
  switch (demand) {
    case TFileAttributeStatus::fsSet:
      return QStringLiteral("yes");
    case TFileAttributeStatus::fsIgnore:
      return QStringLiteral("irrelevant");
    case TFileAttributeStatus::fsUnset:
    default:
      return QStringLiteral("no");
  }
}

QString HexText(std::uint64_t value, int digits) {
  // 255 with 8 digits gives 000000FF. The width is a minimum, so a value needing nine digits is
  // written in full.
  return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString FileVersionText(const QString& version) {
  // "0.1.0" splits into three parts and gains one zero. A version with more than four parts is
  // left as it is.
  QStringList parts = version.split(u'.');
  while (parts.size() < 4)
    parts.append(QStringLiteral("0"));
  return parts.join(u'.');
}

std::string DefaultSearchLogPath() {
  QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop.isEmpty()) desktop = QDir::homePath() + QStringLiteral("/Desktop");
  if (!desktop.endsWith(u'/')) desktop += u'/';
  // The path becomes bytes in the file system's encoding, the form in which Save takes it.
  return QFile::encodeName(desktop + QString::fromLatin1(kSearchLogFileName)).toStdString();
}

void SearchLog::Add(const QString& line) {
  // The mutex is not recursive, so code already holding it has to call AddLocked; calling Add
  // there would lock it twice.
  std::lock_guard lock(mutex_);
  AddLocked(line.toStdString());
}

// The caller holds mutex_. Lines with paths or names come here directly, because passing them
// through QString could alter bytes that are not valid UTF-8.
void SearchLog::AddLocked(std::string line) {
  lines_.push_back(std::move(line));
}

void SearchLog::LogBegin(const QString& programVersion, const OSDescriptionText& system) {
  {
    // The inner block releases the lock before the first Add, which takes it again for itself.
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  Add(QStringLiteral("KVO Debug LOG file (Rel. 1.2)"));
  Add(QString());
  Add(QStringLiteral("Environment:"));
  Add(QStringLiteral("- Trawlix ") + FileVersionText(programVersion));
  Add(QStringLiteral("- ") + system.Name + QStringLiteral(", version ") + system.Version);
  Add(QString());
  Add(QStringLiteral("Criteria: "));
}

void SearchLog::LogCriteria(const SearchQuery& query, const TSearchCriteria& criteria) {
  // The Shown record wins when the query has one; otherwise the same fields are rebuilt from the
  // query. Only exclusions, phrase, attributes and dates come from it; the other lines read
  // `query` or `criteria`.
  const ShownCriteria shown = query.Shown.value_or(ShownByQuery(query));
  if (query.Run.RecycleBinScan) Add(QStringLiteral("- Recycle Bin scan"));
  Add(QStringLiteral("- File Name=") + kQuote + TrimBlanks(TextFromRawBytes(query.NameMasks)) +
      kQuote);
  // A pattern says so where masks say how Smart Search changed them, which
  // it never does to a pattern; a log of masks reads as it always did.
  if (query.NameRegex)
    Add(QStringLiteral("- File Name Regular Expression: yes"));
  else if (query.SmartSearch)
    Add(QStringLiteral("- Smart Search=") + kQuote +
        QString::fromStdString(criteria.Files.FileName) + kQuote);
  else
    Add(QStringLiteral("- Smart Search: no"));
  {
    // The location keeps its raw bytes, as the file name and folder of a match do.
    std::lock_guard lock(mutex_);
    // Uses AddLocked under a lock of its own, since Add accepts only a QString.
    AddLocked("- Location=\"" + criteria.Files.Location + "\"");
  }
  Add(QStringLiteral("- Subfolders: ") + YesNo(criteria.Files.Subfolders));
  if (shown.Exclusions)
    Add(QStringLiteral("- Exclude=") + kQuote + *shown.Exclusions + kQuote);
  else
    Add(QStringLiteral("- Exclude: no"));
  if (shown.Phrase)
    Add(QStringLiteral("- Content=") + kQuote + *shown.Phrase + kQuote + QStringLiteral(" (") +
        PhraseModeWord(query.Mode) + QStringLiteral(")"));
  else
    Add(QStringLiteral("- Content: no"));
  Add(QStringLiteral("- Ignore Case: ") + YesNo(query.IgnoreCase));
  Add(QStringLiteral("- Whole Word: ") + YesNo(query.WholeWord));
  Add(QStringLiteral("- Use Wildcard: ") + YesNo(query.UseWildcard));
  if (query.LookInsideDocuments) Add(QStringLiteral("- Look Inside Documents: yes"));

  // Labels and demands are paired by index, so this order has to follow that of the query's
  // attributes. The compiler rejects a label too many, but not one too few.
  static const char* const kAttributeLabels[kAttributeCount] = {
      "-- Archive: ",      "-- Read Only: ",  "-- Hidden: ",    "-- System: ",
      "-- Directory: ",    "-- Compressed: ", "-- Encrypted: ", "-- Offline: ",
      "-- ReparsePoint: ", "-- SparseFile: ", "-- Temporary: "};
  for (int i = 0; i < kAttributeCount; ++i)
    Add(QString::fromLatin1(kAttributeLabels[i]) +
        DemandWord(shown.Attributes[static_cast<std::size_t>(i)]));

  // The bounds are held in bytes and the division drops the remainder, so 1536 bytes show as 1KB.
  Add(QStringLiteral("- Minimum File Size: ") + QString::number(criteria.Size.Min / 1024) +
      QStringLiteral("KB"));
  Add(QStringLiteral("- Maximum File Size: ") + QString::number(criteria.Size.Max / 1024) +
      QStringLiteral("KB (0 = no limit)"));
  const bool anyTimeBound =
      shown.BeforeDate || shown.BeforeTime || shown.AfterDate || shown.AfterTime;
  Add(QStringLiteral("- Match TimeStamp: ") + YesNo(anyTimeBound));
  // Returns before the kind line, as a kind means nothing without a bound. Criteria lines that do
  // not concern dates therefore belong above this point.
  if (!anyTimeBound) return;
  const QString kindLine = DateKindLine(shown.DateKind);
  if (!kindLine.isEmpty()) Add(kindLine);
  if (shown.BeforeDate) Add(QStringLiteral("-- Before date: ") + DateOnlyText(*shown.BeforeDate));
  if (shown.BeforeTime) Add(QStringLiteral("-- Before time: ") + TimeOnlyText(*shown.BeforeTime));
  if (shown.AfterDate) Add(QStringLiteral("-- After date: ") + DateOnlyText(*shown.AfterDate));
  if (shown.AfterTime) Add(QStringLiteral("-- After time: ") + TimeOnlyText(*shown.AfterTime));
}

void SearchLog::LogSettings(const SearchLogSettings& settings, TDateTime now) {
  Add(QString());
  Add(QStringLiteral("Settings:"));
  if (settings.Threaded)
    Add(QStringLiteral("- Threaded search mode, pririty level:") +
        QString::number(settings.Priority));
  else
    Add(QStringLiteral("- Not threaded search mode"));
  Add(QStringLiteral("- Check for updates: ") + YesNo(settings.CheckForUpdates));
  Add(QStringLiteral("- Remember Names and Paths: ") + YesNo(settings.RememberNamesAndPaths));
  Add(QStringLiteral("- Remember Checkboxes: ") + YesNo(settings.RememberCheckboxes));
  Add(QStringLiteral("- Activate from shortcuts: ") + YesNo(settings.HotKey));
  Add(QStringLiteral("- Contextual Menu Integration: ") + YesNo(settings.ContextMenu));
  Add(QStringLiteral("- Language: ") + settings.Language);
  Add(QString());
  Add(QStringLiteral("--> Search start: ") + DateTimeText(now));
}

void SearchLog::LogContentCapped(const std::string& folder, const TSearchRec& entry,
                                 std::size_t searchedBytes) {
  // The shift turns bytes into whole MiB: 67108864 gives 64. The file's full size follows in
  // hexadecimal, as in the match lines.
  std::string line =
      "Searched in part: only the first " + std::to_string(searchedBytes >> 20) + " MiB of Size=$" +
      HexText(static_cast<std::uint64_t>(entry.FullSize()), 8).toStdString() + ", Folder=\"";
  line += folder;
  line += "\", Name=\"";
  line += entry.Name;
  line += '"';
  // The line is complete before the lock is taken, so searching threads hold each other up only
  // for the append.
  std::lock_guard lock(mutex_);
  AddLocked(std::move(line));
}

void SearchLog::LogMatch(const std::string& folder, const TSearchRec& entry,
                         const TMatchInfo& info) {
  QString stamp = QStringLiteral("no");
  // A stamp of 0 is logged as "no", while a stamp that DateTimeText turns into empty text is
  // logged as "error".
  if (info.TimeStamp != 0) {
    stamp = DateTimeText(info.TimeStamp);
    if (stamp.isEmpty()) stamp = QStringLiteral("error");
  }
  // A size of 1536 shows as $00000600. The position is first cut to 32 bits, so a negative one
  // such as -1 would show as FFFFFFFF rather than as sixteen digits.
  const QString fields =
      QStringLiteral("Match: Attr=$") + HexText(info.Attr, 8) + QStringLiteral(", Size=$") +
      HexText(static_cast<std::uint64_t>(entry.FullSize()), 8) + QStringLiteral(", TimeStamp=") +
      stamp + QStringLiteral(", Content=$") +
      HexText(static_cast<std::uint32_t>(info.ContentPosition), 4) + QStringLiteral(", Folder=");
  // From here on the line is built as bytes, so the folder and name go in unchanged.
  std::string line = fields.toStdString();
  line += '"';
  line += folder;
  line += "\", Name=\"";
  line += entry.Name;
  line += '"';
  std::lock_guard lock(mutex_);
  AddLocked(std::move(line));
}

void SearchLog::LogUnsearched(const UnsearchedLocation& location) {
  // The folder keeps its raw bytes, as in the match lines.
  std::string line = UnsearchedLocationsNote({location});
  std::lock_guard lock(mutex_);
  AddLocked(std::move(line));
}

void SearchLog::LogUnreadDocuments(std::vector<UnreadDocument> documents) {
  // The list was passed by value, so sorting it leaves the caller's order alone.
  std::sort(documents.begin(), documents.end());
  // One lock covers the whole loop, so lines from other threads cannot fall between these.
  std::lock_guard lock(mutex_);
  for (const UnreadDocument& document : documents)
    AddLocked("Could not read \"" + document.Path + "\" (" + document.Reason + ")");
}

// Each line takes the lock separately, so a match logged meanwhile could land among or after the
// end lines. Call this once the searching threads have finished adding.
void SearchLog::LogEnd(bool stopped, TDateTime now) {
  if (stopped) Add(QStringLiteral("(Search stopped by user)"));
  Add(QStringLiteral("--> Search end: ") + DateTimeText(now));
  Add(QString());
  Add(QStringLiteral("[End Of File]"));
}

std::string SearchLog::Contents() const {
  std::lock_guard lock(mutex_);
  // The first pass adds up the exact length, with 2 bytes per line for CR LF, so the text is built
  // without reallocating. Both passes run under one lock, so the lines cannot change in between.
  std::size_t size = 0;
  for (const std::string& line : lines_)
    size += line.size() + 2;
  std::string contents;
  contents.reserve(size);
  for (const std::string& line : lines_) {
    contents += line;
    contents += "\r\n";
  }
  return contents;
}

std::vector<std::string> SearchLog::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made while the lock is held, so the caller can read it freely as the search goes
  // on.
  return lines_;
}

bool SearchLog::Save(const std::string& path, int* error) const {
  // Contents takes and releases the lock before the write begins, so a slow disk does not hold up
  // threads that add lines. Lines added after that are not in the file.
  return platform::WriteFileAtomically(path, Contents(), 0666, error);
}

}  // namespace trawlix
