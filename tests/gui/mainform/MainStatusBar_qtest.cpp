// The main window's status bar without the main window: what a search's
// start, progress and end show on its panels.
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include "gui/mainform/MainStatusBar.h"
#include "gui/widgets/RibbonStatusBarWidget.h"

namespace trawlix {

// Walks a status bar, built on a bare widget, through the calls of one search in order: lock,
// begin, folder and activity steps, end, unlock. After each stage the panels are looked up by
// object name or through the bar's accessors and compared with what that stage should leave. The
// bar keeps its state between calls, so each check rests on the calls before it. A second test
// covers the clock panel alone.
class MainStatusBarTest : public QObject {
  Q_OBJECT

  static bool Shown(QWidget& window, const char* name) {
    auto* widget = window.findChild<QWidget*>(QLatin1String(name));
    if (!widget) qFatal("no %s", name);
    // The window is never shown, so isVisible() would be false throughout; isVisibleTo() tells
    // whether the panel would appear if the window did.
    return widget->isVisibleTo(&window);
  }

 private slots:
  void aSearchShowsItsProgressAndEndsWithTheSummary_data() {
    QTest::addColumn<bool>("activityBar");
    QTest::newRow("the path") << false;
    QTest::newRow("the activity bar") << true;
  }
  void aSearchShowsItsProgressAndEndsWithTheSummary() {
    QFETCH(bool, activityBar);
    QWidget window;
    MainStatusBar bar(&window);
    // Leaves a text and a tooltip behind, so that the empty checks after LockForSearch prove
    // clearing and not just a fresh label.
    bar.EndSearch(QStringLiteral("earlier"), QStringLiteral("earlier note"));
    QVERIFY(!Shown(window, "Animate"));

    bar.LockForSearch();
    QVERIFY(bar.StatusLabel()->text().isEmpty());
    QVERIFY(bar.StatusLabel()->toolTip().isEmpty());
    QVERIFY(!bar.LanguageButton()->isEnabled());
    QVERIFY(!bar.ExclusionIndicator()->isEnabled());
    QVERIFY(Shown(window, "Animate"));

    bar.BeginSearch(activityBar);
    // One panel replaces the other: with activityBar false StatusText is shown and APB1 hidden,
    // with true the reverse.
    QCOMPARE(Shown(window, "StatusText"), !activityBar);
    QCOMPARE(Shown(window, "APB1"), activityBar);
    // The label takes the folder in both rows, even while the activity bar hides it.
    bar.ShowFolder(QStringLiteral("/srv/data"));
    QCOMPARE(bar.StatusLabel()->text(), QStringLiteral("/srv/data"));
    bar.StepActivity(ActivityBarState{40, kActivityGray, kActivityGreen});
    auto* activity = window.findChild<ActivityBarWidget*>(QStringLiteral("APB1"));
    QCOMPARE(activity->Position(), 40);
    QCOMPARE(activity->LevelColor(), kActivityGray);

    bar.EndSearch(QStringLiteral("3 file(s) found"), QStringLiteral("2 folders not searched"));
    bar.UnlockAfterSearch();
    QCOMPARE(bar.StatusLabel()->text(), QStringLiteral("3 file(s) found"));
    QCOMPARE(bar.StatusLabel()->toolTip(), QStringLiteral("2 folders not searched"));
    // In the activity bar row this is a real change back, as BeginSearch had hidden the text
    // panel.
    QVERIFY(Shown(window, "StatusText"));
    QVERIFY(!Shown(window, "APB1"));
    QVERIFY(!Shown(window, "Animate"));
    QVERIFY(bar.LanguageButton()->isEnabled());
    QVERIFY(bar.ExclusionIndicator()->isEnabled());
  }

  void theClockShowsTheTimeInAPanelWideEnough() {
    QWidget window;
    MainStatusBar bar(&window);
    bar.UpdateClock(true);
    QVERIFY(!bar.ClockLabel()->text().isEmpty());
    // Measured in the label's own font, so the check holds whatever font or time format the
    // machine uses.
    QVERIFY(bar.ClockLabel()->minimumWidth() >=
            bar.ClockLabel()->fontMetrics().horizontalAdvance(bar.ClockLabel()->text()));
  }
};

}  // namespace trawlix

// The macro stands outside the namespace, hence the qualified class name.
QTEST_MAIN(trawlix::MainStatusBarTest)
#include "MainStatusBar_qtest.moc"
