// The main window's layout on the offscreen platform: on every ribbon tab and
// at every window size the ribbon stays at the top and the status bar at the
// bottom, a stored place comes back on the screen, and at the minimum width
// no ribbon caption is cut short.
#include <QAbstractButton>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

class MainFormLayoutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;

  std::unique_ptr<TMainForm> MakeWindow(bool fresh = true) {
    return home_->MakeWindow(ScreenSize{1400, 950}, fresh);
  }

  static void SetDown(QWidget& window, const char* name, bool down) {
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    if (button->isChecked() != down) button->click();
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    SetTaskMessageResponder([](const TaskMessageRequest&) {
      return TaskMessageResponse{101, false};
    });
  }

  void ribbonOnTopAndStatusBarAtBottomOnEveryTab() {
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", true);  // every tab visible
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    auto* status = window->findChild<RibbonStatusBarWidget*>(QStringLiteral("sbStatusBar"));
    QVERIFY(status);
    const QSize minimum = window->minimumSizeHint();
    for (const QSize size : {minimum, QSize(1000, 700), QSize(1400, 950), QSize(1900, 1300)}) {
      window->resize(size);
      for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
        if (!ribbon.IsTabVisible(tab) || !ribbon.IsTabEnabled(tab)) continue;
        QVERIFY(ribbon.SelectTab(tab));
        QApplication::processEvents();
        const QString where = QStringLiteral("tab %1 at %2x%3")
                                  .arg(ribbon.TabCaption(tab))
                                  .arg(window->width())
                                  .arg(window->height());
        QVERIFY2(ribbon.geometry().top() == 0, qPrintable(where));
        QVERIFY2(status->geometry().bottom() == window->height() - 1, qPrintable(where));
        // Nothing but the page lies between them: no empty band.
        QWidget* page = window->childAt(
            window->width() / 2, (ribbon.geometry().bottom() + status->geometry().top()) / 2);
        QVERIFY2(page != nullptr, qPrintable(where));
      }
    }
  }

  // A place stored off the screen, or for a monitor that is gone, comes back
  // wholly on the screen; a place on it comes back as it was.
  void storedPlaceComesBackOnTheScreen_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("on the screen") << QPoint(120, 80) << QPoint(120, 80);
    QTest::newRow("right of the screen") << QPoint(3000, 80) << QPoint(-1, 80);
    QTest::newRow("above the screen") << QPoint(120, -500) << QPoint(120, 0);
    QTest::newRow("a monitor down left") << QPoint(-2500, 1500) << QPoint(0, -1);
  }

  void storedPlaceComesBackOnTheScreen() {
    QFETCH(QPoint, corner);
    QFETCH(QPoint, expected);
    const QRect screen(0, 0, 1400, 950);
    QSize size;
    {
      auto window = MakeWindow();
      size = window->minimumSizeHint().expandedTo(QSize(1000, 700));
      window->resize(size);
      window->close();
    }
    // The place is written into the store as another session would have
    // left it; the running window itself keeps its frame on the screen.
    const QString ini = home_->Base() + QStringLiteral("Config/Portable/Trawlix.ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("(?m)^Left="))));
    text.replace(QRegularExpression(QStringLiteral("(?m)^Left=-?\\d+")),
                 QStringLiteral("Left=%1").arg(corner.x()));
    text.replace(QRegularExpression(QStringLiteral("(?m)^Top=-?\\d+")),
                 QStringLiteral("Top=%1").arg(corner.y()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    auto window = MakeWindow(false);
    QApplication::processEvents();
    const QRect placed = window->frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("at %1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    QCOMPARE(window->size(), size);
    // -1: flush with the screen's far edge.
    if (expected.x() >= 0) QCOMPARE(placed.x(), expected.x());
    if (expected.x() < 0) QCOMPARE(placed.right(), screen.right());
    if (expected.y() >= 0) QCOMPARE(placed.y(), expected.y());
    if (expected.y() < 0) QCOMPARE(placed.bottom(), screen.bottom());
  }

  // The columns fit the list as it is once the layout has settled, not as it
  // was when the window's own size changed: Name and Location never vanish,
  // even in a window restored narrower than its minimum.
  void columnsFitTheListAfterEveryResize() {
    {
      auto window = MakeWindow();
      SetDown(*window, "CB_Classic", true);
      window->close();
    }
    const QString ini = home_->Base() + QStringLiteral("Config/Portable/Trawlix.ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression(QStringLiteral("(?m)^Width=\\d+")),
                 QStringLiteral("Width=100"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    auto window = MakeWindow(false);
    auto* list = window->findChild<FoundFilesView*>(QStringLiteral("LV_FoundFiles"));
    QVERIFY(list);
    const auto check = [&] {
      QApplication::processEvents();
      const std::vector<int> widths = list->ColumnWidths();
      QVERIFY(widths.size() >= 4);
      const int fixed = widths[widths.size() - 1] + widths[widths.size() - 2] +
                        (widths.size() == 5 ? widths[1] : 0);
      const int rest = list->viewport()->width() - fixed;
      const QString where = QStringLiteral("at %1 px: name %2 of %3")
                                .arg(window->width())
                                .arg(widths[0])
                                .arg(rest * 30 / 100);
      QVERIFY2(widths[0] == rest * 30 / 100, qPrintable(where));
      QVERIFY2(widths[0] > 0, qPrintable(where));
    };
    check();
    for (const QSize size : {QSize(1, 600), QSize(1400, 900), QSize(1000, 700)}) {
      window->resize(size);
      check();
    }
  }

  void ribbonCaptionsStayWholeAtTheMinimumWidth_data() {
    QTest::addColumn<bool>("classic");
    QTest::addColumn<bool>("advanced");
    QTest::newRow("classic view, simple") << true << false;
    QTest::newRow("classic view, advanced") << true << true;
    QTest::newRow("XT view, advanced") << false << true;
  }

  void ribbonCaptionsStayWholeAtTheMinimumWidth() {
    QFETCH(bool, classic);
    QFETCH(bool, advanced);
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", advanced);
    SetDown(*window, "CB_Classic", classic);
    window->resize(1, window->height());
    QApplication::processEvents();
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    // The window may not be narrower than its ribbon needs.
    QVERIFY(window->width() >= ribbon.minimumSizeHint().width());
    for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
      if (!ribbon.IsTabVisible(tab) || !ribbon.IsTabEnabled(tab)) continue;
      QVERIFY(ribbon.SelectTab(tab));
      QApplication::processEvents();
      for (QToolButton* button : ribbon.TabPage(tab)->findChildren<QToolButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        // Narrower than it asks for, the style elides the caption ("S...h").
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 on %2: %3 of %4 pixels")
                                .arg(button->objectName(), ribbon.TabCaption(tab))
                                .arg(button->width())
                                .arg(button->sizeHint().width())));
      }
    }
  }
};

QTEST_MAIN(MainFormLayoutTest)
#include "MainFormLayout_qtest.moc"
