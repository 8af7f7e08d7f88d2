// The search request: query + context -> criteria.
#include "core/search/SearchRequest.h"

#include <unistd.h>

#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <vector>

#include "core/search/RecycleBin.h"
#include "core/text/RawBytes.h"
#include "engine/FindFile.h"
#include "engine/PhraseEncoding.h"

namespace trawlix {
namespace {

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
std::string PhraseBytes(const SearchQuery& q) {
  switch (q.Mode) {
    case PhraseMode::Unicode:
      return UnicodePhrase(q.Phrase);
    case PhraseMode::Hex:
      return HexPhrase(q.Phrase);
    case PhraseMode::Regex:
      return q.Phrase;  // the pattern's own bytes: its escapes say the rest
    case PhraseMode::Text:
      break;
  }
  return TextPhrase(q.Phrase);
}

void FillLocation(const SearchQuery& q, const SearchRequestContext& context, TFileCriteria& files) {
  const QString recycleBin = context.Folders.RecycleBinPath();
  if (q.RecycleBin) {
    files.Location = Utf8(RecycleBinLocation(recycleBin, context.EnabledVolumes, context.UserId));
    files.Subfolders = true;
    return;
  }
  files.Location = q.Folders;
  // A location inside the bin is not walked into: the bin's own subfolders
  // are the deleted folders, not places the user meant to search.
  const bool insideRecycleBin = !recycleBin.isEmpty() && TextFromRawBytes(q.Folders).contains(
                                                             recycleBin, Qt::CaseInsensitive);
  files.Subfolders = q.Subfolders && !insideRecycleBin;
}

void FillAttributes(const SearchQuery& q, TSearchCriteria& criteria) {
  TFileAttributes attributes{TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                             TFileAttribute::ffHidden, TFileAttribute::ffSystem};
  if (q.FilesAndFolders) attributes.Include(TFileAttribute::ffDirectory);
  criteria.Attribute.SetAttributes(attributes);
  criteria.Attribute.SetExactMatch(false);
  for (int i = 0; i < kAttributeCount; ++i)
    criteria.AttributeEx.Set(TAttributeCriteriaEx::kFirstIndex + i,
                             q.Attributes[static_cast<std::size_t>(i)]);
}

}  // namespace

SearchRequestContext CurrentSearchRequestContext() {
  SearchRequestContext context;
  context.Folders = SpecialFolders::Current();
  context.UserId = ::getuid();
  context.ThousandsSeparators = QLocale::system().groupSeparator();
  return context;
}

SearchRequest AssembleSearchRequest(const SearchQuery& q, const SearchRequestContext& context) {
  SearchRequest request;
  request.Query = q;
  TSearchCriteria& criteria = request.Criteria;

  if (q.NameRegex) {
    // Blanks may be part of a pattern, so it is taken as given; every name
    // passes the masks and the pattern decides.
    request.TrimmedFileName = TextFromRawBytes(q.NameMasks);
    criteria.Files.FileName.assign(1, '*');
    criteria.Files.NameRegex = q.NameMasks;
  } else {
    request.TrimmedFileName = TextFromRawBytes(q.NameMasks).trimmed();
    QString fileName = request.TrimmedFileName;
    if (q.SmartSearch && !fileName.contains(QLatin1Char('*')))
      fileName = ApplySmartSearch(fileName);
    criteria.Files.FileName = Utf8(fileName);
  }

  FillLocation(q, context, criteria.Files);
  criteria.Files.MinLevel = q.MinLevel;
  criteria.Files.MaxLevel = q.MaxLevel;

  // Each mask is trimmed, and one repeated apart from letter case goes.
  QStringList excluded;
  for (const std::string& mask : q.Exclusions)
    AddSplitItems(excluded, TextFromRawBytes(mask));
  criteria.Files.Excluded = Utf8List(excluded);
  criteria.Files.ExcludedPath = q.ExcludedPaths;

  criteria.Content.SetPhrase(q.Phrase.empty() ? std::string() : PhraseBytes(q));
  criteria.Content.SetIgnoreCase(q.IgnoreCase);
  criteria.Content.SetWholeWord(q.WholeWord);
  criteria.Content.SetRegex(q.Mode == PhraseMode::Regex);
  // "?" is a pattern's own: one optional item, not a wildcard byte.
  criteria.Content.SetUseWildcard(q.UseWildcard && q.Mode != PhraseMode::Regex);
  // Documents hold text, so a hexadecimal phrase stays on their bytes; a
  // regular expression does too, until the patterns run on streamed text.
  const bool documentText =
      q.LookInsideDocuments && q.Mode != PhraseMode::Hex && q.Mode != PhraseMode::Regex;
  criteria.Content.SetDocumentPhrase(documentText ? TextPhrase(q.Phrase) : std::string());

  FillAttributes(q, criteria);
  criteria.Size.Min = q.MinSize;
  criteria.Size.Max = q.MaxSize;
  criteria.TimeStamp = q.TimeStamps;
  return request;
}

SearchRequest AssembleSearchRequest(const SearchFormState& state,
                                    const SearchRequestContext& context) {
  std::vector<RequestNote> notes;
  SearchRequest request = AssembleSearchRequest(QueryFromForm(state, context, &notes), context);
  request.Notes = std::move(notes);
  return request;
}

void ApplySearchRequest(const SearchRequest& request, TFindFile& engine) {
  engine.Criteria.Assign(request.Criteria);
  engine.Threaded = request.Query.Run.Threaded;
  if (request.Query.Run.Priority) engine.ThreadPriority = *request.Query.Run.Priority;
}

QString ApplySmartSearch(const QString& masks) {
  // The rules are stated as a 1-based walk over a text that grows and shrinks
  // next to the walked position. The text is held as two halves around that
  // position (the part before it, and the rest reversed, its next character
  // last), so every step is constant time however many masks there are.
  // Past either end reads as a zero character, neither "*" nor a blank.
  const QChar star = QLatin1Char('*');
  const QChar blank = QLatin1Char(' ');
  const QString s = star + masks + star;
  std::vector<QChar> before(s.begin(), s.begin() + 1);
  std::vector<QChar> rest(s.rbegin(), s.rend() - 1);
  const auto previous = [&] { return before.empty() ? QChar() : before.back(); };
  const auto next = [&] { return rest.size() < 2 ? QChar() : rest[rest.size() - 2]; };
  const auto stepOver = [&] {
    before.push_back(rest.back());
    rest.pop_back();
  };
  while (!rest.empty()) {
    const QChar c = rest.back();
    if (c == QLatin1Char('.') && previous() != star) {
      before.push_back(star);
    } else if (c == QLatin1Char('.') && next() != star) {
      stepOver();
      before.push_back(star);
    } else if (c == QLatin1Char(';') && previous() == blank) {
      before.pop_back();
    } else if (c == QLatin1Char(';') && next() == blank) {
      // The blank after goes and the walk steps back to the character before.
      rest.pop_back();
      rest.back() = c;
      rest.push_back(before.back());
      before.pop_back();
    } else if (c == QLatin1Char(';') && previous() != star) {
      before.push_back(star);
    } else if (c == QLatin1Char(';') && next() != star) {
      stepOver();
      before.push_back(star);
    } else {
      stepOver();
    }
  }
  QString result(before.data(), qsizetype(before.size()));
  if (!result.endsWith(star)) result += star;
  return result;
}

void AddSplitItems(QStringList& list, const QString& text) {
  // Looked up, not compared one by one: a rules file may hold a great many.
  QSet<QString> known;
  for (const QString& item : std::as_const(list))
    known.insert(item.toCaseFolded());
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QString item = part.trimmed();
    if (item.isEmpty() || known.contains(item.toCaseFolded())) continue;
    known.insert(item.toCaseFolded());
    list.append(item);
  }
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
