// The Plugins tab with a real Plugins folder: the rows listed, toggles
// written back, the built-in row following Smart Search, removal that asks
// and keeps every file, and adding a plug-in file with the overwrite
// question, also into a Plugins folder that does not exist yet.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/config/IniFile.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/PluginsController.h"
#include "gui/shell/PluginsPageWidget.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

namespace {

// Runs the Plugins tab against a real folder of descriptor and source files, and checks the rows
// on the page as well as what ends up on disk. Every test gets its own home and window from
// init(), which fills the folder before the window is made, so the first list already shows the
// files. Tests then toggle rows or click the ribbon's buttons, with responders standing in for the
// message and file dialogs. Those responders often refer to locals of a test, so cleanup() takes
// them out before the window and the home go.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with the expected text fails for a
// missing file just as for a wrong one.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MainFormPluginsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    plugins_ = home_->Base() + QStringLiteral("Plugins/");
    QDir().mkpath(plugins_);
    // A full descriptor with its .pas file beside it, switched on.
    WriteFile(plugins_ + "dupes.KVO.ini",
              "[Plugin]\r\nName=Duplicate Finder\r\nAuthor=Ann\r\nDescription=Finds twins\r\n"
              "[Setup]\r\nEnabled=1\r\n");
    WriteFile(plugins_ + "dupes.KVO.pas", "unit dupes;");
    // Only a name, with no .pas file beside it: this one must not become a row.
    WriteFile(plugins_ + "orphan.KVO.ini", "[Plugin]\r\nName=Orphan\r\n");
    window_ = home_->MakeWindow();
    page_ = testing::Find<PluginsPageWidget>(*window_, "TS_Plugins");
  }
  void cleanup() {
    SetTaskMessageResponder({});
    SetFileNameResponder({});
    // The window goes before the home it was made in.
    window_.reset();
    home_.reset();
  }

  void listsTheBuiltInRowAndCompleteDescriptors() {
    // The built-in row and Duplicate Finder; the orphan descriptor is left out.
    QCOMPARE(page_->RowCount(), 2);
    const PluginRow builtIn = page_->Row(0);
    QCOMPARE(builtIn.Caption, QStringLiteral("Smart Search (Built In)"));
    QCOMPARE(builtIn.Author, QStringLiteral("KVO"));
    QVERIFY(builtIn.Checked);
    QVERIFY(!builtIn.Description.isEmpty());
    const PluginRow dupes = page_->Row(1);
    QCOMPARE(dupes.Caption, QStringLiteral("Duplicate Finder"));
    QCOMPARE(dupes.Author, QStringLiteral("Ann"));
    QCOMPARE(dupes.FileName, QStringLiteral("dupes.KVO.ini"));
    QVERIFY(dupes.Checked);
    // The first row is selected from the start, so the details beside the list already describe
    // it.
    QCOMPARE(page_->SelectedRow(), 0);
    auto* name = page_->findChild<QLabel*>(QStringLiteral("L_PluginName"));
    QCOMPARE(name->text(), builtIn.Caption);
    QVERIFY(page_->List()->isColumnHidden(3));
    // Shown on its tab, the columns share the list's width as the table says.
    testing::RibbonOf(*window_).SelectTab(
        testing::RibbonOf(*window_).TabIndexOf(QStringLiteral("TB_Plugins")));
    // The page is laid out only once its tab is shown, and that takes some events, hence the
    // checks that try again.
    QTRY_VERIFY(page_->isVisible());
    QTRY_VERIFY(page_->List()->viewport()->width() > 100);
    const int width = page_->List()->viewport()->width();
    // The division comes first and drops the remainder, and the test has to round the same way: a
    // width of 950 gives 9 * 35 = 315, not 332.
    QTRY_COMPARE(page_->List()->columnWidth(0), width / 100 * 35);
    QCOMPARE(page_->List()->columnWidth(1), width / 100 * 15);
    window_->resize(window_->width() + 200, window_->height());
    // Both sides are read anew on each try, so the check holds for whatever width the list has
    // after the resize.
    QTRY_COMPARE(page_->List()->columnWidth(0), page_->List()->viewport()->width() / 100 * 35);
    QVERIFY(window_->findChild<QWidget*>(QStringLiteral("B_PluginAdd"))->isEnabled());
  }

  void togglesAreWrittenBackAndSurviveARebuild() {
    // Changing the check state in code goes through the list's change signal, as a click on the
    // box would.
    page_->List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Read from the file straight after the toggle: the change is written at once, not when the
    // window closes.
    const IniFile ini(plugins_ + "dupes.KVO.ini");
    QCOMPARE(ini.ReadString("Setup", "Enabled", {}), QStringLiteral("0"));
    // Builds the rows again, so a row that is still unchecked got its state from what was stored.
    window_->Plugins().FillPluginList();
    QVERIFY(!page_->Row(1).Checked);

    auto* smart = window_->findChild<QCheckBox*>(QStringLiteral("CB_Smart"));
    // Switched on first, so that unchecking the row is a real change.
    smart->setChecked(true);
    page_->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!smart->isChecked());
    window_->Plugins().FillPluginList();
    QVERIFY(!page_->Row(0).Checked);  // the built-in row shows the box
    QVERIFY(!smart->isChecked());     // and rebuilding it is no toggle
  }

  void theBuiltInRowFollowsSmartSearchHoweverItIsSet() {
    auto* smart = window_->findChild<QCheckBox*>(QStringLiteral("CB_Smart"));
    // Set as the settings and a rules file set it: the box, not the row.
    for (const bool on : {false, true, false}) {
      // Going off, on and off again covers both directions, and the row count shows that the row
      // is updated in place, not added again.
      smart->setChecked(on);
      QCOMPARE(page_->Row(0).Checked, on);
      QCOMPARE(page_->RowCount(), 2);
    }
    // Simple mode turns Smart Search on, and the row with it.
    auto* advanced = window_->findChild<QToolButton*>(QStringLiteral("CB_Advanced"));
    auto* simple = window_->findChild<QToolButton*>(QStringLiteral("CB_Simple"));
    QVERIFY(advanced && simple);
    // The window has to be in advanced mode with Smart Search off, or the click on Simple would
    // have nothing to switch.
    if (!advanced->isChecked()) advanced->click();
    smart->setChecked(false);
    simple->click();
    QVERIFY(smart->isChecked());
    QVERIFY(page_->Row(0).Checked);
  }

  void addingMakesTheMissingPluginsFolder() {
    QVERIFY(QDir(plugins_).removeRecursively());
    // Fills the list again with no folder there, so the page is in that state when the file is
    // added.
    window_->Plugins().FillPluginList();
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("fresh.KVO.pas"));
    WriteFile(chosen, "unit fresh;");
    SetFileNameResponder([&](const FileNameRequest&) { return std::optional<QString>(chosen); });
    QStringList shown;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request.Content;
      return TaskMessageResponse{kFirstButtonId, false};
    });
    window_->findChild<QToolButton*>(QStringLiteral("B_PluginAdd"))->click();
    // One message only: nothing is there to overwrite, so no question comes before the report.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Plugin sucessfully installed")),
             qPrintable(shown[0]));
    QCOMPARE(ReadFile(plugins_ + "fresh.KVO.pas"), QByteArray("unit fresh;"));
  }

  void removingAsksAndKeepsEveryFile() {
    QList<TaskMessageRequest> shown;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request;
      return TaskMessageResponse{kFirstButtonId, false};
    });
    auto* remove = window_->findChild<QToolButton*>(QStringLiteral("B_PluginRemove"));
    remove->click();  // row 1, the built-in one, is selected
    // The answer is yes, so the question is followed by the refusal. The built-in row is turned
    // down only after the user has confirmed.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].Instruction, QStringLiteral("Please confirm:"));
    // The second button is the default, so pressing Enter by habit does not confirm.
    QCOMPARE(shown[0].DefaultButton, kFirstButtonId + 1);
    QVERIFY(shown[1].Content.startsWith(
        QStringLiteral("This is a built-in plugin and therefore can not be removed")));

    shown.clear();
    page_->List()->setCurrentItem(page_->List()->topLevelItem(1));
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request;
      // The second value is the ticked box in the message. It takes effect through
      // CB_WarnIfDeletePlugin, which is off afterwards and keeps the next click from asking.
      return TaskMessageResponse{kFirstButtonId, true};  // "Do not show next time"
    });
    remove->click();
    QCOMPARE(shown.size(), 1);
    // Even a confirmed removal leaves both the descriptor and the source on disk.
    QVERIFY(QFile::exists(plugins_ + "dupes.KVO.ini"));
    QVERIFY(QFile::exists(plugins_ + "dupes.KVO.pas"));
    QVERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("CB_WarnIfDeletePlugin"))->isChecked());
    shown.clear();
    remove->click();  // no longer asks
    QCOMPARE(shown.size(), 0);
  }

  void addingCopiesTheFileAndAsksBeforeOverwriting() {
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("dupes.KVO.pas"));
    WriteFile(chosen, "unit dupes; // v2");
    // The responders hold this and `button` by reference, so a new value set between two clicks
    // changes the next answer without a new responder.
    std::optional<QString> answer = chosen;
    FileNameRequest asked;
    SetFileNameResponder([&](const FileNameRequest& request) {
      asked = request;
      return answer;
    });
    QList<TaskMessageRequest> shown;
    int button = kFirstButtonId;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request;
      return TaskMessageResponse{button, false};
    });
    auto* add = window_->findChild<QToolButton*>(QStringLiteral("B_PluginAdd"));

    // The copy would overwrite: "No" keeps the old file.
    button = kFirstButtonId + 1;
    add->click();
    // The file dialog opens in the Plugins folder.
    QCOMPARE(asked.Folder, plugins_);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].Content.startsWith(QStringLiteral("dupes.KVO.pas\r\r")));
    QCOMPARE(ReadFile(plugins_ + "dupes.KVO.pas"), QByteArray("unit dupes;"));

    shown.clear();
    button = kFirstButtonId;
    add->click();
    // The question, then the report of success; after "No" there was the question alone.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1].Content.startsWith(QStringLiteral("Plugin sucessfully installed")));
    QCOMPARE(ReadFile(plugins_ + "dupes.KVO.pas"), QByteArray("unit dupes; // v2"));

    // Picked from the folder itself: asked, then reported as failed, file intact.
    shown.clear();
    // Source and target are now the same file, which must not be emptied or deleted by making room
    // for the copy.
    answer = plugins_ + QStringLiteral("dupes.KVO.pas");
    add->click();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].Icon, TaskIcon::Error);
    QVERIFY(shown[1].Content.startsWith(QStringLiteral("Plugin installation failed")));
    QCOMPARE(ReadFile(plugins_ + "dupes.KVO.pas"), QByteArray("unit dupes; // v2"));

    shown.clear();
    answer.reset();  // cancelled
    add->click();
    // With no file chosen there is neither a question nor a report.
    QCOMPARE(shown.size(), 0);
  }

  void newAndEditAreAnnouncedOnly() {
    QStringList contents;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      contents << request.Content;
      return TaskMessageResponse{};
    });
    window_->findChild<QToolButton*>(QStringLiteral("B_PluginNew"))->click();
    window_->findChild<QToolButton*>(QStringLiteral("B_PluginEdit"))->click();
    QCOMPARE(contents.size(), 2);
    for (const QString& content : contents)
      QVERIFY(
          content.startsWith(QStringLiteral("The plugins feature is currently under development")));
  }

 private:
  // Declared before the window, so it is also destroyed after it.
  std::unique_ptr<testing::MainFormTestHome> home_;
  std::unique_ptr<TMainForm> window_;
  // Belongs to the window and is valid only from init() to cleanup().
  PluginsPageWidget* page_ = nullptr;
  QString plugins_;
};

}  // namespace trawlix

QTEST_MAIN(trawlix::MainFormPluginsTest)
#include "MainFormPlugins_qtest.moc"
