// The found-files list's filter: reading the typed words and testing rows.
// A keystroke re-tests every row, so the common case (ASCII words and names)
// stays on folded bytes and a folder's location is tested once for its rows.
#include "core/search/ListFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/FileNameParts.h"

namespace trawlix {

namespace {

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldedAsciiBytes(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
  return folded;
}

FilterText MakeFilterText(const QString& word) {
  FilterText text;
  const QByteArray utf8 = word.toUtf8();
  text.IsAscii = IsAsciiText(std::string_view(utf8.constData(), utf8.size()));
  if (text.IsAscii)
    text.AsciiFolded = FoldedAsciiBytes(std::string_view(utf8.constData(), utf8.size()));
  text.Folded = word.toCaseFolded();
  text.HasSlash = word.contains(QLatin1Char('/'));
  return text;
}

std::string FoldedExtension(std::string_view extension) {
  if (IsAsciiText(extension)) return FoldedAsciiBytes(extension);
  return QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()))
      .toCaseFolded()
      .toUtf8()
      .toStdString();
}

// Whether `haystack` (raw name or path bytes) holds `needle`, letters folded.
bool ContainsText(std::string_view haystack, const FilterText& needle) {
  if (needle.IsAscii && IsAsciiText(haystack)) {
    const std::string& wanted = needle.AsciiFolded;
    if (wanted.size() > haystack.size()) return false;
    const auto found = std::search(haystack.begin(), haystack.end(), wanted.begin(), wanted.end(),
                                   [](char a, char b) { return FoldAscii(a) == b; });
    return found != haystack.end() || wanted.empty();
  }
  // Bytes that are not UTF-8 show as U+FFFD, as the list shows them.
  return QString::fromUtf8(haystack.data(), static_cast<qsizetype>(haystack.size()))
      .toCaseFolded()
      .contains(needle.Folded);
}

// Splits at blanks; a double quote starts or ends a run kept in one word.
QStringList SplitWords(const QString& text) {
  QStringList words;
  QString word;
  bool quoted = false;
  bool any = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      any = true;
    } else if (!quoted && c.isSpace()) {
      if (any) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words << word;
  words.removeAll(QString());
  return words;
}

// A plain piece: a word that is not a size, extension or mask word.
bool IsPieceWord(const QString& word) {
  return !word.startsWith(QLatin1String("size"), Qt::CaseInsensitive) &&
         !word.startsWith(QLatin1String("ext:"), Qt::CaseInsensitive) &&
         !word.contains(QLatin1Char('*')) && !word.contains(QLatin1Char('?'));
}

struct RelationWord {
  const char* Text;
  SizeBound::Relation Is;
};
// Two-character relations first, so that "size>=" is not read as "size>".
constexpr RelationWord kRelations[] = {
    {"size>=", SizeBound::Relation::GreaterOrEqual}, {"size<=", SizeBound::Relation::LessOrEqual},
    {"size>", SizeBound::Relation::Greater},         {"size<", SizeBound::Relation::Less},
    {"size=", SizeBound::Relation::Equal},
};

bool SizeHolds(const SizeBound& bound, std::int64_t size) {
  switch (bound.Is) {
    case SizeBound::Relation::Less:
      return size < bound.Bytes;
    case SizeBound::Relation::LessOrEqual:
      return size <= bound.Bytes;
    case SizeBound::Relation::Equal:
      return size == bound.Bytes;
    case SizeBound::Relation::GreaterOrEqual:
      return size >= bound.Bytes;
    case SizeBound::Relation::Greater:
      return size > bound.Bytes;
  }
  return false;
}

// Tests rows one after another; the location results of the last folder are
// kept, since a folder's rows arrive together.
class RowMatcher {
 public:
  explicit RowMatcher(const ListFilter& filter) : filter_(filter) {
    locationHits_.resize(filter.Pieces.size());
    spanRests_.resize(filter.Pieces.size());
  }

  bool Matches(const FoundFileRow& row) {
    if (!filter_.Sizes.empty()) {
      if (row.IsFolder) return false;
      for (const SizeBound& bound : filter_.Sizes)
        if (!SizeHolds(bound, row.Size)) return false;
    }
    if (!filter_.ExtensionSets.empty()) {
      const std::string extension = FoldedExtension(platform::ExtensionOf(row.Name));
      for (const std::vector<std::string>& set : filter_.ExtensionSets)
        if (std::find(set.begin(), set.end(), extension) == set.end()) return false;
    }
    for (const platform::NameMask& mask : filter_.Masks)
      if (!mask.Matches(row.Name)) return false;
    if (filter_.Pieces.empty()) return true;

    const FoundFolder* folder = row.Folder.get();
    if (folder != lastFolder_) {
      lastFolder_ = folder;
      const std::string_view location = folder ? std::string_view(folder->Raw) : std::string_view();
      for (std::size_t i = 0; i < filter_.Pieces.size(); ++i) {
        locationHits_[i] = ContainsText(location, filter_.Pieces[i]);
        FindSpanRests(location, filter_.Pieces[i], spanRests_[i]);
      }
    }
    for (std::size_t i = 0; i < filter_.Pieces.size(); ++i) {
      const FilterText& piece = filter_.Pieces[i];
      if (locationHits_[i] || ContainsText(row.Name, piece)) continue;
      // A piece with a "/" may start in the location and end in the name.
      if (!piece.HasSlash || !folder) return false;
      if (piece.IsAscii && IsAsciiText(row.Name)) {
        // The location ends in "/": the piece spans only at one of its own
        // "/"s, whose start the folder's end already matched.
        const bool spans =
            std::any_of(spanRests_[i].begin(), spanRests_[i].end(), [&](std::string_view rest) {
              return rest.size() <= row.Name.size() &&
                     std::equal(rest.begin(), rest.end(), row.Name.begin(),
                                [](char want, char have) { return FoldAscii(have) == want; });
            });
        if (!spans) return false;
        continue;
      }
      path_.assign(folder->Raw);
      path_ += row.Name;
      if (!ContainsText(path_, piece)) return false;
    }
    return true;
  }

 private:
  // For an ASCII piece with "/": the rests after each "/" whose part up to
  // it ends the folder's location; a name starting with a rest completes it.
  static void FindSpanRests(std::string_view location, const FilterText& piece,
                            std::vector<std::string_view>& rests) {
    rests.clear();
    if (!piece.HasSlash || !piece.IsAscii || !IsAsciiText(location)) return;
    const std::string& text = piece.AsciiFolded;
    for (std::size_t cut = 1; cut <= text.size(); ++cut) {
      if (text[cut - 1] != '/' || cut > location.size()) continue;
      const std::string_view head(text.data(), cut);
      const std::string_view tail = location.substr(location.size() - cut);
      if (std::equal(head.begin(), head.end(), tail.begin(),
                     [](char want, char have) { return FoldAscii(have) == want; }))
        rests.emplace_back(text.data() + cut, text.size() - cut);
    }
  }

  const ListFilter& filter_;
  std::vector<std::vector<std::string_view>> spanRests_;
  const FoundFolder* lastFolder_ = nullptr;
  std::vector<char> locationHits_;
  std::string path_;
};

}  // namespace

std::optional<std::int64_t> ParseFilterSize(const QString& text) {
  QString number = text.trimmed().toLower();
  if (number.endsWith(QLatin1Char('b'))) number.chop(1);
  double unit = 1;
  if (!number.isEmpty()) {
    const char suffix = number.back().toLatin1();
    const char* units = "kmgt";
    if (const char* at = std::strchr(units, suffix); at && suffix != '\0') {
      unit = std::pow(1024.0, static_cast<double>(at - units + 1));
      number.chop(1);
    }
  }
  if (number.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || value < 0 || std::isnan(value)) return std::nullopt;
  const double bytes = std::ceil(value * unit);
  if (bytes > 9.0e18) return std::nullopt;
  return static_cast<std::int64_t>(bytes);
}

ListFilter ParseListFilter(const QString& text) {
  ListFilter filter;
  for (const QString& word : SplitWords(text)) {
    const QString lower = word.toLower();
    bool read = false;
    for (const RelationWord& relation : kRelations) {
      const QLatin1String prefix(relation.Text);
      if (!lower.startsWith(prefix)) continue;
      read = true;
      if (const std::optional<std::int64_t> bytes = ParseFilterSize(word.mid(prefix.size())))
        filter.Sizes.push_back({relation.Is, *bytes});
      else
        filter.Unreadable << word;
      break;
    }
    if (read) continue;
    if (lower.startsWith(QLatin1String("ext:"))) {
      std::vector<std::string> set;
      for (QString extension : word.mid(4).split(QLatin1Char(','))) {
        if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
        set.push_back(extension.toCaseFolded().toUtf8().toStdString());
      }
      filter.ExtensionSets.push_back(std::move(set));
    } else if (word.contains(QLatin1Char('*')) || word.contains(QLatin1Char('?'))) {
      filter.Masks.emplace_back(word.toUtf8().toStdString());
    } else {
      filter.Pieces.push_back(MakeFilterText(word));
    }
  }
  return filter;
}

bool FilterMatches(const ListFilter& filter, const FoundFileRow& row) {
  return RowMatcher(filter).Matches(row);
}

std::vector<std::uint32_t> ShownRowsAmong(const FoundFileListStore& rows, const ListFilter& filter,
                                          const std::vector<std::uint32_t>& among) {
  std::vector<std::uint32_t> shown;
  RowMatcher matcher(filter);
  for (const std::uint32_t index : among)
    if (index < rows.size() && matcher.Matches(rows[index])) shown.push_back(index);
  return shown;
}

bool FilterNarrows(const QString& before, const QString& after) {
  const QStringList old = SplitWords(before);
  const QStringList now = SplitWords(after);
  if (now.size() < old.size()) return false;
  for (qsizetype i = 0; i < old.size(); ++i) {
    if (now[i] == old[i]) continue;
    // Only the last old word may have grown, and only a plain piece: a
    // longer mask, size or extension word can keep other rows.
    const bool grown = i == old.size() - 1 && IsPieceWord(old[i]) && IsPieceWord(now[i]) &&
                       now[i].startsWith(old[i]);
    if (!grown) return false;
  }
  return true;
}

std::vector<std::uint32_t> ShownRows(const FoundFileListStore& rows, const ListFilter& filter) {
  std::vector<std::uint32_t> shown;
  RowMatcher matcher(filter);
  for (std::size_t index = 0; index < rows.size(); ++index)
    if (matcher.Matches(rows[index])) shown.push_back(static_cast<std::uint32_t>(index));
  return shown;
}

}  // namespace trawlix
