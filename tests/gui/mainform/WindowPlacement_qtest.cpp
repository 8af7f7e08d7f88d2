// The window's placement without the main window: a plain window on a given
// screen, placed from stored geometry as a start-up places it.
#include <QtTest>
#include <memory>

#include "gui/mainform/WindowPlacement.h"

namespace trawlix {

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void storedGeometryIsFittedOntoTheScreen_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("inside stays") << QRect(100, 50, 400, 300) << QRect(100, 50, 400, 300);
    QTest::newRow("past the right and bottom edges")
        << QRect(1500, 1200, 400, 300) << QRect(400, 300, 400, 300);
    QTest::newRow("left of and above the screen")
        << QRect(-900, -40, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("larger than the screen") << QRect(-50, 10, 1000, 900) << QRect(0, 0, 800, 600);
    QTest::newRow("partly off, wider than the rest")
        << QRect(700, 100, 500, 200) << QRect(300, 100, 500, 200);
  }
  void storedGeometryIsFittedOntoTheScreen() {
    QFETCH(QRect, stored);
    QFETCH(QRect, placed);
    QWidget window;
    auto* placement = new WindowPlacement(&window, ScreenSize{800, 600});
    QCOMPARE(placement->Screen().Width, 800);
    QCOMPARE(placement->Screen().Height, 600);
    placement->Place(stored);
    QCOMPARE(window.size(), placed.size());
    QCOMPARE(window.pos(), placed.topLeft());
  }

  // The first showing sets the wanted geometry again after the layout, and
  // only the first starts the watch over the framing.
  void theFirstShowingKeepsTheWantedGeometry() {
    QWidget window;
    window.setMinimumSize(100, 100);
    auto* placement = new WindowPlacement(&window, ScreenSize{800, 600});
    placement->Place(QRect(900, 20, 300, 200));
    window.resize(640, 480);  // as a layout's minimum size could make it
    placement->BeforeCreate();
    QCOMPARE(window.size(), QSize(300, 200));
    QCOMPARE(window.pos(), QPoint(500, 20));
    QVERIFY(placement->StartFirstShow());
    QVERIFY(!placement->StartFirstShow());
  }

  // Once shown, the frame is kept on screen: a window moved off it while the
  // watch lasts comes back.
  void aWindowMovedOffScreenWhileShowingComesBack() {
    QWidget window;
    auto* placement = new WindowPlacement(&window, ScreenSize{800, 600});
    placement->Place(QRect(10, 10, 300, 200));
    placement->BeforeCreate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(placement->StartFirstShow());
    window.move(2000, 2000);
    QVERIFY(!QRect(0, 0, 800, 600).contains(placement->FrameRect()));
    QTRY_VERIFY_WITH_TIMEOUT(QRect(0, 0, 800, 600).contains(placement->FrameRect()), 3000);
    QCOMPARE(window.size(), QSize(300, 200));
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::WindowPlacementTest)
#include "WindowPlacement_qtest.moc"
