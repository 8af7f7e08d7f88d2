// The page layout of a printed list: the export grid's shown cells as a table
// between the margins, with the title lines, date, time and page numbers at
// their positions, borders, fonts, orientation and fit-to-page. The preview
// and the printer draw through the same layout, so the printout matches it.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "core/actions/ExportGrid.h"
#include "core/actions/PrintSettings.h"

class QPainter;
class QPrinter;
class QRect;

namespace trawlix {

// Page sizes and every length of the layout are in hundredths of a millimetre.
inline constexpr double kUnitsPerMillimetre = 100.0;
// An A4 sheet, upright: what the preview assumes until a printer says otherwise.
inline constexpr QSizeF kA4Paper{21000.0, 29700.0};

// A print font of the settings at `scale` times its size, in layout units.
QFont LayoutFont(const PrintFont& font, double scale = 1.0);

class GridPageLayout {
 public:
  // Lays the grid out for `settings` on paper of `uprightPaper` (portrait
  // width and height; the settings' orientation turns it). `printedAt` is
  // the date and time the pages show.
  GridPageLayout(const ExportGrid& grid, const PrintSettings& settings, QSizeF uprightPaper,
                 QDateTime printedAt = QDateTime::currentDateTime());

  int PageCount() const { return pageCount_; }
  // The paper as the pages lie (landscape turned).
  QSizeF PaperSize() const { return paper_; }
  // The factor fit-to-page applied to the items font (1 when it did not).
  double FontScale() const { return fontScale_; }
  // The table's width, and the room between the margins it has to fit in.
  double TableWidth() const;
  double AvailableWidth() const;
  // The shown cells' rows on page `index`: [first, end) of the shown rows.
  std::pair<std::size_t, std::size_t> RowsOfPage(int index) const;

  // Draws page `index` (from 0); the painter's coordinates must be layout
  // units with the paper's top-left corner at the origin.
  void DrawPage(QPainter& painter, int index) const;
  // The page-number text of page `index`, e.g. "Page 2/5".
  QString PageNumberText(int index) const;

 private:
  void MeasureColumns(double scale);
  // The header, footer and items texts at one position.
  QStringList TextsAt(int position, int pageIndex) const;
  void DrawPositionTexts(QPainter& painter, int pageIndex) const;
  void DrawBorders(QPainter& painter, double left, double top, std::size_t rows) const;

  const ExportGrid& grid_;
  PrintSettings settings_;
  QDateTime printedAt_;
  QSizeF paper_;
  std::vector<std::size_t> columns_;  // shown grid columns
  std::vector<std::size_t> rows_;     // shown grid rows
  std::vector<double> widths_;        // per shown column
  QFont itemsFont_;
  QFont headerFont_;  // the page's top texts
  QFont footerFont_;  // the page's bottom texts
  double fontScale_ = 1.0;
  double padding_ = 0;
  double rowHeight_ = 0;
  double tableTop_ = 0;
  double tableBottom_ = 0;
  std::size_t rowsPerPage_ = 1;
  int pageCount_ = 1;
};

// Draws the first page of the layout into `box` of `painter` (white paper,
// the page scaled to the box): the print settings window's preview.
void DrawPrintPreview(QPainter& painter, const QRect& box, const ExportGrid& grid,
                      const PrintSettings& settings, QSizeF uprightPaper);

// Prints every page on `printer` in the settings' orientation. False (with
// the reason in `*error`) when the printer could not start or failed; the
// job is then aborted.
bool PrintGrid(QPrinter& printer, const ExportGrid& grid, const PrintSettings& settings,
               QString* error = nullptr);

// The paper of `printer`, upright, in layout units.
QSizeF UprightPaperOf(const QPrinter& printer);

}  // namespace trawlix
