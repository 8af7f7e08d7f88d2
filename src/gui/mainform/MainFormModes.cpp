// The main window's interface modes and the rules that keep its controls
// consistent: simple and advanced mode, classic and XT view, colour schemes,
// column sizing, the ribbon's tab rules with the restart question of the
// Setup tab, the clock, the click handlers of the search toggles, and the
// location and path-exclusion controls (pop-up, folder browser, tree).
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

#include "core/text/ColorScheme.h"
#include "core/text/DateTimeFormat.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/TaskMessageDialog.h"
#include "core/text/Translate.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "core/search/ColumnLayout.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "core/search/LocationText.h"
#include "core/search/PhraseBox.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/mainform/SearchPageWidget.h"

namespace trawlix {
namespace {

TDateTime Now() {
  return DateTimeFromQDateTime(QDateTime::currentDateTime()).value_or(0);
}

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
  if (searchRunning_ && newTab != tabs_[TabList]) return false;
  QWidget* page = nullptr;
  if (newTab == tabs_[TabSearch]) page = searchPage_;
  if (newTab == tabs_[TabList]) page = listPage_;
  if (newTab == tabs_[TabAdvanced]) page = advancedPage_;
  if (newTab == tabs_[TabExtras]) page = extrasPage_;
  if (newTab == tabs_[TabSetup]) page = setupPage_;
  if (newTab == tabs_[TabPlugins]) page = pluginsPage_;
  if (page) pages_->setCurrentWidget(page);
  pages_->setVisible(newTab != tabs_[TabAbout]);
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
    for (TMRUComboBox* box : mru_) {
      if (box->lineEdit()) box->lineEdit()->deselect();
    }
  }
  if (isVisible()) AskToApplySetupChanges();
}

void TMainForm::TakeSetupSnapshot() {
  snapshotDateFormat_ = setupPage_->DateFormatBox()->currentText();
  snapshotTimeFormat_ = setupPage_->TimeFormatBox()->currentText();
  snapshotExtensions_ = setupPage_->Check("CB_Extensions")->isChecked();
}

void TMainForm::AskToApplySetupChanges() {
  QCheckBox* extensions = setupPage_->Check("CB_Extensions");
  QComboBox* dateFormat = setupPage_->DateFormatBox();
  QComboBox* timeFormat = setupPage_->TimeFormatBox();
  if (dateFormat->currentText() == snapshotDateFormat_ &&
      timeFormat->currentText() == snapshotTimeFormat_ &&
      extensions->isChecked() == snapshotExtensions_) {
    return;
  }
  bool accepted = true;
  QCheckBox* warn = setupPage_->Check("CB_WarnIfApplyChanges");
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
  restartApplication_();
}

void TMainForm::ApplyAdvancedMode() {
  RedrawSuspension redraw(this);
  const bool advanced = IsDown("CB_Advanced");
  ribbon_->SetTabVisible(tabs_[TabAdvanced], advanced);
  groupExclude_->setVisible(advanced);
  groupFindContent_->setVisible(advanced);
  groupPath_->setVisible(advanced);
  Button("CB_Advanced")->setVisible(!advanced);
  Button("CB_Simple")->setVisible(advanced);
  SetDown("CB_Simple", !advanced);
  if (!advanced) {
    // Simple mode searches names everywhere below the location, folders too.
    searchPage_->SmartBox()->setChecked(true);
    SetDown("CB_Directory", true);
    SetDown("CB_Subfolders", true);
    SetDown("CB_RecycleBin", false);
    CB_RecycleBinClick();
  }
  RelayoutSearchPanels();
}

void TMainForm::RelayoutSearchPanels() {
  const bool advanced = IsDown("CB_Advanced");
  searchPage_->RelayoutSearchPanels(advanced && IsDown("CB_Exclude"),
                                    advanced && IsDown("CB_FindContent"), !IsDown("CB_RecycleBin"));
}

void TMainForm::ApplyClassicView() {
  RedrawSuspension redraw(this);
  const bool classic = IsDown("CB_Classic");
  ribbon_->SetTabVisible(tabs_[TabList], !classic);
  groupItemsAction_->setVisible(classic);
  Button("CB_Classic")->setVisible(!classic);
  Button("CB_XT")->setVisible(classic);
  SetDown("CB_XT", !classic);
  Button("B_Stop2")->setVisible(classic);
  if (classic) {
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
  for (int i = 0; i < skinButtons_.size(); ++i)
    skinButtons_[i]->setChecked(i == index);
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
  if (!setupPage_->Check("CB_AutoResize")->isChecked()) return;
  ApplyDateTimeFormats(setupPage_->DateFormatBox()->currentText(),
                       setupPage_->TimeFormatBox()->currentText());
  const int dateWidth = view_->fontMetrics().horizontalAdvance(DateTimeText(Now()));
  // The columns follow the layout the list was built with, which changes
  // only at a restart even when the box was toggled meanwhile.
  view_->SetColumnWidths(AutoSizedColumnWidths(view_->viewport()->width(), view_->ColumnWidths(),
                                               extensionColumn_, dateWidth));
}

void TMainForm::CB_ExcludeClick() {
  const bool on = IsDown("CB_Exclude");
  searchPage_->ExcludeLabel()->setEnabled(on);
  mru_[1]->setEnabled(on);
  ColourBox(mru_[1]);
  RelayoutSearchPanels();
}

void TMainForm::CB_FindContentClick() {
  const bool on = IsDown("CB_FindContent");
  searchPage_->FindContentLabel()->setEnabled(on);
  mru_[2]->setEnabled(on);
  ColourBox(mru_[2]);
  SetEnabledByName(
      {"RB_Text", "RB_Unicode", "RB_Hex", "CB_WholeWord", "CB_IgnoreCase", "CB_UseWildcard"},
      mru_[2]->isEnabled());
  RelayoutSearchPanels();
}

void TMainForm::TS_DateTimeClick() {
  advancedPage_->EnableDateTime(IsDown("TS_DateTime"));
}

void TMainForm::GB_FileSizeClick() {
  advancedPage_->EnableFileSize(IsDown("GB_FileSize"));
}

void TMainForm::GB_AttributesClick() {
  advancedPage_->EnableAttributes(IsDown("GB_Attributes"));
}

void TMainForm::CB_RecycleBinClick() {
  ShowPathControls(!IsDown("CB_RecycleBin") && !searchRunning_);
  RelayoutSearchPanels();
}

void TMainForm::ShowPathControls(bool editable) {
  // The trash is its own location: the typed paths do not apply meanwhile,
  // and its deleted folders are always searched through.
  mru_[3]->setEnabled(editable);
  ColourBox(mru_[3]);
  searchPage_->PathLabel()->setEnabled(editable);
  searchPage_->PredefinedButton()->setEnabled(editable);
  searchPage_->BrowseButton()->setEnabled(editable);
  SetEnabledByName({"CB_Subfolders"}, editable);
}

void TMainForm::B_PredefinedClick() {
  predefined_->SetExclusionState(IsDown("CB_ExcludePath"), excludeTree_->Marks());
  // The panel waits in its own loop, in which the window may be torn down;
  // then nothing comes back and nothing here is touched.
  if (const std::optional<QString> text = predefined_->Choose(searchPage_->PredefinedButton())) {
    mru_[3]->setEditText(*text);
  }
}

void TMainForm::B_BrowseClick() {
  QString folder = BrowseStartFolder(mru_[3]->currentText());
  if (BrowseForFolder(this, Translate(QStringLiteral("Select location:")), false, folder)) {
    mru_[3]->setEditText(folder);  // the chosen folder replaces every entry
  }
}

void TMainForm::CB_ExcludePathClick() {
  // The tree and the indicator follow the toggle through its toggled signal.
  QWidget* tree = excludeTree_->Tree();
  if (isVisible() && IsDown("CB_ExcludePath") && tree->isVisible() && tree->isEnabled())
    tree->setFocus();
}

void TMainForm::UpdateExclusionIndicator() {
  iFilter_->setVisible(excludeTree_->ShowsIndicator());
}

PhraseMode TMainForm::CurrentPhraseMode() const {
  if (IsDown("RB_Hex")) return PhraseMode::Hex;
  if (IsDown("RB_Unicode")) return PhraseMode::Unicode;
  return PhraseMode::Text;
}

void TMainForm::RB_HexClick() {
  const PhraseBox after = PhraseBoxAfterHexClick({mru_[2]->currentText(), phraseIsHex_});
  mru_[2]->setEditText(after.Text);
  phraseIsHex_ = after.IsHex;
}

void TMainForm::RB_TextClick() {
  const PhraseBox after = PhraseBoxAfterTextClick({mru_[2]->currentText(), phraseIsHex_});
  mru_[2]->setEditText(after.Text);
  phraseIsHex_ = after.IsHex;
  // Bytes that are no printable text stay as digits, so Hex stays chosen.
  if (phraseIsHex_) SetDown("RB_Hex", true);
}

void TMainForm::CB_WhiteClick() {
  view_->SetGridLines(IsDown("CB_White"));
}

void TMainForm::CB_LinesClick() {
  model_->SetBands(IsDown("CB_Lines"));
}

void TMainForm::CB_IconsClick() {
  model_->SetIconsShown(setupPage_->Check("CB_Icons")->isChecked());
}

void TMainForm::CB_TipsClick() {
  tipsShown_ = setupPage_->Check("CB_Tips")->isChecked();
}

void TMainForm::Timer1Timer() {
  UpdateClock(false);
}

void TMainForm::UpdateClock(bool resizePanel) {
  const QString text = ClockText(Now());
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
  extensionColumn_ = setupPage_->Check("CB_Extensions")->isChecked();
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
