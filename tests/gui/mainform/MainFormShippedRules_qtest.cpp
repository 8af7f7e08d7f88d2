// The shipped "New Search" rules file as a first start finds it: offered in
// the empty recent-rules pane, opened from there into the form, and replaced
// by "New Search" with the same fresh search; copied into a user's rules
// folder that lives apart from the program.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QToolButton>
#include <QtTest>

#include "core/config/RulesFile.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/RulesController.h"
#include "gui/widgets/FileNameDialog.h"

using namespace trawlix;

namespace {

// Copies the repository's data/Rules tree to `target`, as the build does
// beside the program.
bool CopyShippedRules(const QString& target) {
  const QString source = QStringLiteral(TRAWLIX_SOURCE_DIR "/data/Rules");
  QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
  bool any = false;
  while (files.hasNext()) {
    const QString file = files.next();
    const QString copy = target + file.mid(source.size());
    QDir().mkpath(QFileInfo(copy).absolutePath());
    if (!QFile::copy(file, copy)) return false;
    any = true;
  }
  return any;
}

}  // namespace

class MainFormShippedRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstStartOffersAndOpensTheShippedNewSearch() {
    testing::MainFormTestHome home;
    QVERIFY(CopyShippedRules(home.Base() + QStringLiteral("Rules")));
    auto window = home.MakeWindow();
    const QString shipped = home.Base() + QStringLiteral("Rules/English/New Search.rules");
    QCOMPARE(window->Rules().NewSearchRulesFile(), shipped);
    QCOMPARE(window->Rules().RecentRules(), QStringList({shipped}));

    window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->setEditText(QStringLiteral("*.odt"));
    window->Rules().RecentRulesClick(shipped);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->currentText(),
             QStringLiteral("*"));
    QCOMPARE(window->Rules().CurrentRulesPath(), shipped);

    window->findChild<QToolButton*>(QStringLiteral("B_NewSearch"))->click();
    TRulesStruct written;
    QVERIFY(ReadRules(shipped, written));
    const TRulesStruct fresh = NewSearchRules(QStringLiteral("/"));
    QCOMPARE(written.FileName, fresh.FileName);
    QCOMPARE(written.Path, fresh.Path);
    QCOMPARE(written.IgnoreCase, fresh.IgnoreCase);
    QCOMPARE(window->Rules().RecentRules(), QStringList({shipped}));
  }

  // Installed where the program's folder cannot be written, the user's rules
  // live apart: their folder is made with the shipped rules, offered at once,
  // and the rules dialogs open there; Save As starts at the current file.
  void aSeparateRulesFolderStartsWithTheShippedRules() {
    testing::MainFormTestHome home;
    QVERIFY(CopyShippedRules(home.Base() + QStringLiteral("Rules")));
    TAppFolders folders = home.Folders();
    folders.Rules = home.Base() + QStringLiteral("xdg-data/Trawlix/");
    MainFormEnvironment environment = testing::PortableEnvironment(home.Base());
    environment.Folders = folders;
    QList<FileNameRequest> dialogs;
    SetFileNameResponder([&](const FileNameRequest& request) -> std::optional<QString> {
      dialogs << request;
      return std::nullopt;
    });
    auto window = std::make_unique<TMainForm>(environment);
    window->show();

    const QString userFolder = folders.Rules + QStringLiteral("English/");
    const QString seeded = userFolder + QStringLiteral("New Search.rules");
    QCOMPARE(window->Rules().NewSearchRulesFile(), seeded);
    QVERIFY(QFileInfo(seeded).isFile());
    QCOMPARE(window->Rules().RecentRules(), QStringList({seeded}));

    window->findChild<QToolButton*>(QStringLiteral("B_OpenRules"))->click();
    window->findChild<QToolButton*>(QStringLiteral("B_SaveRules"))->click();
    QCOMPARE(dialogs.size(), 2);
    QCOMPARE(dialogs[0].Folder, userFolder);
    QCOMPARE(dialogs[1].Folder, userFolder);

    // A folder the user emptied stays theirs: nothing is copied again.
    QVERIFY(QFile::remove(seeded));
    window->findChild<QToolButton*>(QStringLiteral("B_OpenRules"))->click();
    QVERIFY(!QFileInfo::exists(seeded));

    const QString mine = home.Base() + QStringLiteral("elsewhere/mine.rules");
    QVERIFY(QDir().mkpath(home.Base() + QStringLiteral("elsewhere")));
    window->Rules().RecentRulesClick(mine);  // not there yet: becomes current
    window->findChild<QToolButton*>(QStringLiteral("B_SaveRulesAs"))->click();
    QCOMPARE(dialogs.last().FileName, mine);
    SetFileNameResponder({});
  }
};

QTEST_MAIN(MainFormShippedRulesTest)
#include "MainFormShippedRules_qtest.moc"
