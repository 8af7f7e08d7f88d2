// The main window's search side: starting a search from the controls, the
// engine's event handlers, the progress timer that moves queued rows into the
// list, stopping, the sort refusal and the keys Enter and Esc.
//
// Hazard: in a threaded search FindFileFolderChange and FindFileFileMatch run
// on the engine's worker. They touch no widget; they write SearchProgress, the
// row queue and the log, which carry their own locks.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "core/text/DateTimeFormat.h"
#include "gui/widgets/DialogForm.h"
#include "gui/mainform/MainForm.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/TaskMessageDialog.h"
#include "core/text/Translate.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "engine/FindFile.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/mainform/SearchPageWidget.h"
#include "core/search/SearchRequest.h"
#include "core/search/SearchSummary.h"

namespace trawlix {
namespace {

// A list this long takes a noticeable moment to clear.
constexpr int kWaitBoxRowCount = 5000;
// How often a search on the window's own thread lets the window breathe.
constexpr qint64 kServeIntervalMs = 50;

enum StatusBarMode { kShowPath = 0, kShowActivityBar = 1, kShowNothing = 2 };

TDateTime Now() {
  return DateTimeFromQDateTime(QDateTime::currentDateTime()).value_or(0);
}

// The controls a running search must not change, and their opposites.
constexpr const char* kLockedDuringSearch[] = {
    "B_Find",         "CB_Advanced",    "CB_Simple",    "CB_XT",         "CB_Exclude",
    "CB_FindContent", "RB_Text",        "RB_Unicode",   "RB_Hex",        "CB_WholeWord",
    "CB_IgnoreCase",  "CB_UseWildcard", "CB_Directory", "CB_Subfolders", "CB_RecycleBin",
    "B_SelectAll",    "B_FindNew",      "B_NewSearch",  "B_OpenRules",   "B_SaveRules",
    "B_SaveRulesAs",  "B_Predefined",   "B_Browse",     "MRU_CB1",       "MRU_CB2",
    "MRU_CB3",        "MRU_CB4"};
constexpr const char* kRowCommands[] = {"B_Explore",    "B_Execute", "B_Save",
                                        "B_Properties", "B_Rename",  "B_Delete"};

}  // namespace

void TMainForm::LockForSearch() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const char* name : kLockedDuringSearch)
    SetEnabledByName({name}, false);
  for (const char* name : kRowCommands)
    SetEnabledByName({name}, false);
  SetEnabledByName({"B_Stop", "B_Stop2"}, true);
  for (QLabel* label : {searchPage_->FileNameLabel(), searchPage_->ExcludeLabel(),
                        searchPage_->FindContentLabel(), searchPage_->PathLabel()}) {
    label->setStyleSheet(QStringLiteral("color: #808080;"));
  }
  timer1_->stop();
  iFilter_->setEnabled(false);
  imgLang_->setEnabled(false);
  SetStatusText(QString());
  statusBar_->SetPanelVisible(animatePanel_, true);
  animate_->Start();
}

void TMainForm::UnlockAfterSearch() {
  SetEnabledByName({"B_Stop", "B_Stop2"}, false);
  for (const char* name : kLockedDuringSearch)
    SetEnabledByName({name}, true);
  iFilter_->setEnabled(true);
  imgLang_->setEnabled(true);
  pages_->setEnabled(true);
  view_->setEnabled(true);
  model_->SetListEnabled(true);
  SetEnabledByName({"B_SelectAll"}, model_->rowCount() > 0);
  for (QLabel* label : {searchPage_->FileNameLabel(), searchPage_->ExcludeLabel(),
                        searchPage_->FindContentLabel(), searchPage_->PathLabel()}) {
    label->setStyleSheet(QString());
  }
  // Unlocking enables every box and content option; the toggles still decide
  // which of them can be used.
  CB_ExcludeClick();
  CB_FindContentClick();
  ShowPathControls(!IsDown("CB_RecycleBin"));
  timer1_->start();
}

void TMainForm::B_FindClick() {
  QAbstractButton* find = Button("B_Find");
  if ((find && !find->isEnabled()) || findFile_->IsSearching()) return;

  LockForSearch();
  if (model_->rowCount() > kWaitBoxRowCount) {
    ShowWaitBox(Translate(QStringLiteral("Please wait... Starting search...")));
  }
  QCoreApplication::processEvents();

  // The boxes' texts go on top of their lists first: a text that matches an
  // entry apart from letter case takes the entry's case.
  for (TMRUComboBox* box : mru_)
    box->AddItem(box->currentText());
  const SearchFormState form = ReadSearchForm();

  logging_ = form.CreateLog;
  if (logging_) log_.LogBegin(QStringLiteral(TRAWLIX_VERSION), OSDescription());

  SearchRequestContext context = CurrentSearchRequestContext();
  context.Folders = specialFolders_;
  // The volumes "Online Volumes" found at its last probe; none while it is off.
  context.EnabledVolumes = predefined_->EnabledVolumes();
  context.Marks = excludeTree_->Marks();
  context.CustomPaths = excludeTree_->CustomPaths();
  const SearchRequest request = AssembleSearchRequest(form, context);
  ApplySearchRequest(request, *findFile_);
  threadedRun_ = findFile_->Threaded;
  contentSearch_ = form.FindContentOn && form.AdvancedMode;
  if (logging_) log_.LogCriteria(form, findFile_->Criteria);

  queue_.Clear();
  model_->Clear(CurrentRowFormat(extensionColumn_));

  if (logging_) log_.LogSettings(CollectSettings(), Now());

  HideWaitBox();
  QApplication::restoreOverrideCursor();
  try {
    findFile_->StartSearch();
  } catch (const std::exception&) {
    // The walk failed on this thread before it could finish: the window must
    // not stay locked.
    if (searchRunning_ || !Button("B_Find")->isEnabled()) FindFileSearchFinish();
  }
}

void TMainForm::FindFileSearchBegin() {
  progress_.Reset();
  ribbon_->SelectTab(IsDown("CB_Classic") ? tabs_[TabSearch] : tabs_[TabList]);
  pages_->setEnabled(false);
  view_->setEnabled(false);
  model_->SetListEnabled(false);
  model_->SetIconsShown(setupPage_->Check("CB_Icons")->isChecked());
  searchStartTick_ = GetTickCount();
  activityBar_ = ActivityBarState{};
  activityBarWidget_->SetLevelColor(kActivityGreen);
  activityBarWidget_->SetBackgroundColor(kActivityGray);
  activityBarWidget_->SetPosition(0);
  const int mode = setupPage_->StatusBarMode();
  keepFolderText_ = mode == kShowPath;
  statusBar_->SetPanelVisible(statusTextPanel_, mode != kShowActivityBar);
  statusBar_->SetPanelVisible(activityPanel_, mode == kShowActivityBar);
  // The first folder of a search on this thread already serves the window.
  lastServed_.invalidate();
  // Rows move into the list on this timer whatever the status bar shows.
  timerProgress_->start();
  searchRunning_ = true;
  emit SearchStarted();
}

void TMainForm::FindFileFolderChange(const std::string& folder) {
  progress_.FolderEntered(folder, keepFolderText_.load());
  if (!threadedRun_) ServeWindowDuringSearch();
}

void TMainForm::FindFileFileMatch(const std::string& folder, const TSearchRec& entry,
                                  const TMatchInfo& info) {
  if (logging_) log_.LogMatch(folder, entry, info);
  queue_.Push(folder, entry);
  if (!threadedRun_) ServeWindowDuringSearch();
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
      if (!progress_.TakeFolderCountChange()) return;
      activityBar_ = ActivityBarStep(activityBar_);
      activityBarWidget_->SetLevelColor(activityBar_.LevelColor);
      activityBarWidget_->SetBackgroundColor(activityBar_.BackgroundColor);
      activityBarWidget_->SetPosition(activityBar_.Position);
      return;
    case kShowPath: {
      const QString folder = progress_.CurrentFolderText();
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
  searchEndTick_ = GetTickCount();
  timerProgress_->stop();
  statusBar_->SetPanelVisible(activityPanel_, false);
  statusBar_->SetPanelVisible(statusTextPanel_, true);
  MoveQueuedRowsToList();
  const bool stopped = findFile_->StopRequested();
  HideWaitBox();
  if (abortCursor_) {
    QApplication::restoreOverrideCursor();
    abortCursor_ = false;
  }
  if (logging_) {
    log_.LogEnd(stopped, Now());
    log_.Save(DefaultSearchLogPath());  // a log that cannot be written is not reported
    logging_ = false;
  }
  SearchSummaryInput summary;
  summary.SearchStartTick = searchStartTick_;
  summary.SearchEndTick = searchEndTick_;
  summary.FoldersSearched = static_cast<int>(progress_.FoldersSearched());
  summary.FilesFound = model_->rowCount();
  summary.Stopped = stopped;
  summary.DecimalSeparator = CurrentFormatSettings().DecimalSeparator;
  SetStatusText(SearchSummary(summary));
  animate_->Stop();
  statusBar_->SetPanelVisible(animatePanel_, false);
  UnlockAfterSearch();
  searchRunning_ = false;
  emit SearchFinished();
}

void TMainForm::B_StopClick() {
  findFile_->StopSearch();
}

void TMainForm::Stop2Click() {
  findFile_->StopSearch();
}

void TMainForm::B_FindNewClick() {
  ribbon_->SelectTab(tabs_[TabSearch]);
}

void TMainForm::ShowWaitBox(const QString& text) {
  if (!waitBox_) waitBox_ = new TDialogForm(this);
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

// The window sees every key before the focused control does.
bool TMainForm::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter ||
                     (key == Qt::Key_F5 && model_->rowCount() > 0);
  if (enter) {
    if (view_->hasFocus()) return false;  // the list opens its files itself
    QWidget* tree = findChild<QWidget*>(QStringLiteral("HTW_Exclude"));
    if (tree && tree->hasFocus()) return false;
    QWidget* predefined = findChild<QWidget*>(QStringLiteral("P_Predefined"));
    if (predefined && predefined->isVisible()) return false;
    if (QAbstractButton* find = Button("B_Find"); find && find->isEnabled()) {
      B_FindClick();
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Escape) {
    if (QAbstractButton* stop = Button("B_Stop"); stop && stop->isEnabled()) {
      B_StopClick();
      return true;
    }
    QWidget* predefined = findChild<QWidget*>(QStringLiteral("P_Predefined"));
    if (predefined && predefined->isVisible()) return false;
    if (setupPage_->Check("CB_CloseToTray")->isChecked()) {
      SaveSettings();
      // Without a tray the window is minimised, so it is never out of reach.
      showMinimized();
      return true;
    }
    closeToQuit_ = true;
    close();
    return true;
  }
  if (key == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
    if (view_->isEnabled() && model_->rowCount() > 0 && !searchRunning_) {
      view_->selectAll();
      return true;
    }
    return false;
  }
  return false;
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
  if (searchRunning_) {
    // The list is disabled until the first match, so presses over it land
    // here; a margin keeps presses on its border from opening the menu.
    QWidget* area = IsDown("CB_Classic") ? searchPage_->ListPanel() : listPage_;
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
