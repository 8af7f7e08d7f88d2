// The language controller on its own, with a small window of named controls
// and a temporary Languages folder: a language file reaches the window, the
// texts that follow others and the language's name; a language whose file is
// missing leaves the texts as they were; the wizard's offer and its Finish.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/config/AppSettings.h"
#include "core/text/LanguageFile.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/LanguageController.h"
#include "gui/mainform/MainFormCommands.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/WizardForm.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

class LanguageControllerTest : public QObject {
  Q_OBJECT

  // A main window reduced to what the languages touch.
  struct Window {
    QWidget form;
    QCheckBox* exclude = nullptr;    // CB_Exclude: a text of its own
    QLabel* excludeLabel = nullptr;  // L_Exclude: follows CB_Exclude
    QToolButton language, newFeatures, classic, xt;
    QLabel languageName;
    SetupPageWidget* setup = nullptr;
    MainFormCommands commands;
    TAppSettings settings;
    int saves = 0;
    int restarts = 0;
    int classicApplied = 0;
    std::unique_ptr<LanguageController> languages;

    Window(const QString& folder, const QString& current, bool offers) {
      form.setObjectName(QStringLiteral("MainForm"));
      exclude = new QCheckBox(QStringLiteral("Exclude"), &form);
      exclude->setObjectName(QStringLiteral("CB_Exclude"));
      excludeLabel = new QLabel(QStringLiteral("Exclude"), &form);
      excludeLabel->setObjectName(QStringLiteral("L_Exclude"));
      setup = new SetupPageWidget(&form);
      classic.setCheckable(true);
      xt.setCheckable(true);
      commands.Language = &language;
      commands.LanguageName = &languageName;
      commands.NewFeaturesWizard = &newFeatures;
      commands.ClassicView = &classic;
      commands.XtView = &xt;
      settings.Language = current;
      LanguageParts parts;
      parts.Window = &form;
      parts.LanguagesFolder = folder;
      parts.LogFolder = folder;
      parts.Settings = &settings;
      parts.Commands = &commands;
      parts.Setup = setup;
      parts.FirstRunOffers = offers;
      parts.SaveSettings = [this] { ++saves; };
      parts.Restart = [this] { ++restarts; };
      // The window applies its form rules when the view toggle changes.
      QObject::connect(&classic, &QToolButton::toggled, [this](bool on) { classicApplied += on; });
      languages = std::make_unique<LanguageController>(std::move(parts));
    }
  };

  QTemporaryDir folder_;

  QString Folder() const { return folder_.path() + QLatin1Char('/'); }

  void WriteLanguage(const char* name, const QByteArray& lines) {
    QFile file(Folder() + QLatin1String(name) + QStringLiteral(".lng"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    WriteLanguage("English",
                  "MainForm.ChrSet.caption=1\n"
                  "MainForm.CB_Exclude.Caption=Exclude\n");
    WriteLanguage("Deutsch",
                  "MainForm.ChrSet.caption=238\n"
                  "MainForm.CB_Exclude.Caption=Ausschlie\xc3\x9f"
                  "en\n"
                  "MainForm.L_Exclude.Caption=never applied: it follows CB_Exclude\n");
  }

  void aLanguageFileReachesTheWindowAndTheTextsThatFollow() {
    Window window(Folder(), QStringLiteral("Deutsch"), false);
    QSignalSpy applied(window.languages.get(), &LanguageController::LanguageApplied);
    window.languages->Start();  // the chooser applies the current language
    QCOMPARE(window.languages->LangForm()->Languages(),
             (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English")}));
    QCOMPARE(window.exclude->text(), QStringLiteral("Ausschließen"));
    QCOMPARE(window.excludeLabel->text(), QStringLiteral("Ausschließen"));
    QCOMPARE(window.languageName.text(), QStringLiteral("Deutsch"));
    QCOMPARE(window.settings.CharPage, 238);
    QCOMPARE(applied.count(), 1);
    QCOMPARE(window.saves, 0);  // no first run: no question, no save

    QVERIFY(window.languages->LangForm()->ChooseLanguage(QStringLiteral("English")));
    QCOMPARE(window.exclude->text(), QStringLiteral("Exclude"));
    QCOMPARE(window.excludeLabel->text(), QStringLiteral("Exclude"));
    QCOMPARE(window.languages->CurrentLanguage(), QStringLiteral("English"));
    QCOMPARE(window.settings.CharPage, 1);
    QCOMPARE(applied.count(), 2);

    // The language file's lines: the window's own texts, not the derived ones.
    const QStringList lines = window.languages->TranslatableLines();
    QVERIFY(lines.contains(QStringLiteral("MainForm.CB_Exclude.Caption=Exclude")));
    QVERIFY(lines.filter(QStringLiteral("L_Exclude")).isEmpty());
  }

  void aMissingLanguageFileChangesNoText() {
    Window window(Folder(), QStringLiteral("Klingon"), false);
    window.languages->Start();
    // A language the folder lacks: the chooser takes its first file.
    QCOMPARE(window.languages->CurrentLanguage(), QStringLiteral("Deutsch"));
    QVERIFY(!window.languages->LangForm()->ChooseLanguage(QStringLiteral("Klingon")));
    window.languages->ApplyLanguage(QStringLiteral("Klingon"));
    QCOMPARE(window.languages->CurrentLanguage(), QStringLiteral("Klingon"));
    QCOMPARE(window.exclude->text(), QStringLiteral("Ausschließen"));
    QCOMPARE(window.settings.CharPage, 238);
    QCOMPARE(window.languageName.text(), QStringLiteral("Klingon"));
  }

  void aLanguageFileThatIsRefusedIsSaidSo() {
    Window window(Folder(), QStringLiteral("English"), false);
    window.languages->Start();
    WriteLanguage("Huge", "MainForm.CB_Exclude.Caption=never shown\n" +
                              QByteArray(kMaxLanguageFileSize, ' '));
    QStringList messages;
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      messages << request.Content;
      return TaskMessageResponse{};
    });
    window.languages->ApplyLanguage(QStringLiteral("Huge"));
    window.languages->ApplyLanguage(QStringLiteral("Klingon"));  // missing: no word
    SetTaskMessageResponder({});
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("too large")), qPrintable(messages[0]));
    QVERIFY(messages[0].contains(QStringLiteral("Huge.lng")));
    QCOMPARE(window.exclude->text(), QStringLiteral("Exclude"));
    QFile::remove(Folder() + QStringLiteral("Huge.lng"));
  }

  void theWizardIsOfferedOnceAndFinishRestarts() {
    Window silent(Folder(), QStringLiteral("English"), false);
    silent.languages->Start();
    silent.languages->OfferWizardAtNextTick();
    QVERIFY(!silent.languages->Timer1Wizard());  // an unattended start offers nothing

    Window window(Folder(), QStringLiteral("English"), true);
    window.languages->Start();
    window.setup->IconsBox()->setChecked(true);
    window.languages->OfferWizardAtNextTick();
    TWizardForm& wizard = window.languages->NewFeaturesWizard();
    QTimer::singleShot(0, &wizard, [&wizard] {
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(&wizard, &activate);
      while (wizard.CurrentPage() != TWizardForm::PageEnd)
        wizard.findChild<QPushButton*>(QStringLiteral("B_Next"))->click();
      wizard.findChild<QPushButton*>(QStringLiteral("B_Finish"))->click();
    });
    QVERIFY(window.languages->Timer1Wizard());
    QVERIFY(window.classic.isChecked());  // the offer comes in classic view
    QCOMPARE(window.classicApplied, 1);
    QVERIFY(window.setup->IconsBox()->isChecked());  // the choices went back
    QCOMPARE(window.saves, 1);
    QCOMPARE(window.restarts, 1);
    QVERIFY(!window.languages->Timer1Wizard());  // once only
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::LanguageControllerTest)
#include "LanguageController_qtest.moc"
