// The languages of the main window and its new-features wizard.
#include "gui/mainform/LanguageController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "core/config/AppSettings.h"
#include "core/text/LanguageFile.h"
#include "core/text/NamedTexts.h"
#include "core/text/Translate.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/MainFormCommands.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/WizardForm.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

// A text of the main window that is taken from another one, so that each
// text needs translating once. A source starting with '#' is an English
// message passed through Translate. "New Search" keeps its own caption: the
// Search page's would make it read like the Search command.
struct DerivedText {
  const char* Target;
  const char* TargetProperty;
  const char* Source;
  const char* SourceProperty;
  const char* Suffix = "";
};
constexpr DerivedText kDerivedTexts[] = {
    {"L_HotKey", "Caption", "#Not Available", ""},
    {"L_Exclude", "Caption", "CB_Exclude", "Caption"},
    {"CB_Exclude2", "Caption", "CB_Exclude", "Caption"},
    {"L_FindContent", "Caption", "CB_FindContent", "Caption"},
    {"CB_FindContent2", "Caption", "CB_FindContent", "Caption"},
    {"CB_Path", "Caption", "L_Path", "Caption"},
    {"GB_Search", "Caption", "B_Find", "Caption"},
    {"L_Attributes", "Caption", "GB_Attributes", "Caption"},
    {"L_FileSize", "Caption", "GB_FileSize", "Caption"},
    {"L_Predefined", "Caption", "B_Predefined", "Hint"},
    {"B_Lang", "Caption", "#Please, select your language:", ""},
    {"Img_Lang", "Hint", "GB_Language", "Caption"},
    {"Img_Lang", "Caption", "GB_Language", "Caption"},
    {"I_Filter", "Hint", "L_Exclusion", "Caption"},
    {"M_RecentRulesHeader", "Caption", "#Recent Rules", ""},
    {"B_SetupOptions", "Caption", "TS_Setup", "Caption"},
    // The Search tab's item group has the List tab's group as its twin.
    {"GB_Search2b", "Caption", "GB_List2", "Caption", " "},
    {"L_Exclusion", "Caption", "CB_ExcludePath", "Caption"},
    {"GB_Help", "Caption", "Help1", "Caption"},
    {"B_Stop2", "Caption", "B_Stop", "Caption"},
    {"Stop2", "Caption", "B_Stop", "Caption"},
};

QString CaptionOf(QObject* object) {
  return TextProperty(object, u"Caption");
}

}  // namespace

LanguageController::LanguageController(LanguageParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  QWidget* window = parts_.Window;
  CurrentTranslations().SetLogFolder(parts_.LogFolder);
  // The hidden label the character set is read back from.
  chrSet_ = new QLabel(QString::number(parts_.Settings->CharPage), window);
  chrSet_->setObjectName(QStringLiteral("ChrSet"));
  chrSet_->setProperty(kUntranslatedProperty, true);
  chrSet_->hide();
  // Hidden holders of the run-time texts beyond the messages: their property
  // lines translate them, and Translate answers from what they show.
  for (const NamedText& named : NamedTexts()) {
    auto* holder = new QLabel(QString::fromLatin1(named.English), window);
    holder->setObjectName(QString::fromLatin1(named.Name));
    holder->setTextFormat(Qt::PlainText);
    holder->hide();
  }
  // The pages carry the tab captions, which the ribbon takes from them.
  for (const auto& [tab, page] : parts_.TabPages) {
    if (page->windowTitle().isEmpty()) page->setWindowTitle(parts_.Ribbon->TabCaption(tab));
  }
  QList<QObject*> untranslated = parts_.Untranslated;
  untranslated << parts_.Commands->LanguageName;
  for (QObject* dynamic : untranslated) {
    if (dynamic) dynamic->setProperty(kUntranslatedProperty, true);
  }
  // Texts taken from others are not in language files.
  for (const DerivedText& derived : kDerivedTexts) {
    if (QObject* target = FindNamedChild(window, QString::fromLatin1(derived.Target))) {
      target->setProperty(kUntranslatedProperty, true);
    }
  }
  if (QObject* cancel = FindNamedChild(window, u"B_Cancel"))
    cancel->setProperty(kUntranslatedProperty, true);
  connect(parts_.Commands->Language, &QToolButton::clicked, this, [this] { B_LangClick(); });
  if (parts_.LanguageButton)
    connect(parts_.LanguageButton, &QToolButton::clicked, this, [this] { B_LangClick(); });
  if (parts_.Extras)
    connect(parts_.Extras, &ExtrasPageWidget::WarningPictureClicked, this,
            [this] { B_LangClick(); });
  connect(parts_.Commands->NewFeaturesWizard, &QToolButton::clicked, this,
          [this] { ShowNewFeaturesWizard(false); });
}

void LanguageController::Start() {
  const QStringList files = TLangForm::LanguageFiles(parts_.LanguagesFolder);
  if (parts_.FirstRun && parts_.FirstRunOffers && files.size() > 1) {
    // The first run asks before the window shows; with one file there is
    // nothing to choose.
    TLangForm chooser(*this, parts_.Window);
    chooser.exec();
    if (parts_.SaveSettings) parts_.SaveSettings();
  }
  langForm_ = new TLangForm(*this, parts_.Window);
}

const QString& LanguageController::CurrentLanguage() const {
  return parts_.Settings->Language;
}

void LanguageController::SetCurrentLanguage(const QString& name) {
  parts_.Settings->Language = name;
}

QString LanguageController::LanguageFilePath(const QString& name) const {
  return QDir(parts_.LanguagesFolder).filePath(name + QStringLiteral(".lng"));
}

void LanguageController::ApplyLanguage(const QString& name) {
  QWidget* window = parts_.Window;
  parts_.Settings->Language = name;
  const LanguageFile file = LanguageFile::Read(LanguageFilePath(name));
  if (file.WasRead()) {
    CurrentTranslations().StoreMessages(file);
    for (const LanguageEntry& entry : file.MainWindowPass()) {
      if (entry.kind == LanguageEntry::Kind::CharSet) {
        chrSet_->setText(QString::number(entry.charSet));
      } else if (entry.kind == LanguageEntry::Kind::Property) {
        ApplyMainWindowEntry(window, entry.property);
      }
    }
  } else if (file.ReadStatus() != LanguageFile::Status::Missing) {
    // A file that is there but is refused (too large, unreadable) must not
    // leave the user wondering why the language did not change.
    ErrorMessage(window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("The language file could not be used:")) +
                     QStringLiteral("\r\r") + file.ErrorText() + BodyEnding(),
                 kFirstButtonId, Translate(QStringLiteral("OK")));
  }
  parts_.Settings->CharPage = ReadCharSet(chrSet_->text());
  TranslateOtherWindow(window);
  for (const NamedText& named : NamedTexts()) {
    if (const auto* holder =
            qobject_cast<const QLabel*>(FindNamedChild(window, QString::fromLatin1(named.Name))))
      CurrentTranslations().SetNamedText(QString::fromLatin1(named.English), holder->text());
  }
  RefreshDerivedTexts();
  RewordShownSummary();
  emit LanguageApplied();
}

void LanguageController::TranslateOtherWindow(QWidget* window) const {
  const LanguageFile file = LanguageFile::Read(LanguageFilePath(parts_.Settings->Language));
  ::trawlix::TranslateWindow(window, file);
}

void LanguageController::RefreshDerivedTexts() {
  // Menu entries of the list's pop-up follow the item buttons through their
  // shared actions; the tabs follow their pages.
  for (const auto& [tab, page] : parts_.TabPages) {
    if (!page->windowTitle().isEmpty()) parts_.Ribbon->SetTabCaption(tab, page->windowTitle());
  }
  for (const DerivedText& derived : kDerivedTexts) {
    QObject* target = FindNamedChild(parts_.Window, QString::fromLatin1(derived.Target));
    if (!target) continue;
    QString text;
    if (derived.Source[0] == '#') {
      text = Translate(QString::fromLatin1(derived.Source + 1));
    } else {
      QObject* source = FindNamedChild(parts_.Window, QString::fromLatin1(derived.Source));
      if (!source) continue;
      text = TextProperty(source, QString::fromLatin1(derived.SourceProperty));
    }
    if (text.isEmpty()) continue;
    SetTextProperty(target, QString::fromLatin1(derived.TargetProperty),
                    text + QLatin1String(derived.Suffix));
  }
  const QString& language = parts_.Settings->Language;
  const QIcon flag =
      TLangForm::FlagIcon(parts_.LanguagesFolder, language, parts_.Commands->Language->icon());
  parts_.Commands->LanguageName->setText(language);
  parts_.Commands->LanguageName->setToolTip(language);
  if (auto* shownFlag = qobject_cast<QLabel*>(FindNamedChild(parts_.Window, u"Img_LangFlag")))
    shownFlag->setPixmap(flag.pixmap(QSize(32, 22)));
  if (parts_.LanguageButton) parts_.LanguageButton->setIcon(flag);
}

void LanguageController::RememberShownSummary(const SearchSummaryInput& input,
                                              const std::vector<UnsearchedLocation>& unsearched) {
  if (parts_.StatusText) shownSummary_ = ShownSummary{input, unsearched, parts_.StatusText->text()};
}

void LanguageController::RecountShownSummary(int filesFound) {
  if (!shownSummary_ || shownSummary_->Input.FilesFound == filesFound) return;
  shownSummary_->Input.FilesFound = filesFound;
  RewordShownSummary();
}

void LanguageController::RewordShownSummary() {
  // Only while the panel still shows it: a newer text (a folder of a running
  // search, an emptied panel) stays as it is.
  if (!shownSummary_ || parts_.StatusText->text() != shownSummary_->Text) return;
  shownSummary_->Text =
      WithUnsearchedNote(SearchSummary(shownSummary_->Input), shownSummary_->Unsearched);
  parts_.StatusText->setText(shownSummary_->Text);
  parts_.StatusText->setToolTip(ShownUnsearchedNote(shownSummary_->Unsearched));
}

QStringList LanguageController::TranslatableLines() const {
  QStringList lines;
  const QList<QWidget*> windows =
      parts_.TranslatableWindows ? parts_.TranslatableWindows() : QList<QWidget*>{parts_.Window};
  for (QWidget* window : windows) {
    if (!window) continue;
    for (const WindowText& text : TranslatableTexts(window)) {
      // A line carries one line of text; the few multi-line texts stay English.
      if (text.Component.isEmpty() || text.Value.contains(QLatin1Char('\n'))) continue;
      // Blanks at either end would be trimmed away by the per-window pass.
      if (text.Value != text.Value.trimmed()) continue;
      // The per-window pass drops the first "=" of a value, so one more
      // goes in front of a value that has one.
      const QString value =
          text.Value.contains(QLatin1Char('=')) ? QLatin1Char('=') + text.Value : text.Value;
      lines << window->objectName() + QLatin1Char('.') + text.Component + QLatin1Char('.') +
                   text.Property + QLatin1Char('=') + value;
    }
  }
  return lines;
}

void LanguageController::B_LangClick() {
  if (langForm_) {
    langForm_->exec();
    return;
  }
  // Before the chooser exists (a first run still building the window).
  TLangForm chooser(*this, parts_.Window);
  chooser.exec();
}

// The new-features wizard: its captions and choices come from the Setup
// controls at every activation, Finish writes them back, saves and restarts;
// the first showing offers it once.

TWizardForm& LanguageController::NewFeaturesWizard() {
  if (!wizardForm_) {
    wizardForm_ = new TWizardForm(parts_.Window);
    TranslateOtherWindow(wizardForm_);
    wizardForm_->Showing = [this](TWizardForm& wizard) { TranslateOtherWindow(&wizard); };
    wizardForm_->Activated = [this](TWizardForm& wizard) { FillWizard(wizard); };
  }
  return *wizardForm_;
}

void LanguageController::FillWizard(TWizardForm& wizard) {
  const SetupPageWidget* setup = parts_.Setup;
  const MainFormCommands& commands = *parts_.Commands;
  WizardCaptions captions;
  captions.Cancel = CaptionOf(FindNamedChild(parts_.Window, u"B_Cancel"));
  captions.Status = {setup->ProgressBox()->text(), setup->SearchPathBox()->text(),
                     setup->NoneBox()->text()};
  captions.FormatTitle = setup->DateTimeFormatLabel()->text();
  captions.DateLabel = setup->DateLabel()->text();
  captions.TimeLabel = setup->TimeLabel()->text();
  captions.Icons = setup->IconsBox()->text();
  captions.Extensions = setup->ExtensionsBox()->text();
  captions.Classic = commands.ClassicView->text();
  captions.Xt = commands.XtView->text();
  wizard.SetCaptions(captions);
  WizardChoices choices;
  choices.Icons = setup->IconsBox()->isChecked();
  choices.Extensions = setup->ExtensionsBox()->isChecked();
  choices.Classic = commands.ClassicView->isChecked();
  choices.Status = {setup->ProgressBox()->isChecked(), setup->SearchPathBox()->isChecked(),
                    setup->NoneBox()->isChecked()};
  choices.DateFormat = setup->DateFormatBox()->currentText();
  choices.TimeFormat = setup->TimeFormatBox()->currentText();
  wizard.SetChoices(choices);
}

bool LanguageController::ShowNewFeaturesWizard(bool forceClassicView) {
  TWizardForm& wizard = NewFeaturesWizard();
  QToolButton* classic = parts_.Commands->ClassicView;
  // The window follows the toggle's signal into the classic layout.
  if (forceClassicView) classic->setChecked(true);
  if (wizard.exec() != QDialog::Accepted) return false;

  // Set, not clicked: no control's click handler runs but the icons'.
  const WizardChoices choices = wizard.Choices();
  SetupPageWidget* setup = parts_.Setup;
  setup->IconsBox()->setChecked(choices.Icons);
  if (parts_.IconsChanged) parts_.IconsChanged();
  setup->ExtensionsBox()->setChecked(choices.Extensions);
  classic->setChecked(choices.Classic);
  setup->ProgressBox()->setChecked(choices.Status[0]);
  setup->SearchPathBox()->setChecked(choices.Status[1]);
  setup->NoneBox()->setChecked(choices.Status[2]);
  setup->DateFormatBox()->setCurrentText(choices.DateFormat);
  setup->TimeFormatBox()->setCurrentText(choices.TimeFormat);

  if (parts_.SaveSettings) parts_.SaveSettings();
  if (parts_.Restart) parts_.Restart();
  return true;
}

bool LanguageController::Timer1Wizard() {
  if (!wizardDue_) return false;
  wizardDue_ = false;
  return ShowNewFeaturesWizard(true);
}

}  // namespace trawlix
