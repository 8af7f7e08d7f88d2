// A language in use on the offscreen platform: a search and the commands on
// its results in German show German texts in every window they open and add
// nothing to the missing-translation log; a switch words the shown search
// summary anew; an about link's language line changes its words only.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/text/LanguageFile.h"
#include "core/text/MessageTable.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/PropertiesForm.h"
#include "gui/mainform/WizardForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/shell/AboutForm.h"
#include "gui/shell/PluginsPageWidget.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

using testing::MenuEntry;
using testing::SelectRows;

// Ends in a slash because callers append a bare file name. The macro must expand to a string
// literal, as it is joined to the path at compile time.
const QString kShippedLanguages = QStringLiteral(TRAWLIX_SOURCE_DIR "/data/Languages/");

// The German file's value for one of its property lines.
QString German(const QString& key) {
  QFile file(kShippedLanguages + QStringLiteral("Deutsch.lng"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The expected value is read straight from the file's lines and not from the loaded
  // translations, so a window is compared with the file itself. A missing file or key gives an
  // empty string.
  for (const QString& line : SplitLanguageLines(DecodeLanguageText(file.readAll()))) {
    // The "=" belongs to the prefix, so a key that is only the start of a longer key does not
    // match. The first matching line wins, and size() + 1 skips the key and its "=".
    if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
  }
  return {};
}

void Write(const QString& path) {
  // QVERIFY leaves only this helper when it fails: the failure is recorded, but the calling test
  // function runs on.
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("x");
}

// Runs `act` on the modal window of type T once it is up, then checks it ran.
template <typename T>
void WhenModal(QObject* context, bool& ran, std::function<void(T&)> act) {
  // Cleared first because a test uses one flag for several windows in a row; a true left from the
  // last window would hide that the next one never opened.
  ran = false;
  // Call this before the action that opens the window. The timer fires at the next turn of an
  // event loop, which is the modal window's own loop while the triggering call is still blocked.
  // `act` is copied because this function has returned by then; `ran` is a reference and has to
  // outlive the timer. `act` also has to close the window, or the triggering call does not return.
  QTimer::singleShot(0, context, [act, &ran] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    // With no modal window, or one of another type, `ran` stays false and the caller's
    // QVERIFY(ran) reports it.
    if (!window) return;
    ran = true;
    act(*window);
  });
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, so every test starts with a new
// home folder, three small files to find and an empty message list. Windows made within one test
// share that home, which lets a second window start from the settings the first one saved.
class MainFormLanguageInUseTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  // The folder to search, with a trailing slash; init() puts a.txt, b.txt and sub/c.txt in it.
  QString root_;
  QStringList messages_;  // instruction and content of every message box

  // Settings and logs stay under the test's home, while the languages come from the source tree,
  // so the tests check the real language files.
  std::unique_ptr<TMainForm> MakeWindow() {
    MainFormEnvironment environment = testing::PortableEnvironment(home_->Base());
    environment.Folders->Languages = kShippedLanguages;
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

  QString LogText() const {
    QFile log(home_->Base() + QStringLiteral("Config/") +
              QLatin1String(kMissingTranslationsLogName));
    // A log that does not exist reads the same as an empty one: both mean that nothing was
    // missing.
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll());
  }

  static void Search(TMainForm& window, const QString& folder) {
    window.findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->setEditText(QStringLiteral("*"));
    window.findChild<QComboBox*>(QStringLiteral("MRU_CB4"))->setEditText(folder);
    // The spy has to exist before the click, since a search may finish inside click() and its
    // signal would then go unseen.
    QSignalSpy finished(&window, &TMainForm::SearchFinished);
    window.findChild<QAbstractButton*>(QStringLiteral("B_Find"))->click();
    // Wait only while the search is still going. One that ended within the click sends no further
    // signal, and waiting for it would run into the 60-second timeout.
    if (window.SearchRun().IsRunning() || window.SearchRun().IsSearching())
      QVERIFY(finished.wait(60000));
  }

  // The captions of the found items' pop-up menu, opened on row 0.
  static void PopupCaptions(TMainForm& window, QStringList& captions) {
    FoundFilesView& view = testing::FoundList(window);
    SelectRows(view, {0});
    bool called = false;
    // Set before the event is sent, because opening the menu may block in the menu's own event
    // loop, and then only a timer can read the captions and close it.
    QTimer::singleShot(0, &window, [&] {
      // Set before the menu is looked for, so a menu that did not open ends the wait below at once
      // and shows up as an empty caption list.
      called = true;
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) captions << action->text();
      menu->close();
    });
    const QPoint at = view.visualRect(view.model()->index(0, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    // If the menu did not block, the timer is still pending here. Waiting for it also keeps this
    // function's locals alive until the lambda, which refers to them, has run.
    if (!called) QTRY_VERIFY(called);
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root_ + QStringLiteral("sub")));
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt"})
      Write(root_ + QLatin1String(name));
    messages_.clear();
    // Message boxes are answered here without a user, and their words are kept so that tests can
    // check both the text and the number of messages.
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Instruction + QLatin1Char('|') + request.Content;
      return TaskMessageResponse{100, false};
    });
  }

  // Runs after a failed test too, where QVERIFY has returned early, so the resets belong here and
  // not at the end of each test. The responders are set through free functions and capture this
  // object; an empty function takes them out again.
  void cleanup() {
    SetTaskMessageResponder({});
    SetFileNameResponder({});
    CurrentTranslations().SetLogFolder(QString());
  }

  void ordinaryUseInGermanIsGermanAndLogsNothing() {
    auto window = MakeWindow();
    QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("Deutsch")));
    // Removed after the switch, so that the check at the end covers only what is logged while the
    // program is used in German.
    QFile::remove(home_->Base() + QStringLiteral("Config/") +
                  QLatin1String(kMissingTranslationsLogName));

    Search(*window, root_);
    QVERIFY(testing::FoundRows(*window).rowCount() >= 3);
    // Nothing selected: the item commands say what they wait for.
    testing::FoundList(*window).clearSelection();
    QCOMPARE(testing::CommandsOf(*window).Rename->toolTip(),
             German(QStringLiteral("MainForm.Txt_SelectFilesFirst.Caption")));

    // Rename onto an existing name: the dialog and the refusal are German.
    int row = -1;
    // The row is looked up by name, as the order of the results is not assumed; if a.txt was not
    // found, `row` stays -1 and the next check fails.
    for (int i = 0; i < testing::FoundRows(*window).rowCount(); ++i) {
      if (RowFileName(testing::FoundRows(*window).List().Row(i)) == QLatin1String("a.txt")) row = i;
    }
    QVERIFY(row >= 0);
    SelectRows(testing::FoundList(*window), {row});
    QString renameCaption;
    bool ran = false;
    WhenModal<TEditForm>(this, ran, [&](TEditForm& form) {
      renameCaption = form.findChild<QLabel*>(QStringLiteral("L_Rename"))->text();
      // init() has created b.txt beside a.txt, so this name is taken and the rename has to be
      // refused with a message.
      form.findChild<QLineEdit*>(QStringLiteral("E_To"))->setText(QStringLiteral("b.txt"));
      form.findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
    });
    testing::CommandsOf(*window).Rename->trigger();
    QVERIFY(ran);
    QCOMPARE(renameCaption, German(QStringLiteral("EditForm.L_Rename.Caption")));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.last().contains(German(QStringLiteral("MainForm.Txt_NameExists.Caption"))),
             qPrintable(messages_.last()));

    // Properties, made for this use.
    QString propertiesTitle;
    QString sizeCaption;
    WhenModal<TPropertiesForm>(this, ran, [&](TPropertiesForm& form) {
      propertiesTitle = form.windowTitle();
      sizeCaption = form.findChild<QLabel*>(QStringLiteral("L_SizeCaption"))->text();
      form.accept();
    });
    testing::CommandsOf(*window).Properties->trigger();
    QVERIFY(ran);
    QVERIFY2(
        propertiesTitle.endsWith(German(QStringLiteral("TPropertiesForm.Txt_Properties.Caption"))),
        qPrintable(propertiesTitle));
    QCOMPARE(sizeCaption, German(QStringLiteral("TPropertiesForm.L_SizeCaption.Caption")));

    // The pop-up menu, made each time it opens.
    QStringList popup;
    PopupCaptions(*window, popup);
    QVERIFY(popup.size() >= 3);
    QCOMPARE(popup.front(), German(QStringLiteral("MainForm.Txt_MenuOpen.Caption")));

    // The about box, translated on every showing; the links keep their targets.
    QString aboutTitle;
    QString homeText;
    QString homeCaption;
    WhenModal<TAboutForm>(this, ran, [&](TAboutForm& form) {
      aboutTitle = form.windowTitle();
      auto* home = form.findChild<QLabel*>(QStringLiteral("L_Home"));
      homeText = home->text();
      // The label's text is a whole link, so the translated words alone are read from its Caption
      // property.
      homeCaption = TextProperty(home, u"Caption");
      form.findChild<QAbstractButton*>(QStringLiteral("B_OK"))->click();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_About"))->click();
    QVERIFY(ran);
    QCOMPARE(aboutTitle, German(QStringLiteral("AboutForm.Txt_Title.Caption")));
    QCOMPARE(homeCaption, German(QStringLiteral("AboutForm.L_Home.Caption")));
    QVERIFY2(homeText.contains(QStringLiteral("href=\"http")), qPrintable(homeText));

    // The print settings window, made for each use.
    QString printTitle;
    QString firstTab;
    QString datePosition;
    QString unit;
    WhenModal<TPrintSettingsForm>(this, ran, [&](TPrintSettingsForm& form) {
      printTitle = form.windowTitle();
      firstTab = form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->tabText(0);
      datePosition = form.findChild<QLabel*>(QStringLiteral("L_DatePosition"))->text();
      // The unit is clicked before its caption is read, to show that choosing it leaves the
      // caption in German.
      form.findChild<QAbstractButton*>(QStringLiteral("dimr2"))->click();
      unit = form.findChild<QAbstractButton*>(QStringLiteral("dimr2"))->text();
      form.findChild<QPushButton*>(QStringLiteral("B_Cancel"))->click();
    });
    MenuEntry(*window, QStringLiteral("M_PrintPreview"))->trigger();
    QVERIFY(ran);
    QCOMPARE(printTitle, German(QStringLiteral("MainForm.Txt_PrintSettingsTitle.Caption")));
    QCOMPARE(firstTab, German(QStringLiteral("PrintSettingsForm.TS_Headers.Caption")));
    QCOMPARE(datePosition, German(QStringLiteral("PrintSettingsForm.L_DatePosition.Caption")));
    QCOMPARE(unit, German(QStringLiteral("PrintSettingsForm.dimr2.Caption")));

    // An export that cannot be written is reported in German.
    SetFileNameResponder([this](const FileNameRequest&) {
      // init() creates no "missing" folder, so the file cannot be opened for writing and the
      // export has to report it. That is the second message of this test, after the refused
      // rename, hence the count of 2 below.
      return std::optional<QString>(root_ + QStringLiteral("missing/list.txt"));
    });
    QString layoutTitle;
    WhenModal<TClipBrdForm>(this, ran, [&](TClipBrdForm& form) {
      layoutTitle = form.findChild<QLabel*>(QStringLiteral("L_Title"))->text();
      form.findChild<QPushButton*>(QStringLiteral("B_Ok2"))->click();
    });
    MenuEntry(*window, QStringLiteral("M_ExportText"))->trigger();
    QVERIFY(ran);
    QCOMPARE(layoutTitle, German(QStringLiteral("MainForm.Txt_ExportTextTitle.Caption")));
    QCOMPARE(messages_.size(), 2);
    QVERIFY2(messages_.last().contains(German(QStringLiteral("MainForm.Txt_NotExported.Caption"))),
             qPrintable(messages_.last()));

    // The wizard's window is named by its translated title.
    QString wizardTitle;
    // The wizard is reached through the window and tested for being visible, not looked up as the
    // active modal window. If it is not up, the title stays empty and the comparison after the
    // click fails.
    QTimer::singleShot(0, window.get(), [&] {
      TWizardForm& wizard = window->Languages().NewFeaturesWizard();
      if (!wizard.isVisible()) return;
      wizardTitle = wizard.windowTitle();
      wizard.findChild<QAbstractButton*>(QStringLiteral("B_Cancel"))->click();
    });
    testing::CommandsOf(*window).NewFeaturesWizard->click();
    QCOMPARE(wizardTitle, German(QStringLiteral("WizardForm.L_Title.Caption")));

    // Read before the switch back to English, so that nothing the switch might log is counted.
    QCOMPARE(LogText(), QString());
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
  }

  void aFreshStartInGermanWordsWhatTheSwitchWords() {
    {
      auto first = MakeWindow();
      QVERIFY(first->Languages().LangForm()->ChooseLanguage(QStringLiteral("Deutsch")));
      // The language has to be saved before the inner block destroys this window; the second
      // window then reads it from the same home folder at its start.
      first->SaveSettings();
    }
    auto window = MakeWindow();
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Deutsch"));
    // The tray menu, and the About group that takes its caption from it.
    QMenu* tray = window->DesktopLife().TrayMenu();
    QVERIFY(tray);
    QStringList trayCaptions;
    for (QAction* action : tray->actions()) {
      if (!action->isSeparator()) trayCaptions << action->text();
    }
    QVERIFY2(trayCaptions.contains(German(QStringLiteral("MainForm.Show1.Caption"))),
             qPrintable(trayCaptions.join(u'|')));
    QCOMPARE(window->findChild<RibbonGroup*>(QStringLiteral("GB_Help"))->Caption(),
             German(QStringLiteral("MainForm.Help1.Caption")));
    // The Extras page's heading and label, and the Super key's box.
    struct Text {
      const char* Name;
      QString Shown;
    };
    const Text texts[] = {
        {"GB_ExcludePaths", window->findChild<QGroupBox*>("GB_ExcludePaths")->title()},
        {"L_Key", window->findChild<QLabel*>("L_Key")->text()},
        {"CB_Win", window->findChild<QAbstractButton*>("CB_Win")->text()},
    };
    for (const Text& text : texts) {
      const QString expected = German(QStringLiteral("MainForm.%1.Caption").arg(text.Name));
      // An empty value means that the file has no such line. Without this check, a control with no
      // text would pass the comparison.
      QVERIFY2(!expected.isEmpty(), text.Name);
      QCOMPARE(text.Shown.trimmed(), expected);
    }
    QCOMPARE(window->findChild<QAbstractButton*>("CB_Win")->text(), QStringLiteral("Super"));
    // The plug-in list's built-in row is worded anew after a switch too.
    auto* plugins = window->findChild<PluginsPageWidget*>(QStringLiteral("TS_Plugins"));
    QVERIFY(plugins);
    QVERIFY2(
        plugins->Row(0).Caption.startsWith(German(QStringLiteral("MainForm.CB_Smart.Caption"))),
        qPrintable(plugins->Row(0).Caption));
    QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English")));
    QVERIFY2(plugins->Row(0).Caption.startsWith(QStringLiteral("Smart Search")),
             qPrintable(plugins->Row(0).Caption));
    QCOMPARE(window->findChild<QGroupBox*>("GB_ExcludePaths")->title().trimmed(),
             QStringLiteral("Exclude paths from search"));
  }

  void theWindowReturnsToItsWidthAfterALongerLanguage() {
    auto window = MakeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The Extras tab's ribbon captions are much longer in German.
    testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabExtras));
    // Lets the tab change settle, so that the minimum width read next is that of the Extras page.
    QApplication::processEvents();
    // Slightly above the English minimum, so that a return to the chosen width differs from a
    // shrink to the minimum. If the minimum were 800, the window would have to come back to 810,
    // not 800.
    const int chosen = window->minimumSizeHint().width() + 10;
    window->resize(chosen, window->height());
    QTRY_COMPARE(window->width(), chosen);
    // Several rounds, because a width that drifts a little with each switch could go unnoticed in
    // one.
    for (int round = 0; round < 3; ++round) {
      QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("Deutsch")));
      QTRY_VERIFY2(window->width() > chosen, "German needs more room than the chosen width");
      QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English")));
      QTRY_COMPARE(window->width(), chosen);
    }
  }

  void switchRewordsTheShownSearchSummary() {
    auto window = MakeWindow();
    QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English")));
    Search(*window, root_);
    auto* status = window->findChild<QLabel*>(QStringLiteral("StatusText"));
    QVERIFY(status);
    const QString english = status->text();
    QVERIFY2(english.startsWith(QStringLiteral("Searched for ")), qPrintable(english));

    // Every fixed piece of the language's summary format is shown, in order.
    auto wordedIn = [](const QString& shown, const QString& format) {
      // The format is cut at its printf-style placeholders and each piece is searched for after
      // the end of the one before. "Searched for %s: %d files" gives "Searched for ", ": " and "
      // files"; in "Searched for a: 3 files" they are found at 0, 14 and 17, so the order holds
      // whatever the values are.
      qsizetype from = 0;
      for (const QString& piece :
           format.split(QRegularExpression(QStringLiteral("%[^a-zA-Z%]*[a-zA-Z]")))) {
        from = shown.indexOf(piece, from);
        if (from < 0) return false;
        from += piece.size();
      }
      return true;
    };
    for (const char* language : {"Deutsch", "Francais", "English"}) {
      QVERIFY(window->Languages().LangForm()->ChooseLanguage(QString::fromLatin1(language)));
      QString format = CurrentTranslations().Entry(11);
      // A language without its own entry 11 is held to the built-in message instead.
      if (format.isEmpty()) format = DefaultMessage(11);
      QVERIFY2(wordedIn(status->text(), format), qPrintable(language + (": " + status->text())));
    }
    // Back in English: word for word what the search showed.
    QCOMPARE(status->text(), english);

    // A panel that shows something else keeps it.
    status->setText(QStringLiteral("something else"));
    // Only a summary that is still on show may be reworded; a switch must not overwrite other text
    // in the panel.
    QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("Deutsch")));
    QCOMPARE(status->text(), QStringLiteral("something else"));
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
  }

  void aboutLinkLinesChangeTheWordsOnly() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("Test.lng")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The doubled "=" survives the per-window pass, which drops a value's first one.
    file.write(
        "AboutForm.L_Home.Caption==<a href=\"http://elsewhere.test/\">Start</a>\n"
        "AboutForm.L_Forum.Caption=Forum & Co\n"
        "AboutForm.L_Products.Text=Produkte\n");
    // Closed before it is read by name, so that the buffered lines are on disk.
    file.close();
    TAboutForm form(QStringLiteral("example.test"));
    // One for each of the three lines in the file: all of them have to find their label.
    QCOMPARE(TranslateWindow(&form, LanguageFile::Read(file.fileName())), 3);

    struct Case {
      const char* Label;
      const char* Words;
      const char* Target;
    };
    const Case cases[] = {
        {"L_Home", "<a href=\"http://elsewhere.test/\">Start</a>", "http://example.test/"},
        {"L_Forum", "Forum & Co", "http://example.test/forum.html"},
        {"L_Products", "Produkte", "http://example.test/products.html"},
    };
    for (const Case& c : cases) {
      auto* label = form.findChild<QLabel*>(QLatin1String(c.Label));
      QVERIFY(label);
      QCOMPARE(TextProperty(label, u"Caption"), QString::fromLatin1(c.Words));
      // One link, to the program's own target, with the words as plain text.
      const QString shown = label->text();
      // Markup in the translated words is escaped, so the link in L_Home's own value must not
      // count as a second one.
      QCOMPARE(shown.count(QStringLiteral("<a ")), 1);
      QCOMPARE(shown,
               QStringLiteral("<a href=\"%1\">%2</a>")
                   .arg(QLatin1String(c.Target), QString::fromLatin1(c.Words).toHtmlEscaped()));
      QCOMPARE(label->toolTip(), QString::fromLatin1(c.Target));
    }
  }
};

}  // namespace trawlix

// The macro stands outside the namespace, so the class needs its qualified name here.
QTEST_MAIN(trawlix::MainFormLanguageInUseTest)
#include "MainFormLanguageInUse_qtest.moc"
