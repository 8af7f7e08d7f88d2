// The found-files list's column layout: captions, alignment and the widths
// that fit the columns to the list. Pure functions; the view applies them.
#pragma once

#include <QStringList>
#include <vector>

namespace trawlix {

// Column captions (English; the caller translates), left to right: with the
// extension column "Name","Ext","Location","Size","Last changes"; without:
// "Name","Location","Size","Last changes".
QStringList ColumnCaptions(bool extensionColumnShown);

// Whether `column` is the Size column, the only one aligned to the right.
bool IsRightAlignedColumn(int column, bool extensionColumnShown);

// The index of the Size and Last changes columns in either layout.
int SizeColumn(bool extensionColumnShown);
int DateColumn(bool extensionColumnShown);

// The new widths of all columns that fit the list: `listWidth` is the list's
// viewport width, `currentWidths` the widths now (one per column), and
// `dateTimeTextWidth` the pixel width of the current date-time text in the
// list's font (the caller measures it).
std::vector<int> AutoSizedColumnWidths(int listWidth, const std::vector<int>& currentWidths,
                                       bool extensionColumnShown, int dateTimeTextWidth);

}  // namespace trawlix
