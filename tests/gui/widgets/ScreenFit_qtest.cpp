// Fitting windows and pop-ups onto screens: a table of places against one
// 1400x950 screen, with a second one to its right for the choice of screen.
#include <QtTest>

#include "gui/widgets/ScreenFit.h"

using namespace trawlix;

// Feeds plain rectangles to the three placement functions and compares the results with worked-out
// ones, so no window is opened here. Two tests loop over a local table; the row's name is the
// failure message, and the first failing row ends its test.
class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void fitRectIntoMovesAndShrinksTheLeastNeeded() {
    const QRect area(0, 0, 1400, 950);
    // Size is kept wherever it fits and only the offset changes: x 3000 with width 900 becomes
    // 1400 - 900 = 500. Only the row larger than the area is cut to 1400x950.
    const struct {
      const char* Name;
      QRect Rect;
      QRect Fitted;
    } cases[] = {
        {"inside stays", QRect(200, 100, 900, 600), QRect(200, 100, 900, 600)},
        {"past the right edge", QRect(3000, 100, 900, 600), QRect(500, 100, 900, 600)},
        {"above the top", QRect(300, -400, 900, 600), QRect(300, 0, 900, 600)},
        {"below and left", QRect(-2500, 1500, 1100, 700), QRect(0, 250, 1100, 700)},
        {"bigger than the area", QRect(-20, -20, 1600, 1200), QRect(0, 0, 1400, 950)},
        {"one pixel out", QRect(501, 351, 900, 600), QRect(500, 350, 900, 600)},
    };
    for (const auto& c : cases)
      QVERIFY2(FitRectInto(c.Rect, area) == c.Fitted, c.Name);
    // With an empty area there is nothing to fit into, and the rectangle must come back unchanged.
    QCOMPARE(FitRectInto(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
  }

  void areaForRectPicksTheMostOverlapOrTheFirst() {
    const QRect primary(0, 0, 1400, 950);
    const QRect right(1400, 0, 1920, 1080);
    const QList<QRect> areas{primary, right};
    QCOMPARE(AreaForRect(QRect(100, 100, 500, 500), areas), primary);
    // Of its 500 columns, 100 lie on the first screen and 400 on the second.
    QCOMPARE(AreaForRect(QRect(1300, 100, 500, 500), areas), right);      // mostly on the right
    QCOMPARE(AreaForRect(QRect(-3000, 2000, 500, 500), areas), primary);  // monitor gone
    QCOMPARE(AreaForRect(QRect(0, 0, 10, 10), {}), QRect());
  }

  void popupOpensBelowAndTurnsAtTheEdges() {
    const QRect area(0, 0, 1400, 950);
    const QSize size(370, 360);
    // Below means y = 100 + 26 = 126; above means 900 - 360 = 540; right-aligned means x = 1290 +
    // 110 - 370 = 1030.
    const struct {
      const char* Name;
      QRect Anchor;
      QPoint Corner;
    } cases[] = {
        {"room below", QRect(100, 100, 110, 26), QPoint(100, 126)},
        {"right edge: right-aligned", QRect(1290, 100, 110, 26), QPoint(1030, 126)},
        {"bottom edge: above", QRect(100, 900, 110, 26), QPoint(100, 540)},
        {"corner: above, right-aligned", QRect(1290, 900, 110, 26), QPoint(1030, 540)},
    };
    for (const auto& c : cases) {
      const QRect popup = PopupRectBelow(c.Anchor, size, area);
      QVERIFY2(popup.topLeft() == c.Corner, c.Name);
      QVERIFY2(popup.size() == size, c.Name);
      QVERIFY2(area.contains(popup), c.Name);
    }
  }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFit_qtest.moc"
