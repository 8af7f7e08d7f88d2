// The shipped "New Search" rules file as a first start finds it: offered in
// the empty recent-rules pane, opened from there into the form, and replaced
// by "New Search" with the same fresh search.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QToolButton>
#include <QtTest>

#include "core/config/RulesFile.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/RulesController.h"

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
};

QTEST_MAIN(MainFormShippedRulesTest)
#include "MainFormShippedRules_qtest.moc"
