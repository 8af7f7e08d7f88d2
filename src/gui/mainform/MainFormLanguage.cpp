// The main window's languages: applying a language file to the window and
// the message table, the texts that follow other texts, the chooser behind
// the Language commands, and the translation of the other windows.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "core/search/ColumnLayout.h"
#include "core/text/LanguageFile.h"
#include "core/text/NamedTexts.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/GridPrinter.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/PropertiesForm.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/WizardForm.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/shell/AboutForm.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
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

}  // namespace

QString TMainForm::LanguageFilePath(const QString& name) const {
  return QDir(folders_.Languages).filePath(name + QStringLiteral(".lng"));
}

void TMainForm::BuildLanguageParts() {
  CurrentTranslations().SetLogFolder(folders_.Config);
  // The hidden label the character set is read back from.
  chrSet_ = new QLabel(QString::number(settings_.CharPage), this);
  chrSet_->setObjectName(QStringLiteral("ChrSet"));
  chrSet_->setProperty(kUntranslatedProperty, true);
  chrSet_->hide();
  // Hidden holders of the run-time texts beyond the messages: their property
  // lines translate them, and Translate answers from what they show.
  for (const NamedText& named : NamedTexts()) {
    auto* holder = new QLabel(QString::fromLatin1(named.English), this);
    holder->setObjectName(QString::fromLatin1(named.Name));
    holder->setTextFormat(Qt::PlainText);
    holder->hide();
  }
  // The pages carry the tab captions, which the ribbon takes from them.
  for (const auto& [tab, page] : TabPages()) {
    if (page->windowTitle().isEmpty()) page->setWindowTitle(ribbon_->TabCaption(tabs_[tab]));
  }
  for (QObject* dynamic : {static_cast<QObject*>(statusText_), static_cast<QObject*>(clockText_),
                           static_cast<QObject*>(commands_.LanguageName)}) {
    if (dynamic) dynamic->setProperty(kUntranslatedProperty, true);
  }
  // Texts taken from others are not in language files.
  for (const DerivedText& derived : kDerivedTexts) {
    if (QObject* target = FindNamedChild(this, QString::fromLatin1(derived.Target))) {
      target->setProperty(kUntranslatedProperty, true);
    }
  }
  if (QObject* cancel = FindNamedChild(this, u"B_Cancel"))
    cancel->setProperty(kUntranslatedProperty, true);
  connect(commands_.Language, &QToolButton::clicked, this, [this] { B_LangClick(); });
  connect(imgLang_, &QToolButton::clicked, this, [this] { B_LangClick(); });
  connect(extrasPage_, &ExtrasPageWidget::WarningPictureClicked, this, [this] { B_LangClick(); });
  connect(commands_.NewFeaturesWizard, &QToolButton::clicked, this,
          [this] { ShowNewFeaturesWizard(false); });

  const QStringList files = TLangForm::LanguageFiles(folders_.Languages);
  if (firstRun_ && firstRunOffers_ && files.size() > 1) {
    // The first run asks before the window shows; with one file there is
    // nothing to choose.
    TLangForm chooser(*this);
    chooser.exec();
    SaveSettings();
  }
  langForm_ = new TLangForm(*this);
}

void TMainForm::ApplyLanguage(const QString& name) {
  settings_.Language = name;
  const LanguageFile file = LanguageFile::Read(LanguageFilePath(name));
  if (file.WasRead()) {
    CurrentTranslations().StoreMessages(file);
    for (const LanguageEntry& entry : file.MainWindowPass()) {
      if (entry.kind == LanguageEntry::Kind::CharSet) {
        chrSet_->setText(QString::number(entry.charSet));
      } else if (entry.kind == LanguageEntry::Kind::Property) {
        ApplyMainWindowEntry(this, entry.property);
      }
    }
  }
  settings_.CharPage = ReadCharSet(chrSet_->text());
  TranslateOtherWindow(this);
  for (const NamedText& named : NamedTexts()) {
    if (const auto* holder =
            qobject_cast<const QLabel*>(FindNamedChild(this, QString::fromLatin1(named.Name))))
      CurrentTranslations().SetNamedText(QString::fromLatin1(named.English), holder->text());
  }
  if (waitBox_) TranslateOtherWindow(waitBox_);
  if (TClipBrdForm* layout = listOutput_->MadeClipBrdForm()) TranslateOtherWindow(layout);
  RefreshDerivedTexts();
  RewordShownSummary();
  // The recent-rules pane words its header when it is made.
  rules_->RebuildRecentRulesPane();
  // The rename dialog's "Cancel" is the one text of the locations pop-up's
  // button, so the dialog is made here if no rename has made it yet.
  if (TEditForm* editForm = fileActions_->EditForm()) {
    TranslateOtherWindow(editForm);
    if (QObject* cancel = FindNamedChild(editForm, u"B_Cancel"))
      SetTextProperty(FindNamedChild(this, u"B_Cancel"), u"Caption",
                      TextProperty(cancel, u"Caption"));
  }
}

void TMainForm::TranslateOtherWindow(QWidget* window) const {
  const LanguageFile file = LanguageFile::Read(LanguageFilePath(settings_.Language));
  ::trawlix::TranslateWindow(window, file);
}

std::array<std::pair<TMainForm::Tab, QWidget*>, 7> TMainForm::TabPages() const {
  return {{{TabSearch, pages_->widget(0)},
           {TabList, listPage_},
           {TabAdvanced, pages_->widget(2)},
           {TabExtras, pages_->widget(3)},
           {TabSetup, pages_->widget(4)},
           {TabPlugins, pluginsPage_},
           {TabAbout, aboutPage_}}};
}

void TMainForm::RefreshDerivedTexts() {
  // Menu entries of the list's pop-up follow the item buttons through their
  // shared actions; the tabs follow their pages.
  for (const auto& [tab, page] : TabPages()) {
    if (!page->windowTitle().isEmpty()) ribbon_->SetTabCaption(tabs_[tab], page->windowTitle());
  }
  for (const DerivedText& derived : kDerivedTexts) {
    QObject* target = FindNamedChild(this, QString::fromLatin1(derived.Target));
    if (!target) continue;
    QString text;
    if (derived.Source[0] == '#') {
      text = Translate(QString::fromLatin1(derived.Source + 1));
    } else {
      QObject* source = FindNamedChild(this, QString::fromLatin1(derived.Source));
      if (!source) continue;
      text = TextProperty(source, QString::fromLatin1(derived.SourceProperty));
    }
    if (text.isEmpty()) continue;
    SetTextProperty(target, QString::fromLatin1(derived.TargetProperty),
                    text + QLatin1String(derived.Suffix));
  }
  QStringList captions;
  for (const QString& caption : ColumnCaptions(extensionColumn_))
    captions << Translate(caption);
  model_->SetColumnCaptions(captions);

  QComboBox* dateKind = advancedPage_->DateKindBox();
  const int selected = dateKind->currentIndex();
  const char* kinds[] = {"Creation", "Modification", "Access"};
  for (int i = 0; i < 3 && i < dateKind->count(); ++i)
    dateKind->setItemText(i, Translate(QString::fromLatin1(kinds[i])));
  dateKind->setCurrentIndex(selected);

  // The exclusion tree's captions follow the location check boxes and the
  // "Custom Paths" message; rebuilding it keeps its marks.
  excludeTree_->SetFolderCaptions(predefined_->FolderCaptions());

  const QIcon flag =
      TLangForm::FlagIcon(folders_.Languages, settings_.Language, commands_.Language->icon());
  commands_.LanguageName->setText(settings_.Language);
  commands_.LanguageName->setToolTip(settings_.Language);
  imgLang_->setIcon(flag);
}

void TMainForm::RewordShownSummary() {
  // Only while the panel still shows it: a newer text (a folder of a running
  // search, an emptied panel) stays as it is.
  if (!shownSummary_ || statusText_->text() != shownSummary_->Text) return;
  shownSummary_->Text =
      WithUnsearchedNote(SearchSummary(shownSummary_->Input), shownSummary_->Unsearched);
  SetStatusText(shownSummary_->Text);
  statusText_->setToolTip(ShownUnsearchedNote(shownSummary_->Unsearched));
}

QStringList TMainForm::TranslatableLines() {
  TEditForm* editForm = fileActions_->EditForm();
  if (!waitBox_) waitBox_ = new TDialogForm(this);
  NewFeaturesWizard();
  // The windows made for each use are listed from one made for the purpose,
  // kept so that their lines can be tried on it.
  auto* properties = findChild<TPropertiesForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (!properties) properties = new TPropertiesForm(this);
  auto* printSettings = findChild<TPrintSettingsForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (!printSettings) {
    static const ExportGrid kNoGrid;
    static PrintSettings sampleSettings;
    printSettings = new TPrintSettingsForm(this, kNoGrid, sampleSettings, kA4Paper, {});
  }
  QStringList lines;
  QWidget* layoutDialog = &listOutput_->ClipBrdForm();
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(editForm),
                          static_cast<QWidget*>(waitBox_.data()), static_cast<QWidget*>(langForm_),
                          static_cast<QWidget*>(wizardForm_), static_cast<QWidget*>(layoutDialog),
                          static_cast<QWidget*>(printSettings), static_cast<QWidget*>(properties),
                          static_cast<QWidget*>(about_->AboutForm())}) {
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

void TMainForm::B_LangClick() {
  if (langForm_) {
    langForm_->exec();
    return;
  }
  // Before the chooser exists (a first run still building the window).
  TLangForm chooser(*this);
  chooser.exec();
}

}  // namespace trawlix
