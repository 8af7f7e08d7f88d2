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
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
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
  if (IsSearchRunning() && newTab != tabs_[TabList]) return false;
  QWidget* page = nullptr;
  if (newTab == tabs_[TabSearch]) page = searchPage_;
  if (newTab == tabs_[TabList]) page = listPage_;
  if (newTab == tabs_[TabAdvanced]) page = advancedPage_;
  if (newTab == tabs_[TabExtras]) page = extrasPage_;
  if (newTab == tabs_[TabSetup]) page = setupPage_;
  if (newTab == tabs_[TabPlugins]) page = pluginsPage_;
  // The About tab has only its ribbon band; its empty page keeps the ribbon
  // at the top and the status bar at the bottom.
  if (newTab == tabs_[TabAbout]) page = aboutPage_;
  if (page) pages_->setCurrentWidget(page);
  return true;
}

void TMainForm::RibbonBarTabChanged(int newTab) {
  currentTab_ = newTab;
  if (newTab == tabs_[TabList]) {
    AutoSizeColumns();
    return;
  }
  if (newTab == tabs_[TabSetup]) {
    TakeSetupSnapshot();
    return;
  }
  if (newTab == tabs_[TabSearch]) {
    for (TMRUComboBox* box : SearchBoxes()) {
      if (box->lineEdit()) box->lineEdit()->deselect();
    }
  }
  if (isVisible()) AskToApplySetupChanges();
}

void TMainForm::TakeSetupSnapshot() {
  snapshotDateFormat_ = setupPage_->DateFormatBox()->currentText();
  snapshotTimeFormat_ = setupPage_->TimeFormatBox()->currentText();
  snapshotExtensions_ = setupPage_->ExtensionsBox()->isChecked();
}

void TMainForm::AskToApplySetupChanges() {
  QCheckBox* extensions = setupPage_->ExtensionsBox();
  QComboBox* dateFormat = setupPage_->DateFormatBox();
  QComboBox* timeFormat = setupPage_->TimeFormatBox();
  if (dateFormat->currentText() == snapshotDateFormat_ &&
      timeFormat->currentText() == snapshotTimeFormat_ &&
      extensions->isChecked() == snapshotExtensions_) {
    return;
  }
  bool accepted = true;
  QCheckBox* warn = setupPage_->WarnIfApplyChangesBox();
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
    dateFormat->setEditText(snapshotDateFormat_);
    timeFormat->setEditText(snapshotTimeFormat_);
    extensions->setChecked(snapshotExtensions_);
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
  searchPage_->SmartBox()->setChecked(true);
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

  searchPage_->ExcludeLabel()->setEnabled(rules.ExcludeEnabled);
  excludeBox_->setEnabled(rules.ExcludeEnabled);
  searchPage_->FindContentLabel()->setEnabled(rules.FindContentEnabled);
  phraseBox_->setEnabled(rules.FindContentEnabled);
  for (QToolButton* option :
       {c.TextMode, c.UnicodeMode, c.HexMode, c.WholeWord, c.IgnoreCase, c.UseWildcard}) {
    option->setEnabled(rules.FindContentEnabled);
  }
  locationBox_->setEnabled(rules.PathEnabled);
  searchPage_->PathLabel()->setEnabled(rules.PathEnabled);
  searchPage_->PredefinedButton()->setEnabled(rules.PathEnabled);
  searchPage_->BrowseButton()->setEnabled(rules.PathEnabled);
  c.IncludeSubfolders->setEnabled(rules.PathEnabled);
  for (QComboBox* box : {excludeBox_, phraseBox_, locationBox_})
    ColourBox(box);
  searchPage_->RelayoutSearchPanels(rules.ExcludePanelShown, rules.FindContentPanelShown,
                                    rules.PathPanelShown);
  PlaceFoundFilesList(rules.ListOnSearchPage);

  advancedPage_->EnableDateTime(rules.DateTimeEnabled);
  advancedPage_->EnableFileSize(rules.FileSizeEnabled);
  advancedPage_->EnableAttributes(rules.AttributesEnabled);
}

void TMainForm::PlaceFoundFilesList(bool onSearchPage) {
  if ((view_->parentWidget() != listPage_) == onSearchPage) return;
  if (onSearchPage) {
    searchPage_->HoldList(view_);
  } else {
    searchPage_->ReleaseList(view_);
    view_->setParent(listPage_);
    listPage_->layout()->addWidget(view_);
    view_->show();
  }
  QStringList captions;
  for (const QString& caption : ColumnCaptions(extensionColumn_)) {
    captions << Translate(caption);
  }
  model_->SetColumnCaptions(captions);
  AutoSizeColumns();
  view_->viewport()->update();
}

void TMainForm::ApplySkin(int index) {
  const ColorScheme scheme = ColorSchemeFor(index);
  skinIndex_ = index;
  for (int i = 0; i < kColorSchemeCount; ++i)
    commands_.Skins[i]->setChecked(i == index);
  windowColor_ = QColor::fromRgb(scheme.WindowColor);
  ribbon_->ApplyScheme(scheme);
  statusBar_->ApplyScheme(scheme);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, windowColor_);
  setPalette(palette);
  searchPage_->SetPanelColor(windowColor_);
  model_->SetWindowColor(windowColor_);
  statusBar_->update();
}

void TMainForm::AutoSizeColumns() {
  if (!setupPage_->AutoResizeBox()->isChecked()) return;
  ApplyDateTimeFormats(setupPage_->DateFormatBox()->currentText(),
                       setupPage_->TimeFormatBox()->currentText());
  const int dateWidth = view_->fontMetrics().horizontalAdvance(DateTimeText(NowDateTime()));
  // The columns follow the layout the list was built with, which changes
  // only at a restart even when the box was toggled meanwhile.
  view_->SetColumnWidths(AutoSizedColumnWidths(view_->viewport()->width(), view_->ColumnWidths(),
                                               extensionColumn_, dateWidth));
}

void TMainForm::B_PredefinedClick() {
  predefined_->SetExclusionState(commands_.ExcludePaths->isChecked(), excludeTree_->Marks());
  // The panel waits in its own loop, in which the window may be torn down;
  // then nothing comes back and nothing here is touched.
  if (const std::optional<QString> text = predefined_->Choose(searchPage_->PredefinedButton())) {
    locationBox_->setEditText(*text);
  }
}

void TMainForm::B_BrowseClick() {
  QString folder = BrowseStartFolder(locationBox_->currentText());
  if (BrowseForFolder(this, Translate(QStringLiteral("Select location:")), false, folder)) {
    locationBox_->setEditText(folder);  // the chosen folder replaces every entry
  }
}

void TMainForm::CB_ExcludePathClick() {
  // The tree and the indicator follow the toggle through its toggled signal.
  QWidget* tree = excludeTree_->Tree();
  if (isVisible() && commands_.ExcludePaths->isChecked() && tree->isVisible() && tree->isEnabled())
    tree->setFocus();
}

void TMainForm::UpdateExclusionIndicator() {
  iFilter_->setVisible(excludeTree_->ShowsIndicator());
}

PhraseMode TMainForm::CurrentPhraseMode() const {
  if (commands_.HexMode->isChecked()) return PhraseMode::Hex;
  if (commands_.UnicodeMode->isChecked()) return PhraseMode::Unicode;
  return PhraseMode::Text;
}

void TMainForm::RB_HexClick() {
  const PhraseBox after = PhraseBoxAfterHexClick({phraseBox_->currentText(), phraseIsHex_});
  phraseBox_->setEditText(after.Text);
  phraseIsHex_ = after.IsHex;
}

void TMainForm::RB_TextClick() {
  const PhraseBox after = PhraseBoxAfterTextClick({phraseBox_->currentText(), phraseIsHex_});
  phraseBox_->setEditText(after.Text);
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
  model_->SetIconsShown(setupPage_->IconsBox()->isChecked());
}

void TMainForm::CB_TipsClick() {
  tipsShown_ = setupPage_->TipsBox()->isChecked();
}

void TMainForm::Timer1Timer() {
  // The new-features wizard's offer; a restart ends the tick.
  if (languages_->Timer1Wizard()) return;
  UpdateClock(false);
  // Update check: its automatic start and its answer.
  updateCheck_->UpdateCheckTick();
}

void TMainForm::UpdateClock(bool resizePanel) {
  const QString text = ClockText(NowDateTime());
  if (resizePanel) {
    // The panel adds its own padding around the label.
    clockText_->setMinimumWidth(
        std::max(90, clockText_->fontMetrics().horizontalAdvance(text) + 4));
  }
  if (text == lastClockText_) return;
  lastClockText_ = text;
  clockText_->setText(text);
}

void TMainForm::SetStatusText(const QString& text) {
  statusText_->setText(text);
}

void TMainForm::RebuildColumns() {
  extensionColumn_ = setupPage_->ExtensionsBox()->isChecked();
  model_->Clear(CurrentRowFormat(extensionColumn_));
  QStringList captions;
  for (const QString& caption : ColumnCaptions(extensionColumn_))
    captions << Translate(caption);
  model_->SetColumnCaptions(captions);
  std::vector<int> widths = {settings_.CW0, settings_.CW1, settings_.CW2, settings_.CW3};
  if (extensionColumn_) widths.push_back(settings_.CW4);
  view_->SetColumnWidths(widths);
}

}  // namespace trawlix
