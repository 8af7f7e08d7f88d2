// The window's side of its languages: the language controller is given the
// window's texts and pages, and after each language the window words anew
// what it builds itself (the list's columns, the date kinds, the exclusion
// tree, the recent rules) and translates its other windows.
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

#include "core/search/ColumnLayout.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/GridPrinter.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/LanguageController.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/PluginsController.h"
#include "gui/mainform/PropertiesForm.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/WizardForm.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/ListFilterBox.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/shell/AboutForm.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {

void TMainForm::StartLanguages(const MainFormEnvironment& environment) {
  LanguageParts parts;
  parts.Window = this;
  parts.LanguagesFolder = folders_.Languages;
  parts.LogFolder = folders_.Config;
  parts.Settings = &settings_;
  parts.Commands = &commands_;
  parts.LanguageButton = statusBar_->LanguageButton();
  parts.StatusText = statusBar_->StatusLabel();
  parts.Extras = pages_.Extras;
  parts.Setup = pages_.Setup;
  parts.Ribbon = ribbon_;
  parts.TabPages = {{tabs_[TabSearch], pages_.Stack->widget(0)},
                    {tabs_[TabList], pages_.List},
                    {tabs_[TabAdvanced], pages_.Stack->widget(2)},
                    {tabs_[TabExtras], pages_.Stack->widget(3)},
                    {tabs_[TabSetup], pages_.Stack->widget(4)},
                    {tabs_[TabPlugins], pages_.Plugins},
                    {tabs_[TabAbout], pages_.About}};
  parts.Untranslated = {statusBar_->StatusLabel(), statusBar_->ClockLabel()};
  parts.FirstRun = firstRun_;
  parts.FirstRunOffers = environment.FirstRunOffers.value_or(
      !qEnvironmentVariableIsSet("TRAWLIX_NO_FIRST_RUN_OFFERS"));
  parts.SaveSettings = [this] { SaveSettings(); };
  parts.IconsChanged = [this] { CB_IconsClick(); };
  parts.Restart = [this] { desktopLife_->RestartApplication(); };
  parts.TranslatableWindows = [this] {
    TEditForm* editForm = fileActions_->EditForm();
    if (!waitBox_) waitBox_ = new TDialogForm(this);
    TWizardForm& wizard = languages_->NewFeaturesWizard();
    // The windows made for each use are listed from one made for the
    // purpose, kept so that their lines can be tried on it.
    auto* properties = findChild<TPropertiesForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!properties) properties = new TPropertiesForm(this);
    auto* printSettings = findChild<TPrintSettingsForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!printSettings) {
      static const ExportGrid kNoGrid;
      static PrintSettings sampleSettings;
      printSettings = new TPrintSettingsForm(this, kNoGrid, sampleSettings, kA4Paper, {});
    }
    return QList<QWidget*>{this,
                           editForm,
                           waitBox_.data(),
                           languages_->LangForm(),
                           &wizard,
                           &listOutput_->ClipBrdForm(),
                           printSettings,
                           properties,
                           about_->AboutForm()};
  };
  languages_ = new LanguageController(std::move(parts), this);
  connect(languages_, &LanguageController::LanguageApplied, this, [this] { FollowLanguage(); });
  // The chooser applies the language as it is made.
  languages_->Start();
}

void TMainForm::FollowLanguage() {
  if (waitBox_) languages_->TranslateOtherWindow(waitBox_);
  if (TClipBrdForm* layout = listOutput_->MadeClipBrdForm())
    languages_->TranslateOtherWindow(layout);
  QStringList captions;
  for (const QString& caption : ColumnCaptions(choices_.ExtensionColumn))
    captions << Translate(caption);
  model_->SetColumnCaptions(captions);
  if (auto* filterBox = findChild<ListFilterBox*>()) filterBox->Retranslate();
  statusBar_->ShowShownCount(model_->rowCount(), static_cast<int>(model_->List().Count()),
                             model_->IsFiltered());

  QComboBox* dateKind = pages_.Advanced->DateKindBox();
  const int selected = dateKind->currentIndex();
  const char* kinds[] = {"Creation", "Modification", "Access"};
  for (int i = 0; i < 3 && i < dateKind->count(); ++i)
    dateKind->setItemText(i, Translate(QString::fromLatin1(kinds[i])));
  dateKind->setCurrentIndex(selected);

  // The exclusion tree's captions follow the location check boxes and the
  // "Custom Paths" message; rebuilding it keeps its marks.
  pages_.ExcludeTree->SetFolderCaptions(pages_.Predefined->FolderCaptions());
  // The recent-rules pane words its header when it is made.
  rules_->RebuildRecentRulesPane();
  // The plug-in list's built-in row is worded when the list is filled, so
  // it is filled again and given the language's words for it.
  if (plugins_) {
    plugins_->FillPluginList();
    languages_->TranslateOtherWindow(this);
  }
  // The rename dialog's "Cancel" is the one text of the locations pop-up's
  // button, so the dialog is made here if no rename has made it yet.
  TEditForm* editForm = fileActions_->EditForm();
  languages_->TranslateOtherWindow(editForm);
  if (QObject* cancel = FindNamedChild(editForm, u"B_Cancel"))
    SetTextProperty(FindNamedChild(this, u"B_Cancel"), u"Caption",
                    TextProperty(cancel, u"Caption"));
}

}  // namespace trawlix
