// Search summary text, the note on unsearched locations and the tick source.
#include "core/search/SearchSummary.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/text/NamedTexts.h"
#include "core/text/Translate.h"

namespace trawlix {

namespace {

// Turns the figures of a finished search into the line shown to the user. SearchSummary takes the
// duration from two wrapping tick counts, fills the translated format through FillSummaryFormat
// and adds the notes on unread documents and on a stop. The text for unsearched locations is built
// apart, in a plain English form from raw bytes and in a translated form for display, and both
// take path and reason from the same two helpers.
const QString kSummaryFormat =
    QStringLiteral("Searched for %.2f second(s) into %d folder(s); %d file(s) found");
const QString kStoppedText = QStringLiteral("Search stopped");

// Reads a run of decimal digits at `pos`; -1 when there is none.
int ReadNumber(const QString& text, qsizetype& pos) {
  // Two negative results are kept apart: -1 means no digits, which callers accept as "not given",
  // and -2 means too large, which makes them reject the format.
  int value = -1;
  // isDigit also accepts digits of other scripts; the bound at 0x80 keeps to ASCII, so that
  // subtracting '0' gives 0 to 9.
  while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 0x80) {
    const int digit = text[pos].unicode() - u'0';
    // Checked before the multiplication, so the value stays at or below 1000009 and cannot
    // overflow.
    if (value > 100000) return -2;  // absurd widths are a damaged format
    value = (value < 0 ? 0 : value * 10) + digit;
    ++pos;
  }
  return value;
}

}  // namespace

std::uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

// Example across the wrap: start 4294967000 and end 704 give 296 + 704 = 1000 ms, so 1.0 second.
double ElapsedSeconds(std::uint32_t startTick, std::uint32_t endTick) {
  const std::uint32_t elapsed = endTick - startTick;  // unsigned: survives the wrap
  return elapsed / 1000.0;
}

std::optional<QString> FillSummaryFormat(const QString& format, double seconds, int folders,
                                         int files, QChar decimalSeparator) {
  QString out;
  int nextArgument = 0;
  qsizetype pos = 0;
  while (pos < format.size()) {
    const QChar c = format[pos++];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (pos < format.size() && format[pos] == u'%') {
      out += u'%';
      ++pos;
      continue;
    }
    // A number right after "%" is an index if ":" follows and a width otherwise: "%1:d" picks the
    // folders, "%8d" pads to 8 characters.
    int number = ReadNumber(format, pos);
    if (number < -1) return std::nullopt;
    int argument = nextArgument;
    if (pos < format.size() && format[pos] == u':') {
      if (number < 0) return std::nullopt;
      argument = number;
      ++pos;
      // The number was used up as the index; resetting it lets "-" and a width still be read after
      // the colon.
      number = -1;
    }
    bool leftAlign = false;
    if (number < 0 && pos < format.size() && format[pos] == u'-') {
      leftAlign = true;
      ++pos;
    }
    int width = number >= 0 ? number : ReadNumber(format, pos);
    if (width < -1) return std::nullopt;
    int precision = -1;
    if (pos < format.size() && format[pos] == u'.') {
      ++pos;
      precision = ReadNumber(format, pos);
      // A lone "." leaves -1 and so means the default precision.
      if (precision < -1 || precision > 18) return std::nullopt;
    }
    if (pos >= format.size()) return std::nullopt;
    const QChar type = format[pos++].toLower();
    QString field;
    if (argument == 0 && type == u'f') {
      // QString::number writes "." whatever the locale, so the replacement below finds the
      // separator.
      field = QString::number(seconds, 'f', precision < 0 ? 2 : precision);
      field.replace(u'.', decimalSeparator);
    } else if ((argument == 1 || argument == 2) && type == u'd') {
      field = QString::number(argument == 1 ? folders : files);
      // For whole numbers the precision is a minimum count of digits: "%.3d" with 7 gives "007".
      if (precision > field.size()) field = field.rightJustified(precision, u'0');
    } else {
      return std::nullopt;  // wrong type or an argument that does not exist
    }
    if (width > field.size())
      field = leftAlign ? field.leftJustified(width, u' ') : field.rightJustified(width, u' ');
    out += field;
    // Arguments without an index continue after the last one used: "%1:d %d" gives folders, then
    // files.
    nextArgument = argument + 1;
  }
  return out;
}

QString SearchSummary(const SearchSummaryInput& input) {
  const double seconds = ElapsedSeconds(input.SearchStartTick, input.SearchEndTick);
  auto text = FillSummaryFormat(Translate(kSummaryFormat), seconds, input.FoldersSearched,
                                input.FilesFound, input.DecimalSeparator);
  // The built-in English format fits the three values, so text holds a string from here on and can
  // be dereferenced.
  if (!text)
    text = FillSummaryFormat(kSummaryFormat, seconds, input.FoldersSearched, input.FilesFound,
                             input.DecimalSeparator);
  if (input.UnreadDocuments > 0) {
    *text += QStringLiteral(" - ") + QString::number(input.UnreadDocuments) + QLatin1Char(' ') +
             Translate(QStringLiteral("document(s) could not be read"));
  }
  if (input.Stopped) return Translate(kStoppedText) + QStringLiteral(" - ") + *text;
  return *text;
}

std::string UnsearchedPath(const UnsearchedLocation& location) {
  const std::string& folder = location.Folder;
  // The size test keeps the root folder "/" from becoming an empty path.
  if (folder.size() > 1 && folder.back() == '/') return folder.substr(0, folder.size() - 1);
  return folder;
}

QString UnsearchedReason(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("not found");
    case EACCES:
    case EPERM:
      return QStringLiteral("access denied");
    case ENOTDIR:
      return QStringLiteral("not a folder");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

std::string UnsearchedLocationText(const UnsearchedLocation& location) {
  return "\"" + UnsearchedPath(location) + "\" (" + UnsearchedReason(location.Error).toStdString() +
         ")";
}

std::string UnsearchedLocationsNote(const std::vector<UnsearchedLocation>& locations) {
  std::string note;
  for (const UnsearchedLocation& location : locations)
    note += (note.empty() ? "Could not search " : ", ") + UnsearchedLocationText(location);
  return note;
}

namespace {
// The reason in the current language: the few worded here are named texts;
// the C library's own text for other errors is already in the system's.
QString ShownUnsearchedReason(int error) {
  const QString english = UnsearchedReason(error);
  return FindNamedText(english) ? Translate(english) : english;
}
}  // namespace

QString ShownUnsearchedNote(const std::vector<UnsearchedLocation>& locations) {
  QString note;
  for (const UnsearchedLocation& location : locations) {
    const QString reason = ShownUnsearchedReason(location.Error);
    note += note.isEmpty() ? Translate(QStringLiteral("Could not search")) + QLatin1Char(' ')
                           : QStringLiteral(", ");
    note += QLatin1Char('"') + QString::fromStdString(UnsearchedPath(location)) +
            QStringLiteral("\" (") + reason + QLatin1Char(')');
  }
  return note;
}

QString WithUnsearchedNote(const QString& summary,
                           const std::vector<UnsearchedLocation>& locations) {
  // Without this test an empty list would leave a dangling " - " after the summary.
  if (locations.empty()) return summary;
  return summary + QStringLiteral(" - ") + ShownUnsearchedNote(locations);
}

}  // namespace trawlix
