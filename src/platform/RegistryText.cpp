// Reading and writing the hive's REGEDIT5 text, and the key tree they share.
#include "platform/RegistryText.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <unordered_set>

#include "platform/Utf8.h"

namespace trawlix::platform {

namespace {

// The parser accepts either header on the first non-blank line, compared case-sensitively after
// trimming, while FormatRegistryText writes this one.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Builds the lookup key for both indexes of the tree. Bytes outside A-Z pass unchanged, so UTF-8
// sequences stay intact, but non-ASCII letters that differ in case count as different names.
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    c = LowerAscii(c);
  return folded;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Keeps the leading blanks: a continuation line of hex data must stay indented, or the next read
// would not take it as a continuation.
std::string_view RightTrimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameRegistryName(text.substr(0, prefix.size()), prefix);
}

// Path below `ancestor` (not equal to it).
bool IsBelow(std::string_view path, std::string_view ancestor) {
  // The size test comes first so that the index is in range. The separator test keeps siblings
  // apart: "A\Soft2" is not below "A\Soft", though it starts with the same characters.
  return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
         SameRegistryName(path.substr(0, ancestor.size()), ancestor);
}

// A file exported by the real regedit is UTF-16; it is read by converting it
// to the UTF-8 this hive stores. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  // An odd last byte is dropped, since a unit needs both of its bytes.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // A high surrogate counts as half of a pair when a complete second unit follows, hence i + 3.
    // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
    // then skips the low half.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
  }
  return out;
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the closing
// quote. Besides regedit's \\ and \" the writer uses \n, \r and \0, so that a
// value with line breaks stays on one line; other escapes are kept as written.
bool ReadQuoted(std::string_view text, std::size_t& pos, std::string& out) {
  // Returns false when the text ends before a closing quote, with pos at the end and `out` holding
  // what was read so far. Callers must check the result before they use `out`.
  out.clear();
  ++pos;
  while (pos < text.size()) {
    const std::size_t special = text.find_first_of("\"\\", pos);
    if (special == std::string_view::npos) break;
    out.append(text.substr(pos, special - pos));
    pos = special;
    if (text[pos] == '"') {
      ++pos;
      return true;
    }
    // A lone backslash at the end has nothing to escape, so the text counts as unterminated.
    if (pos + 1 >= text.size()) break;
    const char next = text[pos + 1];
    pos += 2;
    switch (next) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '0':
        out += '\0';
        break;
      default:
        // Both characters are kept, so \q reads as a backslash and a q. The writer then doubles
        // the backslash, and the next read gives the same two characters.
        out += '\\';
        out += next;
    }
  }
  pos = text.size();
  return false;
}

// The inverse of ReadQuoted: the five characters escaped here are the five escapes decoded there.
// A new escape has to be added to both, or values would change on a round trip.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  // Runs without a character to escape go in whole: values may be long.
  constexpr std::string_view kEscaped("\\\"\n\r\0", 5);
  for (std::size_t start = 0;;) {
    const std::size_t special = text.find_first_of(kEscaped, start);
    // With nothing left to escape, special is npos and the huge count is cut to the rest of the
    // text, so the tail is appended before the loop ends.
    out.append(text.substr(start, special - start));
    if (special == std::string_view::npos) break;
    start = special + 1;
    switch (text[special]) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
    }
  }
  out += '"';
}

// Exactly eight hex digits, as every writer of the format puts them: a
// shorter run is a cut line, and reading it would change the number.
bool ParseDword(std::string_view digits, std::int32_t& number) {
  if (digits.size() != 8) return false;
  std::uint32_t value = 0;
  for (const char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  // The bits are kept and the top one becomes the sign: 0000001f gives 31 and ffffffff gives -1,
  // which FormatRegistryText writes back as ffffffff.
  number = static_cast<std::int32_t>(value);
  return true;
}

// Binary data as regedit writes it after "hex:" or "hex(N):": two-digit hex
// bytes separated by commas, a line continued with "\" and indented.
bool IsWellFormedHexData(std::string_view data) {
  const std::size_t colon = data.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view type = data.substr(0, colon);
  // A bare "hex" has three characters and needs no check. The longer form needs at least one hex
  // digit in the parentheses: for "hex(2)" the size is 6 and substr(4, 1) is "2".
  if (type.size() > 3) {  // "hex(N)"
    if (type.size() < 6 || type[3] != '(' || type.back() != ')') return false;
    for (const char c : type.substr(4, type.size() - 5)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
  }
  // Layout is removed first, so the check below sees one unbroken run of bytes however the data
  // was split over lines.
  std::string bytes;
  for (const char c : data.substr(colon + 1)) {
    if (c != '\\' && c != '\r' && c != '\n' && !IsBlank(c)) bytes += c;
  }
  if (bytes.empty()) return true;
  // "hh" then ",hh" repeated; a trailing comma is allowed before a break.
  if (bytes.back() == ',') bytes.pop_back();
  // n bytes take 3n - 1 characters: "01,02" has 5, and 5 % 3 is 2. Every third position must then
  // be a comma.
  if (bytes.size() % 3 != 2) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool comma = i % 3 == 2;
    if (comma ? bytes[i] != ',' : !std::isxdigit(static_cast<unsigned char>(bytes[i])))
      return false;
  }
  return true;
}

// Splits text into lines at CR LF, LF or CR.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::string_view Peek() const { return LineAt(pos_, nullptr); }
  std::string_view Next() {
    std::size_t next = 0;
    const std::string_view line = LineAt(pos_, &next);
    pos_ = next;
    return line;
  }

 private:
  // Finds the line at `start` without its line end. Next passes `next` to learn where the
  // following line begins; Peek passes null and moves nothing. CR LF counts as one break, so it
  // does not yield an extra empty line.
  std::string_view LineAt(std::size_t start, std::size_t* next) const {
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n')
      ++end;
    if (next) {
      std::size_t after = end;
      if (after < text_.size())
        after +=
            (text_[after] == '\r' && after + 1 < text_.size() && text_[after + 1] == '\n') ? 2 : 1;
      *next = after;
    }
    return text_.substr(start, end - start);
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

class Parser {
 public:
  // Good for one call per Parser, because the result is moved out at the end. `converted` lives at
  // this level because `bytes`, and each line cut from it, may point into it until parsing is
  // done.
  ParsedRegistry Parse(std::string_view bytes) {
    std::string converted;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
      converted = Utf16ToUtf8(bytes.substr(2), false);
      bytes = converted;
      result_.needsBackup = true;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
      converted = Utf16ToUtf8(bytes.substr(2), true);
      bytes = converted;
      result_.needsBackup = true;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
      bytes.remove_prefix(3);
    }

    LineReader lines(bytes);
    bool headerSeen = false;
    while (!lines.AtEnd()) {
      const std::string_view line = Trimmed(lines.Next());
      if (line.empty()) continue;
      // Only the first non-blank line can be the header. If it is something else, it goes on to
      // ReadLine like any other line, so a file that starts straight with a key loses nothing.
      if (!headerSeen) {
        headerSeen = true;
        if (line == kHeader || line == kOldHeader) continue;
        result_.needsBackup = true;  // foreign: read what is valid, keep the original
      }
      ReadLine(line, lines);
    }
    return std::move(result_);
  }

 private:
  void Damaged() {
    ++result_.damagedLines;
    result_.needsBackup = true;
  }

  // Expects a trimmed, non-empty line. A value line is accepted only under a valid key header;
  // elsewhere it counts as damaged. The reader is passed on because a hex value may take further
  // lines.
  void ReadLine(std::string_view line, LineReader& lines) {
    if (line.front() == ';') {
      result_.needsBackup = true;  // comments are not kept on rewrite
      return;
    }
    if (line.front() == '[') {
      ReadKeyHeader(line);
      return;
    }
    if ((line.front() == '"' || line.front() == '@') && haveKey_) {
      ReadValue(line, lines);
      return;
    }
    Damaged();
  }

  void ReadKeyHeader(std::string_view line) {
    // Cleared before any check, so that values after a broken or deleting header are not added to
    // the previous key. It also keeps currentKeyPosition_ from being used after a deletion has
    // shifted the keys.
    haveKey_ = false;
    if (line.size() < 3 || line.back() != ']') {
      Damaged();
      return;
    }
    const std::string_view inner = line.substr(1, line.size() - 2);
    if (inner.front() == '-') {  // regedit's "delete this key"
      result_.tree.DeleteKey(inner.substr(1));
      return;
    }
    // A header that repeats an earlier key gets that key's position back, so the values of both
    // sections end up in one key and a later value replaces an earlier one of the same name.
    currentKeyPosition_ = result_.tree.CreateStoredKeyOnly(inner);
    currentKey_ = std::string(inner);
    haveKey_ = true;
  }

  // The value reaches the tree only at the end, once all of it has proved valid. A damaged line
  // therefore leaves an earlier value of the same name as it was.
  void ReadValue(std::string_view line, LineReader& lines) {
    RegistryValue value;
    std::size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else if (!ReadQuoted(line, pos, value.name)) {
      Damaged();
      return;
    }
    while (pos < line.size() && IsBlank(line[pos]))
      ++pos;
    if (pos >= line.size() || line[pos] != '=') {
      Damaged();
      return;
    }
    const std::string_view data = Trimmed(line.substr(pos + 1));
    if (data == "-") {
      result_.tree.DeleteValue(currentKey_, value.name);
      return;
    }
    if (!data.empty() && data.front() == '"') {
      std::size_t at = 0;
      // Text after the closing quote makes the line damaged, as does a missing quote.
      if (!ReadQuoted(data, at, value.text) || at != data.size()) {
        Damaged();
        return;
      }
      value.kind = RegistryValueKind::String;
    } else if (StartsWithNoCase(data, "dword:")) {
      // The 6 is the length of "dword:". Blanks after the colon are not skipped: "dword: 0000001f"
      // leaves nine characters and is rejected.
      if (!ParseDword(data.substr(6), value.number)) {
        Damaged();
        return;
      }
      value.kind = RegistryValueKind::Dword;
    } else if (StartsWithNoCase(data, "hex:") || StartsWithNoCase(data, "hex(")) {
      // Binary and other typed data stay as written, continuation lines included:
      // a trailing "\" continues on the next line, which regedit indents.
      value.kind = RegistryValueKind::Other;
      value.text = std::string(data);
      while (!value.text.empty() && value.text.back() == '\\' && !lines.AtEnd()) {
        // Looks before consuming: a line that is blank or not indented ends the value and stays in
        // the reader, so a following key header or value is not swallowed by a cut one.
        const std::string_view next = lines.Peek();
        if (next.empty() || !IsBlank(next.front()) || Trimmed(next).empty()) break;
        value.text += "\r\n";
        value.text += RightTrimmed(lines.Next());
      }
      // Checked after the continuation lines are consumed, so malformed data counts as one damaged
      // line however many lines it spans.
      if (!IsWellFormedHexData(value.text)) {
        Damaged();
        return;
      }
    } else {
      Damaged();
      return;
    }
    result_.tree.SetValueAt(currentKeyPosition_, std::move(value));
  }

  ParsedRegistry result_;
  std::string currentKey_;
  std::size_t currentKeyPosition_ = 0;  // in the tree; only keys' deletion moves it
  bool haveKey_ = false;
};

}  // namespace

bool SameRegistryName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool RegistryTree::KeyExists(std::string_view path) const {
  // A path of one level counts as existing even when nothing is stored for it, so CreateKey does
  // not store a bare root.
  if (path.find('\\') == std::string_view::npos && !path.empty()) return true;  // a root
  if (FindKey(path)) return true;
  // Reached only when the key itself is not stored. It scans the keys for one that implies this
  // path, so a miss costs time in proportion to their number.
  return std::any_of(keys_.begin(), keys_.end(),
                     [&](const RegistryKey& key) { return IsBelow(key.path, path); });
}

// The pointer goes into keys_, so adding or deleting a key can invalidate it.
const RegistryKey* RegistryTree::FindKey(std::string_view path) const {
  const auto found = index_.find(Folded(path));
  return found == index_.end() ? nullptr : &keys_[found->second];
}

const RegistryValue* RegistryTree::FindValue(std::string_view path, std::string_view name) const {
  const RegistryKey* key = FindKey(path);
  if (!key) return nullptr;
  const auto found = key->valueIndex.find(Folded(name));
  return found == key->valueIndex.end() ? nullptr : &key->values[found->second];
}

std::vector<std::string> RegistryTree::ChildNames(std::string_view path) const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const RegistryKey& key : keys_) {
    if (!IsBelow(key.path, path)) continue;
    // For path "HKEY_CURRENT_USER" and key "HKEY_CURRENT_USER\Software\Velmora", the rest is
    // "Software\Velmora" and the cut below leaves "Software". Without a further separator the
    // whole rest is the name.
    std::string_view rest = std::string_view(key.path).substr(path.size() + 1);
    rest = rest.substr(0, rest.find('\\'));
    // Several keys may share a child, perhaps in different case. The folded set lets it through
    // once, in the spelling met first.
    if (seen.insert(Folded(rest)).second) names.emplace_back(rest);
  }
  return names;
}

std::size_t RegistryTree::CreateStoredKeyOnly(std::string_view path) {
  return static_cast<std::size_t>(&StoredKey(path) - keys_.data());
}

void RegistryTree::CreateKey(std::string_view path) {
  // Goes from the root down, so parents are stored before their children. For "R\A\B" it tries
  // "R", which counts as existing, then "R\A", and the full path after the loop. Parents implied
  // by a deeper key are not stored either.
  for (std::size_t slash = path.find('\\'); slash != std::string_view::npos;
       slash = path.find('\\', slash + 1)) {
    const std::string_view parent = path.substr(0, slash);
    if (!KeyExists(parent)) StoredKey(parent);
  }
  if (!KeyExists(path)) StoredKey(path);
}

void RegistryTree::SetValue(std::string_view path, RegistryValue value) {
  if (!FindKey(path)) CreateKey(path);
  SetValueAt(static_cast<std::size_t>(&StoredKey(path) - keys_.data()), std::move(value));
}

void RegistryTree::SetValueAt(std::size_t position, RegistryValue value) {
  RegistryKey& key = keys_[position];
  // The current count is the position a new value will get. If the folded name is already indexed,
  // try_emplace changes nothing and `found` gives the existing position, so a replaced value keeps
  // its place in the order.
  const auto [found, inserted] = key.valueIndex.try_emplace(Folded(value.name), key.values.size());
  if (inserted) {
    key.values.push_back(std::move(value));
    return;
  }
  RegistryValue& existing = key.values[found->second];
  value.name = existing.name;  // the stored spelling of a name stays
  existing = std::move(value);
}

bool RegistryTree::DeleteValue(std::string_view path, std::string_view name) {
  const auto found = index_.find(Folded(path));
  if (found == index_.end()) return false;
  RegistryKey& key = keys_[found->second];
  const auto position = key.valueIndex.find(Folded(name));
  if (position == key.valueIndex.end()) return false;
  // Copied first, because erasing the index entry invalidates the iterator.
  const std::size_t erased = position->second;
  key.valueIndex.erase(position);
  key.values.erase(key.values.begin() + static_cast<std::ptrdiff_t>(erased));
  // Later values have moved down by one, and their index entries must follow: with a, b, c stored,
  // deleting b moves c from 2 to 1. The cost grows with the number of values in the key.
  for (auto& [folded, at] : key.valueIndex) {
    if (at > erased) --at;
  }
  return true;
}

bool RegistryTree::DeleteKey(std::string_view path) {
  const std::string doomed(path);  // `path` may point into a key about to go
  const auto before = keys_.size();
  std::erase_if(keys_, [&](const RegistryKey& key) {
    // The second test also lets a key that exists only through its sub-keys be deleted.
    return SameRegistryName(key.path, doomed) || IsBelow(key.path, doomed);
  });
  if (keys_.size() == before) return false;
  // Erasing shifts the keys behind the removed ones, so the stored positions are rebuilt. When
  // nothing was removed they still hold, and the early return skips this.
  Reindex();
  return true;
}

// Finds or appends the key, without its parents. An existing key keeps its spelling. The reference
// lasts until keys are next added or deleted, since the vector may then move its elements.
RegistryKey& RegistryTree::StoredKey(std::string_view path) {
  const auto [found, inserted] = index_.try_emplace(Folded(path), keys_.size());
  if (inserted) keys_.push_back(RegistryKey{std::string(path), {}, {}});
  return keys_[found->second];
}

void RegistryTree::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i)
    index_.emplace(Folded(keys_[i].path), i);
}

namespace {
std::atomic<std::size_t> gParseCount{0};
}  // namespace

ParsedRegistry ParseRegistryText(std::string_view bytes) {
  // Relaxed order is enough: this is a plain count, and no other data is published through it.
  gParseCount.fetch_add(1, std::memory_order_relaxed);
  return Parser().Parse(bytes);
}

std::size_t RegistryParseCount() {
  return gParseCount.load(std::memory_order_relaxed);
}

std::string FormatRegistryText(const RegistryTree& tree) {
  std::string out;
  out += kHeader;
  out += "\r\n\r\n";
  for (const RegistryKey& key : tree.Keys()) {
    out += '[';
    out += key.path;
    out += "]\r\n";
    for (const RegistryValue& value : key.values) {
      // The default value must go out as a bare @, the form the parser reads back as the empty
      // name.
      if (value.name.empty()) {
        out += '@';
      } else {
        AppendQuoted(out, value.name);
      }
      out += '=';
      switch (value.kind) {
        case RegistryValueKind::String:
          AppendQuoted(out, value.text);
          break;
        case RegistryValueKind::Dword: {
          char digits[16];
          // ParseDword accepts exactly eight digits, so the zero padding is required: 31 is
          // written as dword:0000001f. With the prefix and the terminator this takes 15 of the 16
          // characters.
          std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value.number));
          out += digits;
          break;
        }
        case RegistryValueKind::Other:
          // Written without escaping, since the text is the original data with its type prefix and
          // any continuation lines, CR LF included.
          out += value.text;
          break;
      }
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace trawlix::platform
