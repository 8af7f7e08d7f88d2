// The ribbon by keyboard and its disabled tabs, on the widget alone: the
// strip's arrows pass over hidden and disabled tabs and respect a refusal,
// Down enters the band, the arrows walk it column by column, Enter clicks,
// Esc steps back and then returns the focus where it came from.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gui/widgets/RibbonWidget.h"

using namespace trawlix;

namespace {

QWidget* Focus() {
  return QApplication::focusWidget();
}

void Press(int key) {
  QVERIFY(Focus());
  QTest::keyClick(Focus(), static_cast<Qt::Key>(key));
}

QToolButton* Button(RibbonGroup* group, const QString& name, bool large) {
  auto* button = new QToolButton(group);
  button->setObjectName(name);
  button->setText(name);
  if (large) {
    group->AddLargeButton(button);
  } else {
    group->AddSmallButton(button);
  }
  return button;
}

}  // namespace

class RibbonKeyboardTest : public QObject {
  Q_OBJECT

  // A window with a text box under a ribbon of four tabs; the first tab has a
  // large button and a column of three small ones.
  struct Fixture {
    QWidget window;
    RibbonWidget* ribbon = new RibbonWidget(&window);
    QLineEdit* box = new QLineEdit(&window);
    int home, view, plugins, help;
    QToolButton *large, *small1, *small2, *small3;
    Fixture() {
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(ribbon);
      layout->addWidget(box);
      home = ribbon->AddTab(QStringLiteral("TB_Home"), QStringLiteral("Home"));
      view = ribbon->AddTab(QStringLiteral("TB_View"), QStringLiteral("View"));
      plugins = ribbon->AddTab(QStringLiteral("TB_Plugins"), QStringLiteral("Plugins"));
      help = ribbon->AddTab(QStringLiteral("TB_Help"), QStringLiteral("Help"));
      RibbonGroup* group = ribbon->AddGroup(home, QStringLiteral("G"), QStringLiteral("Group"));
      large = Button(group, QStringLiteral("Large"), true);
      small1 = Button(group, QStringLiteral("Small1"), false);
      small2 = Button(group, QStringLiteral("Small2"), false);
      small3 = Button(group, QStringLiteral("Small3"), false);
      Button(ribbon->AddGroup(view, QStringLiteral("V"), QStringLiteral("View")),
             QStringLiteral("ViewButton"), true);
      window.resize(800, 220);
      window.show();
    }
  };

 private slots:
  void disabledTabIsGreyRefusedAndKeepsItsTooltip() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy changed(f.ribbon, &RibbonWidget::TabChanged);
    QImage enabled(f.ribbon->size(), QImage::Format_ARGB32);
    f.ribbon->render(&enabled);
    f.ribbon->SetTabEnabled(f.plugins, false);
    f.ribbon->SetTabToolTip(f.plugins, QStringLiteral("Not available yet"));
    QImage disabled(f.ribbon->size(), QImage::Format_ARGB32);
    f.ribbon->render(&disabled);
    QVERIFY(enabled != disabled);
    QVERIFY(!f.ribbon->IsTabEnabled(f.plugins));
    QCOMPARE(f.ribbon->TabToolTip(f.plugins), QStringLiteral("Not available yet"));
    QVERIFY(!f.ribbon->SelectTab(f.plugins));
    const QRect rect = f.ribbon->TabRect(f.plugins);
    QWidget* strip = f.ribbon->childAt(rect.center());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->mapFrom(f.ribbon, rect.center()));
    QCOMPARE(f.ribbon->CurrentTab(), f.home);
    QCOMPARE(changed.count(), 0);
    // The wheel over the tab row passes over it both ways.
    const auto wheel = [&](int delta) {
      QWheelEvent event(rect.center(), strip->mapToGlobal(rect.center()), {}, {0, delta},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(strip, &event);
    };
    QVERIFY(f.ribbon->SelectTab(f.view));
    wheel(-120);
    QCOMPARE(f.ribbon->CurrentTab(), f.help);
    wheel(120);
    QCOMPARE(f.ribbon->CurrentTab(), f.view);
    f.ribbon->SetTabEnabled(f.plugins, true);
    QVERIFY(f.ribbon->SelectTab(f.plugins));
  }

  void arrowsWalkTabsAndCommands() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.ribbon->SetTabEnabled(f.plugins, false);
    f.box->setFocus();
    f.ribbon->EnterKeyboard();
    QCOMPARE(Focus(), f.ribbon->TabStrip());
    QVERIFY(f.ribbon->HasKeyboardFocus());

    // Right passes the disabled tab; a refusal keeps the tab.
    Press(Qt::Key_Right);
    QCOMPARE(f.ribbon->CurrentTab(), f.view);
    Press(Qt::Key_Right);
    QCOMPARE(f.ribbon->CurrentTab(), f.help);
    Press(Qt::Key_Right);
    QCOMPARE(f.ribbon->CurrentTab(), f.help);
    f.ribbon->TabChanging = [](int) { return false; };
    Press(Qt::Key_Home);
    QCOMPARE(f.ribbon->CurrentTab(), f.help);
    f.ribbon->TabChanging = nullptr;
    Press(Qt::Key_Home);
    QCOMPARE(f.ribbon->CurrentTab(), f.home);

    // The band in reading order: the large button, then the column.
    QCOMPARE(f.ribbon->BandControls(),
             (std::vector<QWidget*>{f.large, f.small1, f.small2, f.small3}));
    Press(Qt::Key_Down);
    QCOMPARE(Focus(), f.large);
    Press(Qt::Key_Right);
    QCOMPARE(Focus(), f.small1);
    Press(Qt::Key_Down);
    QCOMPARE(Focus(), f.small2);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(Focus(), f.small3);  // the foot of the column
    Press(Qt::Key_Right);
    QCOMPARE(Focus(), f.large);  // wrapped
    Press(Qt::Key_Left);
    QCOMPARE(Focus(), f.small3);
    QSignalSpy clicked(f.small3, &QAbstractButton::clicked);
    Press(Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    QCOMPARE(Focus(), f.ribbon->TabStrip());
    Press(Qt::Key_Space);
    QCOMPARE(Focus(), f.large);
    Press(Qt::Key_Escape);
    QCOMPARE(Focus(), f.ribbon->TabStrip());
    Press(Qt::Key_Escape);
    QCOMPARE(Focus(), f.box);
    QVERIFY(!f.ribbon->HasKeyboardFocus());
  }
};

QTEST_MAIN(RibbonKeyboardTest)
#include "RibbonKeyboard_qtest.moc"
