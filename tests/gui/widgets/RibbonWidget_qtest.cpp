// The ribbon and its status bar through their public API and real clicks:
// vetoed tab changes, hidden tabs, groups, schemes and status panels.
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"

using namespace trawlix;

class RibbonWidgetTest : public QObject {
  Q_OBJECT

  // Three tabs with a group each, shown so that clicks reach the tab strip.
  struct Fixture {
    RibbonWidget ribbon;
    int search, list, setup;
    Fixture() {
      search = ribbon.AddTab(QStringLiteral("TB_Search"), QStringLiteral("Search"));
      list = ribbon.AddTab(QStringLiteral("TB_List"), QStringLiteral("List"));
      setup = ribbon.AddTab(QStringLiteral("TB_Setup"), QStringLiteral("Setup"));
      ribbon.resize(800, 140);
      ribbon.show();
    }
    void Click(int tab) {
      const QRect rect = ribbon.TabRect(tab);
      QVERIFY(!rect.isEmpty());
      // Deliver the click to whatever widget draws the tab, as a real click would.
      QWidget* target = ribbon.childAt(rect.center());
      QVERIFY(target != nullptr);
      QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&ribbon, rect.center()));
    }
  };

 private slots:
  void refusedChangeKeepsTheTabAndReportsNothing() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.ribbon));
    QCOMPARE(f.ribbon.CurrentTab(), f.search);  // the first tab starts current
    QSignalSpy changed(&f.ribbon, &RibbonWidget::TabChanged);
    QList<int> asked;
    f.ribbon.TabChanging = [&](int tab) {
      asked << tab;
      return false;
    };

    // Refused, by click and by SelectTab.
    f.Click(f.setup);
    QVERIFY(!f.ribbon.SelectTab(f.list));
    QCOMPARE(asked, (QList<int>{f.setup, f.list}));
    QCOMPARE(f.ribbon.CurrentTab(), f.search);
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.ribbon.TabPage(f.search)->isVisible());

    // Allowed: the page follows and the change is reported once, after it.
    bool currentWasOldWhileAsked = false;
    f.ribbon.TabChanging = [&](int tab) {
      asked << tab;
      currentWasOldWhileAsked = f.ribbon.CurrentTab() == f.search;
      return true;
    };
    f.Click(f.setup);
    QCOMPARE(f.ribbon.CurrentTab(), f.setup);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), f.setup);
    QVERIFY(f.ribbon.TabPage(f.setup)->isVisible());
    QVERIFY(!f.ribbon.TabPage(f.search)->isVisible());
    QVERIFY(currentWasOldWhileAsked);

    // Selecting the current tab again asks nothing and reports nothing.
    asked.clear();
    QVERIFY(f.ribbon.SelectTab(f.setup));
    QVERIFY(asked.isEmpty());
    QCOMPARE(changed.count(), 1);
  }

  void hiddenTabCannotBeSelectedAndHidingTheCurrentOneMovesOn() {
    Fixture f;
    QSignalSpy changed(&f.ribbon, &RibbonWidget::TabChanged);
    int asked = 0;
    f.ribbon.TabChanging = [&](int) {
      ++asked;
      return true;
    };
    f.ribbon.SetTabVisible(f.list, false);
    QVERIFY(!f.ribbon.IsTabVisible(f.list));
    QVERIFY(f.ribbon.TabRect(f.list).isEmpty());
    QVERIFY(!f.ribbon.SelectTab(f.list));
    QCOMPARE(asked, 0);
    QCOMPARE(f.ribbon.CurrentTab(), f.search);
    // Later tabs move left into the gap, so a click lands on the right tab.
    QVERIFY(f.ribbon.TabRect(f.setup).left() < f.ribbon.TabRect(f.search).right() + 10);

    f.ribbon.SetTabVisible(f.list, true);
    QVERIFY(f.ribbon.SelectTab(f.list));
    f.ribbon.SetTabVisible(f.list, false);
    QCOMPARE(f.ribbon.CurrentTab(), f.setup);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toInt(), f.setup);

    QCOMPARE(f.ribbon.TabIndexOf(QStringLiteral("TB_Setup")), f.setup);
    QCOMPARE(f.ribbon.TabIndexOf(QStringLiteral("TB_None")), -1);
    QVERIFY(!f.ribbon.SelectTab(99));
    QVERIFY(!f.ribbon.SelectTab(-1));
  }

  void aLargeButtonsSmallIconIsDrawnLarge() {
    Fixture f;
    RibbonGroup* group =
        f.ribbon.AddGroup(f.search, QStringLiteral("GB_Size"), QStringLiteral("File Size"));
    QPixmap small(16, 16);
    small.fill(Qt::red);
    auto* button = new QToolButton;
    button->setText(QStringLiteral("File Size"));
    button->setIcon(QIcon(small));
    group->AddLargeButton(button);
    QCOMPARE(button->icon().actualSize(QSize(32, 32)), QSize(32, 32));
    // An icon that has the large size keeps it as it is.
    QPixmap large(32, 32);
    large.fill(Qt::blue);
    auto* other = new QToolButton;
    other->setIcon(QIcon(large));
    const qint64 key = other->icon().cacheKey();
    group->AddLargeButton(other);
    QCOMPARE(other->icon().cacheKey(), key);
  }

  void groupsCarryNamesCaptionsAndTheirButtons() {
    Fixture f;
    RibbonGroup* group =
        f.ribbon.AddGroup(f.search, QStringLiteral("GB_Search"), QStringLiteral("Search"));
    QVERIFY(group != nullptr);
    QCOMPARE(f.ribbon.AddGroup(42, QStringLiteral("GB_Bad"), QStringLiteral("x")), nullptr);
    auto* large = new QToolButton;
    large->setObjectName(QStringLiteral("B_Find"));
    large->setText(QStringLiteral("&Search"));
    group->AddLargeButton(large);
    QList<QToolButton*> smalls;
    for (int i = 0; i < 4; ++i) {
      smalls << new QToolButton;
      smalls.last()->setText(QStringLiteral("Small %1").arg(i));
      group->AddSmallButton(smalls.last());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&f.ribbon));

    QCOMPARE(f.ribbon.TabPage(f.search)->findChild<RibbonGroup*>(QStringLiteral("GB_Search")),
             group);
    QCOMPARE(group->Caption(), QStringLiteral("Search"));
    group->SetCaption(QStringLiteral("Suche"));
    QCOMPARE(group->Caption(), QStringLiteral("Suche"));
    QCOMPARE(large->parentWidget(), group);
    QCOMPARE(large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Three small buttons share a column; the fourth starts the next one.
    QCOMPARE(smalls[0]->x(), smalls[2]->x());
    QVERIFY(smalls[0]->y() < smalls[1]->y() && smalls[1]->y() < smalls[2]->y());
    QVERIFY(smalls[3]->x() > smalls[0]->x());
    QCOMPARE(smalls[3]->y(), smalls[0]->y());
    // The large button fills the group's height above the caption.
    QVERIFY(large->height() > smalls[2]->geometry().bottom() - smalls[0]->y());

    // The click on a large button reaches its owner.
    QSignalSpy clicked(large, &QToolButton::clicked);
    QTest::mouseClick(large, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
  }

  void chromeButtonsAndSchemes() {
    Fixture f;
    QCOMPARE(f.ribbon.ApplicationButton()->objectName(), QStringLiteral("ApplicationButton"));
    QCOMPARE(f.ribbon.ApplicationButton()->menu(), f.ribbon.ApplicationMenu());
    QCOMPARE(f.ribbon.HelpButton()->objectName(), QStringLiteral("B_Help"));
    auto* quick = new QToolButton;
    quick->setObjectName(QStringLiteral("B_NewSearch"));
    f.ribbon.AddQuickAccessButton(quick);
    QCOMPARE(f.ribbon.findChild<QToolButton*>(QStringLiteral("B_NewSearch")), quick);

    // Every scheme applies, and the application button's look follows the
    // style: a tall orb for 2007, a flat tab-height button for 2010.
    for (int index = -1; index <= 6; ++index) {
      f.ribbon.ApplyScheme(ColorSchemeFor(index));
      QCOMPARE(f.ribbon.Scheme().Index, index);
      const int height = f.ribbon.ApplicationButton()->height();
      if (index >= 0 && index <= 2)
        QVERIFY2(height > 30, qPrintable(QString::number(height)));
      else
        QVERIFY2(height < 30, qPrintable(QString::number(height)));
      QVERIFY(!f.ribbon.grab().isNull());
    }
  }

  void statusBarPanelsShowAndHide() {
    RibbonStatusBarWidget bar;
    bar.ApplyScheme(ColorSchemeFor(0));
    auto* first = new QLabel(QStringLiteral("Language"));
    const int buttons = bar.AddPanel(first);
    int textIndex = -1;
    QLabel* text = bar.AddTextPanel(0, true, &textIndex);
    auto* activity = new ActivityBarWidget;
    const int progress = bar.AddPanel(activity, 120);
    QLabel* clock = bar.AddTextPanel(90);
    auto* animate = new BusyAnimationWidget;
    const int spinner = bar.AddPanel(animate);
    QCOMPARE(buttons, 0);
    QCOMPARE(textIndex, 1);
    QCOMPARE(progress, 2);
    QCOMPARE(spinner, 4);
    QCOMPARE(text->parentWidget(), bar.Panel(textIndex));
    QCOMPARE(bar.Panel(99), nullptr);
    bar.resize(700, bar.sizeHint().height());
    bar.SetPanelVisible(progress, false);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QVERIFY(!bar.IsPanelVisible(progress));
    QVERIFY(!activity->isVisible());
    QVERIFY(bar.IsPanelVisible(textIndex));
    QVERIFY(bar.Panel(3)->width() >= 90);
    // Panels run left to right in the order they were added; the text
    // panel takes the spare room.
    QVERIFY(bar.Panel(0)->x() < bar.Panel(1)->x());
    QVERIFY(bar.Panel(1)->x() < bar.Panel(3)->x());
    QVERIFY(bar.Panel(1)->width() > 300);
    clock->setText(QStringLiteral("15.12.2026 10:00"));

    bar.SetPanelVisible(progress, true);
    QTRY_VERIFY(activity->isVisible());
    QVERIFY(bar.Panel(1)->x() < bar.Panel(2)->x() && bar.Panel(2)->x() < bar.Panel(3)->x());
    bar.SetPanelWidth(3, 150);
    QTRY_COMPARE(bar.Panel(3)->width(), 150);

    activity->SetPosition(140);
    QCOMPARE(activity->Position(), 100);
    activity->SetPosition(-3);
    QCOMPARE(activity->Position(), 0);
    activity->SetLevelColor(0xff00ff00);
    QCOMPARE(activity->LevelColor(), 0x00ff00u);

    QVERIFY(!animate->IsActive());
    animate->Start();
    QVERIFY(animate->IsActive());
    animate->Stop();
    QVERIFY(!animate->IsActive());
  }
};

QTEST_MAIN(RibbonWidgetTest)
#include "RibbonWidget_qtest.moc"
