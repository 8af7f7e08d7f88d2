// Regular expressions in the main window, on the offscreen platform: the
// phrase's "Regular Expression" mode and the file-name box's switch find
// what grep -E and find -regex find, a pattern that does not compile marks
// its box with the reason and starts no search, and the options a pattern
// has no use for are disabled with a tooltip.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/search/FoundFileRow.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

using testing::Find;

// Parent folders are made first because QFile::open creates none. QVERIFY returns from this helper
// only, so after a failure the test is marked failed but the caller goes on.
void WriteRegexFixture(const QString& path, const QByteArray& contents) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
}

// Clicks instead of calling setChecked, so whatever the window connects to a click runs as it
// would for a user. The state is compared first because a click toggles: clicking a box that is
// already down would lift it.
void SetDown(QWidget& window, const char* name, bool down) {
  QAbstractButton* button = Find(window, name);
  if (button->isChecked() != down) button->click();
}

// Rows that are not files are dropped, since grep -l and find -type f name files only. Paths are
// cleaned so that the same file compares equal as a string, and a set makes the order of the
// results irrelevant.
QSet<QString> FoundPaths(TMainForm& window) {
  QSet<QString> paths;
  for (const FoundFileRow& row : testing::FoundRows(window).List().Rows()) {
    const QString path = RowFullPath(row);
    if (QFileInfo(path).isFile()) paths << QDir::cleanPath(path);
  }
  return paths;
}

}  // namespace

// The tree under root_ is written once and only read afterwards, so the tests can run in any
// order. Each test makes a window of its own from home_.
class MainFormRegexTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::MainFormTestHome> home_;
  QString root_;

  // The spy exists before the click, so a search that ends inside the click is still recorded. The
  // wait runs only while a search is active: once the signal has gone out, waiting for another
  // would last the full 120 seconds and fail.
  static void Search(TMainForm& window) {
    QSignalSpy finished(&window, &TMainForm::SearchFinished);
    Find(window, "B_Find")->click();
    if (window.SearchRun().IsRunning() || window.SearchRun().IsSearching())
      QVERIFY(finished.wait(120000));
  }

  static QComboBox* NameBox(TMainForm& window) { return Find<QComboBox>(window, "MRU_CB1"); }
  static QComboBox* PhraseBox(TMainForm& window) { return Find<QComboBox>(window, "MRU_CB3"); }

  // Advanced mode, content search on, the phrase typed in Regular Expression mode.
  void FillContentRegex(TMainForm& window, const QString& pattern) {
    // The mode is chosen before the phrase is typed, because changing the mode can rewrite the
    // text in the box, as hexDigitsTurnBackIntoTextForAPattern shows.
    SetDown(window, "CB_Advanced", true);
    NameBox(window)->setEditText(QStringLiteral("*"));
    Find<QComboBox>(window, "MRU_CB4")->setEditText(root_);
    SetDown(window, "CB_FindContent", true);
    SetDown(window, "RB_Regex", true);
    PhraseBox(window)->setEditText(pattern);
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("tree/");
    WriteRegexFixture(root_ + "us.txt", "the color of the sky\n");
    WriteRegexFixture(root_ + "uk.txt", "the colour of the sea\n");
    WriteRegexFixture(root_ + "upper.md", "COLOUR CHART\n");
    // Matches colou?r as plain text but not as a whole word: "colour" here has an "r" before it
    // and an "s" after it.
    WriteRegexFixture(root_ + "glued.txt", "watercolours only\n");
    // Near misses for colou?r: "colr" lacks the second "o", and in "coloor" the text after "colo"
    // is another "o", neither "u" nor "r".
    WriteRegexFixture(root_ + "none.txt", "colr and coloor are typos\n");
    // The first line has only "colorful", so a whole-word search must reach "colour" in the
    // second. That line also starts with "line, then", which "^" finds only if it matches after a
    // line break and not just at the start of the file.
    WriteRegexFixture(root_ + "sub/deep.log", "a colorful\nline, then colour\n");
    WriteRegexFixture(root_ + "sub/a.txt", "nothing here\n");
    WriteRegexFixture(root_ + "sub/c.txt", "nor here\n");
    SetTaskMessageResponder([](const TaskMessageRequest& request) {
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : 101, false};
    });
  }

  // The grep flags of a row must say the same as its two booleans: -i for ignoreCase, -w for
  // wholeWord. On this tree the rows give four files (us, uk, glued, deep), five with upper.md,
  // three without glued.txt, and deep.log alone for the anchored pattern.
  void contentPatternFindsWhatGrepFinds_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QStringList>("grepFlags");
    QTest::newRow("colou?r") << "colou?r" << false << false << QStringList{"-rlE"};
    QTest::newRow("colou?r, any case") << "colou?r" << true << false << QStringList{"-rliE"};
    QTest::newRow("colou?r, whole word") << "colou?r" << false << true << QStringList{"-rlwE"};
    QTest::newRow("anchored at a line start")
        << "^line, then" << false << false << QStringList{"-rlE"};
  }

  void contentPatternFindsWhatGrepFinds() {
    QFETCH(QString, pattern);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, wholeWord);
    QFETCH(QStringList, grepFlags);
    auto window = home_->MakeWindow();
    FillContentRegex(*window, pattern);
    // Both options are set in every row, down or up, so no row depends on the state a new window
    // starts with.
    SetDown(*window, "CB_IgnoreCase", ignoreCase);
    SetDown(*window, "CB_WholeWord", wholeWord);
    QVERIFY(Find(*window, "CB_WholeWord")->isEnabled());
    QVERIFY(Find(*window, "CB_IgnoreCase")->isEnabled());
    Search(*window);

    const QSet<QString> expected =
        testing::CommandLines(QStringLiteral("grep"), grepFlags + QStringList{pattern, root_});
    // Without this, a grep that printed nothing and a search that found nothing would compare
    // equal and pass.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(FoundPaths(*window), expected);
  }

  void namePatternFindsWhatFindFinds() {
    auto window = home_->MakeWindow();
    SetDown(*window, "CB_Advanced", true);
    Find<QCheckBox>(*window, "CB_NameRegex")->setChecked(true);
    NameBox(*window)->setEditText(QStringLiteral("^(a|c|u[sk])\\.txt$"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root_);
    Search(*window);
    const QSet<QString> expected =
        testing::CommandLines(QStringLiteral("find"),
                              {root_, QStringLiteral("-type"), QStringLiteral("f"),
                               QStringLiteral("-regextype"), QStringLiteral("posix-extended"),
                               QStringLiteral("-iregex"), QStringLiteral(".*/(a|c|u[sk])\\.txt")});
    // Four of the tree's eight files fit: us.txt, uk.txt, sub/a.txt and sub/c.txt.
    QCOMPARE(expected.size(), 4);
    QCOMPARE(FoundPaths(*window), expected);
  }

  // Both bad patterns are 8 characters long and leave a bracket open, so the error is only known
  // at the end of the text: offset 8, which is also where the cursor must land.
  void badPatternIsMarkedWithTheReasonAndNothingIsSearched_data() {
    QTest::addColumn<bool>("inNameBox");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("cursor");
    QTest::newRow("phrase") << false << "colou?r("
                            << "colou?r"
                            << "offset 8" << 8;
    QTest::newRow("file name") << true << "[a-z.txt"
                               << "[a-z].txt"
                               << "offset 8" << 8;
  }

  void badPatternIsMarkedWithTheReasonAndNothingIsSearched() {
    QFETCH(bool, inNameBox);
    QFETCH(QString, pattern);
    QFETCH(QString, mended);
    QFETCH(QString, reason);
    QFETCH(int, cursor);
    auto window = home_->MakeWindow();
    // Starts from a form that is valid throughout, so the pattern typed below is the only thing
    // that can stop the search.
    FillContentRegex(*window, QStringLiteral("colou?r"));
    QComboBox* bad = inNameBox ? NameBox(*window) : PhraseBox(*window);
    QComboBox* good = inNameBox ? PhraseBox(*window) : NameBox(*window);
    // Taken before the bad pattern is typed, to prove both that the mark changes the colour and
    // that mending restores it.
    const QColor plainBase = bad->palette().color(QPalette::Base);
    // Set before the text is typed, so the name is read as a pattern. In the phrase row the switch
    // stays off and the "*" in the name box remains a file mask.
    Find<QCheckBox>(*window, "CB_NameRegex")->setChecked(inNameBox);
    bad->setEditText(pattern);

    // Marked as typed: the reason in the tooltip, a colour of its own.
    QVERIFY2(bad->toolTip().contains(QStringLiteral("does not compile")),
             qPrintable(bad->toolTip()));
    QVERIFY(bad->toolTip().contains(reason));
    QVERIFY(bad->palette().color(QPalette::Base) != plainBase);
    QCOMPARE(good->toolTip(), QString());

    // One spy spans both clicks on Find: the count is 0 after the bad pattern and 1 at the end, so
    // only the mended search ever started.
    QSignalSpy started(window.get(), &TMainForm::SearchStarted);
    Find(*window, "B_Find")->click();
    // Lets anything the click has queued run, so a delayed start would be counted too.
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 0);
    QVERIFY(!window->SearchRun().IsRunning());
    QCOMPARE(testing::FoundRows(*window).rowCount(), 0);
    const QString status = Find<QLabel>(*window, "StatusText")->text();
    QVERIFY2(status.contains(reason), qPrintable(status));
    QCOMPARE(bad->lineEdit()->cursorPosition(), cursor);
    QVERIFY(Find(*window, "B_Find")->isEnabled());

    // Mended, the mark goes and the search runs.
    bad->setEditText(mended);
    // Checked before the next search, so the mark has to go on the edit itself.
    QCOMPARE(bad->toolTip(), QString());
    QCOMPARE(bad->palette().color(QPalette::Base), plainBase);
    QVERIFY(!Find<QLabel>(*window, "StatusText")->text().contains(reason));
    Search(*window);
    QCOMPARE(started.count(), 1);
  }

  // Two separate dependencies: the wildcard option follows the phrase's mode, smart search follows
  // the file-name switch. Each is turned off and on again to show that the option comes back.
  void optionsWithoutUseForAPatternAreDisabledWithTheReason() {
    auto window = home_->MakeWindow();
    FillContentRegex(*window, QStringLiteral("x"));
    QAbstractButton* wildcard = Find(*window, "CB_UseWildcard");
    QVERIFY(!wildcard->isEnabled());
    QVERIFY(!wildcard->toolTip().isEmpty());
    SetDown(*window, "RB_Text", true);
    QVERIFY(wildcard->isEnabled());
    QCOMPARE(wildcard->toolTip(), QString());

    QCheckBox* smart = Find<QCheckBox>(*window, "CB_Smart");
    QVERIFY(smart->isEnabled());
    Find<QCheckBox>(*window, "CB_NameRegex")->setChecked(true);
    QVERIFY(!smart->isEnabled());
    QVERIFY(!smart->toolTip().isEmpty());
    Find<QCheckBox>(*window, "CB_NameRegex")->setChecked(false);
    QVERIFY(smart->isEnabled());
  }

  void hexDigitsTurnBackIntoTextForAPattern() {
    auto window = home_->MakeWindow();
    // The box starts empty, so the switch to Hex has no text to convert and the digits typed next
    // are all there is.
    FillContentRegex(*window, QString());
    SetDown(*window, "RB_Hex", true);
    PhraseBox(*window)->setEditText(QStringLiteral("612B62"));
    SetDown(*window, "RB_Regex", true);
    // The digits are read in pairs as character codes: 61 is "a", 2B is "+", 62 is "b".
    QCOMPARE(PhraseBox(*window)->currentText(), QStringLiteral("a+b"));
    QVERIFY(Find(*window, "RB_Regex")->isChecked());
  }
};

QTEST_MAIN(MainFormRegexTest)
#include "MainFormRegex_qtest.moc"
