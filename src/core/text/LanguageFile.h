// Reading a language file (.lng) into plain records: the text encoding, the
// kinds of lines, message entries, the character-set entry and the two ways a
// property line is split. Applying the records to windows is left to them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace trawlix {

// Language files are a few hundred kilobytes; anything far larger is not one,
// and reading it whole (with a record per line) would only cost memory.
inline constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

// No window nests components this deeply; a longer dotted path names nothing
// and is not split, so a line of dots cannot turn into millions of tokens.
inline constexpr int kMaxComponentDepth = 64;

// The name of the main window in property lines. Lines that mention it are
// applied to the main window with dotted component paths.
inline constexpr char kMainWindowName[] = "MainForm";

// A line starting exactly with this gives the character set.
inline constexpr char kCharSetEntryPrefix[] = "MainForm.ChrSet.caption=";

enum class LanguageLineKind { Empty, Comment, Message, Property, Other };

struct MessageEntry {
  enum class Status {
    Stored,      // a number from 1 to kMessageCount: the text goes into the table
    Extra,       // a readable number outside that range: noted in the log, nothing stored
    Unreadable,  // no three-digit number after "[", or no "=": skipped
  };
  Status status = Status::Unreadable;
  int number = 0;
  QString text;
};

// Window.Component.Property=Value. The main-window split may give a dotted
// path of several components (or none, for the window itself); the per-window
// split always gives exactly one.
struct PropertyEntry {
  QString window;
  QStringList componentPath;
  QString property;
  QString value;

  bool operator==(const PropertyEntry&) const = default;
};

// One effective line of a pass over the file, in file order.
struct LanguageEntry {
  enum class Kind { CharSet, Message, Property };
  Kind kind = Kind::Property;
  int lineIndex = 0;  // 0-based line of the file
  int charSet = 1;
  MessageEntry message;
  PropertyEntry property;
};

// The file's bytes as text. FF FE / FE FF start UTF-16 LE / BE, which ends at
// the first 16-bit zero (an odd last byte is dropped). Any other file is UTF-8
// (a UTF-8 byte-order mark is skipped); one that is not valid UTF-8 is decoded with the Windows
// code page that its character-set entry names, or Windows-1252 without one.
QString DecodeLanguageText(const QByteArray& bytes);

// Lines ending in CR LF, LF or CR; a final line break opens no empty line.
QStringList SplitLanguageLines(QStringView text);

// Leading and trailing characters up to and including the space removed.
QString TrimBlanks(QStringView text);

// The kind of a line, judged on its trimmed text.
LanguageLineKind ClassifyLanguageLine(QStringView line);

// A message line (after trimming): the number is the three characters after the
// first "["; the text is everything after the first "=", with one pair of
// enclosing quotes (" or ', in any combination) removed.
MessageEntry ParseMessageEntry(QStringView line);

// `text` without its first and last character when it is at least two long and
// both are a double quote or an apostrophe.
QString StripQuotes(QStringView text);

// The character set of a character-set line (after trimming): the up to three
// characters after the "=", blanks removed. nullopt for any other line.
std::optional<int> ParseCharSetEntry(QStringView line);

// A character-set number from text: blanks removed, decimal 0..255; anything
// else reads as 1 (the default character set).
int ReadCharSet(QStringView text);

// The main-window split of a property line (after trimming): before the first
// "=", "." separates path tokens; the first "=" ends the property name; all
// after it, dots and "=" included, is the value. nullopt when the path has more
// than kMaxComponentDepth components.
std::optional<PropertyEntry> SplitMainWindowEntry(QStringView line);

// The per-window split of an untrimmed line that starts exactly (with case)
// with `windowName`: window part up to the first ".", component up to the next
// ".", property up to the next "=" (trimmed, lower case), and the rest, whose
// first "=" is dropped before it is trimmed. nullopt when the line does not
// start with the name or lacks the second "." or the "=" after it.
std::optional<PropertyEntry> SplitWindowEntry(QStringView line, QStringView windowName);

class LanguageFile {
 public:
  enum class Status { Read, Missing, TooLarge, Unreadable };

  // Reads and decodes the whole file. A missing, unreadable or oversized file
  // gives no lines and a status other than Read.
  static LanguageFile Read(const QString& path);
  static LanguageFile FromBytes(const QByteArray& bytes);

  Status ReadStatus() const { return status_; }
  bool WasRead() const { return status_ == Status::Read; }
  // A sentence for the user when the file was not read; empty otherwise.
  QString ErrorText() const { return errorText_; }
  // The decoded lines, untrimmed, in file order.
  qsizetype LineCount() const { return static_cast<qsizetype>(lineSpans_.size()); }
  QStringView Line(qsizetype index) const;
  QStringList Lines() const;

  // What applying the language to the main window and the message table goes
  // through: character-set entries, message entries, and the main-window split
  // of every property line that mentions the main window's name.
  std::vector<LanguageEntry> MainWindowPass() const;

  // What translating one window goes through: character-set entries and the
  // per-window split of the lines that start with the window's name.
  std::vector<LanguageEntry> WindowPass(QStringView windowName) const;

 private:
  Status status_ = Status::Missing;
  QString errorText_;
  // One decoded text and the spans of its lines: a record per line would cost
  // far more than the line itself for files of many short lines.
  struct LineSpan {
    qsizetype start;
    qsizetype length;
  };
  QString text_;
  std::vector<LineSpan> lineSpans_;
};

}  // namespace trawlix
