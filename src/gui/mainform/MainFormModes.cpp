// The main window's interface modes and the rules that keep its controls
// consistent: simple and advanced mode, classic and XT view, the form rules
// applied after every change, colour schemes, column sizing, the ribbon's tab
// rules with the restart question of the Setup tab, the clock, the phrase
// mode handlers, and the location and path-exclusion controls (pop-up,
// folder browser, tree).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/search/ColumnLayout.h"
#include "core/search/FormRules.h"
#include "core/search/LocationText.h"
#include "core/search/PhraseBox.h"
#include "core/text/ColorScheme.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// A box that can be typed into has the window colour, one that cannot the
// button face, so that a disabled condition reads as off at a glance.
void ColourBox(QComboBox* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, box->isEnabled()
                                       ? QApplication::palette().color(QPalette::Base)
                                       : QApplication::palette().color(QPalette::Button));
  box->setPalette(palette);
}

// Suspends painting for a batch of layout changes and repaints once after.
class RedrawSuspension {
 public:
  explicit RedrawSuspension(QWidget* window) : window_(window), suspended_(window->isVisible()) {
    if (suspended_) window_->setUpdatesEnabled(false);
  }
  ~RedrawSuspension() {
    if (!suspended_) return;
    window_->setUpdatesEnabled(true);
    window_->update();
  }
  RedrawSuspension(const RedrawSuspension&) = delete;
  RedrawSuspension& operator=(const RedrawSuspension&) = delete;

 private:
  QWidget* window_;
  bool suspended_;
};

}  // namespace

bool TMainForm::RibbonBarTabChanging(int newTab) {
  // While searching only the list may be looked at.
  if (searchRun_->IsRunning() && newTab != tabs_[TabList]) return false;
  QWidget* page = nullptr;
  if (newTab == tabs_[TabSearch]) page = pages_.Search;
  if (newTab == tabs_[TabList]) page = pages_.List;
  if (newTab == tabs_[TabAdvanced]) page = pages_.Advanced;
  if (newTab == tabs_[TabExtras]) page = pages_.Extras;
  if (newTab == tabs_[TabSetup]) page = pages_.Setup;
  if (newTab == tabs_[TabPlugins]) page = pages_.Plugins;
  // The About tab has only its ribbon band; its empty page keeps the ribbon
  // at the top and the status bar at the bottom.
  if (newTab == tabs_[TabAbout]) page = pages_.About;
  if (page) pages_.Stack->setCurrentWidget(page);
  return true;
}

void TMainForm::RibbonBarTabChanged(int newTab) {
  if (newTab == tabs_[TabList]) {
    AutoSizeColumns();
    return;
  }
  if (newTab == tabs_[TabSetup]) {
    setupSnapshot_ = SetupSnapshot::Of(*pages_.Setup);
    return;
  }
  if (newTab == tabs_[TabSearch]) {
    for (TMRUComboBox* box : boxes_.All()) {
      if (box->lineEdit()) box->lineEdit()->deselect();
    }
  }
  if (isVisible()) AskToApplySetupChanges();
}

void TMainForm::AskToApplySetupChanges() {
  if (SetupSnapshot::Of(*pages_.Setup) == setupSnapshot_) return;
  bool accepted = true;
  QCheckBox* warn = pages_.Setup->WarnIfApplyChangesBox();
  if (warn->isChecked()) {
    const TaskMessageResult answer = QuestionMessage(
        this, Translate(QStringLiteral("Apply Changes")),
        Translate(
            QStringLiteral("The application must be restarted in order to apply the changes.")) +
            QStringLiteral("\r\r") +
            Translate(QStringLiteral("Press OK to apply the changes and restart the application "
                                     "-or- Cancel to discard all changes without restart the "
                                     "application.")) +
            BodyEnding(),
        kFirstButtonId, Translate(QStringLiteral("OK")), Translate(QStringLiteral("Cancel")),
        Translate(QStringLiteral("Do not show next time")));
    warn->setChecked(!answer.VerificationChecked);
    accepted = answer.Accepted;
  }
  if (!accepted) {
    setupSnapshot_.RestoreTo(*pages_.Setup);
    return;
  }
  SaveSettings();
  desktopLife_->RestartApplication();
}

void TMainForm::CB_SimpleClick() {
  commands_.AdvancedMode->setChecked(false);
  ApplySimpleModeOptions();
}

void TMainForm::CB_XTClick() {
  commands_.ClassicView->setChecked(false);
}

void TMainForm::ApplySimpleModeOptions() {
  if (commands_.AdvancedMode->isChecked()) return;
  // Simple mode searches names everywhere below the location, folders too.
  pages_.Search->SmartBox()->setChecked(true);
  commands_.FilesAndFolders->setChecked(true);
  commands_.IncludeSubfolders->setChecked(true);
  commands_.RecycleBin->setChecked(false);
}

void TMainForm::ApplyFormRules() {
  // The search lock disables "Search" with the boxes; while it holds, the
  // rules keep the boxes it locked disabled too.
  const FormModeState mode{.ClassicView = commands_.ClassicView->isChecked(),
                           .SearchLocked = !commands_.Find->isEnabled()};
  const FormRules rules = RulesFor(ReadSearchForm(), mode);
  RedrawSuspension redraw(this);
  const MainFormCommands& c = commands_;

  ribbon_->SetTabVisible(tabs_[TabAdvanced], rules.AdvancedTabShown);
  ribbon_->SetTabVisible(tabs_[TabList], rules.ListTabShown);
  c.ExcludeGroup->setVisible(rules.ExcludeGroupShown);
  c.FindContentGroup->setVisible(rules.FindContentGroupShown);
  c.PathGroup->setVisible(rules.PathGroupShown);
  c.AdvancedMode->setVisible(rules.AdvancedModeShown);
  c.SimpleMode->setVisible(rules.SimpleModeShown);
  c.SimpleMode->setChecked(rules.SimpleModeChecked);
  c.ItemsActionGroup->setVisible(rules.ItemsActionGroupShown);
  c.ClassicView->setVisible(rules.ClassicViewShown);
  c.XtView->setVisible(rules.XtViewShown);
  c.XtView->setChecked(rules.XtViewChecked);
  c.StopOnSearchTab->setVisible(rules.StopOnSearchTabShown);

  pages_.Search->ExcludeLabel()->setEnabled(rules.ExcludeEnabled);
  boxes_.Exclude->setEnabled(rules.ExcludeEnabled);
  pages_.Search->FindContentLabel()->setEnabled(rules.FindContentEnabled);
  boxes_.Phrase->setEnabled(rules.FindContentEnabled);
  for (QToolButton* option : {c.TextMode, c.UnicodeMode, c.HexMode, c.RegexMode, c.WholeWord,
                              c.IgnoreCase, c.UseWildcard}) {
    option->setEnabled(rules.FindContentEnabled);
  }
  c.Documents->setEnabled(rules.LookInsideDocumentsEnabled);
  boxes_.Location->setEnabled(rules.PathEnabled);
  pages_.Search->PathLabel()->setEnabled(rules.PathEnabled);
  pages_.Search->PredefinedButton()->setEnabled(rules.PathEnabled);
  pages_.Search->BrowseButton()->setEnabled(rules.PathEnabled);
  c.IncludeSubfolders->setEnabled(rules.PathEnabled);
  for (QComboBox* box : {boxes_.Exclude, boxes_.Phrase, boxes_.Location})
    ColourBox(box);
  pages_.Search->RelayoutSearchPanels(rules.ExcludePanelShown, rules.FindContentPanelShown,
                                      rules.PathPanelShown);
  PlaceFoundFilesList(rules.ListOnSearchPage);

  pages_.Advanced->EnableDateTime(rules.DateTimeEnabled);
  pages_.Advanced->EnableFileSize(rules.FileSizeEnabled);
  pages_.Advanced->EnableAttributes(rules.AttributesEnabled);
  UpdatePatternControls();
}

void TMainForm::PlaceFoundFilesList(bool onSearchPage) {
  if ((view_->parentWidget() != pages_.List) == onSearchPage) return;
  if (onSearchPage) {
    pages_.Search->HoldList(view_);
  } else {
    pages_.Search->ReleaseList(view_);
    view_->setParent(pages_.List);
    pages_.List->layout()->addWidget(view_);
    view_->show();
  }
  QStringList captions;
  for (const QString& caption : ColumnCaptions(choices_.ExtensionColumn)) {
    captions << Translate(caption);
  }
  model_->SetColumnCaptions(captions);
  AutoSizeColumns();
  view_->viewport()->update();
}

void TMainForm::ApplySkin(int index) {
  const ColorScheme scheme = ColorSchemeFor(index);
  choices_.SkinIndex = index;
  for (int i = 0; i < kColorSchemeCount; ++i)
    commands_.Skins[i]->setChecked(i == index);
  choices_.WindowColor = QColor::fromRgb(scheme.WindowColor);
  ribbon_->ApplyScheme(scheme);
  statusBar_->ApplyScheme(scheme);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, choices_.WindowColor);
  setPalette(palette);
  pages_.Search->SetPanelColor(choices_.WindowColor);
  model_->SetWindowColor(choices_.WindowColor);
  SetTaskMessageWindowColor(scheme.WindowColor);
  // The exclusion tree is disabled while exclusions are off; it keeps the
  // scheme's colour then rather than the desktop's grey.
  QWidget* tree = pages_.ExcludeTree->Tree();
  QPalette treePalette = tree->palette();
  treePalette.setColor(QPalette::Disabled, QPalette::Base, choices_.WindowColor.lighter(110));
  tree->setPalette(treePalette);
  for (QDialog* dialog : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (dialog->objectName() != QLatin1String("TaskMessageDialog")) ColorDialog(dialog);
  }
}

void TMainForm::AutoSizeColumns() {
  if (!pages_.Setup->AutoResizeBox()->isChecked()) return;
  ApplyDateTimeFormats(pages_.Setup->DateFormatBox()->currentText(),
                       pages_.Setup->TimeFormatBox()->currentText());
  const int dateWidth = view_->fontMetrics().horizontalAdvance(DateTimeText(NowDateTime()));
  // The columns follow the layout the list was built with, which changes
  // only at a restart even when the box was toggled meanwhile.
  view_->SetColumnWidths(AutoSizedColumnWidths(view_->viewport()->width(), view_->ColumnWidths(),
                                               choices_.ExtensionColumn, dateWidth));
}

void TMainForm::B_PredefinedClick() {
  pages_.Predefined->SetExclusionState(commands_.ExcludePaths->isChecked(),
                                       pages_.ExcludeTree->Marks());
  // The panel waits in its own loop, in which the window may be torn down;
  // then nothing comes back and nothing here is touched.
  if (const std::optional<QString> text =
          pages_.Predefined->Choose(pages_.Search->PredefinedButton())) {
    boxes_.Location->setEditText(*text);
  }
}

void TMainForm::B_BrowseClick() {
  QString folder = BrowseStartFolder(boxes_.Location->currentText());
  if (BrowseForFolder(this, Translate(QStringLiteral("Select location:")), false, folder)) {
    boxes_.Location->setEditText(folder);  // the chosen folder replaces every entry
  }
}

void TMainForm::CB_ExcludePathClick() {
  // The tree and the indicator follow the toggle through its toggled signal.
  QWidget* tree = pages_.ExcludeTree->Tree();
  if (isVisible() && commands_.ExcludePaths->isChecked() && tree->isVisible() && tree->isEnabled())
    tree->setFocus();
}

void TMainForm::UpdateExclusionIndicator() {
  statusBar_->ExclusionIndicator()->setVisible(pages_.ExcludeTree->ShowsIndicator());
}

PhraseMode TMainForm::CurrentPhraseMode() const {
  if (commands_.HexMode->isChecked()) return PhraseMode::Hex;
  if (commands_.UnicodeMode->isChecked()) return PhraseMode::Unicode;
  if (commands_.RegexMode->isChecked()) return PhraseMode::Regex;
  return PhraseMode::Text;
}

void TMainForm::RB_HexClick() {
  const PhraseBox after = PhraseBoxAfterHexClick({boxes_.Phrase->currentText(), phraseIsHex_});
  boxes_.Phrase->setEditText(after.Text);
  phraseIsHex_ = after.IsHex;
}

void TMainForm::RB_TextClick() {
  const PhraseBox after = PhraseBoxAfterTextClick({boxes_.Phrase->currentText(), phraseIsHex_});
  boxes_.Phrase->setEditText(after.Text);
  phraseIsHex_ = after.IsHex;
  // Bytes that are no printable text stay as digits, so Hex stays chosen.
  if (phraseIsHex_) commands_.HexMode->setChecked(true);
}

void TMainForm::CB_WhiteClick() {
  view_->SetGridLines(commands_.GridLines->isChecked());
}

void TMainForm::CB_LinesClick() {
  model_->SetBands(commands_.ListBands->isChecked());
}

void TMainForm::CB_IconsClick() {
  model_->SetIconsShown(pages_.Setup->IconsBox()->isChecked());
}

void TMainForm::CB_TipsClick() {
  choices_.TipsShown = pages_.Setup->TipsBox()->isChecked();
}

void TMainForm::Timer1Timer() {
  // The new-features wizard's offer; a restart ends the tick.
  if (languages_->Timer1Wizard()) return;
  statusBar_->UpdateClock(false);
  // Update check: its automatic start and its answer.
  updateCheck_->UpdateCheckTick();
}

void TMainForm::RebuildColumns() {
  choices_.ExtensionColumn = pages_.Setup->ExtensionsBox()->isChecked();
  model_->Clear(CurrentRowFormat(choices_.ExtensionColumn));
  QStringList captions;
  for (const QString& caption : ColumnCaptions(choices_.ExtensionColumn))
    captions << Translate(caption);
  model_->SetColumnCaptions(captions);
  std::vector<int> widths = {settings_.CW0, settings_.CW1, settings_.CW2, settings_.CW3};
  if (choices_.ExtensionColumn) widths.push_back(settings_.CW4);
  view_->SetColumnWidths(widths);
}

}  // namespace trawlix
