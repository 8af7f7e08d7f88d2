// The main window's search side: the locks of a running search, starting it
// from the controls, and the widget changes that follow the search run's
// signals (SearchRunController), stopping and the sort refusal (the keys are
// in MainFormKeys.cpp).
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
#include <utility>

#include "core/search/SearchRequest.h"
#include "core/search/SearchRunController.h"
#include "core/search/SearchSummary.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/RunChangesReport.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// A list this long takes a noticeable moment to clear.
constexpr int kWaitBoxRowCount = 5000;

enum StatusBarMode { kShowPath = 0, kShowActivityBar = 1, kShowNothing = 2 };

// The settings the search log names, as the controls show them.
SearchLogSettings LogSettingsOf(const TAppSettings& settings) {
  SearchLogSettings log;
  log.Threaded = settings.Threaded;
  log.Priority = settings.CB_Pri;
  log.CheckForUpdates = settings.cbCheckUpd;
  log.RememberNamesAndPaths = settings.RemPath;
  log.RememberCheckboxes = settings.RemCheck;
  log.HotKey = settings.cbHotKey;
  log.ContextMenu = settings.cbShell;
  log.Language = settings.Language;
  return log;
}

}  // namespace

void TMainForm::BuildSearchLocks() {
  // "Select All" is an action and is locked beside these; the stop buttons
  // are their opposites.
  const MainFormCommands& c = commands_;
  QWidget* predefined = pages_.Search->PredefinedButton();
  QWidget* browse = pages_.Search->BrowseButton();
  // clang-format off
  lockedDuringSearch_ = {
      c.Find, c.AdvancedMode, c.SimpleMode, c.XtView,
      c.Exclude, c.FindContent, c.TextMode, c.UnicodeMode, c.HexMode, c.RegexMode,
      c.WholeWord, c.IgnoreCase, c.UseWildcard, c.Documents,
      c.FilesAndFolders, c.IncludeSubfolders, c.RecycleBin,
      c.FindNew, c.NewSearch, c.OpenRules, c.SaveRules, c.SaveRulesAs,
      predefined, browse, boxes_.FileName, boxes_.Exclude, boxes_.Phrase, boxes_.Location,
      pages_.Search->NameRegexBox()};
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
  for (QLabel* label : {pages_.Search->FileNameLabel(), pages_.Search->ExcludeLabel(),
                        pages_.Search->FindContentLabel(), pages_.Search->PathLabel()}) {
    label->setStyleSheet(QStringLiteral("color: #808080;"));
  }
  timer1_->stop();
  statusBar_->LockForSearch();
}

void TMainForm::UnlockAfterSearch() {
  commands_.StopOnListTab->setEnabled(false);
  commands_.StopOnSearchTab->setEnabled(false);
  for (QWidget* control : lockedDuringSearch_)
    control->setEnabled(true);
  statusBar_->UnlockAfterSearch();
  pages_.Stack->setEnabled(true);
  view_->setEnabled(true);
  model_->SetListEnabled(true);
  commands_.SelectAll->setEnabled(model_->rowCount() > 0);
  for (QLabel* label : {pages_.Search->FileNameLabel(), pages_.Search->ExcludeLabel(),
                        pages_.Search->FindContentLabel(), pages_.Search->PathLabel()}) {
    label->setStyleSheet(QString());
  }
  // Unlocking enables every box and content option; the toggles still decide
  // which of them can be used.
  ApplyFormRules();
  timer1_->start();
  RestoreFocusAfterSearch();
}

void TMainForm::ConnectSearchRun() {
  SearchRunController* run = searchRun_.get();
  connect(run, &SearchRunController::Started, this, [this] {
    ribbon_->SelectTab(commands_.ClassicView->isChecked() ? tabs_[TabSearch] : tabs_[TabList]);
    pages_.Stack->setEnabled(false);
    view_->setEnabled(false);
    model_->SetListEnabled(false);
    model_->SetIconsShown(pages_.Setup->IconsBox()->isChecked());
    statusBar_->BeginSearch(pages_.Setup->StatusBarMode() == kShowActivityBar);
    emit SearchStarted();
  });
  connect(run, &SearchRunController::RowsReady, this, [this](std::vector<FoundFileRow>* rows) {
    model_->AppendRows(std::move(*rows));
    if (!model_->IsListEnabled()) {
      pages_.Stack->setEnabled(true);
      view_->setEnabled(true);
      model_->SetListEnabled(true);
    }
  });
  connect(run, &SearchRunController::FolderTextChanged, this,
          [this](const QString& folder) { statusBar_->ShowFolder(folder); });
  connect(run, &SearchRunController::ActivityStepped, this,
          [this](const ActivityBarState& bar) { statusBar_->StepActivity(bar); });
  connect(run, &SearchRunController::Stopping, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    abortCursor_ = true;
    ShowWaitBox(Translate(QStringLiteral("Please wait... Stopping search...")));
  });
  connect(run, &SearchRunController::Finished, this, [this](const SearchRunSummary& summary) {
    HideWaitBox();
    if (abortCursor_) {
      QApplication::restoreOverrideCursor();
      abortCursor_ = false;
    }
    statusBar_->EndSearch(summary.Text, summary.ToolTip);
    languages_->RememberShownSummary(summary.Input, summary.Unsearched);  // a switch words it anew
    UnlockAfterSearch();
    if (!compareRulesPath_.isEmpty()) {
      const QString rulesPath = std::exchange(compareRulesPath_, QString());
      // A stopped search found only part of the files: compared, the rest
      // would all seem gone, and keeping it would spoil the next comparison.
      if (!summary.Input.Stopped) ShowRunChanges(this, *model_, rulesPath);
    }
    emit SearchFinished();
  });
}

void TMainForm::B_FindClick() {
  if (!commands_.Find->isEnabled() || searchRun_->IsSearching()) return;
  if (RefuseBadPatterns()) return;

  LockForSearch();
  if (model_->rowCount() > kWaitBoxRowCount) {
    ShowWaitBox(Translate(QStringLiteral("Please wait... Starting search...")));
  }
  QCoreApplication::processEvents();

  // The form is read before the boxes' texts go on top of their lists: an
  // entry that takes a text's place must never change what is searched.
  const SearchFormState form = ReadSearchForm();
  for (TMRUComboBox* box : boxes_.All())
    box->AddItem(box->currentText());

  SearchRequestContext context = CurrentSearchRequestContext();
  context.Folders = specialFolders_;
  // The volumes "Online Volumes" found at its last probe; none while it is off.
  context.EnabledVolumes = pages_.Predefined->EnabledVolumes();
  context.Marks = pages_.ExcludeTree->Marks();
  context.CustomPaths = pages_.ExcludeTree->CustomPaths();
  const SearchRequest request = AssembleSearchRequest(QueryFromForm(form, context), context);

  model_->Clear(CurrentRowFormat(choices_.ExtensionColumn));
  HideWaitBox();
  QApplication::restoreOverrideCursor();
  searchRun_->Run(request, LogSettingsOf(CollectSettings()),
                  form.FindContentOn && form.AdvancedMode);
}

void TMainForm::B_StopClick() {
  searchRun_->Stop();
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
  waitBox_->SetWindowColor(choices_.WindowColor.rgb() & 0xFFFFFF);
  waitBox_->show();
  waitBox_->repaint();
}

void TMainForm::HideWaitBox() {
  if (waitBox_ && waitBox_->isVisible()) waitBox_->hide();
}

void TMainForm::LV_FoundFilesColumnClick(int column) {
  if (searchRun_->IsRunning()) {
    InfoMessage(this, Translate(QStringLiteral("Please Note:")),
                Translate(QStringLiteral("Sorting not allowed while searching.")) + BodyEnding(),
                kFirstButtonId, Translate(QStringLiteral("OK")));
    return;
  }
  model_->ClickColumn(column, false);
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
  if (searchRun_->IsRunning()) {
    // The list is disabled until the first match, so presses over it land
    // here; a margin keeps presses on its border from opening the menu.
    QWidget* area = commands_.ClassicView->isChecked() ? pages_.Search->ListPanel() : pages_.List;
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
