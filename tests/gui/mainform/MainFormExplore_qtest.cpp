// Explore through a file manager on the session bus: the item is shown
// selected with ShowItems, and a file manager that answers with an error
// leaves the user with the item's folder opened instead; the context menu's
// "Open Containing Folder" does the same. The bus is a
// private dbus-daemon, the file manager a service on its own connection.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include "core/search/RowFixtures.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

// A stand-in file manager: records what it was asked to show, or refuses.
class FakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  // Holds one entry per URI over all calls, in call order, since ShowItems appends. A test that
  // runs after another has to clear it first.
  QStringList Shown;
  // While true, a ShowItems call gets a D-Bus error as its answer and nothing is recorded. The
  // value carries over from one test to the next.
  bool Refuse = false;
 public slots:
  void ShowItems(const QStringList& uris, const QString&) {
    if (Refuse) {
      // sendErrorReply belongs to QDBusContext and works only inside a call that came over the
      // bus. It takes the place of the empty reply, so the caller sees a failed call.
      sendErrorReply(QDBusError::Failed, QStringLiteral("no window"));
      return;
    }
    Shown += uris;
  }
};

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Urls;
 public slots:
  // setUrlHandler finds this slot by its name and calls it with the URL, so the name and the
  // single QUrl parameter have to stay.
  void Open(const QUrl& url) { Urls << url; }
};

class MainFormExploreTest : public QObject {
  Q_OBJECT

  QProcess bus_;
  FakeFileManager manager_;
  UrlRecorder urls_;
  std::unique_ptr<testing::MainFormTestHome> home_;

 private slots:
  void initTestCase() {
    // Without forking, the daemon stays this QProcess's own child and can be killed at the end. It
    // prints its address to descriptor 1, which is where readLine below gets it.
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    // A skip in initTestCase skips the whole test class, not just this step.
    if (!bus_.waitForStarted()) QSKIP("dbus-daemon is not installed");
    QVERIFY(bus_.waitForReadyRead(30000));
    const QByteArray address = bus_.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Set before the program's first use of the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // A named connection of its own, apart from the shared session bus connection, makes the calls
    // cross the bus as between two programs.
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("manager"));
    QVERIFY(connection.isConnected());
    // The object is exported before the service name is taken, so a caller that finds the name
    // also finds the object behind it.
    QVERIFY(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager_,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls_, "Open");
  }
  void cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
    bus_.kill();
    // Waits for the killed daemon to end, so that bus_ is not destroyed with its process still
    // running.
    bus_.waitForFinished();
  }

  void exploreShowsEachItemSelectedOrFallsBackToItsFolder() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    const QString root = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root));
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    testing::Find(*window, "CB_Classic")->click();
    // The space in the first name makes encoding matter: the URL expected below ends in
    // "a%20b.txt".
    for (const char* name : {"a b.txt", "c.txt"}) {
      QFile file(root + QLatin1String(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      testing::FoundRows(*window).Append(root.toStdString(), testing::MatchEntry(name, 0));
    }
    testing::FoundList(*window).selectAll();
    testing::Find<QAction>(*window, "B_Explore")->trigger();
    // One call per row, each with the item's own URL.
    QTRY_COMPARE(manager_.Shown.size(), 2);
    QCOMPARE(manager_.Shown,
             QStringList({QUrl::fromLocalFile(root + "a b.txt").toString(QUrl::FullyEncoded),
                          QUrl::fromLocalFile(root + "c.txt").toString(QUrl::FullyEncoded)}));
    QVERIFY(urls_.Urls.isEmpty());

    manager_.Refuse = true;
    testing::FoundList(*window).selectRow(1);
    testing::Find<QAction>(*window, "B_Explore")->trigger();
    // The folder is opened only after the error reply has come back, hence the wait here too.
    QTRY_COMPARE(urls_.Urls.size(), 1);
    QCOMPARE(urls_.Urls.front(), QUrl::fromLocalFile(root));
    window.reset();
    home_.reset();
  }

  // The context menu's "Open Containing Folder" goes the same way as Explore.
  void openContainingFolderShowsTheItemSelected() {
    // The Explore test leaves Refuse set, two URIs shown and one URL opened, and all three would
    // upset the checks below.
    manager_.Refuse = false;
    manager_.Shown.clear();
    urls_.Urls.clear();
    home_ = std::make_unique<testing::MainFormTestHome>();
    const QString root = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root));
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    testing::Find(*window, "CB_Classic")->click();
    QFile file(root + QStringLiteral("d.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    testing::FoundRows(*window).Append(root.toStdString(), testing::MatchEntry("d.txt", 0));
    FoundFilesView& view = testing::FoundList(*window);
    view.selectRow(0);
    bool menuSeen = false;
    // Queued before the right-click, because sendEvent returns only after the menu has closed. The
    // menu's own event loop fires the timer.
    QTimer::singleShot(0, window.get(), [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      menuSeen = true;
      menu->findChild<QAction*>(QStringLiteral("M_OpenFolder"))->trigger();
      // Triggering an action from code does not close the menu; closing it ends the menu's loop
      // and lets sendEvent return.
      menu->close();
    });
    const QPoint at = view.visualRect(view.model()->index(0, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    QVERIFY(menuSeen);
    QTRY_COMPARE(manager_.Shown,
                 QStringList({QUrl::fromLocalFile(root + "d.txt").toString(QUrl::FullyEncoded)}));
    QVERIFY(urls_.Urls.isEmpty());
    window.reset();
    home_.reset();
  }
};

QTEST_MAIN(MainFormExploreTest)
#include "MainFormExplore_qtest.moc"
