// The found-files list's column layout: captions and alignment in both
// layouts, and the widths the automatic column sizing gives.
#include "core/search/ColumnLayout.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

TEST(ColumnLayoutTest, CaptionsAndTheRightAlignedSizeColumn) {
  EXPECT_EQ(ColumnCaptions(true), (QStringList{"Name", "Ext", "Location", "Size", "Last changes"}));
  EXPECT_EQ(ColumnCaptions(false), (QStringList{"Name", "Location", "Size", "Last changes"}));
  for (bool extension : {true, false}) {
    SCOPED_TRACE(extension);
    const QStringList captions = ColumnCaptions(extension);
    for (int column = -1; column <= captions.size(); ++column)
      EXPECT_EQ(IsRightAlignedColumn(column, extension),
                column >= 0 && column < captions.size() && captions[column] == "Size")
          << column;
    EXPECT_EQ(captions[DateColumn(extension)], "Last changes");
  }
}

TEST(ColumnLayoutTest, AutoSizedWidths) {
  struct WidthCase {
    const char* name;
    int listWidth;
    std::vector<int> current;
    bool extension;
    int dateTimeWidth;
    std::vector<int> expected;
  };
  const WidthCase cases[] = {
      // rest = 800 - 80 - 116 - 40 = 564: 564 * 30 / 100 = 169, 564 * 70 / 100 - 17 = 377.
      {"with Ext", 800, {122, 40, 262, 85, 115}, true, 100, {169, 40, 377, 80, 116}},
      // rest = 800 - 80 - 116 = 604: 181 and 422 - 17 = 405.
      {"without Ext", 800, {122, 262, 85, 115}, false, 100, {181, 405, 80, 116}},
      // rest = 101: 3030 / 100 = 30 and 7070 / 100 - 17 = 53; the old widths do not matter.
      {"truncating division", 80 + 120 + 101, {1, 2, 3, 4}, false, 104, {30, 53, 80, 120}},
      // Widths missing or extra (a settings file from the other layout) are made to fit.
      {"widths of the other layout", 640, {10, 20, 30, 40}, true, 84, {126, 40, 277, 80, 100}},
      {"too many widths", 640, {10, 20, 30, 40, 50}, false, 84, {138, 305, 80, 100}},
      // Narrower than the fixed columns: nothing below zero.
      {"narrow list", 150, {122, 262, 85, 115}, false, 100, {0, 0, 80, 116}},
      {"just the scroll bar left", 80 + 116 + 20, {}, false, 100, {6, 0, 80, 116}},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AutoSizedColumnWidths(c.listWidth, c.current, c.extension, c.dateTimeWidth),
              c.expected);
  }
}

}  // namespace
}  // namespace trawlix
