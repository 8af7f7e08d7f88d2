// The main window's search side: starting a search from the controls, the
// engine's event handlers, the progress timer that moves queued rows into the
// list, stopping and the sort refusal (the keys are in MainFormKeys.cpp).
//
// Hazard: in a threaded search FindFileFolderChange and FindFileFileMatch run
// on the engine's worker. They touch no widget; they write the row queue,
// which carries its own lock (the session keeps the counts and the log).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/search/SearchRequest.h"
#include "core/search/SearchSummary.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"
#include "engine/FindFile.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// A list this long takes a noticeable moment to clear.
constexpr int kWaitBoxRowCount = 5000;
// How often a search on the window's own thread lets the window breathe.
constexpr qint64 kServeIntervalMs = 50;

enum StatusBarMode { kShowPath = 0, kShowActivityBar = 1, kShowNothing = 2 };

}  // namespace

void TMainForm::BuildSearchLocks() {
  // "Select All" is an action and is locked beside these; the stop buttons
  // are their opposites.
  const MainFormCommands& c = commands_;
  QWidget* predefined = searchPage_->PredefinedButton();
  QWidget* browse = searchPage_->BrowseButton();
  // clang-format off
  lockedDuringSearch_ = {
      c.Find, c.AdvancedMode, c.SimpleMode, c.XtView,
      c.Exclude, c.FindContent, c.TextMode, c.UnicodeMode, c.HexMode,
      c.WholeWord, c.IgnoreCase, c.UseWildcard,
      c.FilesAndFolders, c.IncludeSubfolders, c.RecycleBin,
      c.FindNew, c.NewSearch, c.OpenRules, c.SaveRules, c.SaveRulesAs,
      predefined, browse, fileNameBox_, excludeBox_, phraseBox_, locationBox_};
  // clang-format on
  rowCommands_ = {c.Explore, c.Open, c.Copy, c.Properties, c.Rename, c.Delete};
}

void TMainForm::LockForSearch() {
  focusBeforeSearch_ = QApplication::focusWidget();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QWidget* control : lockedDuringSearch_)
    control->setEnabled(false);
  commands_.SelectAll->setEnabled(false);
  for (QAction* command : rowCommands_)
    command->setEnabled(false);
  commands_.StopOnListTab->setEnabled(true);
  commands_.StopOnSearchTab->setEnabled(true);
  for (QLabel* label : {searchPage_->FileNameLabel(), searchPage_->ExcludeLabel(),
                        searchPage_->FindContentLabel(), searchPage_->PathLabel()}) {
    label->setStyleSheet(QStringLiteral("color: #808080;"));
  }
  timer1_->stop();
  iFilter_->setEnabled(false);
  imgLang_->setEnabled(false);
  SetStatusText(QString());
  statusText_->setToolTip(QString());
  statusBar_->SetPanelVisible(animatePanel_, true);
  animate_->Start();
}

void TMainForm::UnlockAfterSearch() {
  commands_.StopOnListTab->setEnabled(false);
  commands_.StopOnSearchTab->setEnabled(false);
  for (QWidget* control : lockedDuringSearch_)
    control->setEnabled(true);
  iFilter_->setEnabled(true);
  imgLang_->setEnabled(true);
  pages_->setEnabled(true);
  view_->setEnabled(true);
  model_->SetListEnabled(true);
  commands_.SelectAll->setEnabled(model_->rowCount() > 0);
  for (QLabel* label : {searchPage_->FileNameLabel(), searchPage_->ExcludeLabel(),
                        searchPage_->FindContentLabel(), searchPage_->PathLabel()}) {
    label->setStyleSheet(QString());
  }
  // Unlocking enables every box and content option; the toggles still decide
  // which of them can be used.
  ApplyFormRules();
  timer1_->start();
  RestoreFocusAfterSearch();
}

void TMainForm::B_FindClick() {
  if (!commands_.Find->isEnabled() || session_->IsSearching()) return;

  LockForSearch();
  if (model_->rowCount() > kWaitBoxRowCount) {
    ShowWaitBox(Translate(QStringLiteral("Please wait... Starting search...")));
  }
  QCoreApplication::processEvents();

  // The boxes' texts go on top of their lists first: a text that matches an
  // entry apart from letter case takes the entry's case.
  for (TMRUComboBox* box : SearchBoxes())
    box->AddItem(box->currentText());
  const SearchFormState form = ReadSearchForm();

  SearchRequestContext context = CurrentSearchRequestContext();
  context.Folders = specialFolders_;
  // The volumes "Online Volumes" found at its last probe; none while it is off.
  context.EnabledVolumes = predefined_->EnabledVolumes();
  context.Marks = excludeTree_->Marks();
  context.CustomPaths = excludeTree_->CustomPaths();
  const SearchRequest request = AssembleSearchRequest(form, context);
  contentSearch_ = form.FindContentOn && form.AdvancedMode;

  queue_.Clear();
  model_->Clear(CurrentRowFormat(extensionColumn_));
  session_->Prepare(request, CollectSettings());

  HideWaitBox();
  QApplication::restoreOverrideCursor();
  try {
    session_->Start();
  } catch (const std::exception&) {
    // The walk failed on this thread before it could finish: the window must
    // not stay locked.
    if (searchRunning_ || !commands_.Find->isEnabled()) FindFileSearchFinish();
  }
}

void TMainForm::FindFileSearchBegin() {
  ribbon_->SelectTab(commands_.ClassicView->isChecked() ? tabs_[TabSearch] : tabs_[TabList]);
  pages_->setEnabled(false);
  view_->setEnabled(false);
  model_->SetListEnabled(false);
  model_->SetIconsShown(setupPage_->IconsBox()->isChecked());
  activityBar_ = ActivityBarState{};
  activityBarWidget_->SetLevelColor(kActivityGreen);
  activityBarWidget_->SetBackgroundColor(kActivityGray);
  activityBarWidget_->SetPosition(0);
  const int mode = setupPage_->StatusBarMode();
  session_->SetKeepFolderText(mode == kShowPath);
  statusBar_->SetPanelVisible(statusTextPanel_, mode != kShowActivityBar);
  statusBar_->SetPanelVisible(activityPanel_, mode == kShowActivityBar);
  // The first folder of a search on this thread already serves the window.
  lastServed_.invalidate();
  // Rows move into the list on this timer whatever the status bar shows.
  timerProgress_->start();
  searchRunning_ = true;
  emit SearchStarted();
}

void TMainForm::FindFileFolderChange(const std::string& /*folder*/) {
  if (!session_->IsThreaded()) ServeWindowDuringSearch();
}

void TMainForm::FindFileFileMatch(const std::string& folder, const TSearchRec& entry,
                                  const TMatchInfo& /*info*/) {
  queue_.Push(folder, entry);
  if (!session_->IsThreaded()) ServeWindowDuringSearch();
}

void TMainForm::ServeWindowDuringSearch() {
  if (lastServed_.isValid() && lastServed_.elapsed() < kServeIntervalMs) return;
  MoveQueuedRowsToList();
  QCoreApplication::processEvents();
  lastServed_.restart();
}

void TMainForm::MoveQueuedRowsToList() {
  std::vector<FoundFileRow> rows = queue_.TakeRows();
  if (rows.empty()) return;
  model_->AppendRows(std::move(rows));
  if (!model_->IsListEnabled()) {
    pages_->setEnabled(true);
    view_->setEnabled(true);
    model_->SetListEnabled(true);
  }
}

void TMainForm::TimerProgressTimer() {
  MoveQueuedRowsToList();
  switch (setupPage_->StatusBarMode()) {
    case kShowActivityBar:
      if (!session_->Progress().TakeFolderCountChange()) return;
      activityBar_ = ActivityBarStep(activityBar_);
      activityBarWidget_->SetLevelColor(activityBar_.LevelColor);
      activityBarWidget_->SetBackgroundColor(activityBar_.BackgroundColor);
      activityBarWidget_->SetPosition(activityBar_.Position);
      return;
    case kShowPath: {
      const QString folder = session_->Progress().CurrentFolderText();
      if (statusText_->text() != folder) SetStatusText(folder);
      return;
    }
    default:
      return;
  }
}

void TMainForm::FindFileSearchAbort() {
  if (!contentSearch_) return;
  // The file being scanned is read to its end first, which may take a while.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  abortCursor_ = true;
  ShowWaitBox(Translate(QStringLiteral("Please wait... Stopping search...")));
}

void TMainForm::FindFileSearchFinish() {
  timerProgress_->stop();
  statusBar_->SetPanelVisible(activityPanel_, false);
  statusBar_->SetPanelVisible(statusTextPanel_, true);
  MoveQueuedRowsToList();
  HideWaitBox();
  if (abortCursor_) {
    QApplication::restoreOverrideCursor();
    abortCursor_ = false;
  }
  session_->SaveLog(DefaultSearchLogPath());  // a log that cannot be written is not reported
  SearchSummaryInput summary = session_->SummaryInput(model_->rowCount());
  summary.DecimalSeparator = CurrentFormatSettings().DecimalSeparator;
  // Locations that could not be searched are named after the summary; the
  // tooltip shows the whole note when the panel is too narrow for it.
  const std::vector<UnsearchedLocation> unsearched = session_->UnsearchedLocations();
  SetStatusText(WithUnsearchedNote(SearchSummary(summary), unsearched));
  languages_->RememberShownSummary(summary, unsearched);  // a switch words it anew
  statusText_->setToolTip(ShownUnsearchedNote(unsearched));
  animate_->Stop();
  statusBar_->SetPanelVisible(animatePanel_, false);
  UnlockAfterSearch();
  searchRunning_ = false;
  emit SearchFinished();
}

void TMainForm::B_StopClick() {
  session_->Stop();
}

void TMainForm::Stop2Click() {
  session_->Stop();
}

void TMainForm::B_FindNewClick() {
  ribbon_->SelectTab(tabs_[TabSearch]);
}

void TMainForm::ShowWaitBox(const QString& text) {
  if (!waitBox_) {
    waitBox_ = new TDialogForm(this);
    languages_->TranslateOtherWindow(waitBox_);  // languages: the box follows the current one
  }
  waitBox_->SetMessage(text, TDialogForm::kWaitKind);
  waitBox_->SetWindowColor(windowColor_.rgb() & 0xFFFFFF);
  waitBox_->show();
  waitBox_->repaint();
}

void TMainForm::HideWaitBox() {
  if (waitBox_ && waitBox_->isVisible()) waitBox_->hide();
}

void TMainForm::LV_FoundFilesColumnClick(int column) {
  if (searchRunning_) {
    InfoMessage(this, Translate(QStringLiteral("Please Note:")),
                Translate(QStringLiteral("Sorting not allowed while searching.")) + BodyEnding(),
                kFirstButtonId, Translate(QStringLiteral("OK")));
    return;
  }
  model_->ClickColumn(column, false);
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
  if (searchRunning_) {
    // The list is disabled until the first match, so presses over it land
    // here; a margin keeps presses on its border from opening the menu.
    QWidget* area = commands_.ClassicView->isChecked() ? searchPage_->ListPanel() : listPage_;
    const QRect listArea =
        QRect(area->mapTo(this, QPoint(0, 0)), area->size()).adjusted(12, 12, -12, -12);
    if (listArea.contains(event->position().toPoint())) {
      stopMenu_->popup(event->globalPosition().toPoint());
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

}  // namespace trawlix
