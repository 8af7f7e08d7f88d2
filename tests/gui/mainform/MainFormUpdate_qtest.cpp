// The update check from the main window against a version-file server on
// 127.0.0.1: the answers of a check on demand, the server's text kept out of
// the links, the automatic check with its opt-out, and no check after "auto".
#include <QCheckBox>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

#include "core/config/IniFile.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/shell/UpdateServerProcess.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// Drives a real main window through its update check, by clicking B_Check or by arming the startup
// check, and records the message boxes it asks for through a responder. One server process serves
// every test, and the path after its host and port picks the scenario it answers with. Each test
// makes its own home and window, then calls SetHost before a check can start. The responders
// capture locals of their test by reference, so each test ends by clearing its own.
class MainFormUpdateTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { server_.Start(); }
  void cleanupTestCase() {
    // A failed QVERIFY or QCOMPARE returns from its test before the reset at the end, so the
    // responder is cleared here as well.
    SetTaskMessageResponder({});
    server_.Stop();
  }

  void checkOnDemandReportsEveryAnswer_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("instruction");
    QTest::newRow("newer version") << "newer" << int(TaskIcon::Information) << "Trawlix";
    QTest::newRow("same version") << "same" << int(TaskIcon::Information) << "No update available";
    // An answer without a body and a missing file must both end in the same error box.
    QTest::newRow("empty body") << "empty" << int(TaskIcon::Error)
                                << "Unable to connect to KVO server";
    QTest::newRow("no such file") << "missing" << int(TaskIcon::Error)
                                  << "Unable to connect to KVO server";
  }
  void checkOnDemandReportsEveryAnswer() {
    QFETCH(QString, scenario);
    QFETCH(int, icon);
    QFETCH(QString, instruction);
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    SetHost(home, *window, scenario);
    QList<TaskMessageRequest> shown;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request;
      return TaskMessageResponse{};
    });
    auto* check = window->findChild<QToolButton*>(QStringLiteral("B_Check"));
    QVERIFY(check);
    QVERIFY(check->isEnabled());
    check->click();
    // The click returns before the answer is handled, so the disabled button has to be checked
    // here, before the wait below runs the event loop.
    QVERIFY(!check->isEnabled());  // one check at a time
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 60000);
    QCOMPARE(int(shown[0].Icon), icon);
    QCOMPARE(shown[0].Instruction, instruction);
    QCOMPARE(shown[0].FirstButton, QStringLiteral("OK"));
    QVERIFY(shown[0].VerificationText.isEmpty());
    if (scenario == QLatin1String("newer")) {
      // With port 5000 the host ends in ":5000/newer", so the expected link has the path
      // /newer/download.html: the scenario is part of the configured host.
      const QString host = QStringLiteral("127.0.0.1:%1/newer").arg(server_.Port());
      QVERIFY(shown[0].Content.contains(
          QStringLiteral("<a href=\"http://%1/download.html#trawlix\">").arg(host)));
      QVERIFY(shown[0].Content.contains(QStringLiteral("Download Standard Version</a> 9.8.7.6")));
    }
    // The responder records the box while the check is still handling it, so the button may come
    // back a little later.
    QTRY_VERIFY(check->isEnabled());
    QVERIFY(!window->UpdateCheck().IsUpdateCheckRunning());
    SetTaskMessageResponder({});
  }

  void theServersTextNeverBecomesALink() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    SetHost(home, *window, QStringLiteral("hostile"));
    QString html;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      html = TaskMessageBodyAsHtml(request.Content);
      return TaskMessageResponse{};
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Check"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!html.isEmpty(), 60000);
    // An exact count: a third link could only come from the server's text.
    QCOMPARE(html.count(QStringLiteral("<a href")), 2);
    QVERIFY(!html.contains(QStringLiteral("evil.test\">")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
    SetTaskMessageResponder({});
  }

  void noConnectionMeansNoRequestAndNoBox() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    SetHost(home, *window, QStringLiteral("newer"));
    // The server would offer a newer version here, so the silence comes from this query alone.
    window->UpdateCheck().SetInternetConnectedQuery([] { return false; });
    int boxes = 0;
    SetTaskMessageResponder([&](const TaskMessageRequest&) {
      ++boxes;
      return TaskMessageResponse{};
    });
    auto* check = window->findChild<QToolButton*>(QStringLiteral("B_Check"));
    check->click();
    QVERIFY(check->isEnabled());
    QVERIFY(!window->UpdateCheck().IsUpdateCheckRunning());
    // A box that must not appear cannot be waited for, so the event loop runs a while to let a
    // late one show up.
    QTest::qWait(1500);
    QCOMPARE(boxes, 0);
    SetTaskMessageResponder({});
  }

  void automaticCheckOffersToSwitchItselfOff() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    SetHost(home, *window, QStringLiteral("newer"));
    auto* option = window->findChild<QCheckBox*>(QStringLiteral("CB_Check"));
    QVERIFY(option);
    // Ticked first, so that finding it unticked at the end proves the box's answer did it.
    option->setChecked(true);
    // The argument, here in capitals, keeps the check unscheduled although the option is on; the
    // empty list below then schedules it.
    window->UpdateCheck().ScheduleStartupUpdateCheck({QStringLiteral("AUTO")});
    QVERIFY(!window->UpdateCheck().IsUpdateCheckScheduled());
    window->UpdateCheck().ScheduleStartupUpdateCheck({});
    QVERIFY(window->UpdateCheck().IsUpdateCheckScheduled());
    QList<TaskMessageRequest> shown;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      shown << request;
      // The true reports the verification box as ticked, which must untick CB_Check.
      return TaskMessageResponse{kFirstButtonId, true};
    });
    // The automatic check starts after some 26 seconds of quiet.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 90000);
    QCOMPARE(shown[0].VerificationText, QStringLiteral("Disable the updates check at startup"));
    QVERIFY(!option->isChecked());
    QVERIFY(!window->UpdateCheck().IsUpdateCheckScheduled());
    SetTaskMessageResponder({});
  }

 private:
  // Call this after MakeWindow, which by default deletes the Config folder and this file with it.
  // Reading the host back through the window shows that it picks up a file written after its
  // creation.
  void SetHost(const testing::MainFormTestHome& home, TMainForm& window, const QString& scenario) {
    IniFile options(home.Folders().Config + QStringLiteral("Options.ini"));
    options.WriteString(QStringLiteral("Update"), QStringLiteral("ServerHost"),
                        QStringLiteral("127.0.0.1:%1/%2").arg(server_.Port()).arg(scenario));
    QVERIFY(options.UpdateFile());
    QCOMPARE(window.UpdateCheck().UpdateServerHost(),
             QStringLiteral("127.0.0.1:%1/%2").arg(server_.Port()).arg(scenario));
  }

  testing::UpdateServerProcess server_;
};

}  // namespace trawlix

QTEST_MAIN(trawlix::MainFormUpdateTest)
#include "MainFormUpdate_qtest.moc"
