// Languages on the offscreen platform: each shipped language file applied to
// every window of the program reaches every control it names and covers every
// text the windows have; switching at run time rewrites the texts that follow
// others; the chooser offers the files of the folder; the missing-translation
// log; and the rules of the two passes over a file on a small window.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "core/text/LanguageFile.h"
#include "core/text/MessageTable.h"
#include "core/text/Translate.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

const QString kShippedLanguages = QStringLiteral(TRAWLIX_SOURCE_DIR "/data/Languages/");

QStringList FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return SplitLanguageLines(DecodeLanguageText(file.readAll()));
}

bool IsPropertyLine(const QString& line) {
  return ClassifyLanguageLine(line) == LanguageLineKind::Property &&
         !line.startsWith(QLatin1String(kCharSetEntryPrefix));
}

QString KeyOf(const QString& line) {
  return line.left(line.indexOf(QLatin1Char('=')));
}

}  // namespace

class MainFormLanguageTest : public QObject {
  Q_OBJECT

  QTemporaryDir home_;
  QString base_;
  int restarts_ = 0;

  std::unique_ptr<TMainForm> MakeWindow(const QString& languages, bool firstRunOffers = false) {
    MainFormEnvironment environment = testing::PortableEnvironment(base_);
    environment.Folders->Languages = languages;
    environment.RestartApplication = [this] { ++restarts_; };
    environment.FirstRunOffers = firstRunOffers;
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

  // The window a language line names: the main window or one of its dialogs.
  static QWidget* WindowNamed(TMainForm& window, const QString& name) {
    if (name == window.objectName()) return &window;
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
      if (dialog->objectName() == name) return dialog;
    }
    return nullptr;
  }

  static QString ShownText(QObject* component, const QString& property) {
    bool isNumber = false;
    const int item = property.toInt(&isNumber);
    if (auto* box = qobject_cast<QComboBox*>(component); box && isNumber)
      return box->itemText(item);
    const QString text = TextProperty(component, property);
    return qobject_cast<QGroupBox*>(component) ? text.trimmed() : text;
  }

  QString LogText() const {
    QFile log(base_ + QStringLiteral("Config/") + QLatin1String(kMissingTranslationsLogName));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll());
  }

 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    base_ = home_.path() + QLatin1Char('/');
    qputenv("XDG_CONFIG_HOME", (base_ + "xdg-config").toUtf8());
    qputenv("HOME", home_.path().toUtf8());
  }

  void init() {
    QDir(base_ + QStringLiteral("Config")).removeRecursively();
    restarts_ = 0;
  }

  void shippedLanguageReachesEveryWindowText_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Deutsch") << QStringLiteral("Deutsch");
    QTest::newRow("Francais") << QStringLiteral("Francais");
  }

  void shippedLanguageReachesEveryWindowText() {
    QFETCH(QString, language);
    auto window = MakeWindow(kShippedLanguages);
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
    // Every window made, in English: the texts a complete file must cover.
    const QStringList english = window->Languages().TranslatableLines();
    QVERIFY(english.size() > 200);
    // Every window of the program has its lines, those made per use included,
    // and so do the run-time texts the main window holds.
    for (const char* name :
         {"MainForm.", "EditForm.", "DialogForm.", "LangForm.", "WizardForm.", "ClipBrdForm.",
          "PrintSettingsForm.", "TPropertiesForm.", "AboutForm.", "MainForm.Txt_"}) {
      QVERIFY2(!english
                    .filter(QRegularExpression(QLatin1Char('^') +
                                               QRegularExpression::escape(QLatin1String(name))))
                    .isEmpty(),
               name);
    }

    const QStringList lines = FileLines(kShippedLanguages + language + QStringLiteral(".lng"));
    QStringList keys;
    for (const QString& line : lines) {
      if (IsPropertyLine(line)) keys << KeyOf(line);
    }
    for (const QString& line : english)
      QVERIFY2(keys.contains(KeyOf(line)), qPrintable(language + " lacks " + line));
    if (language == QLatin1String("English")) {
      // The English file is the program's own texts (scripts/make-english-language).
      QStringList fileLines;
      for (const QString& line : lines) {
        if (IsPropertyLine(line)) fileLines << line;
      }
      QCOMPARE(fileLines, english);
    }

    QVERIFY(window->Languages().LangForm()->ChooseLanguage(language));
    for (QDialog* dialog : window->findChildren<QDialog*>())
      window->Languages().TranslateOtherWindow(dialog);
    for (const QString& line : lines) {
      if (!IsPropertyLine(line)) continue;
      const QString windowName = line.left(line.indexOf(QLatin1Char('.')));
      QWidget* target = WindowNamed(*window, windowName);
      QVERIFY2(target, qPrintable("no window for " + line));
      const std::optional<PropertyEntry> entry = SplitWindowEntry(line, windowName);
      QVERIFY2(entry && entry->componentPath.size() == 1, qPrintable(line));
      QObject* component = FindNamedChild(target, entry->componentPath.front());
      QVERIFY2(component, qPrintable("no component for " + line));
      QCOMPARE(ShownText(component, entry->property), entry->value);
    }

    // All 131 messages: every number with an English text is translated,
    // and showing each of them logs nothing.
    const LanguageFile file = LanguageFile::Read(kShippedLanguages + language + ".lng");
    int messages = 0;
    for (const LanguageEntry& entry : file.MainWindowPass()) {
      if (entry.kind != LanguageEntry::Kind::Message) continue;
      QCOMPARE(entry.message.status, MessageEntry::Status::Stored);
      ++messages;
    }
    // Only what these calls log counts here.
    QFile::remove(base_ + QStringLiteral("Config/") + QLatin1String(kMissingTranslationsLogName));
    int texts = 0;
    for (int number = 1; number <= kMessageCount; ++number) {
      if (IsReservedMessage(number)) continue;
      ++texts;
      QVERIFY2(!CurrentTranslations().Entry(number).isEmpty(), qPrintable(QString::number(number)));
      QCOMPARE(Translate(DefaultMessage(number)), CurrentTranslations().Entry(number));
    }
    QCOMPARE(messages, texts);
    QCOMPARE(LogText(), QString());
    if (language != QLatin1String("English")) {
      QVERIFY(Translate(QStringLiteral("Search stopped")) != QStringLiteral("Search stopped"));
      QVERIFY(Find(*window, "B_Find")->text() != QStringLiteral("&Search"));
    }
    // A text outside the table is shown as it is and logged for translators.
    QCOMPARE(Translate(QStringLiteral("No such message")), QStringLiteral("No such message"));
    QCOMPARE(LogText(), QStringLiteral("No such message\r\n"));
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
  }

  void switchingAtRunTimeRewritesTheFollowingTexts() {
    auto window = MakeWindow(kShippedLanguages);
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    const int searchTab = testing::TabOf(*window, TMainForm::TabSearch);
    auto header = [&](int column) {
      return testing::FoundRows(*window)
          .headerData(column, Qt::Horizontal, Qt::DisplayRole)
          .toString();
    };
    struct Case {
      const char* Language;
      const char* Find;
      const char* SearchTab;
      const char* NameColumn;
      const char* LanguageButton;
      const char* AllItems;
    };
    const Case cases[] = {
        {"Deutsch", "&Suchen", "Suchen", "Name", "Bitte wählen Sie Ihre Sprache:", "Alle Einträge"},
        {"Francais", "&Rechercher", "Recherche", "Nom",
         "Veuillez choisir votre langue :", "Tous les éléments"},
        {"English", "&Search", "Search", "Name", "Please, select your language:", "All Items"},
    };
    // The list layout dialog, made before the switches, follows each of them.
    window->Languages().TranslatableLines();
    auto* layoutDialog = window->findChild<QDialog*>("ClipBrdForm");
    QVERIFY(layoutDialog);
    for (const Case& c : cases) {
      QVERIFY(window->Languages().LangForm()->ChooseLanguage(QString::fromUtf8(c.Language)));
      QCOMPARE(window->Languages().CurrentLanguage(), QString::fromUtf8(c.Language));
      QCOMPARE(Find(*window, "B_Find")->text(), QString::fromUtf8(c.Find));
      // The ribbon tab follows its page, the group "Search" follows B_Find.
      QCOMPARE(ribbon.TabCaption(searchTab), QString::fromUtf8(c.SearchTab));
      QCOMPARE(window->findChild<RibbonGroup*>("GB_Search")->Caption(), QString::fromUtf8(c.Find));
      // The application menu's recent-rules header follows the message table.
      QAction* recentHeader = nullptr;
      for (QAction* action : ribbon.ApplicationMenu()->actions()) {
        if (action->objectName() == QLatin1String("M_RecentRulesHeader")) recentHeader = action;
      }
      QVERIFY(recentHeader);
      QCOMPARE(recentHeader->text(), Translate(QStringLiteral("Recent Rules")));
      // The item group of the Search tab follows its twin on the List tab.
      QCOMPARE(window->findChild<RibbonGroup*>("GB_Search2b")->Caption().trimmed(),
               window->findChild<RibbonGroup*>("GB_List2")->Caption());
      QCOMPARE(header(0), QString::fromUtf8(c.NameColumn));
      QCOMPARE(Find(*window, "B_Lang")->text(), QString::fromUtf8(c.LanguageButton));
      QCOMPARE(layoutDialog->findChild<QAbstractButton*>("RB_AllItems")->text(),
               QString::fromUtf8(c.AllItems));
      QCOMPARE(window->findChild<QLabel*>("L_Lang")->text(), QString::fromUtf8(c.Language));
      QVERIFY(!Find(*window, "Img_Lang")->icon().isNull());
      // The exclusion tree follows the location boxes and the message table.
      auto* tree = window->findChild<QTreeWidget*>("HTW_Exclude");
      QVERIFY(tree);
      QCOMPARE(tree->topLevelItem(0)->text(0),
               window->findChild<QAbstractButton*>("CB_MyDocuments")->text());
      QCOMPARE(tree->topLevelItem(4)->text(0), Translate(QStringLiteral("Custom Paths")));
    }
    // The choice is stored with the settings and comes back.
    QVERIFY(window->Languages().LangForm()->ChooseLanguage(QStringLiteral("Francais")));
    window->SaveSettings();
    window.reset();
    window = MakeWindow(kShippedLanguages);
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Francais"));
    QCOMPARE(Find(*window, "B_Find")->text(), QStringLiteral("&Rechercher"));
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
  }

  void chooserOffersTheFolderFilesAndEscGoesBack() {
    const QString folder = base_ + QStringLiteral("two/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const char* name : {"Deutsch", "Francais"}) {
      QFile::copy(kShippedLanguages + name + ".lng", folder + name + ".lng");
    }
    {
      // No language file at all: only "English", and no texts change.
      auto window = MakeWindow(base_ + QStringLiteral("none/"));
      QCOMPARE(window->Languages().LangForm()->Languages(), QStringList{QStringLiteral("English")});
      QCOMPARE(Find(*window, "B_Find")->text(), QStringLiteral("&Search"));
    }
    auto window = MakeWindow(folder);
    TLangForm* chooser = window->Languages().LangForm();
    QCOMPARE(chooser->Languages(), (QStringList{"Deutsch", "Francais"}));
    // No English file, and the stored "English" is not offered: the first is taken.
    QCOMPARE(chooser->SelectedLanguage(), QStringLiteral("Deutsch"));
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Deutsch"));
    // Opened from the ribbon: a choice applies at once, Esc takes it back.
    QString shownWhileOpen;
    QTimer::singleShot(0, chooser, [&] {
      chooser->ChooseLanguage(QStringLiteral("Francais"));
      shownWhileOpen = Find(*window, "B_Find")->text();
      QTest::keyClick(chooser, Qt::Key_Escape);
    });
    Find(*window, "B_Lang")->click();
    QVERIFY(!chooser->isVisible());
    QCOMPARE(shownWhileOpen, QStringLiteral("&Rechercher"));
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Deutsch"));
    QCOMPARE(Find(*window, "B_Find")->text(), QStringLiteral("&Suchen"));
    // The status bar's language button opens the same chooser; Enter keeps the choice.
    QTimer::singleShot(0, chooser, [chooser] {
      chooser->ChooseLanguage(QStringLiteral("Francais"));
      QTest::keyClick(chooser, Qt::Key_Return);
    });
    Find(*window, "Img_Lang")->click();
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Francais"));
  }

  void firstRunAsksForTheLanguageWhenThereIsAChoice() {
    auto answer = [] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* chooser = qobject_cast<TLangForm*>(widget);
        if (chooser && chooser->isVisible()) {
          chooser->ChooseLanguage(QStringLiteral("Deutsch"));
          chooser->accept();
        }
      }
    };
    bool asked = false;
    QTimer::singleShot(0, [&] {
      asked = QApplication::activeModalWidget() != nullptr;
      answer();
    });
    auto window = MakeWindow(kShippedLanguages, true);
    QVERIFY(asked);
    QCOMPARE(window->Languages().CurrentLanguage(), QStringLiteral("Deutsch"));
    QCOMPARE(Find(*window, "B_Find")->text(), QStringLiteral("&Suchen"));
    window->Languages().LangForm()->ChooseLanguage(QStringLiteral("English"));
  }

  void theTwoPassesFollowTheirOwnRules() {
    const QString folder = base_ + QStringLiteral("rules/");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("Test.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "TestForm.GB_Box.Caption=Options\n"
        "TestForm.CB_Kind.Text=typed\n"
        "TestForm.CB_Kind.1=second\n"
        "TestForm.CB_Kind.Hint=kind hint\n"
        "TestForm.CB_Kind.x=ignored\n"
        "TestForm.B_Go.Hint=a=b\n"
        "TestForm.B_Go.Caption=  Go  \n"
        "testform.L_Low.Caption=window name with case\n"
        "  TestForm.L_Blank.Caption=leading blank\n"
        "TestForm.E_Edit.Text=edited\n"
        "TestForm.E_Edit.PlaceholderText=placeholder\n"
        "TestForm.E_Edit.Enabled=0\n"
        "TestForm.E_Edit.StyleSheet=background: magenta\n"
        "TestForm.E_Edit.objectName=renamed\n"
        "TestForm.E_Edit.windowTitle=file's title\n"
        "TestForm.E_Edit.toolTipDuration=text\n"
        "TestForm.Missing.Caption=nothing\n");
    file.close();

    QWidget form;
    form.setObjectName(QStringLiteral("TestForm"));
    auto* group = new QGroupBox(QStringLiteral("old"), &form);
    group->setObjectName(QStringLiteral("GB_Box"));
    auto* box = new QComboBox(group);
    box->setObjectName(QStringLiteral("CB_Kind"));
    box->setEditable(true);
    box->addItems({QStringLiteral("first"), QStringLiteral("two")});
    auto* go = new QPushButton(QStringLiteral("old"), &form);
    go->setObjectName(QStringLiteral("B_Go"));
    auto* low = new QLabel(QStringLiteral("old"), &form);
    low->setObjectName(QStringLiteral("L_Low"));
    auto* blank = new QLabel(QStringLiteral("old"), &form);
    blank->setObjectName(QStringLiteral("L_Blank"));
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("E_Edit"));

    const LanguageFile language = LanguageFile::Read(file.fileName());
    QCOMPARE(TranslateWindow(&form, language), 8);
    QCOMPARE(group->title(), QStringLiteral(" Options "));
    QCOMPARE(box->currentText(), QStringLiteral("typed"));
    QCOMPARE(box->itemText(1), QStringLiteral("second"));
    QCOMPARE(box->toolTip(), QStringLiteral("kind hint"));
    QCOMPARE(go->toolTip(), QStringLiteral("ab"));  // the value's first "=" is dropped
    QCOMPARE(go->text(), QStringLiteral("Go"));
    QCOMPARE(low->text(), QStringLiteral("old"));    // the window name compares with case
    QCOMPARE(blank->text(), QStringLiteral("old"));  // a leading blank prevents the match
    QCOMPARE(edit->text(), QStringLiteral("edited"));
    QCOMPARE(edit->placeholderText(), QStringLiteral("placeholder"));
    QVERIFY(edit->isEnabled());  // not a text property
    // Properties that hold no words for the user are out of a language's reach.
    QCOMPARE(edit->styleSheet(), QString());
    QCOMPARE(edit->objectName(), QStringLiteral("E_Edit"));
    QCOMPARE(edit->windowTitle(), QString());

    // The main-window split keeps the value whole and reaches nested components.
    PropertyEntry entry = *SplitMainWindowEntry(u"TestForm.GB_Box.CB_Kind.0=a=b");
    QVERIFY(ApplyMainWindowEntry(&form, entry));
    QCOMPARE(box->itemText(0), QStringLiteral("a=b"));
    entry = *SplitMainWindowEntry(u"TestForm.B_Go.hint=a=b");
    QVERIFY(ApplyMainWindowEntry(&form, entry));
    QCOMPARE(go->toolTip(), QStringLiteral("a=b"));
    entry = *SplitMainWindowEntry(u"TestForm.GB_Box.CB_Kind.text=not an item");
    QVERIFY(!ApplyMainWindowEntry(&form, entry));
  }

 private:
  static QAbstractButton* Find(QWidget& window, const char* name) {
    return window.findChild<QAbstractButton*>(QLatin1String(name));
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::MainFormLanguageTest)
#include "MainFormLanguage_qtest.moc"
