// Captions, alignment and automatic widths of the found-files list's columns.
#include "core/search/ColumnLayout.h"

#include <algorithm>

namespace trawlix {

namespace {

constexpr int kExtensionWidth = 40;
constexpr int kSizeWidth = 80;
constexpr int kDateTimeMargin = 16;
// Room left for the vertical scroll bar, so the columns fit without a
// horizontal one.
constexpr int kScrollBarAllowance = 17;

}  // namespace

QStringList ColumnCaptions(bool extensionColumnShown) {
  if (extensionColumnShown)
    return {QStringLiteral("Name"), QStringLiteral("Ext"), QStringLiteral("Location"),
            QStringLiteral("Size"), QStringLiteral("Last changes")};
  return {QStringLiteral("Name"), QStringLiteral("Location"), QStringLiteral("Size"),
          QStringLiteral("Last changes")};
}

int SizeColumn(bool extensionColumnShown) {
  return extensionColumnShown ? 3 : 2;
}

int DateColumn(bool extensionColumnShown) {
  return extensionColumnShown ? 4 : 3;
}

bool IsRightAlignedColumn(int column, bool extensionColumnShown) {
  return column == SizeColumn(extensionColumnShown);
}

std::vector<int> AutoSizedColumnWidths(int listWidth, const std::vector<int>& currentWidths,
                                       bool extensionColumnShown, int dateTimeTextWidth) {
  const int k = extensionColumnShown ? 1 : 0;
  const std::size_t columnCount = extensionColumnShown ? 5 : 4;
  std::vector<int> widths = currentWidths;
  widths.resize(columnCount, 0);
  if (extensionColumnShown) widths[1] = kExtensionWidth;
  widths[k + 2] = kSizeWidth;
  widths[k + 3] = dateTimeTextWidth + kDateTimeMargin;
  int rest = listWidth - widths[k + 2] - widths[k + 3];
  if (extensionColumnShown) rest -= widths[1];
  // A list narrower than the fixed columns would give negative widths, which
  // a header cannot show; such columns shrink to nothing instead.
  widths[0] = std::max(0, rest * 30 / 100);
  widths[k + 1] = std::max(0, rest * 70 / 100 - kScrollBarAllowance);
  return widths;
}

}  // namespace trawlix
