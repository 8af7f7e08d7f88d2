// The window's key map without the main window: a stand-in window with a text
// box, the found-files list, the hot-key editor and the commands, and the
// keys handed to WindowKeys as the window's filter hands them.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "core/search/RowFixtures.h"
#include "gui/mainform/WindowKeys.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

// Sends single key presses to WindowKeys and checks both what it reports and what it made the
// window do. Qt Test calls init before each data row, so every row gets a new window, new commands
// and an empty done_. The commands and callbacks do no work of their own; they append a word to
// done_. The test then sets focus, button states and the selected count, calls HandleKeyEvent and
// compares its result with the words recorded.
class WindowKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  // These plain pointers belong to window_ through Qt parentage; after cleanup they dangle until
  // the next init sets them.
  QLineEdit* box_ = nullptr;
  QLineEdit* shortcut_ = nullptr;
  FoundFilesView* list_ = nullptr;
  QCheckBox* closeToTray_ = nullptr;
  QToolButton* stop_ = nullptr;
  WindowKeys* keys_ = nullptr;
  QStringList done_;  // what the keys made the window do, in order
  // Read through the SelectedCount callback at the time of the call, so a test can change it after
  // WindowKeys is built. It is independent of the one row in the list.
  std::size_t selected_ = 0;

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    auto* ribbon = new RibbonWidget(window_.get());
    box_ = new QLineEdit(window_.get());
    shortcut_ = new QLineEdit(window_.get());
    auto* model = new FoundFilesModel(window_.get());
    model->Append("/f/", testing::MatchEntry("a.txt", 1));
    list_ = new FoundFilesView(window_.get());
    list_->setModel(model);
    auto* excludeTree = new QWidget(window_.get());
    auto* predefined = new QWidget(window_.get());
    closeToTray_ = new QCheckBox(window_.get());
    auto* find = new QToolButton(window_.get());
    stop_ = new QToolButton(window_.get());
    stop_->setEnabled(false);
    for (QWidget* widget : {static_cast<QWidget*>(ribbon), static_cast<QWidget*>(box_),
                            static_cast<QWidget*>(shortcut_), static_cast<QWidget*>(list_)})
      layout->addWidget(widget);
    // Hidden explicitly before the window is shown, so that showing the parent does not show it as
    // well.
    predefined->hide();

    WindowKeysParts parts;
    parts.Ribbon = ribbon;
    parts.List = list_;
    parts.ShortcutEdit = shortcut_;
    parts.ExcludeTree = excludeTree;
    parts.Predefined = predefined;
    parts.CloseToTray = closeToTray_;
    parts.Find = find;
    parts.Stop = stop_;
    // Pointers to the fields of parts, so that one loop can create each action, store it and
    // connect it.
    const std::pair<QAction**, QString> commands[] = {
        {&parts.Open, "open"}, {&parts.Delete, "delete"}, {&parts.Rename, "rename"}};
    for (const auto& [field, name] : commands) {
      *field = new QAction(name, window_.get());
      // The name is captured by copy because the commands array is gone when init returns.
      connect(*field, &QAction::triggered, this, [this, name] { done_ << name; });
    }
    parts.SelectedCount = [this] { return selected_; };
    parts.Help = [this] { done_ << "help"; };
    parts.StartSearch = [this] { done_ << "find"; };
    parts.StopSearch = [this] { done_ << "stop"; };
    parts.HideToTray = [this] { done_ << "hide"; };
    parts.CloseWindow = [this] { done_ << "close"; };
    keys_ = new WindowKeys(std::move(parts), window_.get());
    done_.clear();
    selected_ = 0;
    window_->show();
    // A widget gets keyboard focus only in an active window; without this wait the focus check in
    // the test could time out.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void eachKeyDoesItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");    // "box", "list" or "shortcut"
    QTest::addColumn<bool>("searchRuns");  // its Stop command is enabled
    QTest::addColumn<bool>("closeToTray");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("done");  // empty: the key is left to the control
    QTest::newRow("F1 opens the guide")
        << int(Qt::Key_F1) << "box" << false << false << 0 << "help";
    QTest::newRow("Enter searches")
        << int(Qt::Key_Return) << "box" << false << false << 0 << "find";
    // Same key as the row before, but the list has the focus, so it opens the selected row instead
    // of starting a search.
    QTest::newRow("Enter in the list opens")
        << int(Qt::Key_Return) << "list" << false << false << 1 << "open";
    QTest::newRow("F5 over rows opens")
        << int(Qt::Key_F5) << "list" << false << false << 1 << "open";
    // Close-to-tray is on as well, which shows that stopping a search comes first. The next two
    // rows take away the search and then the tray option, giving "hide" and "close".
    QTest::newRow("Esc stops a search")
        << int(Qt::Key_Escape) << "box" << true << true << 0 << "stop";
    QTest::newRow("Esc hides to the tray")
        << int(Qt::Key_Escape) << "box" << false << true << 0 << "hide";
    QTest::newRow("Esc closes") << int(Qt::Key_Escape) << "box" << false << false << 0 << "close";
    QTest::newRow("Delete in the list deletes")
        << int(Qt::Key_Delete) << "list" << false << false << 1 << "delete";
    // A row is selected, yet the focus decides: Delete must stay with the text box for editing.
    QTest::newRow("Delete in a box is the box's")
        << int(Qt::Key_Delete) << "box" << false << false << 1 << "";
    // Unlike Delete, F2 acts on the selected row even while the text box has the focus.
    QTest::newRow("F2 renames one row")
        << int(Qt::Key_F2) << "box" << false << false << 1 << "rename";
    QTest::newRow("F2 with two rows does nothing")
        << int(Qt::Key_F2) << "list" << false << false << 2 << "";
    // The same F1 that gives "help" from the box is left alone here.
    QTest::newRow("the hot-key editor takes F1")
        << int(Qt::Key_F1) << "shortcut" << false << false << 0 << "";
  }

  void eachKeyDoesItsCommand() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, searchRuns);
    QFETCH(bool, closeToTray);
    QFETCH(int, selected);
    QFETCH(QString, done);
    QWidget* focused = focus == QLatin1String("list")       ? static_cast<QWidget*>(list_)
                       : focus == QLatin1String("shortcut") ? static_cast<QWidget*>(shortcut_)
                                                            : static_cast<QWidget*>(box_);
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    stop_->setEnabled(searchRuns);
    closeToTray_->setChecked(closeToTray);
    selected_ = static_cast<std::size_t>(selected);
    // The press goes straight to HandleKeyEvent and not through the event loop, so no widget
    // handles a key that was left to it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    const bool used = keys_->HandleKeyEvent(&press);
    QCOMPARE(used, !done.isEmpty());
    // The empty case needs its own list: QStringList{done} with an empty text would hold one
    // element and never equal an empty done_.
    QCOMPARE(done_, done.isEmpty() ? QStringList() : QStringList{done});
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::WindowKeysTest)
#include "WindowKeys_qtest.moc"
