// The desktop life of the main window: the start, the tray, the hand-over
// from a later start, the hot keys, the file manager's entry, the user guide
// and the restart.
#include "gui/mainform/DesktopLifeController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include "core/config/AppSettings.h"
#include "core/desktop/DesktopEntry.h"
#include "core/desktop/HelpFile.h"
#include "core/desktop/HotKeyNames.h"
#include "core/desktop/ShellIntegration.h"
#include "core/desktop/StartCommand.h"
#include "core/text/Translate.h"
#include "gui/desktop/GlobalHotKeys.h"
#include "gui/mainform/DesktopQuestionForm.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

DesktopLifeController::DesktopLifeController(DesktopLifeParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  // Made before the first language is applied, which words the tray menu
  // and takes the About group's caption from it.
  BuildTray();
}

void DesktopLifeController::StartDesktopLife(const QStringList& arguments) {
  ConnectControls();

  hotKeys_ = new GlobalHotKeys(this);
  connect(hotKeys_, &GlobalHotKeys::Pressed, this, [this](int row) { HotKeyPressed(row); });
  starting_ = true;
  parts_.Extras->SetModifiers(parts_.Settings->ShortcutB);
  E_ShortcutKeyDown(0);  // shows the stored key; nothing registers while starting
  starting_ = false;
  if (parts_.HotKey->isChecked()) RegisterHotKeys();
  UpdateHotKeyControls();
  if (!TrayAvailable()) {
    // The choice is kept for a desktop with a tray; here it could only
    // leave the window with no way back. The note is shown on hovering
    // rather than stored as the box's hint, which the language files own.
    QCheckBox* toTray = parts_.Setup->CloseToTrayBox();
    toTray->setEnabled(false);
    toTray->installEventFilter(this);
  }

  // A portable copy never touches the desktop's autostart entry.
  if (!parts_.Portable) {
    SyncAutostart(parts_.Setup->AutoStartBox()->isChecked(),
                  QCoreApplication::applicationFilePath(), ConfigHomeFolder());
  }

  QComboBox* location = parts_.Location;
  const StartCommand command = ReadStartCommand(arguments, location->currentText());
  if (command.Location) location->setEditText(*command.Location);
  location->setEditText(LocationAfterStart(location->currentText()));
  startHidden_ = command.AutoStart && parts_.Setup->MinimizedBox()->isChecked();
}

QString DesktopLifeController::CloseToTrayNote() const {
  if (TrayAvailable()) return {};
  return Translate(
      QStringLiteral("This desktop shows no system tray: closing the window ends the program"));
}

bool DesktopLifeController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == parts_.Setup->CloseToTrayBox()) {
    const QString note = CloseToTrayNote();
    if (!note.isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), note,
                         parts_.Setup->CloseToTrayBox());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool DesktopLifeController::TrayAvailable() const {
  return parts_.TrayAvailable ? parts_.TrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void DesktopLifeController::ShowAtStart() {
  if (asksAtFirstStart_ && !parts_.Portable) {
    // Before the window shows, so nothing else asks at the same time.
    asksAtFirstStart_ = false;
    DesktopQuestionForm question(parts_.Window->isVisible() ? parts_.Window : nullptr);
    question.exec();
    const DesktopIntegrationAnswer answer = question.Answer();
    ApplyDesktopAnswer(answer.AutoStart, answer.FolderActions);
  }
  if (startHidden_) {
    HideToTray();
  } else {
    parts_.Window->show();
  }
}

void DesktopLifeController::ApplyDesktopAnswer(bool autoStart, bool folderActions) {
  if (parts_.Portable) return;
  parts_.Setup->AutoStartBox()->setChecked(autoStart);
  parts_.Setup->ShellBox()->setChecked(folderActions);
  SyncAutostart(autoStart, QCoreApplication::applicationFilePath(), ConfigHomeFolder());
  SyncShellIntegration(folderActions);
  if (parts_.SaveSettings) parts_.SaveSettings();
}

void DesktopLifeController::BuildTray() {
  // English captions: the language files reach the named items, which are
  // the window's children for that.
  QWidget* window = parts_.Window;
  trayMenu_ = new QMenu(window);
  trayMenu_->setObjectName(QStringLiteral("PM_Tray"));
  QAction* show = trayMenu_->addAction(QStringLiteral("Show Trawlix"));
  show->setObjectName(QStringLiteral("Show1"));
  trayMenu_->addSeparator();
  QAction* help = trayMenu_->addAction(QStringLiteral("Help..."));
  help->setObjectName(QStringLiteral("Help1"));
  trayMenu_->addSeparator();
  QAction* about = trayMenu_->addAction(QStringLiteral("About this program..."));
  about->setObjectName(QStringLiteral("About1"));
  trayMenu_->setToolTipsVisible(true);
  trayMenu_->addSeparator();
  QAction* exit = trayMenu_->addAction(QStringLiteral("Exit"));
  exit->setObjectName(QStringLiteral("Exit1"));
  connect(show, &QAction::triggered, this, [this] { ShowMainWindow(); });
  connect(help, &QAction::triggered, this, [this] { HelpCommand(); });
  connect(about, &QAction::triggered, this, [this] {
    if (parts_.ShowAbout) parts_.ShowAbout();
  });
  connect(exit, &QAction::triggered, this, [this] { TrayExitClick(); });
  // While the about box is up, the menu opens with the two entries that
  // would open a window off.
  connect(trayMenu_, &QMenu::aboutToShow, this, [this, show, about] {
    const bool aboutShown = AboutShown();
    show->setEnabled(!aboutShown);
    about->setEnabled(!aboutShown);
  });

  tray_ = new QSystemTrayIcon(window);
  tray_->setObjectName(QStringLiteral("TrayIcon"));
  tray_->setIcon(parts_.TrayImage);
  tray_->setToolTip(QStringLiteral("Trawlix"));
  tray_->setContextMenu(trayMenu_);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // A left click brings the window back; the right button opens the menu.
    if (why != QSystemTrayIcon::Trigger && why != QSystemTrayIcon::DoubleClick) return;
    if (AboutShown()) return;
    if (parts_.Window->isVisible() && !parts_.Window->isMinimized()) return;
    ShowMainWindow();
  });
}

void DesktopLifeController::ConnectControls() {
  connect(parts_.HotKey, &QAbstractButton::clicked, this, [this] { CB_HotkeyClick(); });
  connect(parts_.Extras, &ExtrasPageWidget::ModifierClicked, this,
          [this](int bit, bool on) { HotKeyModifierClick(bit, on); });
  connect(parts_.Extras, &ExtrasPageWidget::ShortcutKeyPressed, this,
          [this](int key) { E_ShortcutKeyDown(key); });
  connect(parts_.Setup->ShellBox(), &QAbstractButton::clicked, this, [this] { CB_ShellClick(); });
  connect(parts_.Setup->AutoStartBox(), &QAbstractButton::clicked, this,
          [this] { CB_AutoStartClick(); });
}

void DesktopLifeController::HideToTray() {
  // Without a tray the window is minimised, so it is never out of reach.
  if (!TrayAvailable()) {
    parts_.Window->showMinimized();
    return;
  }
  tray_->show();
  parts_.Window->hide();
}

void DesktopLifeController::ShowMainWindow() {
  QWidget* window = parts_.Window;
  if (window->isMinimized()) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->activateWindow();
    return;
  }
  if (window->isVisible()) {
    window->raise();
    window->activateWindow();
    return;
  }
  if (parts_.ShowSearchTab) parts_.ShowSearchTab();
  window->show();
  window->raise();
  window->activateWindow();
  if (tray_) tray_->hide();
}

void DesktopLifeController::ReceiveActivation(const QString& text) {
  const QStringList arguments = ActivationArguments(text);
  if (!arguments.isEmpty()) {
    if (const std::optional<QString> location = LocationFromArgument(arguments.first()))
      parts_.Location->setEditText(*location);
  }
  // The later start asked for this window: it comes back from the tray or
  // the task bar, or forward from behind others; not over the about box.
  if (AboutShown()) return;
  ShowMainWindow();
}

bool DesktopLifeController::ClosesToTray() const {
  return !closeToQuit_ && parts_.Setup->CloseToTrayBox()->isChecked() && TrayAvailable();
}

void DesktopLifeController::TrayExitClick() {
  if (parts_.SaveSettings) parts_.SaveSettings();
  if (!parts_.Window->isVisible()) tray_->hide();
  closeToQuit_ = true;
  parts_.Window->close();
}

// The three system-wide hot keys (the keyboard's Search key, Win+F and the
// user's own combination) and their controls on the Extras page: the
// "Enable HotKey" toggle, the key editor and the modifier boxes.

bool DesktopLifeController::IsHotKeyRegistered(HotKeyRow row) const {
  return hotKeys_ && hotKeys_->IsRegistered(row);
}

void DesktopLifeController::RegisterHotKeys() {
  hotKeys_->Register(HotKeySearch, 0, kSearchKeyCode);
  hotKeys_->Register(HotKeyWinF, kHotKeyWin, kKeyCodeF);
  hotKeys_->Register(HotKeyCustom, parts_.Settings->ShortcutB, parts_.Settings->ShortcutK);
}

void DesktopLifeController::UnregisterHotKeys() {
  if (!hotKeys_) return;
  for (const HotKeyRow row : {HotKeySearch, HotKeyWinF, HotKeyCustom})
    hotKeys_->Unregister(row);
}

void DesktopLifeController::ReregisterCustomHotKey() {
  if (starting_) return;
  hotKeys_->Unregister(HotKeyCustom);
  // Only while the hot keys are on: a released toggle keeps them all off.
  if (parts_.HotKey->isChecked())
    hotKeys_->Register(HotKeyCustom, parts_.Settings->ShortcutB, parts_.Settings->ShortcutK);
  UpdateHotKeyControls();
}

void DesktopLifeController::UpdateHotKeyControls() {
  ExtrasPageWidget* extras = parts_.Extras;
  const bool enabled = parts_.HotKey->isChecked();
  extras->ShortcutEdit()->setEnabled(enabled);
  for (const int bit : {kHotKeyAlt, kHotKeyCtrl, kHotKeyShift, kHotKeyWin})
    extras->ModifierBox(bit)->setEnabled(enabled);
  extras->HotKeyGroup()->setEnabled(enabled);
  const bool refused = enabled && !hotKeys_->IsRegistered(HotKeyCustom);
  extras->WarningPicture()->setVisible(refused);
  extras->WarningLabel()->setVisible(refused);
  const QString why =
      GlobalHotKeys::IsAvailable()
          ? Translate(QStringLiteral("Another program uses this combination, or the key does not "
                                     "exist on this keyboard"))
          : Translate(QStringLiteral(
                "This desktop session does not let programs register global hot keys"));
  extras->WarningLabel()->setToolTip(refused ? why : QString());
}

void DesktopLifeController::CB_HotkeyClick() {
  if (parts_.HotKey->isChecked()) {
    RegisterHotKeys();
  } else {
    UnregisterHotKeys();
  }
  UpdateHotKeyControls();
}

void DesktopLifeController::HotKeyModifierClick(int bit, bool on) {
  if (on) {
    parts_.Settings->ShortcutB |= bit;
  } else {
    parts_.Settings->ShortcutB &= ~bit;
  }
  ReregisterCustomHotKey();
}

void DesktopLifeController::E_ShortcutKeyDown(int qtKey) {
  // 0 shows the stored key (at start-up); a key press replaces it.
  if (qtKey != 0) parts_.Settings->ShortcutK = VirtualKeyOfQtKey(qtKey);
  parts_.Extras->ShortcutEdit()->setText(HotKeyEditorText(parts_.Settings->ShortcutK));
  ReregisterCustomHotKey();
}

bool DesktopLifeController::AboutShown() const {
  return parts_.AboutShown && parts_.AboutShown();
}

void DesktopLifeController::HotKeyPressed(int) {
  if (!parts_.HotKey->isChecked() || AboutShown()) return;
  ShowMainWindow();
}

// "Contextual Menu Integration": the file manager's "Search... (with
// Trawlix)" entry for folders, written or removed when the box is clicked and
// again at every save of the settings in registry mode.

void DesktopLifeController::CB_ShellClick() {
  // The entries are the user's own: no administrator rights are needed.
  if (!parts_.Window->isVisible() || parts_.Portable) return;
  SyncShellIntegration(parts_.Setup->ShellBox()->isChecked());
}

void DesktopLifeController::CB_AutoStartClick() {
  // Written or removed at once, so turning it off leaves nothing behind.
  if (parts_.Portable) return;
  SyncAutostart(parts_.Setup->AutoStartBox()->isChecked(), QCoreApplication::applicationFilePath(),
                ConfigHomeFolder());
}

void DesktopLifeController::SyncShellIntegration(bool on) {
  if (parts_.Portable) return;
  ShellIntegrationPlace place;
  place.HivePath = parts_.RegistryHivePath;
  place.DataHome = DataHomeFolder();
  place.ConfigHome = ConfigHomeFolder();
  place.ProgramFolder = parts_.ProgramFolder;
  ApplyShellIntegration(on, Translate(QStringLiteral("Search... (with Trawlix)")), place);
}

// The help command (the "?" button, "Manual (user guide)", the tray menu's
// "Help..." and F1), opened in the desktop's browser.
void DesktopLifeController::HelpCommand() {
  if (const std::optional<QString> path =
          HelpFilePath(parts_.HelpFolder, parts_.Settings->Language)) {
    if (parts_.OpenHelpFile) {
      parts_.OpenHelpFile(*path);
      return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(*path))) return;
    // No program is set to open web pages: say where the guide is.
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("No program could open the user guide. Open this file "
                                          "with a web browser:")) +
                     QStringLiteral("\r\r") + QDir::toNativeSeparators(*path) + BodyEnding(),
                 kFirstButtonId, Translate(QStringLiteral("OK")));
    return;
  }
  QString content = Translate(QStringLiteral("Unable to locate the %S help file"));
  content.replace(QStringLiteral("%S"), QLatin1String(kHelpFileName));
  ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")), content + BodyEnding(),
               kFirstButtonId, Translate(QStringLiteral("OK")));
}

void DesktopLifeController::RestartApplication() {
  // The old copy must not stay in the tray holding the hot keys, nor save
  // over the successor's settings when it ends later.
  restartWanted_ = true;
  closeToQuit_ = true;
  if (tray_) tray_->hide();
  // Released before the successor starts, which registers the same keys.
  UnregisterHotKeys();
  parts_.Window->close();
  if (parts_.RestartApplication) parts_.RestartApplication();
}

bool DesktopLifeController::StartSuccessor() {
  // The successor must not hand over to this instance, which is ending.
  QProcess successor;
  successor.setProgram(QCoreApplication::applicationFilePath());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TRAWLIX_RESTART_OF"),
                     QString::number(QCoreApplication::applicationPid()));
  successor.setProcessEnvironment(environment);
  return successor.startDetached();
}

void DesktopLifeController::EndUnattended() {
  unattended_ = true;
  closeToQuit_ = true;
  if (tray_) tray_->hide();
  parts_.Window->close();
}

}  // namespace trawlix
