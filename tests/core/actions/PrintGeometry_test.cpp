// Size fields in millimetres and inches against the stored tenths of a
// millimetre, and the preview box's size rule.
#include "core/actions/PrintGeometry.h"

#include <gtest/gtest.h>

#include <QString>

namespace trawlix {
namespace {

TEST(PrintGeometryTest, FieldsConvertToTenthsOfAMillimetre) {
  struct Case {
    double Field;
    PrintUnit Unit;
    int Stored;
  };
  const Case cases[] = {
      {5.0, PrintUnit::Millimetre, 50},
      {0.1, PrintUnit::Millimetre, 1},
      {500, PrintUnit::Millimetre, 5000},
      {1.0, PrintUnit::Inch, 254},
      {0.2, PrintUnit::Inch, 51},         // 50.8
      {1.25, PrintUnit::Millimetre, 12},  // halves go to the even neighbour
      {1.75, PrintUnit::Millimetre, 18},
      {0.25, PrintUnit::Inch, 64},   // 63.5
      {0.75, PrintUnit::Inch, 190},  // 190.5
      {0, PrintUnit::Inch, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    EXPECT_EQ(SizeFromField(c.Field, c.Unit), c.Stored);
  }
}

TEST(PrintGeometryTest, StoredSizesShowInTheChosenUnit) {
  EXPECT_DOUBLE_EQ(FieldFromSize(50, PrintUnit::Millimetre), 5.0);
  EXPECT_DOUBLE_EQ(FieldFromSize(254, PrintUnit::Inch), 1.0);
  // A 5 mm margin reads 0.20 inch in a field with two decimals.
  EXPECT_EQ(QString::number(FieldFromSize(50, PrintUnit::Inch), 'f', 2), QStringLiteral("0.20"));
  // Shown and typed back, a size in millimetres comes out unchanged.
  for (int size : {0, 1, 10, 49, 50, 123, 5000})
    EXPECT_EQ(SizeFromField(FieldFromSize(size, PrintUnit::Millimetre), PrintUnit::Millimetre),
              size);
}

TEST(PrintGeometryTest, PreviewBoxKeepsThePageProportionsInsideThePanel) {
  struct Case {
    int PanelWidth, PanelHeight;
    bool Landscape;
    PreviewBoxSize Box;
  };
  // A4 upright in hundredths of a millimetre.
  const Case cases[] = {
      {400, 600, false, {391, 555}},  // width limits: 29700 * 19 / 1000 - 9
      {600, 400, false, {264, 391}},  // height limits: 21000 * 13 / 1000 - 9
      {600, 400, true, {555, 391}},   // landscape turns the page
      {500, 500, true, {491, 327}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.PanelWidth << "x" << c.PanelHeight << " " << c.Landscape);
    const PreviewBoxSize box =
        PreviewBoxFor(c.PanelWidth, c.PanelHeight, 21000, 29700, c.Landscape);
    EXPECT_EQ(box.Width, c.Box.Width);
    EXPECT_EQ(box.Height, c.Box.Height);
    EXPECT_LE(box.Width, c.PanelWidth - 9);
    EXPECT_LE(box.Height, c.PanelHeight - 9);
    EXPECT_EQ(box.Width > box.Height, c.Landscape);
  }
}

TEST(PrintGeometryTest, DegeneratePanelOrPaperGivesAnEmptyBox) {
  EXPECT_EQ(PreviewBoxFor(0, 400, 21000, 29700, false), PreviewBoxSize());
  EXPECT_EQ(PreviewBoxFor(400, 400, 0, 29700, false), PreviewBoxSize());
  EXPECT_EQ(PreviewBoxFor(5, 5, 21000, 29700, false), PreviewBoxSize());
}

}  // namespace
}  // namespace trawlix
