// Unit conversion and the preview box of the print-settings window.
#include "core/actions/PrintGeometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace trawlix {

namespace {

// Converts field values to stored tenths and back, and fits a page, turned if landscape, into a
// panel. The cast to int is undefined for NaN and out-of-range values, so those are caught first:
// NaN becomes 0, the rest stop at the int limits.
int ClampedInt(double value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

int SizeFromField(double value, PrintUnit unit) {
  const double tenths = value * (unit == PrintUnit::Inch ? 254.0 : 10.0);
  // The default rounding mode rounds halves to even.
  return ClampedInt(std::nearbyint(tenths));
}

double FieldFromSize(int size, PrintUnit unit) {
  return size / (unit == PrintUnit::Inch ? 254.0 : 10.0);
}

PreviewBoxSize PreviewBoxFor(int panelWidth, int panelHeight, int paperWidth, int paperHeight,
                             bool landscape) {
  std::int64_t w = landscape ? paperHeight : paperWidth;
  std::int64_t h = landscape ? paperWidth : paperHeight;
  if (w <= 0 || h <= 0 || panelWidth <= 0 || panelHeight <= 0) return {};
  // Scales are in thousandths, widened to 64 bits before multiplying. For a 200 by 300 panel and
  // upright 2100 by 2970 paper they are 101 and 95, so the width limits and the box is 191 by 273.
  const std::int64_t byHeight = std::int64_t{panelHeight} * 1000 / h;
  const std::int64_t byWidth = std::int64_t{panelWidth} * 1000 / w;
  PreviewBoxSize box;
  if (byHeight < byWidth) {
    box.Height = panelHeight - 9;
    box.Width = static_cast<int>(w * byHeight / 1000 - 9);
  } else {
    box.Width = panelWidth - 9;
    box.Height = static_cast<int>(h * byWidth / 1000 - 9);
  }
  if (box.Width < 0) box.Width = 0;
  if (box.Height < 0) box.Height = 0;
  return box;
}

}  // namespace trawlix
