// The About tab: the about box with the program's version, the web links on
// the configured server, and feedback by mail or, without a mail program,
// the note that says where to write.
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

#include "core/config/IniFile.h"
#include "core/shell/UpdateProtocol.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/shell/WebLinkOpener.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// Drives the real main window through its own buttons and checks what comes out at replaceable
// hooks: the link opener, the mail client query and the task message responder. Each test makes a
// fresh home and window, installs hooks that record into its local variables, clicks, and compares
// the records at once. That works only because the clicks finish their work before they return.
// For the about box, a zero timer set beforehand acts while the box is up.
class MainFormAboutTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test, also a failed one. The hooks capture locals of the test by reference, so
  // they must not outlive it.
  void cleanup() {
    SetWebLinkOpener({});
    SetMailClientQuery({});
    SetTaskMessageResponder({});
  }

  void aboutBoxShowsTheVersionAndCloses() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    QString versionShown;
    bool wasVisible = false;
    // Must be set before the click, which returns only after the box has closed. The timer fires
    // while the box is up and presses its OK button.
    QTimer::singleShot(0, this, [&] {
      QWidget* about = window->findChild<QWidget*>(QStringLiteral("AboutForm"));
      // A failed check in here leaves only the lambda. wasVisible then stays false.
      QVERIFY(about);
      wasVisible = about->isVisible() && window->About().IsAboutVisible();
      versionShown = about->findChild<QLabel*>(QStringLiteral("L_Version"))->text();
      about->findChild<QAbstractButton*>(QStringLiteral("B_OK"))->click();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_About"))->click();
    QVERIFY(wasVisible);
    QVERIFY(versionShown.contains(OwnVersion()));
    QVERIFY(!window->About().IsAboutVisible());

    // The application menu's entry opens the same box.
    wasVisible = false;
    QTimer::singleShot(0, this, [&] {
      wasVisible = window->About().IsAboutVisible();
      window->findChild<QWidget*>(QStringLiteral("AboutForm"))
          ->findChild<QAbstractButton*>(QStringLiteral("B_OK"))
          ->click();
    });
    // If no entry has this name, nothing is triggered and wasVisible stays false, so the check
    // below also covers a missing entry.
    for (QAction* action : testing::RibbonOf(*window).ApplicationMenu()->actions())
      if (action->objectName() == QLatin1String("M_About")) action->trigger();
    QVERIFY(wasVisible);
  }

  void linksOpenTheMakersPages() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    // Written after the window was made, so the test passes only if the links follow the host
    // without a restart.
    IniFile options(home.Folders().Config + QStringLiteral("Options.ini"));
    options.WriteString(QStringLiteral("Update"), QStringLiteral("ServerHost"),
                        QStringLiteral("example.test"));
    QVERIFY(options.UpdateFile());
    QList<QUrl> opened;
    SetWebLinkOpener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    const struct {
      const char* button;
      const char* url;
    } cases[] = {{"B_Home", "http://example.test/"},
                 {"B_Products", "http://example.test/products.html"},
                 {"B_Download", "http://example.test/download.html"},
                 {"B_Forum", "http://example.test/forum.html"}};
    for (const auto& c : cases) {
      opened.clear();
      auto* button = window->findChild<QToolButton*>(QLatin1String(c.button));
      QVERIFY2(button && button->isEnabled(), c.button);
      button->click();
      // Comparing the whole list catches a wrong address as well as a click that opens nothing or
      // opens twice.
      QCOMPARE(opened, QList<QUrl>{QUrl(QLatin1String(c.url))});
    }
  }

  void feedbackMailsOrSaysWhereToWrite() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    QList<QUrl> opened;
    SetWebLinkOpener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    QStringList notes;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      notes << request.Content;
      return TaskMessageResponse{};
    });
    auto* feedback = window->findChild<QToolButton*>(QStringLiteral("B_Feedback"));

    // With a mail client the click must give one mailto link and no note.
    SetMailClientQuery([] { return true; });
    feedback->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].scheme(), QStringLiteral("mailto"));
    QCOMPARE(opened[0].path(), QStringLiteral("feedback@velmora.example"));
    // The subject holds spaces, which a URL carries encoded, so it is decoded fully before the
    // comparison.
    QCOMPARE(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Trawlix %1 feedback").arg(OwnVersion()));
    QVERIFY(notes.isEmpty());

    // Emptied so that the check after the second click speaks of that click alone.
    opened.clear();
    SetMailClientQuery([] { return false; });
    feedback->click();
    QVERIFY(opened.isEmpty());
    QCOMPARE(notes.size(), 1);
    // The note must carry both the address and the subject that the mail would have had.
    QVERIFY(notes[0].contains(QStringLiteral("feedback@velmora.example")));
    QVERIFY(notes[0].contains(QStringLiteral("Trawlix %1 feedback").arg(OwnVersion())));
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::MainFormAboutTest)
#include "MainFormAbout_qtest.moc"
