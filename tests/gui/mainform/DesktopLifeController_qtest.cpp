// The desktop life on its own, with the Extras and Setup pages, a location
// box and a temporary folder: the start's command line, the hot-key editor
// and its refusal offscreen, the user guide or the message that it is
// missing, the tray menu's Exit and the restart.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/config/AppSettings.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

class DesktopLifeControllerTest : public QObject {
  Q_OBJECT

  // A main window reduced to what the desktop life touches.
  struct Window {
    QWidget form;
    ExtrasPageWidget* extras = nullptr;
    SetupPageWidget* setup = nullptr;
    QComboBox* location = nullptr;
    QToolButton hotKey;
    TAppSettings settings;
    int saves = 0;
    int restarts = 0;
    QStringList opened;
    std::unique_ptr<DesktopLifeController> life;

    explicit Window(const QString& helpFolder) {
      extras = new ExtrasPageWidget(&form);
      setup = new SetupPageWidget(&form);
      location = new QComboBox(&form);
      location->setEditable(true);
      hotKey.setCheckable(true);
      hotKey.setChecked(true);
      settings.Language = QStringLiteral("English");
      DesktopLifeParts parts;
      parts.Window = &form;
      parts.HelpFolder = helpFolder;
      parts.Portable = true;
      parts.Settings = &settings;
      parts.HotKey = &hotKey;
      parts.Extras = extras;
      parts.Setup = setup;
      parts.Location = location;
      parts.SaveSettings = [this] { ++saves; };
      parts.RestartApplication = [this] { ++restarts; };
      parts.OpenHelpFile = [this](const QString& path) { opened << path; };
      // A desktop with a tray; the offscreen platform has none.
      parts.TrayAvailable = [] { return true; };
      life = std::make_unique<DesktopLifeController>(std::move(parts));
    }
  };

  QTemporaryDir folder_;
  QList<TaskMessageRequest> messages_;

  QString Folder() const { return folder_.path() + QLatin1Char('/'); }

 private slots:
  void init() {
    messages_.clear();
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request;
      return TaskMessageResponse{};
    });
  }
  void cleanup() { SetTaskMessageResponder({}); }

  void theStartReadsItsCommandLine() {
    const QString start = Folder() + QStringLiteral("Start Here");
    QVERIFY(QDir().mkpath(start));
    {
      Window window(Folder());
      window.life->StartDesktopLife({start});
      QCOMPARE(window.location->currentText(), start);
      QVERIFY(!window.life->StartsHidden());
      window.life->ShowAtStart();
      QVERIFY(window.form.isVisible());
    }
    {
      // "auto" with "Start Minimized": the window stays out of sight, and a
      // location box that reads "auto" holds the root.
      Window window(Folder());
      window.setup->MinimizedBox()->setChecked(true);
      window.location->setEditText(QStringLiteral("auto"));
      window.life->StartDesktopLife({QStringLiteral("AUTO")});
      QVERIFY(window.life->StartsHidden());
      QCOMPARE(window.location->currentText(), QStringLiteral("/"));
      window.life->ShowAtStart();
      QVERIFY(!window.form.isVisible() || window.form.isMinimized());
    }
  }

  void theHotKeyEditorKeepsTheCombinationAndSaysWhyItIsRefused() {
    Window window(Folder());
    window.settings.ShortcutB = 2;
    window.settings.ShortcutK = 70;
    window.life->StartDesktopLife({});
    QLineEdit* edit = window.extras->ShortcutEdit();
    QCOMPARE(edit->text(), QStringLiteral(" F"));
    QVERIFY(window.extras->ModifierBox(2)->isChecked());
    // Offscreen no session takes global keys: the combination is refused.
    QVERIFY(!window.life->IsHotKeyRegistered(DesktopLifeController::HotKeyCustom));
    QVERIFY(!window.extras->WarningLabel()->isHidden());
    QVERIFY(!window.extras->WarningLabel()->toolTip().isEmpty());

    QTest::keyClick(edit, Qt::Key_F7);
    QCOMPARE(edit->text(), QStringLiteral(" F7"));
    QCOMPARE(window.settings.ShortcutK, 118);
    window.extras->ModifierBox(4)->click();
    QCOMPARE(window.settings.ShortcutB, 2 | 4);

    // Released, the hot keys are off: the editor disables, the warning goes.
    window.hotKey.click();
    QVERIFY(!edit->isEnabled());
    QVERIFY(window.extras->WarningLabel()->isHidden());
    QVERIFY(window.extras->WarningLabel()->toolTip().isEmpty());
  }

  void helpOpensTheGuideOrSaysItIsMissing() {
    Window window(Folder() + QStringLiteral("Help/"));
    window.life->HelpCommand();
    QVERIFY(window.opened.isEmpty());
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].Icon, TaskIcon::Error);
    QVERIFY(messages_[0].Content.startsWith(
        QStringLiteral("Unable to locate the Trawlix.html help file")));

    const QString guide = Folder() + QStringLiteral("Help/English/Trawlix.html");
    QVERIFY(QDir().mkpath(QFileInfo(guide).absolutePath()));
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window.life->HelpCommand();
    QCOMPARE(window.opened, QStringList{guide});
    QCOMPARE(messages_.size(), 1);
  }

  void theTraysExitEndsEvenWithCloseToTray() {
    Window window(Folder());
    window.life->StartDesktopLife({});
    window.form.show();
    window.setup->CloseToTrayBox()->setChecked(true);
    QVERIFY(window.life->ClosesToTray());
    QAction* exit = window.form.findChild<QAction*>(QStringLiteral("Exit1"));
    QVERIFY(exit);
    QVERIFY(window.life->TrayMenu()->actions().contains(exit));
    exit->trigger();
    QCOMPARE(window.saves, 1);
    QVERIFY(!window.life->ClosesToTray());
    QVERIFY(!window.form.isVisible());

    window.life->RestartApplication();
    QCOMPARE(window.restarts, 1);
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::DesktopLifeControllerTest)
#include "DesktopLifeController_qtest.moc"
