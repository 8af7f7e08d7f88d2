// "Look inside documents" in the window: a user ticks it, types a word that
// is in a compressed PDF and a .docx, and sees both listed (pdftotext and
// unzip -p with grep agree); the tick follows Find Content and is off, with
// its tooltip saying why, for a Hex phrase.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/search/FoundFileRow.h"
#include "formats/FormatsFixtures.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"

using namespace trawlix;

namespace {

namespace docfixture = trawlix::formats::testing;

// The search pattern is "*", so rows may also name folders; only files are kept. A set is returned
// because the order of the rows does not matter here, which also means that a file listed twice
// counts once.
QSet<QString> FoundDocumentPaths(TMainForm& window) {
  QSet<QString> files;
  for (const FoundFileRow& row : testing::FoundRows(window).List().Rows()) {
    const QString path = RowFullPath(row);
    if (QFileInfo(path).isFile()) files << QDir::cleanPath(path);
  }
  return files;
}

// Clicks only when the state differs, so repeating a call changes nothing, and the window reacts
// as it does to a user. A disabled button ignores click(), so the button has to be enabled first.
void ClickTo(QWidget& window, const char* name, bool down) {
  QAbstractButton* button = testing::Find(window, name);
  if (button->isChecked() != down) button->click();
}

}  // namespace

// Both tests drive the form through its named widgets: FillContentSearch() sets up a content
// search, ClickTo() sets the tick, and SearchToItsEnd() runs it. The home is made anew for each
// test and removed after it.
class MainFormDocumentsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::MainFormTestHome> home_;
  QString base_;

  std::unique_ptr<TMainForm> MakeWindow() { return home_->MakeWindow(); }

  // Leaves "Look inside documents" as it is. Callers set that tick afterwards, because it can be
  // clicked only while Find Content is down and the phrase is text.
  static void FillContentSearch(TMainForm& window, const QString& root, const QString& phrase) {
    ClickTo(window, "CB_Advanced", true);
    testing::Find<QComboBox>(window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    testing::Find<QComboBox>(window, "MRU_CB4")->setEditText(root);
    ClickTo(window, "CB_FindContent", true);
    testing::Find<QComboBox>(window, "MRU_CB3")->setEditText(phrase);
    ClickTo(window, "RB_Text", true);
  }

  // The spy exists before the click, so a search that ends at once is not missed. In that case
  // waiting is skipped, as wait() would look for a further signal and run into its two-minute
  // limit.
  static void SearchToItsEnd(TMainForm& window) {
    QSignalSpy finished(&window, &TMainForm::SearchFinished);
    testing::Find(window, "B_Find")->click();
    if (window.SearchRun().IsRunning() || window.SearchRun().IsSearching())
      QVERIFY(finished.wait(120000));
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    base_ = home_->Base();
  }

  void cleanup() { home_.reset(); }

  void aWordInAPdfAndADocxListsBoth() {
    const std::string root = (base_ + QStringLiteral("documents")).toStdString();
    QVERIFY(QDir().mkpath(QString::fromStdString(root)));
    const std::vector<std::string> filler(30, "An ordinary line.");
    docfixture::WriteFile(
        root + "/report.pdf",
        docfixture::MakePdf({filler, {"Seasonal Plankton bloom"}}, {.compress = true}));
    // The counterexample: the same filler without the word, so a search that listed every document
    // would fail.
    docfixture::WriteFile(root + "/other.pdf", docfixture::MakePdf({filler}, {.compress = true}));
    QVERIFY(docfixture::WriteZip(
        root + "/letter.docx",
        {{"[Content_Types].xml", "<Types/>"},
         {"word/document.xml",
          "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>the plankton "
          "</w:t></w:r><w:r><w:t>survey</w:t></w:r></w:p></w:body></w:document>"}}));
    // The oracles see the word in exactly these two.
    QCOMPARE(docfixture::RunCommand("pdftotext " + docfixture::Quoted(root + "/report.pdf") +
                                    " - | grep -qi plankton")
                 .exitCode,
             0);
    // grep gives 1 for "no match" and a higher number for an error. The check before this one has
    // already shown that pdftotext itself works.
    QCOMPARE(docfixture::RunCommand("pdftotext " + docfixture::Quoted(root + "/other.pdf") +
                                    " - | grep -qi plankton")
                 .exitCode,
             1);
    QCOMPARE(docfixture::RunCommand("unzip -p " + docfixture::Quoted(root + "/letter.docx") +
                                    " word/document.xml | grep -qi plankton")
                 .exitCode,
             0);

    auto window = MakeWindow();
    FillContentSearch(*window, QString::fromStdString(root), QStringLiteral("plankton"));
    // The same search runs first without the tick, so the two files found later are owed to the
    // tick alone.
    ClickTo(*window, "CB_LookInsideDocuments", false);
    SearchToItsEnd(*window);
    QVERIFY(FoundDocumentPaths(*window).isEmpty());  // compressed and zipped: hidden from bytes

    ClickTo(*window, "CB_LookInsideDocuments", true);
    QVERIFY(window->ReadSearchForm().LookInsideDocuments);
    SearchToItsEnd(*window);
    const QString folder = QString::fromStdString(root) + QLatin1Char('/');
    // The whole set is compared, so other.pdf must be absent. The PDF has "Plankton" and the
    // letter "plankton"; both match the phrase, so case is ignored.
    QCOMPARE(FoundDocumentPaths(*window), (QSet<QString>{folder + QStringLiteral("report.pdf"),
                                                         folder + QStringLiteral("letter.docx")}));
  }

  void theTickFollowsFindContentAndIsOffForHex() {
    auto window = MakeWindow();
    QAbstractButton* tick = testing::Find(*window, "CB_LookInsideDocuments");
    // "AB" is valid both as text and as hex digits, so the phrase itself gives no reason to
    // disable the tick.
    FillContentSearch(*window, base_, QStringLiteral("AB"));
    QVERIFY(tick->isEnabled());
    QVERIFY(tick->toolTip().contains(QStringLiteral("Hex")));
    testing::Find(*window, "RB_Hex")->click();
    QVERIFY(!tick->isEnabled());
    testing::Find(*window, "RB_Text")->click();
    QVERIFY(tick->isEnabled());
    ClickTo(*window, "CB_FindContent", false);
    QVERIFY(!tick->isEnabled());

    // The form record carries the tick both ways, as rules files do.
    SearchFormState state = window->ReadSearchForm();
    // The tick was never clicked in this test, so the record starts with it off; the true value
    // read back at the end can only come from WriteSearchForm().
    QVERIFY(!state.LookInsideDocuments);
    state.LookInsideDocuments = true;
    window->WriteSearchForm(state);
    QVERIFY(tick->isChecked());
    QVERIFY(window->ReadSearchForm().LookInsideDocuments);
  }
};

QTEST_MAIN(MainFormDocumentsTest)
#include "MainFormDocuments_qtest.moc"
