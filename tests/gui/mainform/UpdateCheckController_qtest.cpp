// The update check on its own against the version-file server on 127.0.0.1:
// an answer waits while a search runs and is then shown once; a server that
// answers with nothing is reported as unreachable; no connection, no request;
// the server host from Options.ini, or the maker's when it names none.
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/config/IniFile.h"
#include "core/shell/UpdateProtocol.h"
#include "gui/mainform/UpdateCheckController.h"
#include "gui/shell/UpdateServerProcess.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// Runs a real UpdateCheckController in a bare Window whose 50 ms timer calls UpdateCheckTick, and
// watches which messages come out. A test that needs an answer names it with SetScenario, builds a
// Window on the same folder, clicks the check and lets the event loop run until shown_ fills. The
// message responder records each request in shown_ instead of opening a dialog. The server and
// config_ are shared by the whole run, so Options.ini keeps the last scenario written.
class UpdateCheckControllerTest : public QObject {
  Q_OBJECT

  // A main window reduced to what the update check touches.
  struct Window {
    QWidget form;
    QToolButton check;
    QToolButton find;
    QCheckBox atStart;
    QTimer tick;
    // Declared last so that it is destroyed first, while the widgets and the timer whose addresses
    // it was given still exist.
    std::unique_ptr<UpdateCheckController> updates;

    explicit Window(const QString& configFolder) {
      tick.setInterval(50);
      UpdateCheckParts parts;
      parts.Window = &form;
      parts.ConfigFolder = configFolder;
      parts.Check = &check;
      parts.Find = &find;
      parts.AtStart = &atStart;
      parts.Tick = &tick;
      updates = std::make_unique<UpdateCheckController>(std::move(parts));
      QObject::connect(&tick, &QTimer::timeout, updates.get(),
                       &UpdateCheckController::UpdateCheckTick);
      tick.start();
    }
  };

  testing::UpdateServerProcess server_;
  QTemporaryDir config_;
  QList<TaskMessageRequest> shown_;

  QString Config() const { return config_.path() + QLatin1Char('/'); }

  void SetScenario(const QString& scenario) {
    IniFile options(Config() + QStringLiteral("Options.ini"));
    options.WriteString(QStringLiteral("Update"), QStringLiteral("ServerHost"),
                        QStringLiteral("127.0.0.1:%1/%2").arg(server_.Port()).arg(scenario));
    // A failure here marks the test as failed but leaves only this helper; the calling test runs
    // on.
    QVERIFY(options.UpdateFile());
  }

 private slots:
  void initTestCase() {
    server_.Start();
    QVERIFY(config_.isValid());
  }
  void init() {
    shown_.clear();
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      shown_ << request;
      return TaskMessageResponse{};
    });
  }
  // The responder captures this, so it is taken out again after each test.
  void cleanup() { SetTaskMessageResponder({}); }
  void cleanupTestCase() { server_.Stop(); }

  void theServerHostComesFromOptionsOrIsTheMakers() {
    // A folder of its own, because config_ may already hold an Options.ini that names a host.
    QTemporaryDir empty;
    Window window(empty.path() + QLatin1Char('/'));
    QCOMPARE(window.updates->UpdateServerHost(), QString::fromLatin1(kDefaultUpdateServerHost));
    SetScenario(QStringLiteral("same"));
    Window configured(Config());
    QCOMPARE(configured.updates->UpdateServerHost(),
             QStringLiteral("127.0.0.1:%1/same").arg(server_.Port()));
  }

  void anAnswerWaitsForTheSearchThenShowsOnce() {
    SetScenario(QStringLiteral("same"));
    Window window(Config());
    window.find.setEnabled(false);  // a search runs
    window.updates->B_CheckClick();
    QVERIFY(window.updates->IsUpdateCheckRunning());
    QVERIFY(!window.check.isEnabled());
    // About 30 ticks pass here, and none of them may show the answer while Find is disabled.
    QTest::qWait(1500);
    QCOMPARE(shown_.size(), 0);
    window.find.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(shown_.size(), 1, 60000);
    QCOMPARE(shown_[0].Icon, TaskIcon::Information);
    QCOMPARE(shown_[0].Instruction, QStringLiteral("No update available"));
    QVERIFY(window.check.isEnabled());
    QVERIFY(!window.updates->IsUpdateCheckRunning());
    QVERIFY(window.tick.isActive());
    // About six more ticks, enough for an answer that was not dropped after its first showing to
    // appear again.
    QTest::qWait(300);
    QCOMPARE(shown_.size(), 1);
  }

  void anEmptyAnswerIsReportedAsUnreachable() {
    SetScenario(QStringLiteral("empty"));
    Window window(Config());
    window.updates->B_CheckClick();
    QTRY_COMPARE_WITH_TIMEOUT(shown_.size(), 1, 60000);
    QCOMPARE(shown_[0].Icon, TaskIcon::Error);
    QCOMPARE(shown_[0].Instruction, QStringLiteral("Unable to connect to KVO server"));
  }

  void noConnectionMeansNoRequest() {
    SetScenario(QStringLiteral("newer"));
    Window window(Config());
    window.updates->SetInternetConnectedQuery([] { return false; });
    window.updates->B_CheckClick();
    QVERIFY(!window.updates->IsUpdateCheckRunning());
    QVERIFY(window.check.isEnabled());
    // The ticks go on for a second, so a message that came late would be caught too.
    QTest::qWait(1000);
    QCOMPARE(shown_.size(), 0);
  }

  void theStartupCheckIsNotDueAfterAnAutoStart() {
    Window window(Config());
    window.atStart.setChecked(true);
    // The box is ticked, so it is the "auto" argument that prevents the check; the same window
    // schedules one when the arguments are empty.
    window.updates->ScheduleStartupUpdateCheck({QStringLiteral("auto")});
    QVERIFY(!window.updates->IsUpdateCheckScheduled());
    window.updates->ScheduleStartupUpdateCheck({});
    QVERIFY(window.updates->IsUpdateCheckScheduled());
    window.atStart.setChecked(false);
    // A new window, since the first already has a check scheduled; its check box starts unticked.
    Window unchecked(Config());
    unchecked.updates->ScheduleStartupUpdateCheck({});
    QVERIFY(!unchecked.updates->IsUpdateCheckScheduled());
  }
};

}  // namespace trawlix

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below.
QTEST_MAIN(trawlix::UpdateCheckControllerTest)
#include "UpdateCheckController_qtest.moc"
