/*
 * Reads RTF a byte at a time as a state machine and writes the text it finds as UTF-8. Step acts
 * on the current mode: plain text opens and closes groups or collects bytes, and a backslash leads
 * to a control word, a symbol, a hex byte or binary data. Code-page bytes wait in one run, decoded
 * before anything that must follow them. The state outlives each call, so Feed may get the input
 * cut anywhere; Finish must come last, to decode the final run and flush the sink.
 */
#include "formats/RtfText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "formats/CodePageDecoder.h"
#include "platform/Utf8.h"

namespace trawlix::formats {

namespace {

// Destinations whose content is never text a reader sees.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",    "colortbl",     "stylesheet",
    "info",       "pict",         "objdata",
    "fldinst",    "listtable",    "listoverridetable",
    "revtbl",     "rsidtbl",      "xmlnstbl",
    "filetbl",    "themedata",    "colorschememapping",
    "datastore",  "latentstyles", "pgdsctbl",
    "private",    "userprops",    "docvar",
    "bkmkstart",  "bkmkend",      "sp",
    "nonshppict", "generator",    "operator",
    "author",     "template",
};

bool IsSkippedDestination(std::string_view word) {
  return std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
         std::end(kSkippedDestinations);
}

// Control words that stand for one character.
char32_t CharacterOfWord(std::string_view word) {
  static constexpr struct {
    std::string_view word;
    char32_t character;
  } kTable[] = {
      {"tab", U'\t'},     {"cell", U'\t'},     {"emdash", 0x2014},    {"endash", 0x2013},
      {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
      {"bullet", 0x2022}, {"emspace", 0x2003}, {"enspace", 0x2002},   {"qmspace", 0x2005},
  };
  for (const auto& entry : kTable) {
    if (entry.word == word) return entry.character;
  }
  return 0;
}

// \row ends a line while \cell gives a tab, so a table row comes out as one line of tab-separated
// cells.
bool EndsLine(std::string_view word) {
  return word == "par" || word == "line" || word == "sect" || word == "page" || word == "row";
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a byte that has passed IsHexDigit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

constexpr std::string_view kSignature = "{\\rtf";
// A 33rd letter makes the document Damaged.
constexpr std::size_t kMaxWordLength = 32;
// Compared before a digit is added, so a parameter can reach 11 characters, such as a minus sign
// and ten digits; one more digit is Damaged.
constexpr std::size_t kMaxParamDigits = 10;
// Length from which a waiting run is decoded at the next suitable byte; at 16 times this, 65536
// bytes, it is decoded wherever it stands.
constexpr std::size_t kAnsiRun = 4096;

}  // namespace

struct RtfTextReader::State {
  enum class Mode { Signature, Text, Escape, Word, Param, Hex1, Hex2, Binary, Ended };

  // Settings that hold for one group. A new group starts with a copy of its parent's and closing
  // it brings the parent's back, so a skipped destination covers the groups inside it.
  struct Group {
    bool skipped = false;
    int fallbackLength = 1;  // characters after \uN that stand in for it
  };

  State(BufferedSink& sink, const ReadLimits& bounds) : out(sink), limits(bounds) {}

  BufferedSink& out;
  const ReadLimits& limits;
  Mode mode = Mode::Signature;
  std::size_t signatureSeen = 0;
  std::vector<Group> groups;
  bool atGroupStart = false;  // nothing but '{' (and perhaps \*) read in this group yet
  bool starred = false;
  std::string word;
  std::string param;
  int hexHigh = 0;
  std::uint64_t binaryLeft = 0;
  int fallbackLeft = 0;
  char16_t highSurrogate = 0;
  std::string ansi;  // code-page bytes waiting to be decoded as one run
  std::string utf8;
  std::unique_ptr<CodePageDecoder> decoder = std::make_unique<CodePageDecoder>(1252);
  ReadResult result;
  bool done = false;

  bool Skipping() const { return groups.empty() || groups.back().skipped; }

  // The first fault is the one reported.
  void Fail(ReadStatus status, ReadLimit limit = ReadLimit::None) {
    done = true;
    if (result.status != ReadStatus::Complete) return;
    result.status = status;
    result.limit = limit;
  }

  // A character of the text has been read: not written while it is the
  // fallback of a \uN or inside a skipped destination.
  bool TakesFallback() {
    if (fallbackLeft > 0) {
      --fallbackLeft;
      return true;
    }
    return false;
  }

  // Has to run before a character is written directly and before the decoder is replaced, or text
  // would come out in the wrong order or code page.
  void FlushAnsi() {
    if (ansi.empty()) return;
    utf8.clear();
    decoder->Decode(ansi, utf8);
    ansi.clear();
    Write(utf8);
  }

  // Text read before a fault is still delivered; only a stopped sink gets no more.
  void Write(std::string_view text) {
    if (text.empty() || result.status == ReadStatus::Stopped) return;
    if (!out.Append(text)) {
      result.status = ReadStatus::Stopped;
      done = true;
      return;
    }
    // The piece that crosses the bound has already been appended, so the output can exceed the
    // bound by that piece.
    if (result.status == ReadStatus::Complete && out.Produced() > limits.maxUnpackedBytes) {
      Fail(ReadStatus::TooLarge, ReadLimit::UnpackedBytes);
    }
  }

  void WriteCharacter(char32_t character) {
    FlushAnsi();
    utf8.clear();
    platform::AppendUtf8(utf8, character);
    Write(utf8);
  }

  void AnsiByte(char byte) {
    if (Skipping() || TakesFallback()) return;
    highSurrogate = 0;
    ansi.push_back(byte);
    // A long run is decoded in pieces, cut after a byte below 0x40, which
    // is never the second byte of a double-byte code page's character.
    if ((ansi.size() >= kAnsiRun && static_cast<unsigned char>(byte) < 0x40) ||
        ansi.size() >= 16 * kAnsiRun) {
      FlushAnsi();
    }
  }

  void UnicodeUnit(long value) {
    if (value < 0) value += 65536;
    const auto unit = static_cast<char16_t>(value & 0xFFFF);
    fallbackLeft = groups.back().fallbackLength;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      FlushAnsi();
      highSurrogate = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (highSurrogate) {
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        WriteCharacter(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      } else {
        WriteCharacter(0xFFFD);
      }
      highSurrogate = 0;
      return;
    }
    highSurrogate = 0;
    // A zero unit becomes U+FFFD, so no NUL gets into the text this way.
    WriteCharacter(unit ? unit : 0xFFFD);
  }

  void OpenGroup() {
    FlushAnsi();
    // A brace ends the fallback, so one that is too short cannot swallow text beyond its group.
    fallbackLeft = 0;
    Group group = groups.empty() ? Group{} : groups.back();
    groups.push_back(group);
    // The document's own group counts too: with a limit of 1000, the 1000th open group passes and
    // the next one fails.
    if (static_cast<int>(groups.size()) > limits.maxNesting) {
      Fail(ReadStatus::TooLarge, ReadLimit::Nesting);
    }
    atGroupStart = true;
    starred = false;
  }

  void CloseGroup() {
    FlushAnsi();
    fallbackLeft = 0;
    atGroupStart = false;
    if (groups.empty()) {
      Fail(ReadStatus::Damaged);
      return;
    }
    groups.pop_back();
    if (groups.empty()) {
      // The document's group has closed: whatever follows is not part of it.
      mode = Mode::Ended;
      done = true;
    }
  }

  void ControlWord() {
    const bool first = atGroupStart;
    atGroupStart = false;
    long value = 0;
    const bool hasParam = !param.empty() && param != "-";
    if (hasParam) value = std::strtol(param.c_str(), nullptr, 10);
    // Only a group's first word can name a destination: "{\pict" skips the group, "{\b\pict" does
    // not. After \* the group is skipped whatever the word is.
    if (first && (starred || IsSkippedDestination(word))) {
      groups.back().skipped = true;
      return;
    }
    // Handled before the Skipping test: raw bytes must be jumped over in a skipped group as well,
    // or a brace among them would upset the nesting.
    if (word == "bin") {
      FlushAnsi();
      if (hasParam && value > 0) {
        binaryLeft = static_cast<std::uint64_t>(value);
        mode = Mode::Binary;
      }
      return;
    }
    if (word == "uc") {
      groups.back().fallbackLength = hasParam ? static_cast<int>(std::clamp(value, 0L, 16L)) : 1;
      return;
    }
    if (word == "ansicpg" && hasParam && groups.size() == 1) {
      // Bytes already waiting belong to the old code page and are decoded with it first.
      FlushAnsi();
      decoder = std::make_unique<CodePageDecoder>(static_cast<int>(value));
      return;
    }
    if (Skipping()) return;
    if (word == "u" && hasParam) {
      UnicodeUnit(value);
      return;
    }
    if (EndsLine(word)) {
      // A line end is not taken as fallback: it cancels what is left of one and is written.
      fallbackLeft = 0;
      WriteCharacter(U'\n');
      return;
    }
    // Zero means the word stands for no character, as with formatting words, and nothing is
    // written.
    if (const char32_t character = CharacterOfWord(word)) {
      if (!TakesFallback()) WriteCharacter(character);
    }
  }

  void ControlSymbol(char symbol) {
    const bool first = atGroupStart;
    atGroupStart = false;
    switch (symbol) {
      case '*':
        if (first) {
          starred = true;
          // Keeps the group at its start, so the word after \* still counts as its first.
          atGroupStart = true;
        }
        return;
      case '\\':
      case '{':
      case '}':
        AnsiByte(symbol);
        return;
      case '\n':
      case '\r':
        // A backslash before a raw line break gives a line end, as \par does.
        if (!Skipping()) WriteCharacter(U'\n');
        return;
      default:
        break;
    }
    if (Skipping() || TakesFallback()) return;
    // \~ is a no-break space and \_ a no-break hyphen; other symbols that reach this point write
    // nothing.
    if (symbol == '~') WriteCharacter(0x00A0);
    if (symbol == '_') WriteCharacter(0x2011);
  }

  void Text(char byte) {
    // Raw line breaks only wrap the source. They leave atGroupStart alone, so a destination word
    // may follow on the next line.
    if (byte == '\n' || byte == '\r') return;
    atGroupStart = false;
    if (byte == '\t') {
      if (!Skipping() && !TakesFallback()) WriteCharacter(U'\t');
      return;
    }
    if (static_cast<unsigned char>(byte) < 0x20) return;
    AnsiByte(byte);
  }

  void Step(char byte) {
    switch (mode) {
      case Mode::Signature:
        if (byte != kSignature[signatureSeen]) {
          Fail(ReadStatus::Damaged);
          return;
        }
        if (++signatureSeen == kSignature.size()) {
          // The signature has consumed the "{" and the word \rtf, so the group is pushed here and
          // the word resumed: in "{\rtf1" the 1 becomes its parameter.
          groups.push_back(Group{});
          word = "rtf";
          param.clear();
          mode = Mode::Word;
        }
        return;
      case Mode::Text:
        if (byte == '\\') {
          mode = Mode::Escape;
        } else if (byte == '{') {
          OpenGroup();
        } else if (byte == '}') {
          CloseGroup();
        } else {
          Text(byte);
        }
        return;
      case Mode::Escape:
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
          word.assign(1, byte);
          param.clear();
          mode = Mode::Word;
        } else if (byte == '\'') {
          mode = Mode::Hex1;
        } else {
          mode = Mode::Text;
          ControlSymbol(byte);
        }
        return;
      case Mode::Word:
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
          if (word.size() >= kMaxWordLength) {
            Fail(ReadStatus::Damaged);
            return;
          }
          word.push_back(byte);
          return;
        }
        if (byte == '-' || (byte >= '0' && byte <= '9')) {
          param.assign(1, byte);
          mode = Mode::Param;
          return;
        }
        EndWord(byte);
        return;
      case Mode::Param:
        if (byte >= '0' && byte <= '9') {
          if (param.size() > kMaxParamDigits) {
            Fail(ReadStatus::Damaged);
            return;
          }
          param.push_back(byte);
          return;
        }
        EndWord(byte);
        return;
      case Mode::Hex1:
        if (!IsHexDigit(byte)) {
          Fail(ReadStatus::Damaged);
          return;
        }
        hexHigh = HexValue(byte);
        mode = Mode::Hex2;
        return;
      case Mode::Hex2:
        if (!IsHexDigit(byte)) {
          Fail(ReadStatus::Damaged);
          return;
        }
        mode = Mode::Text;
        atGroupStart = false;
        // For \'e9 this is 14 * 16 + 9 = 233, a code-page byte that joins the run, so both halves
        // of a double-byte character are decoded together.
        AnsiByte(static_cast<char>(hexHigh * 16 + HexValue(byte)));
        return;
      case Mode::Binary:
        // Feed jumps over binary data itself; this takes the first byte when it ended the \bin
        // word directly, with no space between.
        if (--binaryLeft == 0) mode = Mode::Text;
        return;
      case Mode::Ended:
        return;
    }
  }

  // A control word ends at the first byte that cannot continue it; a space
  // there belongs to the word, anything else is read again as text.
  void EndWord(char byte) {
    // Set first, because ControlWord may move the mode on to Binary.
    mode = Mode::Text;
    ControlWord();
    if (done || byte == ' ') return;
    Step(byte);
  }
};

RtfTextReader::RtfTextReader(BufferedSink& out, const ReadLimits& limits)
    : state_(std::make_unique<State>(out, limits)) {}

RtfTextReader::~RtfTextReader() = default;

// Answers false once no more input is wanted: the document's group has closed, a fault was found
// or the sink stopped.
bool RtfTextReader::Feed(std::string_view bytes) {
  State& s = *state_;
  for (std::size_t at = 0; at < bytes.size() && !s.done; ++at) {
    if (s.mode == State::Mode::Binary) {
      const std::uint64_t jump = std::min<std::uint64_t>(s.binaryLeft, bytes.size() - at);
      s.binaryLeft -= jump;
      // One less than the jump, as the loop adds the other. With 5 binary bytes left and 3 in this
      // piece, all 3 are passed and 2 carry over to the next call.
      at += jump - 1;
      if (s.binaryLeft == 0) s.mode = State::Mode::Text;
      continue;
    }
    s.Step(bytes[at]);
  }
  return !s.done;
}

ReadResult RtfTextReader::Finish() {
  State& s = *state_;
  // Input that ends inside the document's group, or before its signature.
  const bool unfinished = !s.done;
  // Comes before the Damaged check because decoding the last run can itself reach a bound or stop
  // the sink, and that status is then kept.
  s.FlushAnsi();
  if (unfinished && s.result.status == ReadStatus::Complete) s.Fail(ReadStatus::Damaged);
  // The last piece may hold what the sink was looking for.
  if (s.result.status != ReadStatus::Stopped && !s.out.Flush()) {
    s.result.status = ReadStatus::Stopped;
  }
  return s.result;
}

ReadResult ReadRtfText(std::string_view bytes, const TextSink& sink, const ReadLimits& limits) {
  BufferedSink out(sink);
  RtfTextReader reader(out, limits);
  // The answer can be ignored, since Finish reports how the reading ended.
  reader.Feed(bytes);
  return reader.Finish();
}

ReadResult ReadRtfFile(int fd, const TextSink& sink, const ReadLimits& limits) {
  BufferedSink out(sink);
  RtfTextReader reader(out, limits);
  // The descriptor may stand anywhere, so reading starts again from byte 0.
  if (lseek(fd, 0, SEEK_SET) < 0) {
    return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
    }
    if (got == 0) break;
    // Leaving early and reaching the end of the file both lead to Finish, which tells them apart
    // by whether the reader was done.
    if (!reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
  }
  return reader.Finish();
}

}  // namespace trawlix::formats
