// Settings that could be read only in part: the window keeps working with
// what was readable, and at the first save, which keeps the old file aside
// before writing it anew, tells the user once where the old contents went.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QtTest>

#include "QtTestHelpers.h"
#include "gui/mainform/MainFormTestWindow.h"

using namespace trawlix;

namespace {

const QByteArray kDamagedHive =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
    "\"Language\"=\"English\"\r\n\"LastWizard\"=dword:00000064\r\n"
    "\"cbCheckUpd\"=dword:00000000\r\n"
    "\"Broken\"=\"no closing quote\r\n"
    "garbage line\r\n";

using testing::VisibleMessageBoxes;

}  // namespace

class MainFormDamagedSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstSaveSaysOnceWhereTheDamagedSettingsWent() {
    testing::MainFormTestHome home;
    const QString hive = home.Base() + QStringLiteral("xdg-config/Velmora/registry.reg");
    QDir().mkpath(QFileInfo(hive).absolutePath());
    {
      QFile file(hive);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(kDamagedHive);
    }
    const TAppFolders folders = AppFoldersUnder(home.Base());
    QDir(folders.Portable).removeRecursively();  // registry mode
    MainFormEnvironment environment;
    environment.Folders = folders;
    environment.Screen = ScreenSize{1280, 1024};
    environment.FirstRunOffers = false;
    TMainForm window(environment);
    window.show();

    window.SaveSettings();
    QCOMPARE(testing::ReadBytes(hive + QStringLiteral(".bad")), kDamagedHive);
    QCOMPARE(VisibleMessageBoxes().size(), 1);
    QVERIFY(VisibleMessageBoxes().first()->text().contains(hive + QStringLiteral(".bad")));
    VisibleMessageBoxes().first()->close();

    window.SaveSettings();  // the file is whole now: nothing more to say
    QVERIFY(VisibleMessageBoxes().isEmpty());
  }
};

QTEST_MAIN(MainFormDamagedSettingsTest)
#include "MainFormDamagedSettings_qtest.moc"
