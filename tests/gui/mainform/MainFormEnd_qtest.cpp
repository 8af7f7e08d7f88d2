// The window's end, offscreen in registry mode: a restart closes this copy
// for good (saving, even with "Close to Tray Bar" ticked) before the next
// starts; a settings store that another process keeps locked never freezes
// the window, is reported once and saved once it is free; an end with the
// store locked is prompt and says what was lost.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/SetupPageWidget.h"

using namespace trawlix;

namespace {

// The store's lock, held as another process would hold it (a lock of its
// own open file, which conflicts with the window's even in one process).
class HeldStoreLock {
 public:
  explicit HeldStoreLock(const QString& hivePath) {
    fd_ = ::open(QFile::encodeName(hivePath + QStringLiteral(".lock")).constData(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldStoreLock() { Release(); }
  bool IsHeld() const { return held_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

using testing::VisibleMessageBoxes;

}  // namespace

class MainFormEndTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  std::function<void()> restart_;

  QString HivePath() const {
    return home_->Base() + QStringLiteral("xdg-config/Velmora/registry.reg");
  }

  QByteArray Hive() const {
    QFile file(HivePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A shown window in registry mode over a store an earlier session left.
  std::unique_ptr<TMainForm> ShownWindow() {
    QDir().mkpath(QFileInfo(HivePath()).absolutePath());
    QFile file(HivePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file.write(
          "Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
          "\"Language\"=\"English\"\r\n\"LastWizard\"=dword:00000064\r\n"
          "\"cbCheckUpd\"=dword:00000000\r\n");
    }
    file.close();
    const TAppFolders folders = AppFoldersUnder(home_->Base());
    QDir(folders.Portable).removeRecursively();
    MainFormEnvironment environment;
    environment.Folders = folders;
    environment.Screen = ScreenSize{1280, 1024};
    environment.FirstRunOffers = false;
    environment.RestartApplication = [this] {
      if (restart_) restart_();
    };
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

  static QCheckBox* CloseToTray(TMainForm& window) {
    auto* setup = window.findChild<SetupPageWidget*>();
    return setup ? setup->CloseToTrayBox() : nullptr;
  }

  static void TypeLocation(TMainForm& window, const QString& text) {
    auto* box = window.findChild<QComboBox*>(QStringLiteral("MRU_CB4"));
    QVERIFY(box);
    box->setEditText(text);
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    restart_ = {};
  }
  void cleanup() {
    for (QMessageBox* box : VisibleMessageBoxes())
      box->close();
    home_.reset();
  }

  void aRestartClosesThisCopyForGoodBeforeTheNextStarts() {
    auto window = ShownWindow();
    QVERIFY(CloseToTray(*window));
    CloseToTray(*window)->setChecked(true);
    TypeLocation(*window, QStringLiteral("/restart/check"));
    QSignalSpy closed(window.get(), &TMainForm::Closed);
    bool endedFirst = false;
    QByteArray hiveAtRestart;
    restart_ = [&] {
      endedFirst = closed.count() == 1 && !window->isVisible();
      hiveAtRestart = Hive();
    };
    window->DesktopLife().RestartApplication();
    QVERIFY2(endedFirst, "the successor started while this copy stayed in the tray");
    QVERIFY(window->DesktopLife().RestartWanted());
    QVERIFY(hiveAtRestart.contains("/restart/check"));
    QVERIFY(hiveAtRestart.contains("MRU_Location"));
  }

  void closingToTheTrayWithTheStoreLockedStaysResponsive() {
    auto window = ShownWindow();
    CloseToTray(*window)->setChecked(true);
    TypeLocation(*window, QStringLiteral("/kept/for/later"));
    HeldStoreLock lock(HivePath());
    QVERIFY(lock.IsHeld());
    for (int close = 0; close < 2; ++close) {
      window->show();
      QElapsedTimer clock;
      clock.start();
      window->close();
      QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }
    // Reported once, however often the save fails while the lock lasts.
    QCOMPARE(VisibleMessageBoxes().size(), 1);
    QVERIFY(VisibleMessageBoxes().first()->text().contains(QStringLiteral("could not be saved")));
    QVERIFY(!Hive().contains("/kept/for/later"));
    // Once the other process lets go, the kept changes are stored unasked.
    lock.Release();
    QTRY_VERIFY_WITH_TIMEOUT(Hive().contains("/kept/for/later"), 10000);
  }

  void anEndWithTheStoreLockedIsPromptAndReported_data() {
    QTest::addColumn<bool>("unattended");
    QTest::newRow("a signal or the session's end") << true;
    QTest::newRow("the window closed for good") << false;
  }

  void anEndWithTheStoreLockedIsPromptAndReported() {
    QFETCH(bool, unattended);
    auto window = ShownWindow();
    CloseToTray(*window)->setChecked(false);
    HeldStoreLock lock(HivePath());
    QVERIFY(lock.IsHeld());
    QSignalSpy closed(window.get(), &TMainForm::Closed);
    QString shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    answer.start(50);
    if (unattended)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be saved")));
    QElapsedTimer clock;
    clock.start();
    if (unattended) {
      window->DesktopLife().EndUnattended();
    } else {
      window->close();
    }
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(closed.count(), 1);
    QVERIFY(window->EndedUnsaved());
    QCOMPARE(shown.contains(QStringLiteral("could not be saved")), !unattended);
  }
};

QTEST_MAIN(MainFormEndTest)
#include "MainFormEnd_qtest.moc"
