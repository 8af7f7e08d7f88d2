// The main window's life on the desktop: what the start does after the
// settings are loaded (hot keys, autostart entry, command line), the tray
// icon and its menu, hiding to and coming back from the tray, the hand-over
// from a later start, the three system-wide hot keys and their editor, the
// file manager's "Search..." entry, the user guide and the restart.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QComboBox;
class QMenu;
class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace trawlix {

class ExtrasPageWidget;
class GlobalHotKeys;
class SetupPageWidget;
struct TAppSettings;

// What the desktop life uses of the window.
struct DesktopLifeParts {
  QWidget* Window = nullptr;     // shown, hidden to the tray, closed; owns the tray
  QIcon TrayImage;               // the tray shows the window's icon
  QString HelpFolder;            // the user guides, one folder per language
  QString ProgramFolder;         // the file manager's entry starts the program there
  std::string RegistryHivePath;  // where the entry is noted in registry mode
  bool Portable = false;         // a portable copy never touches the desktop
  // The settings record the window keeps: the hot key's combination is
  // edited there, the language picks the guide.
  TAppSettings* Settings = nullptr;
  QToolButton* HotKey = nullptr;  // CB_HotKey, the "Enable HotKey" toggle
  ExtrasPageWidget* Extras = nullptr;
  SetupPageWidget* Setup = nullptr;
  QComboBox* Location = nullptr;  // MRU_CB4, set by the command line
  std::function<void()> SaveSettings;
  std::function<void()> ShowAbout;
  // Whether the about box is up: the tray, the hot keys and a later start
  // leave the window alone meanwhile.
  std::function<bool()> AboutShown;
  std::function<void()> ShowSearchTab;  // coming back from the tray
  // Starts the successor once this window has closed for good; unset: the
  // program does that after its own clean-up.
  std::function<void()> RestartApplication;
  // Unset: the desktop's browser opens the guide.
  std::function<void(const QString& path)> OpenHelpFile;
  // Whether the desktop shows a system tray now; unset asks Qt.
  std::function<bool()> TrayAvailable;
};

class DesktopLifeController : public QObject {
  Q_OBJECT

 public:
  explicit DesktopLifeController(DesktopLifeParts parts, QObject* parent = nullptr);

  // Once the settings are loaded: the tray, the hot keys, the autostart
  // entry and the command line of the start.
  void StartDesktopLife(const QStringList& arguments);
  // The first showing, or the tray for a minimised start with the session.
  // With `ask`, ShowAtStart first asks about the autostart entry and the
  // folder actions (the first start of a store that is not portable).
  void SetAsksAtFirstStart(bool ask) { asksAtFirstStart_ = ask; }
  void ShowAtStart();
  // The first start's answer: the Setup boxes set, the entries written.
  void ApplyDesktopAnswer(bool autoStart, bool folderActions);
  // Without a tray, closing and Esc end the program like the close button.
  bool TrayAvailable() const;
  // Why "Close to Tray Bar" is disabled (its tool tip); empty with a tray.
  QString CloseToTrayNote() const;
  bool StartsHidden() const { return startHidden_; }
  void HideToTray();
  void ShowMainWindow();
  // A later start's hand-over: its folder, and this window brought back.
  void ReceiveActivation(const QString& text);
  // True when a close only hides the window (the "Close to Tray Bar" option).
  bool ClosesToTray() const;
  // The next close ends the program whatever "Close to Tray Bar" says.
  void QuitAtNextClose() { closeToQuit_ = true; }
  // The end asked from outside (a signal, the session's end): the window
  // closes for good, saving, with nobody there to answer a question.
  void EndUnattended();
  bool EndsUnattended() const { return unattended_; }
  QSystemTrayIcon* TrayIcon() const { return tray_; }
  QMenu* TrayMenu() const { return trayMenu_; }

  // The hot keys by row: 0 the Search key, 1 Win+F, 2 the user's own.
  enum HotKeyRow { HotKeySearch, HotKeyWinF, HotKeyCustom };
  bool IsHotKeyRegistered(HotKeyRow row) const;
  void UnregisterHotKeys();

  // The file manager's entry, written or removed (also at every save).
  void SyncShellIntegration(bool on);
  // The user guide in the current language, else the English one.
  void HelpCommand();
  // This copy closes for good first (saving, releasing the hot keys), then
  // the successor is started: by RestartApplication of the parts when set,
  // else by the program once its single-instance socket is gone too.
  void RestartApplication();
  bool RestartWanted() const { return restartWanted_; }
  // Starts this program again, naming this process as the one it replaces.
  static bool StartSuccessor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTray();
  bool AboutShown() const;
  void ConnectControls();
  void TrayExitClick();
  void RegisterHotKeys();
  void ReregisterCustomHotKey();
  void UpdateHotKeyControls();
  void CB_HotkeyClick();
  void HotKeyModifierClick(int bit, bool on);
  void E_ShortcutKeyDown(int qtKey);
  void HotKeyPressed(int row);
  void CB_ShellClick();
  void CB_AutoStartClick();

  DesktopLifeParts parts_;
  GlobalHotKeys* hotKeys_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  bool startHidden_ = false;
  bool closeToQuit_ = false;
  bool unattended_ = false;
  bool restartWanted_ = false;
  bool starting_ = false;  // the stored combination is being shown, not edited
  bool asksAtFirstStart_ = false;
};

}  // namespace trawlix
