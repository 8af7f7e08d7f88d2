// The window by keyboard: every Tab stop is a control the user can see and
// shows that it has the focus; F10 or a lone Alt reaches the ribbon, whose
// tabs and commands the arrows walk; Ctrl+A in a text box selects its text,
// not the list's rows; Esc with a drop-down open closes the drop-down only.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "core/search/RowFixtures.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonWidget.h"

using namespace trawlix;

namespace {

QWidget* Focus() {
  return QApplication::focusWidget();
}

QString NameOf(const QWidget* widget) {
  return widget ? widget->objectName() + QStringLiteral(" (") +
                      QString::fromLatin1(widget->metaObject()->className()) + ')'
                : QStringLiteral("nothing");
}

// Sends a key as the user would: to the focused control, through the
// application's filters.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = Focus();
  QVERIFY(target);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

}  // namespace

class MainFormKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;

  void Click(TMainForm& window, const QString& name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
  }

 private slots:
  void initTestCase() { home_ = std::make_unique<testing::MainFormTestHome>(); }

  void everyTabStopIsVisibleAndShowsItsFocus_data() {
    QTest::addColumn<QStringList>("clicks");  // buttons to click first
    QTest::addColumn<QString>("tab");         // the ribbon tab to show
    QTest::addColumn<int>("rows");            // rows in the found-files list
    QTest::newRow("simple mode") << QStringList{} << "TB_Search" << 0;
    QTest::newRow("advanced, classic view")
        << QStringList{"CB_Advanced", "CB_Classic", "CB_Exclude", "CB_FindContent"} << "TB_Search"
        << 0;
    QTest::newRow("classic view with rows") << QStringList{"CB_Classic"} << "TB_Search" << 40;
    QTest::newRow("list") << QStringList{} << "TB_List" << 0;
    QTest::newRow("list with rows") << QStringList{} << "TB_List" << 40;
    QTest::newRow("advanced tab") << QStringList{"CB_Advanced", "TS_DateTime"} << "TB_Advanced"
                                  << 0;
    QTest::newRow("extras") << QStringList{"CB_ExcludePath"} << "Extras" << 0;
    QTest::newRow("setup") << QStringList{} << "TB_Setup" << 0;
    QTest::newRow("about") << QStringList{} << "TB_About" << 0;
  }

  void everyTabStopIsVisibleAndShowsItsFocus() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, tab);
    QFETCH(int, rows);
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (const QString& name : clicks)
      Click(*window, name);
    for (int i = 0; i < rows; ++i)
      testing::FoundRows(*window).Append(
          "/f/", testing::MatchEntry("file" + std::to_string(i) + ".txt", 10));
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    QVERIFY(ribbon.SelectTab(ribbon.TabIndexOf(tab)));
    ribbon.TabStrip()->setFocus(Qt::TabFocusReason);

    const QRect inside = window->rect();
    QWidget* first = Focus();
    QVERIFY(first);
    QList<QWidget*> stops;
    for (int step = 0; step < 100; ++step) {
      QWidget* stop = Focus();
      const QString name = NameOf(stop);
      QVERIFY2(stop && stop->window() == window.get(), qPrintable(name));
      // Nothing hidden, empty or outside the window takes a Tab stop.
      QVERIFY2(stop->isVisible(), qPrintable(name));
      QVERIFY2(!stop->visibleRegion().isEmpty(), qPrintable(name));
      const QRect where(stop->mapTo(window.get(), QPoint(0, 0)), stop->size());
      QVERIFY2(inside.intersects(where) && where.width() > 2 && where.height() > 2,
               qPrintable(name));
      // The stop looks different while it has the focus.
      const QImage focused = stop->grab().toImage();
      Press(Qt::Key_Tab);
      QVERIFY2(Focus() != stop, qPrintable(name));
      QVERIFY2(stop->grab().toImage() != focused, qPrintable(name + " shows no focus"));
      stops << stop;
      if (Focus() == first) break;
    }
    QVERIFY2(Focus() == first, "Tab never came round to where it started");
    QVERIFY(stops.size() >= 2);
    // Shift+Tab goes the same way back.
    for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
      QVERIFY2(Focus() == *stop, qPrintable(NameOf(Focus()) + " instead of " + NameOf(*stop)));
    }
  }

  // The list keys as a list of rows: Tab and Shift+Tab leave it with its
  // selection kept, Home and End (with or without Ctrl) select the first and
  // last row, Shift extends the selection to them.
  void tabLeavesTheListAndHomeEndSelectRows_data() {
    QTest::addColumn<bool>("classic");
    QTest::newRow("list on its own tab") << false;
    QTest::newRow("classic view") << true;
  }
  void tabLeavesTheListAndHomeEndSelectRows() {
    QFETCH(bool, classic);
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (classic) Click(*window, QStringLiteral("CB_Classic"));
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    QVERIFY(ribbon.SelectTab(ribbon.TabIndexOf(classic ? "TB_Search" : "TB_List")));
    FoundFilesModel& model = testing::FoundRows(*window);
    for (int i = 0; i < 30; ++i)
      model.Append("/f/", testing::MatchEntry("file" + std::to_string(i) + ".txt", 10));
    FoundFilesView& view = testing::FoundList(*window);
    const auto selected = [&view] {
      QList<int> rows;
      for (const QModelIndex& index : view.selectionModel()->selectedRows())
        rows << index.row();
      std::sort(rows.begin(), rows.end());
      return rows;
    };

    view.setFocus(Qt::TabFocusReason);
    QVERIFY(selected().isEmpty());
    Press(Qt::Key_Home);  // the focus mark is on the first row already
    QCOMPARE(selected(), QList<int>({0}));
    Press(Qt::Key_End);
    QCOMPARE(selected(), QList<int>({29}));
    Press(Qt::Key_Home);
    QCOMPARE(selected(), QList<int>({0}));
    Press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(selected(), QList<int>({29}));
    QCOMPARE(view.currentIndex().row(), 29);
    Press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(selected(), QList<int>({0}));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(selected(), QList<int>({0, 1, 2}));
    Press(Qt::Key_End);
    Press(Qt::Key_Up);
    Press(Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(selected(), QList<int>({28, 29}));

    Press(Qt::Key_Tab);
    QVERIFY2(Focus() != &view && Focus()->window() == window.get(), qPrintable(NameOf(Focus())));
    QCOMPARE(selected(), QList<int>({28, 29}));
    view.setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(Focus() != &view && Focus()->window() == window.get(), qPrintable(NameOf(Focus())));
    QCOMPARE(selected(), QList<int>({28, 29}));
  }

  void ribbonTabsAndCommandsAreReachedByKeyboard() {
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Click(*window, QStringLiteral("CB_Advanced"));
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    QWidget* strip = ribbon.TabStrip();
    QWidget* box = window->findChild<QWidget*>(QStringLiteral("MRU_CB1"));
    box->setFocus();
    QCOMPARE(Focus(), box);

    // F10 goes to the tab strip and back; so does a lone Alt.
    Press(Qt::Key_F10);
    QCOMPARE(Focus(), strip);
    Press(Qt::Key_F10);
    QCOMPARE(Focus(), box);
    QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(box, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(Focus(), strip);
    Press(Qt::Key_Escape);
    QCOMPARE(Focus(), box);
    QVERIFY(window->isVisible());
    // Alt used for a mnemonic does not.
    QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_P, Qt::AltModifier);  // "&Path(s)"
    QTest::keyRelease(Focus(), Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(!ribbon.HasKeyboardFocus());
    QWidget* userWas = Focus();  // the Path(s) box

    // The arrows walk the tabs, stopping at the last.
    Press(Qt::Key_F10);
    QCOMPARE(ribbon.CurrentTab(), ribbon.TabIndexOf(QStringLiteral("TB_Search")));
    QStringList visited;
    for (int i = 0; i < ribbon.TabCount(); ++i) {
      Press(Qt::Key_Right);
      visited << ribbon.TabPage(ribbon.CurrentTab())->objectName();
    }
    QCOMPARE(visited, (QStringList{"TB_List", "TB_Advanced", "Extras", "TB_Setup", "TB_Plugins",
                                   "TB_About", "TB_About"}));
    Press(Qt::Key_Home);
    QCOMPARE(ribbon.CurrentTab(), ribbon.TabIndexOf(QStringLiteral("TB_Search")));
    QCOMPARE(Focus(), strip);

    // Down enters the band; Right walks every command of the tab and wraps.
    for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
      if (!ribbon.IsTabEnabled(tab) || !ribbon.SelectTab(tab)) continue;
      strip->setFocus();
      const std::vector<QWidget*> controls = ribbon.BandControls();
      QSet<QWidget*> expected;
      for (QAbstractButton* button : ribbon.TabPage(tab)->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled()) expected << button;
      }
      Press(Qt::Key_Down);
      QSet<QWidget*> reached;
      for (std::size_t i = 0; i < controls.size(); ++i) {
        QVERIFY(ribbon.TabPage(tab)->isAncestorOf(Focus()));
        reached << Focus();
        Press(Qt::Key_Right);
      }
      QCOMPARE(reached, expected);
      if (!controls.empty()) QCOMPARE(Focus(), controls.front());
    }

    // Up and Down stay in a column, Up from its top goes back to the strip,
    // Left and Right wrap around the band.
    QVERIFY(ribbon.SelectTab(ribbon.TabIndexOf(QStringLiteral("TB_Search"))));
    strip->setFocus();
    const auto focusedAfter = [](int key) {
      Press(key);
      return Focus() ? Focus()->objectName() : QString();
    };
    QCOMPARE(focusedAfter(Qt::Key_Down), QString("B_Find"));
    QCOMPARE(focusedAfter(Qt::Key_Right), QString("CB_Classic"));
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("B_Find"));
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("CB_RecycleBin"));  // wrapped
    QCOMPARE(focusedAfter(Qt::Key_Down), QString("CB_RecycleBin"));  // the column's foot
    QCOMPARE(focusedAfter(Qt::Key_Up), QString("CB_Subfolders"));
    QCOMPARE(focusedAfter(Qt::Key_Up), QString("CB_Directory"));
    Press(Qt::Key_Up);
    QCOMPARE(Focus(), strip);
    QCOMPARE(focusedAfter(Qt::Key_Down), QString("B_Find"));
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("CB_RecycleBin"));
    QCOMPARE(focusedAfter(Qt::Key_Right), QString("B_Find"));
    // Enter clicks the focused command instead of starting a search.
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("CB_RecycleBin"));
    QCOMPARE(focusedAfter(Qt::Key_Up), QString("CB_Subfolders"));
    QCOMPARE(focusedAfter(Qt::Key_Up), QString("CB_Directory"));
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("CB_FindContent"));
    QCOMPARE(focusedAfter(Qt::Key_Left), QString("CB_Exclude"));
    const bool exclude = testing::Find(*window, "CB_Exclude")->isChecked();
    Press(Qt::Key_Return);
    QCOMPARE(testing::Find(*window, "CB_Exclude")->isChecked(), !exclude);
    QVERIFY(!window->SearchRun().IsRunning());
    // Esc steps back to the strip, and from there to where the user was.
    Press(Qt::Key_Escape);
    QCOMPARE(Focus(), strip);
    Press(Qt::Key_Escape);
    QCOMPARE(Focus(), userWas);
    QVERIFY(window->isVisible());
  }

  void escapeStopsASearchEvenFromTheRibbon() {
    const QString root = home_->Base() + QStringLiteral("big/");
    for (int i = 0; i < 40; ++i) {
      QVERIFY(QDir().mkpath(root + QStringLiteral("d%1/e").arg(i)));
      QFile file(root + QStringLiteral("d%1/e/f.txt").arg(i));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->setEditText(QStringLiteral("*"));
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB4"))->setEditText(root);
    window->findChild<QAbstractButton*>(QStringLiteral("CB_Threaded"))->setChecked(true);
    // A threaded search ends through the event loop, so it still runs here.
    testing::Find(*window, "B_Find")->click();
    QVERIFY(window->SearchRun().IsRunning());
    testing::RibbonOf(*window).TabStrip()->setFocus();
    Press(Qt::Key_Escape);
    if (window->SearchRun().IsRunning()) {
      QSignalSpy finished(window.get(), &TMainForm::SearchFinished);
      QVERIFY(finished.wait(60000));
    }
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusText"))
                ->text()
                .startsWith(QStringLiteral("Search stopped - ")));
    QVERIFY(window->isVisible() && !window->isMinimized());
  }

  void focusComesBackAfterASearch_data() {
    QTest::addColumn<bool>("classic");
    QTest::addColumn<QString>("focused");
    QTest::newRow("list on its own tab") << false << "LV_FoundFiles";
    QTest::newRow("classic view") << true << "MRU_CB1";
  }

  // The lock disables the focused box; the search's end gives the focus
  // back instead of leaving it on whatever control came next.
  void focusComesBackAfterASearch() {
    QFETCH(bool, classic);
    QFETCH(QString, focused);
    const QString root = home_->Base() + QStringLiteral("few/");
    QVERIFY(QDir().mkpath(root));
    QFile file(root + QStringLiteral("a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (classic) Click(*window, QStringLiteral("CB_Classic"));
    auto* box = window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"));
    box->setEditText(QStringLiteral("*"));
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB4"))->setEditText(root);
    box->setFocus();
    QSignalSpy finished(window.get(), &TMainForm::SearchFinished);
    Press(Qt::Key_Return);
    QVERIFY(finished.count() > 0 || finished.wait(60000));
    QVERIFY(testing::FoundRows(*window).rowCount() > 0);
    QVERIFY(Focus());
    QCOMPARE(Focus()->objectName(), focused);
    QVERIFY(!testing::RibbonOf(*window).HasKeyboardFocus());
  }

  void ctrlASelectsTheBoxTextAndOnlyInTheListTheRows_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("file name") << "MRU_CB1";
    QTest::newRow("path") << "MRU_CB4";
  }

  void ctrlASelectsTheBoxTextAndOnlyInTheListTheRows() {
    QFETCH(QString, box);
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Click(*window, QStringLiteral("CB_Classic"));  // the list under the boxes
    FoundFilesModel& model = testing::FoundRows(*window);
    for (int i = 0; i < 5; ++i)
      model.Append("/f/", testing::MatchEntry("file" + std::to_string(i) + ".txt", 10));
    FoundFilesView& view = testing::FoundList(*window);

    auto* combo = window->findChild<QComboBox*>(box);
    combo->setEditText(QStringLiteral("some text"));
    combo->setFocus();
    combo->lineEdit()->deselect();
    Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(combo->lineEdit()->selectedText(), QString("some text"));
    QVERIFY(view.selectionModel()->selectedRows().isEmpty());

    view.setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.selectionModel()->selectedRows().size(), 5);
  }

  void escapeClosesAnOpenDropDownNotTheWindow_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("viaPopup");  // the key reaches the pop-up, or the box under it
    QTest::newRow("file name, to the box") << "MRU_CB1"
                                           << "TB_Search" << false;
    QTest::newRow("file name, to the pop-up") << "MRU_CB1"
                                              << "TB_Search" << true;
    QTest::newRow("date format, to the box") << "CB_DateFormat"
                                             << "TB_Setup" << false;
  }

  void escapeClosesAnOpenDropDownNotTheWindow() {
    QFETCH(QString, box);
    QFETCH(QString, tab);
    QFETCH(bool, viaPopup);
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(testing::RibbonOf(*window).SelectTab(testing::RibbonOf(*window).TabIndexOf(tab)));
    auto* combo = window->findChild<QComboBox*>(box);
    if (combo->count() == 0) combo->addItem(QStringLiteral("*.txt"));
    combo->setFocus();
    combo->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(viaPopup ? (popup->focusWidget() ? popup->focusWidget() : popup) : combo,
                    Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(window->isVisible() && !window->isMinimized());
    // With the drop-down closed, Esc closes (or, set so, minimises) the window.
    Press(Qt::Key_Escape);
    QVERIFY(!window->isVisible() || window->isMinimized());
  }
};

QTEST_MAIN(MainFormKeysTest)
#include "MainFormKeys_qtest.moc"
