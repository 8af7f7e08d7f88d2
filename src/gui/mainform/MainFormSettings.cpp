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
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/config/MruList.h"
#include "core/search/ExcludedPathList.h"
#include "core/text/DateTimeFormat.h"
#include "engine/FindFile.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SettingsControlsBinding.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/WizardForm.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/ScreenFit.h"

namespace trawlix {
namespace {

// How long the end keeps trying a store another process holds locked, and
// the pause between its tries; while the window runs, a failed save is tried
// again after kSaveRetryMilliseconds.
constexpr qint64 kEndSaveMilliseconds = 2500;
constexpr unsigned long kEndSaveRetryPauseMilliseconds = 150;
constexpr int kSaveRetryMilliseconds = 3000;

// The language every first run starts in until the language chooser exists.
constexpr char kFirstRunLanguage[] = "English";

// In the order of SearchBoxes().
constexpr const char* kSearchBoxKeys[4] = {kMruFileNameKey, kMruExcludeKey, kMruFindContentKey,
                                           kMruLocationKey};

}  // namespace

void TMainForm::SetupSearchBoxStores() {
  const std::array<TMRUComboBox*, 4> boxes = SearchBoxes();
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
  for (TMRUComboBox* box : SearchBoxes()) {
    if (!box->SaveItems()) return false;
  }
  listsSaved_ = true;
  return true;
}

void TMainForm::InitialiseSettings() {
  advancedPage_->DateKindBox()->setCurrentIndex(0);
  setupPage_->PriorityBox()->setCurrentIndex(static_cast<int>(searchRun_->ThreadPriority()));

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
  TakeSetupSnapshot();
  ApplyDateTimeFormats(setupPage_->DateFormatBox()->currentText(),
                       setupPage_->TimeFormatBox()->currentText());
  advancedPage_->SetDateFormat(setupPage_->DateFormatBox()->currentText());
  advancedPage_->SetPickersToNow();
  UpdateClock(true);

  pages_->setCurrentWidget(searchPage_);
  RebuildColumns();
  // The rules follow the controls from here on; the columns take the width
  // of wherever the list now is.
  ApplyFormRules();
  AutoSizeColumns();
  view_->viewport()->update();

  // A box whose list is still empty starts it with its current text.
  for (TMRUComboBox* box : SearchBoxes()) {
    if (box->List().Count() == 0) {
      const QString text = box->currentText();
      box->AddItem(text);
      box->setEditText(text);
    }
  }
}

void TMainForm::LoadAndApplySettings() {
  TAppSettings loaded;
  LoadDefaultSettings(loaded, screen_, portableMode_);
  // The language survives a reload of a store that has none yet.
  if (!settings_.Language.isEmpty()) loaded.Language = settings_.Language;
  ::trawlix::LoadSettings(loaded, store_);
  settings_ = loaded;
  ApplySettingsToWindow(loaded);
}

void TMainForm::ApplySettingsToWindow(const TAppSettings& settings) {
  ApplySettingsToControls({commands_, *searchPage_, *setupPage_, *predefined_}, settings);

  PlaceWindow(settings);
  view_->SetGridLines(settings.White);
  model_->SetBands(settings.cbLines);
  if (settings.Maximized) setWindowState(windowState() | Qt::WindowMaximized);

  phraseIsHex_ = settings.RB_Hex;
  // The recycle-bin scan never comes back from the store.
  commands_.RecycleBin->setChecked(false);
  ApplySimpleModeOptions();
  setupPage_->SetStatusBarMode(settings.SBSearch);
  if (portableMode_) {
    // A portable copy never touches the desktop's autostart or menus.
    setupPage_->ShellBox()->setChecked(false);
    setupPage_->AutoStartBox()->setChecked(false);
    setupPage_->MinimizedBox()->setChecked(false);
  }
  model_->SetIconsShown(settings.Icons);
  excludeTree_->SetMarks(ExclusionMarksFromSettings(settings));
  excludeTree_->SetExclusionsOn(commands_.ExcludePaths->isChecked());
  excludeTree_->SetWarnIfDeleteCustom(setupPage_->WarnIfDeleteCustomBox()->isChecked());
  UpdateExclusionIndicator();
  tipsShown_ = settings.Tips;
  skinIndex_ = settings.CB_Color;
}

TAppSettings TMainForm::CollectSettings() const {
  TAppSettings settings = settings_;
  ReadSettingsFromControls({commands_, *searchPage_, *setupPage_, *predefined_}, settings);
  const QRect frame = FrameRect();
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
  settings.SBSearch = setupPage_->StatusBarMode();
  settings.CB_Color = skinIndex_;
  settings.cbCompact = false;
  StoreExclusionMarks(excludeTree_->Marks(), settings);
  return settings;
}

bool TMainForm::StoreSettings(QString* failure) {
  const TAppSettings settings = CollectSettings();
  SettingsSaveInputs inputs;
  inputs.WindowIsNormal = !isMaximized() && !isMinimized();
  inputs.ListHasFifthColumn = extensionColumn_;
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
  if (StoreSettings(&failure)) {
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

QList<QRect> TMainForm::ScreenAreas() const {
  // A screen size given by the environment (tests) stands for all screens.
  if (screenGiven_) return {QRect(0, 0, screen_.Width, screen_.Height)};
  return AvailableScreenAreas();
}

void TMainForm::PlaceWindow(const TAppSettings& settings) {
  // The store keeps the frame's corner and the client size.
  const QRect stored(settings.Left, settings.Top, settings.Width, settings.Height);
  const QRect placed = FitRectInto(stored, AreaForRect(stored, ScreenAreas()));
  wantedFrameCorner_ = placed.topLeft();
  wantedSize_ = placed.size();
  resize(placed.size());
  if (!testAttribute(Qt::WA_WState_Created)) move(placed.topLeft());
}

void TMainForm::setVisible(bool visible) {
  if (visible && !testAttribute(Qt::WA_WState_Created)) {
    // Until the window exists a move places the frame's corner; a resize
    // after that, as the layout's minimum size would cause while showing,
    // makes the window manager put the client's corner there instead.
    if (layout()) layout()->activate();
    if (!isMaximized() && wantedSize_.isValid()) {
      // The modes applied since may have lowered the minimum size.
      resize(wantedSize_);
      move(wantedFrameCorner_);
    }
  }
  QWidget::setVisible(visible);
}

QRect TMainForm::FrameRect() const {
  const QWindow* window = windowHandle();
  return window ? geometry().marginsAdded(window->frameMargins()) : frameGeometry();
}

void TMainForm::SettlePlacement() {
  QWindow* window = windowHandle();
  if (!window || !isVisible() || isMaximized() || isMinimized() || isFullScreen()) return;
  const QMargins margins = window->frameMargins();
  if (margins.isNull() && placementWatch_) return;  // not framed yet
  QRect frame = FrameRect();
  if (!cornerSettled_) {
    // The first framing shows whether the frame's corner went where asked.
    cornerSettled_ = true;
    frame.moveTopLeft(wantedFrameCorner_);
  }
  const QRect fitted = FitRectInto(frame, AreaForRect(frame, ScreenAreas()));
  const QSize client = size() - (frame.size() - fitted.size());
  if (fitted.topLeft() != FrameRect().topLeft()) window->setFramePosition(fitted.topLeft());
  if (client != size()) resize(client);
}

void TMainForm::ApplyFirstShow() {
  if (firstShowDone_) return;
  firstShowDone_ = true;
  ApplySkin(settings_.CB_Color);
  ribbon_->SelectTab(tabs_[TabSearch]);
  // The window manager adds its frame only once the window is mapped; then
  // the whole frame is checked against the screen.
  placementWatch_ = true;
  cornerSettled_ = false;
  for (const int delay : {0, 100, 300, 700}) {
    QTimer::singleShot(delay, this, [this] { SettlePlacement(); });
  }
  QTimer::singleShot(1500, this, [this] {
    placementWatch_ = false;
    SettlePlacement();
  });
  if (firstRun_) {
    setupPage_->MinimizedBox()->setChecked(true);
    firstRun_ = false;
  }
  // The file-name box takes the first keys typed, as in any search tool.
  fileNameBox_->setFocus(Qt::OtherFocusReason);
  fileNameBox_->lineEdit()->selectAll();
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
