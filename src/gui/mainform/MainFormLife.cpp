// The main window's life on the desktop: what the start does after the
// settings are loaded (hot keys, autostart entry, command line), the tray
// icon and its menu, hiding to and coming back from the tray, the hand-over
// from a later start, and the end from the tray.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/StartCommand.h"
#include "gui/desktop/GlobalHotKeys.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

void TMainForm::StartDesktopLife(const QStringList& arguments) {
  BuildTray();
  ConnectDesktopLife();

  hotKeys_ = new GlobalHotKeys(this);
  connect(hotKeys_, &GlobalHotKeys::Pressed, this, [this](int row) { HotKeyPressed(row); });
  updatingControls_ = true;
  extrasPage_->SetModifiers(settings_.ShortcutB);
  E_ShortcutKeyDown(0);  // shows the stored key; nothing registers while updating
  updatingControls_ = false;
  if (commands_.HotKey->isChecked()) RegisterHotKeys();
  UpdateHotKeyControls();

  // A portable copy never touches the desktop's autostart entry.
  if (!portableMode_) {
    SyncAutostart(setupPage_->AutoStartBox()->isChecked(), QCoreApplication::applicationFilePath(),
                  ConfigHomeFolder());
  }

  const StartCommand command = ReadStartCommand(arguments, locationBox_->currentText());
  if (command.Location) locationBox_->setEditText(*command.Location);
  locationBox_->setEditText(LocationAfterStart(locationBox_->currentText()));
  startHidden_ = command.AutoStart && setupPage_->MinimizedBox()->isChecked();
}

void TMainForm::ShowAtStart() {
  if (startHidden_) {
    HideToTray();
  } else {
    show();
  }
}

void TMainForm::BuildTray() {
  // English captions: the language files reach the named items.
  trayMenu_ = new QMenu(this);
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
  connect(about, &QAction::triggered, this, [this] { about_->ShowAbout(); });
  connect(exit, &QAction::triggered, this, [this] { TrayExitClick(); });

  tray_ = new QSystemTrayIcon(this);
  tray_->setObjectName(QStringLiteral("TrayIcon"));
  tray_->setIcon(windowIcon().isNull() ? ThemeIcon("system-search", QStyle::SP_ComputerIcon)
                                       : windowIcon());
  tray_->setToolTip(QStringLiteral("Trawlix"));
  tray_->setContextMenu(trayMenu_);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // A left click brings the window back; the right button opens the menu.
    if (why != QSystemTrayIcon::Trigger && why != QSystemTrayIcon::DoubleClick) return;
    if (isVisible() && !isMinimized()) return;
    ShowMainWindow();
  });
}

void TMainForm::ConnectDesktopLife() {
  connect(commands_.HotKey, &QAbstractButton::clicked, this, [this] { CB_HotkeyClick(); });
  connect(extrasPage_, &ExtrasPageWidget::ModifierClicked, this,
          [this](int bit, bool on) { HotKeyModifierClick(bit, on); });
  connect(extrasPage_, &ExtrasPageWidget::ShortcutKeyPressed, this,
          [this](int key) { E_ShortcutKeyDown(key); });
  connect(commands_.Manual, &QAbstractButton::clicked, this, [this] { HelpCommand(); });
  connect(ribbon_->HelpButton(), &QAbstractButton::clicked, this, [this] { HelpCommand(); });
  if (auto* manual = findChild<QAction*>(QStringLiteral("M_Manual")))
    connect(manual, &QAction::triggered, this, [this] { HelpCommand(); });
  connect(setupPage_->ShellBox(), &QAbstractButton::clicked, this, [this] { CB_ShellClick(); });
}

void TMainForm::HideToTray() {
  // Without a tray the window is minimised, so it is never out of reach.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    showMinimized();
    return;
  }
  tray_->show();
  hide();
}

void TMainForm::ShowMainWindow() {
  if (isMinimized()) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    activateWindow();
    return;
  }
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  ribbon_->SelectTab(tabs_[TabSearch]);
  show();
  raise();
  activateWindow();
  tray_->hide();
}

void TMainForm::ReceiveActivation(const QString& text) {
  const QStringList arguments = ActivationArguments(text);
  if (!arguments.isEmpty()) {
    if (const std::optional<QString> location = LocationFromArgument(arguments.first()))
      locationBox_->setEditText(*location);
  }
  // The later start asked for this window: it comes back from the tray or
  // the task bar, or forward from behind others.
  ShowMainWindow();
}

bool TMainForm::ClosesToTray() const {
  return !closeToQuit_ && setupPage_->CloseToTrayBox()->isChecked();
}

void TMainForm::TrayExitClick() {
  SaveSettings();
  if (!isVisible()) tray_->hide();
  closeToQuit_ = true;
  close();
}

}  // namespace trawlix
