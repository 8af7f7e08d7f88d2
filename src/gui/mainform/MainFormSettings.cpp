// The main window's settings side: the start-up sequence that loads the store
// into the controls, collecting the controls back into a settings record and
// saving it, the first showing, and the close that saves everything.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/MruList.h"
#include "core/config/SettingsStore.h"
#include "core/search/ExcludedPathList.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"
#include "engine/FindFile.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SettingsControlsBinding.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/WindowPlacement.h"
#include "gui/mainform/WizardForm.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {
namespace {

// Settings that could be read only in part are kept aside before the store
// is written anew; the user hears once where their old contents went.
void ReportSetAsideSettings(QWidget* window, bool unattended) {
  const QStringList copies = TakeSetAsideSettingsCopies();
  if (copies.isEmpty()) return;
  const QString message =
      Translate(QStringLiteral("The settings file could not be read in full and was written anew. "
                               "Its old contents were kept in:")) +
      QStringLiteral("\n") + copies.join(QLatin1Char('\n'));
  if (unattended) {
    qWarning("%s", qPrintable(message));
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Warning, window->windowTitle(), message, QMessageBox::Ok,
                              window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// How long the end keeps trying a store another process holds locked, and
// the pause between its tries; while the window runs, a failed save is tried
// again after kSaveRetryMilliseconds.
constexpr qint64 kEndSaveMilliseconds = 2500;
constexpr unsigned long kEndSaveRetryPauseMilliseconds = 150;
constexpr int kSaveRetryMilliseconds = 3000;

// The language every first run starts in until the language chooser exists.
constexpr char kFirstRunLanguage[] = "English";

// In the order of boxes_.All().
constexpr const char* kSearchBoxKeys[4] = {kMruFileNameKey, kMruExcludeKey, kMruFindContentKey,
                                           kMruLocationKey};

}  // namespace

void TMainForm::SetupSearchBoxStores() {
  const std::array<TMRUComboBox*, 4> boxes = boxes_.All();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    UseSearchBoxStore(boxes[i]->List(), QString::fromLatin1(kSearchBoxKeys[i]), portableMode_,
                      folders_.Portable, store_.RegistryHivePath);
    boxes[i]->SetMaximum(16);
    boxes[i]->LoadItems();
  }
}

bool TMainForm::SaveSearchBoxLists() {
  if (listsSaved_) return true;
  // One failed list ends the saving of the others, as a broken store would;
  // all are kept for the next try.
  for (TMRUComboBox* box : boxes_.All()) {
    if (!box->SaveItems()) return false;
  }
  listsSaved_ = true;
  return true;
}

void TMainForm::InitialiseSettings() {
  pages_.Advanced->DateKindBox()->setCurrentIndex(0);
  pages_.Setup->PriorityBox()->setCurrentIndex(static_cast<int>(searchRun_->ThreadPriority()));

  LoadAndApplySettings();
  if (settings_.Language.isEmpty()) {
    settings_.Language = QString::fromLatin1(kFirstRunLanguage);
    SaveSettings();
    LoadAndApplySettings();
    firstRun_ = true;
  } else {
    firstRun_ = false;
  }

  setWindowTitle(QStringLiteral("Trawlix"));
  setupSnapshot_ = SetupSnapshot::Of(*pages_.Setup);
  ApplyDateTimeFormats(pages_.Setup->DateFormatBox()->currentText(),
                       pages_.Setup->TimeFormatBox()->currentText());
  pages_.Advanced->SetDateFormat(pages_.Setup->DateFormatBox()->currentText());
  pages_.Advanced->SetPickersToNow();
  statusBar_->UpdateClock(true);

  pages_.Stack->setCurrentWidget(pages_.Search);
  RebuildColumns();
  // The rules follow the controls from here on; the columns take the width
  // of wherever the list now is.
  ApplyFormRules();
  AutoSizeColumns();
  view_->viewport()->update();

  // A box whose list is still empty starts it with its current text.
  for (TMRUComboBox* box : boxes_.All()) {
    if (box->List().Count() == 0) {
      const QString text = box->currentText();
      box->AddItem(text);
      box->setEditText(text);
    }
  }
}

void TMainForm::LoadAndApplySettings() {
  TAppSettings loaded;
  LoadDefaultSettings(loaded, placement_->Screen(), portableMode_);
  // The language survives a reload of a store that has none yet.
  if (!settings_.Language.isEmpty()) loaded.Language = settings_.Language;
  ::trawlix::LoadSettings(loaded, store_);
  settings_ = loaded;
  ApplySettingsToWindow(loaded);
}

void TMainForm::ApplySettingsToWindow(const TAppSettings& settings) {
  ApplySettingsToControls({commands_, *pages_.Search, *pages_.Setup, *pages_.Predefined}, settings);

  // The store keeps the frame's corner and the client size.
  placement_->Place(QRect(settings.Left, settings.Top, settings.Width, settings.Height));
  view_->SetGridLines(settings.White);
  model_->SetBands(settings.cbLines);
  if (settings.Maximized) setWindowState(windowState() | Qt::WindowMaximized);

  phraseIsHex_ = settings.RB_Hex;
  // The recycle-bin scan never comes back from the store.
  commands_.RecycleBin->setChecked(false);
  ApplySimpleModeOptions();
  pages_.Setup->SetStatusBarMode(settings.SBSearch);
  if (portableMode_) {
    // A portable copy never touches the desktop's autostart or menus.
    pages_.Setup->ShellBox()->setChecked(false);
    pages_.Setup->AutoStartBox()->setChecked(false);
    pages_.Setup->MinimizedBox()->setChecked(false);
  }
  model_->SetIconsShown(settings.Icons);
  pages_.ExcludeTree->SetMarks(ExclusionMarksFromSettings(settings));
  pages_.ExcludeTree->SetExclusionsOn(commands_.ExcludePaths->isChecked());
  pages_.ExcludeTree->SetWarnIfDeleteCustom(pages_.Setup->WarnIfDeleteCustomBox()->isChecked());
  UpdateExclusionIndicator();
  choices_.TipsShown = settings.Tips;
  choices_.SkinIndex = settings.CB_Color;
}

TAppSettings TMainForm::CollectSettings() const {
  TAppSettings settings = settings_;
  ReadSettingsFromControls({commands_, *pages_.Search, *pages_.Setup, *pages_.Predefined},
                           settings);
  const QRect frame = placement_->FrameRect();
  if (!isMaximized() && !isMinimized()) {
    settings.Height = height();
    settings.Width = width();
    settings.Top = frame.top();
    settings.Left = frame.left();
  }
  settings.Maximized = isMaximized();
  const std::vector<int> widths = view_->ColumnWidths();
  int* columns[5] = {&settings.CW0, &settings.CW1, &settings.CW2, &settings.CW3, &settings.CW4};
  for (std::size_t i = 0; i < widths.size() && i < 5; ++i)
    *columns[i] = widths[i];
  settings.SBSearch = pages_.Setup->StatusBarMode();
  settings.CB_Color = choices_.SkinIndex;
  settings.cbCompact = false;
  StoreExclusionMarks(pages_.ExcludeTree->Marks(), settings);
  return settings;
}

bool TMainForm::StoreSettings(QString* failure) {
  const TAppSettings settings = CollectSettings();
  SettingsSaveInputs inputs;
  inputs.WindowIsNormal = !isMaximized() && !isMinimized();
  inputs.ListHasFifthColumn = choices_.ExtensionColumn;
  // Desktop life: each save in registry mode re-applies the file-manager entries.
  inputs.SyncShellIntegration = [this](bool on) { desktopLife_->SyncShellIntegration(on); };
  const bool stored = ::trawlix::SaveSettings(settings, store_, inputs, failure);
  settings_.Height = settings.Height;
  settings_.Width = settings.Width;
  settings_.Top = settings.Top;
  settings_.Left = settings.Left;
  return stored;
}

void TMainForm::SaveSettings() {
  // A failed save is shown once (not at every change while it lasts); the
  // stored file keeps its old values and a later try stores the controls'.
  static QString shownFailure;
  QString failure;
  const bool stored = StoreSettings(&failure);
  ReportSetAsideSettings(this, closing_);
  if (stored) {
    shownFailure.clear();
    return;
  }
  if (!closing_ && !saveRetryPending_) {
    // Another process may hold the store's lock for a while: the save is
    // tried again in the background rather than waited for here.
    saveRetryPending_ = true;
    QTimer::singleShot(kSaveRetryMilliseconds, this, [this] {
      saveRetryPending_ = false;
      if (!closing_) SaveSettings();
    });
  }
  if (failure.isEmpty() || failure == shownFailure || closing_) return;
  shownFailure = failure;
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), failure, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TMainForm::SaveForSessionEnd() {
  SaveSettings();
  SaveSearchBoxLists();
  listsSaved_ = false;
}

bool TMainForm::StoreEverythingAtEnd(QString* failure) {
  // Each try waits only a moment for the store's lock; a store another
  // process keeps locked gets a few more tries, then the end goes on.
  QElapsedTimer clock;
  clock.start();
  bool settingsStored = false;
  for (;;) {
    if (!settingsStored) settingsStored = StoreSettings(failure);
    if (settingsStored && SaveSearchBoxLists()) return true;
    if (clock.elapsed() >= kEndSaveMilliseconds) break;
    // The window is hidden by now: nothing on screen waits for this.
    QThread::msleep(kEndSaveRetryPauseMilliseconds);
  }
  if (failure->isEmpty()) {
    *failure = QStringLiteral("The settings could not be saved to \"%1\".")
                   .arg(QString::fromStdString(store_.RegistryHivePath));
  }
  if (settingsStored) {
    *failure = QStringLiteral("The search boxes' history could not be saved to \"%1\".")
                   .arg(portableMode_ ? folders_.Portable
                                      : QString::fromStdString(store_.RegistryHivePath));
  }
  return false;
}

void TMainForm::setVisible(bool visible) {
  if (visible && !testAttribute(Qt::WA_WState_Created)) placement_->BeforeCreate();
  QWidget::setVisible(visible);
}

void TMainForm::ApplyFirstShow() {
  if (!placement_->StartFirstShow()) return;
  ApplySkin(settings_.CB_Color);
  ribbon_->SelectTab(tabs_[TabSearch]);
  if (firstRun_) {
    pages_.Setup->MinimizedBox()->setChecked(true);
    firstRun_ = false;
  }
  // The file-name box takes the first keys typed, as in any search tool.
  boxes_.FileName->setFocus(Qt::OtherFocusReason);
  boxes_.FileName->lineEdit()->selectAll();
  rules_->LoadRecentRulesList();
  // The new-features wizard is offered once per store, at the next tick.
  if (settings_.LastWizard < TWizardForm::kVersion) {
    settings_.LastWizard = TWizardForm::kVersion;
    languages_->OfferWizardAtNextTick();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  searchRun_->Stop();
  // Desktop life: closing to the tray keeps the program and its hot keys.
  if (desktopLife_->ClosesToTray()) {
    SaveSettings();
    event->ignore();
    desktopLife_->HideToTray();
    return;
  }
  closing_ = true;
  desktopLife_->UnregisterHotKeys();
  QString failure;
  // A store that stays locked gets its further tries with the window gone.
  const bool stored = StoreSettings(&failure) && SaveSearchBoxLists();
  ReportSetAsideSettings(this, true);
  if (!stored) {
    hide();
    failure.clear();
    endedUnsaved_ = !StoreEverythingAtEnd(&failure);
    // Given up on and reported: the destruction does not try again.
    if (endedUnsaved_) listsSaved_ = true;
  }
  if (endedUnsaved_) {
    const QString message =
        failure + QStringLiteral(" The settings and search history of this session are lost.");
    // An end asked by the session or a signal has nobody to read a message.
    if (desktopLife_->EndsUnattended()) {
      qWarning("%s", qPrintable(message));
    } else {
      QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok);
      box.exec();
    }
  }
  event->accept();
  emit Closed();
}

}  // namespace trawlix
