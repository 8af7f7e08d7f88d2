// The print settings' store. Texts whose surrounding blanks matter (a page
// prefix "Page ") are written in double quotes, since an INI value loses its
// surrounding blanks; one pair of quotes around a value is taken off on read.
#include "core/actions/PrintSettings.h"

#include <QFileInfo>
#include <limits>

#include "core/config/IniFile.h"

namespace trawlix {

namespace {

// Maps the print settings field by field to INI keys and back. Saving erases the section, writes
// the fields through Writer and commits them with UpdateFile. Loading goes through Reader, which
// replaces a field only when the stored value is usable, so whatever the caller passes in acts as
// the defaults. Key names and text quoting must match on both sides, and a new stored field needs
// a line in both functions.
const QString kSection = QLatin1String(kPrintSettingsSection);

// Sizes beyond a metre and fonts beyond 1000 points are damage, not layout.
constexpr int kMaxSize = 10000;
constexpr int kMaxFontSize = 1000;

// Blank means any code up to 0x20, so tabs and control characters count too. A text that already
// begins and ends with quotes gets a second pair, because Unquoted would otherwise strip its own.
bool NeedsQuotes(const QString& text) {
  if (text.isEmpty()) return false;
  const auto blank = [](QChar c) { return c.unicode() <= 0x20; };
  if (blank(text.front()) || blank(text.back())) return true;
  return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
}

QString Unquoted(const QString& text) {
  // The length check keeps a lone quote character, which is both first and last, from passing as a
  // pair.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
    return text.mid(1, text.size() - 2);
  return text;
}

class Writer {
 public:
  explicit Writer(IniFile& ini) : ini_(ini) {}
  void Int(const char* key, int value) { ini_.WriteInteger(kSection, QLatin1String(key), value); }
  void YesNo(const char* key, bool value) {
    ini_.WriteString(kSection, QLatin1String(key),
                     value ? QStringLiteral("Y") : QStringLiteral("N"));
  }
  void Text(const char* key, const QString& value) {
    ini_.WriteString(kSection, QLatin1String(key),
                     NeedsQuotes(value) ? u'"' + value + u'"' : value);
  }
  // The prefix keeps several fonts apart in one section: "Header" gives HeaderFontName, an empty
  // prefix plain FontName. Each qPrintable pointer is valid only until its statement ends, so the
  // callee must not keep it.
  void Font(const char* prefix, const PrintFont& font) {
    const QString p = QLatin1String(prefix);
    Text(qPrintable(p + QStringLiteral("FontName")), font.Name);
    Int(qPrintable(p + QStringLiteral("FontSize")), font.Size);
    Int(qPrintable(p + QStringLiteral("FontStyle")), font.Style);
    Int(qPrintable(p + QStringLiteral("FontColor")), font.Color);
  }

 private:
  IniFile& ini_;
};

class Reader {
 public:
  explicit Reader(const IniFile& ini) : ini_(ini) {}
  // Keeps `value` unless the key holds an integer within [low, high].
  void Int(const char* key, int& value, int low = 0, int high = kMaxSize) const {
    const QString k = QLatin1String(key);
    if (!ini_.ValueExists(kSection, k)) return;
    // Passed as the default to recognise a failed read; a stored value equal to it is dropped
    // whatever the range.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int read = ini_.ReadInteger(kSection, k, kNone);
    // Out-of-range numbers are ignored, not clamped: under the default limits 10001 leaves the
    // field as it was.
    if (read != kNone && read >= low && read <= high) value = read;
  }
  void YesNo(const char* key, bool& value) const {
    const QString text = ini_.ReadString(kSection, QLatin1String(key), QString());
    // Only Y or N, in either case, changes the field; other text, such as "Yes", matches neither
    // test.
    if (text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) value = true;
    if (text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) value = false;
  }
  void Text(const char* key, QString& value) const {
    const QString k = QLatin1String(key);
    if (ini_.ValueExists(kSection, k)) value = Unquoted(ini_.ReadString(kSection, k, value));
  }
  void Font(const char* prefix, PrintFont& font) const {
    const QString p = QLatin1String(prefix);
    // Read into a copy so that an empty stored name cannot replace the font name already held.
    QString name = font.Name;
    Text(qPrintable(p + QStringLiteral("FontName")), name);
    if (!name.isEmpty()) font.Name = name;
    Int(qPrintable(p + QStringLiteral("FontSize")), font.Size, 1, kMaxFontSize);
    // The four flags combine to 15, so the range 0 to 15 admits exactly their combinations; 9 is
    // bold and struck out.
    Int(qPrintable(p + QStringLiteral("FontStyle")), font.Style, 0,
        kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut);
    Int(qPrintable(p + QStringLiteral("FontColor")), font.Color, 0, 0x00FFFFFF);
  }

 private:
  const IniFile& ini_;
};

}  // namespace

// Lines A and B are joined as A CR LF B; dropping LF and replacing CR leaves A\nB with a literal
// backslash and n. The result holds no real line break, so it fits one INI value.
QString EncodeTitleLines(const QStringList& lines) {
  QString text = lines.join(QStringLiteral("\r\n"));
  text.remove(u'\n');
  text.replace(u'\r', QStringLiteral("\\n"));
  return text;
}

QStringList DecodeTitleLines(const QString& text) {
  // Splitting an empty text would give one empty line instead of none. A list holding a single
  // empty line therefore reads back as an empty list.
  if (text.isEmpty()) return {};
  return text.split(QStringLiteral("\\n"));
}

bool LoadPrintSettings(const QString& iniPath, PrintSettings& s) {
  if (!QFileInfo(iniPath).isFile()) return false;
  const IniFile ini(iniPath);
  // The result tells only that the file exists, so a file without the section still gives true,
  // with the settings untouched.
  if (!ini.SectionExists(kSection)) return true;
  const Reader r(ini);
  r.Int("ColumnSpacing", s.ColumnSpacing);
  r.Int("RowSpacing", s.RowSpacing);
  r.Int("TitleSpacing", s.TitleSpacing);
  r.Int("FixedHeight", s.FixedHeight);
  r.Int("FixedWidth", s.FixedWidth);
  r.YesNo("Centered", s.Centered);
  r.YesNo("NoAutoSize", s.NoAutoSize);
  r.YesNo("UseFixedHeight", s.UseFixedHeight);
  r.YesNo("UseFixedWidth", s.UseFixedWidth);
  r.YesNo("RepeatFixedRows", s.RepeatFixedRows);
  r.YesNo("RepeatFixedCols", s.RepeatFixedCols);
  r.YesNo("UseDisplFont", s.UseDisplayFont);
  r.YesNo("UseDefOrientation", s.UseDefOrientation);
  // The enumerators count up from 0, so the count less one is the highest valid value, here 7.
  // Extending such an enum means raising its count, or the new value is ignored on load.
  r.Int("Borders", s.Borders, 0, kPrintBordersCount - 1);
  r.Int("BorderColor", s.BorderColor, 0, 0x00FFFFFF);
  r.Int("BorderStyle", s.BorderStyle, 0, kPrintBorderStyleCount - 1);
  r.Int("Date", s.Date, 0, kPrintPositionCount - 1);
  r.Int("PageNr", s.PageNr, 0, kPrintPositionCount - 1);
  r.Int("Title", s.Title, 0, kPrintPositionCount - 1);
  r.Int("Time", s.Time, 0, kPrintPositionCount - 1);
  r.Text("DateFormat", s.DateFormat);
  r.Text("TitleText", s.TitleText);
  r.Int("FooterSize", s.FooterSize);
  r.Int("HeaderSize", s.HeaderSize);
  r.Int("LeftSize", s.LeftSize);
  r.Int("RightSize", s.RightSize);
  r.Int("FitToPage", s.FitToPage, 0, kPrintFitToPageCount - 1);
  r.Font("", s.Font);
  r.Font("Header", s.HeaderFont);
  r.Font("Footer", s.FooterFont);
  r.Text("PageNumSep", s.PageNumSep);
  r.Text("PageSuffix", s.PageSuffix);
  r.Text("PagePrefix", s.PagePrefix);
  r.Int("Orientation", s.Orientation, kPortrait, kLandscape);
  // Without this check a missing key would leave the local text empty, and decoding it would wipe
  // the title lines the caller passed in.
  if (ini.ValueExists(kSection, QStringLiteral("TitleLines"))) {
    QString lines;
    r.Text("TitleLines", lines);
    s.TitleLines = DecodeTitleLines(lines);
  }
  r.YesNo("PrintGraphics", s.PrintGraphics);
  return true;
}

bool SavePrintSettings(const QString& iniPath, const PrintSettings& s, QString* error) {
  IniFile ini(iniPath);
  // Must come before the writes, which it would otherwise delete. It also clears keys that are no
  // longer written.
  ini.EraseSection(kSection);
  Writer w(ini);
  w.Int("ColumnSpacing", s.ColumnSpacing);
  w.Int("RowSpacing", s.RowSpacing);
  w.Int("TitleSpacing", s.TitleSpacing);
  w.Int("FixedHeight", s.FixedHeight);
  w.Int("FixedWidth", s.FixedWidth);
  w.YesNo("Centered", s.Centered);
  w.YesNo("NoAutoSize", s.NoAutoSize);
  w.YesNo("UseFixedHeight", s.UseFixedHeight);
  w.YesNo("UseFixedWidth", s.UseFixedWidth);
  w.YesNo("RepeatFixedRows", s.RepeatFixedRows);
  w.YesNo("RepeatFixedCols", s.RepeatFixedCols);
  w.YesNo("UseDisplFont", s.UseDisplayFont);
  w.YesNo("UseDefOrientation", s.UseDefOrientation);
  w.Int("Borders", s.Borders);
  w.Int("BorderColor", s.BorderColor);
  w.Int("BorderStyle", s.BorderStyle);
  w.Int("Date", s.Date);
  w.Int("PageNr", s.PageNr);
  w.Int("Title", s.Title);
  w.Int("Time", s.Time);
  w.Text("DateFormat", s.DateFormat);
  w.Text("TitleText", s.TitleText);
  w.Int("FooterSize", s.FooterSize);
  w.Int("HeaderSize", s.HeaderSize);
  w.Int("LeftSize", s.LeftSize);
  w.Int("RightSize", s.RightSize);
  w.Int("FitToPage", s.FitToPage);
  w.Font("", s.Font);
  w.Font("Header", s.HeaderFont);
  w.Font("Footer", s.FooterFont);
  w.Text("PageNumSep", s.PageNumSep);
  w.Text("PageSuffix", s.PageSuffix);
  w.Text("PagePrefix", s.PagePrefix);
  w.Int("Orientation", s.Orientation);
  // Encoding comes before quoting, so only blanks at the ends of the joined text call for quotes.
  // Loading undoes the two in reverse order.
  w.Text("TitleLines", EncodeTitleLines(s.TitleLines));
  w.YesNo("PrintGraphics", s.PrintGraphics);
  return ini.UpdateFile(error);
}

}  // namespace trawlix
