// The page layout of a printed list: margins, spacing, title, date, time and
// page-number positions, borders, fonts and orientation, with the starting
// values of a fresh install, and their store, section [PRINTSETTINGS] of
// PrintOptions.ini in the Config folder.
#pragma once

#include <QString>
#include <QStringList>

namespace trawlix {

inline constexpr char kPrintOptionsFileName[] = "PrintOptions.ini";
inline constexpr char kPrintSettingsSection[] = "PRINTSETTINGS";

// Positions of the title, date, time and page number on the page.
enum PrintPosition : int {
  kPositionNone = 0,
  kPositionTopLeft,
  kPositionTopRight,
  kPositionTopCenter,
  kPositionBottomLeft,
  kPositionBottomRight,
  kPositionBottomCenter,
};
inline constexpr int kPrintPositionCount = 7;

// Which cell edges get lines.
enum PrintBorders : int {
  kBordersNone = 0,
  kBordersSingle,
  kBordersDouble,
  kBordersVertical,
  kBordersHorizontal,
  kBordersAround,
  kBordersAroundVertical,
  kBordersAroundHorizontal,
};
inline constexpr int kPrintBordersCount = 8;

// Line style of the borders.
enum PrintBorderStyle : int {
  kBorderSolid = 0,
  kBorderDash,
  kBorderDot,
  kBorderDashDot,
  kBorderDashDotDot,
  kBorderClear,
};
inline constexpr int kPrintBorderStyleCount = 6;

enum PrintFitToPage : int { kFitNever = 0, kFitGrow, kFitShrink, kFitAlways };
inline constexpr int kPrintFitToPageCount = 4;

enum PrintOrientation : int { kPortrait = 0, kLandscape = 1 };

// Font styles, added together.
enum PrintFontStyle : int {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
};

struct PrintFont {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 8;   // points
  int Style = 0;  // PrintFontStyle flags
  int Color = 0;  // 0x00BBGGRR; 0 is black
  bool operator==(const PrintFont&) const = default;
};

// Sizes in tenths of a millimetre.
struct PrintSettings {
  int HeaderSize = 50;  // top margin
  int FooterSize = 50;  // bottom margin
  int LeftSize = 50;
  int RightSize = 50;
  int TitleSpacing = 10;  // below the title
  int RowSpacing = 0;
  int ColumnSpacing = 0;
  int FixedHeight = 0;
  int FixedWidth = 0;
  bool UseFixedHeight = false;
  bool UseFixedWidth = false;
  bool RepeatFixedRows = false;
  bool RepeatFixedCols = false;

  int Title = kPositionTopCenter;
  QStringList TitleLines = {QStringLiteral("Search result")};
  // A title from older files, one text; taken into TitleLines when the
  // settings are shown for editing.
  QString TitleText;
  int Date = kPositionNone;
  int Time = kPositionNone;
  QString DateFormat = QStringLiteral("dd/mm/yyyy");
  int PageNr = kPositionBottomCenter;
  QString PagePrefix;
  QString PageNumSep = QStringLiteral("/");
  QString PageSuffix;

  int Borders = kBordersNone;
  int BorderStyle = kBorderSolid;
  int BorderColor = 0;
  int FitToPage = kFitShrink;
  bool Centered = false;
  bool NoAutoSize = false;
  bool NoAutoSizeRow = false;  // not stored: every run starts with rows sized
  bool UseDisplayFont = false;
  bool UseDefOrientation = false;
  bool PrintGraphics = false;

  PrintFont Font;  // the items; the fixed cells print in it too
  PrintFont HeaderFont{.Style = kFontBold};
  PrintFont FooterFont{.Style = kFontBold};
  int Orientation = kPortrait;

  bool operator==(const PrintSettings&) const = default;
};

// Reads the section over `settings`: a key that is missing, does not parse
// or lies outside its range keeps the value `settings` held. Returns whether
// the file exists; a missing or damaged file is no error.
bool LoadPrintSettings(const QString& iniPath, PrintSettings& settings);

// Rewrites the section, keeping the rest of the file. Returns false when the
// file could not be written (it is then left as it was, and `*error`, when
// given, says why).
bool SavePrintSettings(const QString& iniPath, const PrintSettings& settings,
                       QString* error = nullptr);

// The title lines as the store keeps them, one text with the two characters
// "\n" between lines, and back.
QString EncodeTitleLines(const QStringList& lines);
QStringList DecodeTitleLines(const QString& text);

}  // namespace trawlix
