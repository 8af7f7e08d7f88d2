// The main window: the ribbon with its seven tabs, the page area, the status
// bar, the search engine it drives and the settings it shows. The window's
// handlers read controls into records and call core functions; the search
// side, the settings side and the interface modes are implemented in
// MainFormSearch.cpp, MainFormSettings.cpp and MainFormModes.cpp.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/config/AppFolders.h"
#include "core/config/AppSettings.h"
#include "core/config/SettingsStore.h"
#include "core/search/FoundFileList.h"
#include "core/search/SearchFormState.h"
#include "core/search/SearchRunController.h"
#include "core/search/SearchSummary.h"
#include "core/search/SpecialFolders.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/LanguageController.h"
#include "gui/mainform/MainFormCommands.h"
#include "gui/mainform/MainFormPages.h"
#include "gui/mainform/MainFormSearchBoxes.h"
#include "gui/mainform/MainFormViewChoices.h"
#include "gui/mainform/SetupSnapshot.h"
#include "gui/mainform/UpdateCheckController.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace trawlix {

class AboutController;
class AdvancedPageWidget;
class ExcludeTreeWidget;
class ExtrasPageWidget;
class FileActionsController;
class FoundFilesModel;
class ListOutputController;
class MainStatusBar;
class FoundFilesView;
class PredefinedLocationsWidget;
class RibbonGroup;
struct RibbonCommandEntry;
struct RibbonLayout;
class RibbonWidget;
class RulesController;
class SearchPageWidget;
class SetupPageWidget;
class TDialogForm;
class TEditForm;
class TMRUComboBox;
class WindowKeys;
class WindowPlacement;
class PluginsController;
class PluginsPageWidget;

// Where the window finds its folders and how big the screen is; unset
// members come from the running program (the executable's folder, the
// primary screen). Tests point the folders at a temporary tree.
struct MainFormEnvironment {
  std::optional<TAppFolders> Folders;
  std::optional<ScreenSize> Screen;
  // Runs when the user accepts a restart to apply Setup changes; unset
  // starts the program again and quits this one.
  std::function<void()> RestartApplication;
  // Desktop life: the program's command-line arguments (without the program),
  // and how the user guide is opened (unset: the desktop's browser).
  QStringList Arguments;
  std::function<void(const QString& path)> OpenHelpFile;
  // Languages and wizard: the first run's language question and the
  // new-features wizard's one-time offer. Unset follows the environment
  // variable TRAWLIX_NO_FIRST_RUN_OFFERS (an unattended start asks nothing).
  std::optional<bool> FirstRunOffers;
  // Whether the desktop shows a system tray; unset asks Qt.
  std::function<bool()> TrayAvailable;
};

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(const MainFormEnvironment& environment = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The search run: from just after the window has laid itself out for a
  // search to the end of its finish handler, IsRunning() is true.
  SearchRunController& SearchRun() { return *searchRun_; }
  // The ribbon's tabs, groups and commands (MainFormRibbon.cpp).
  static const RibbonLayout& RibbonTable();

  // The search controls as a record, and back (opening a rules file).
  SearchFormState ReadSearchForm() const;
  void WriteSearchForm(const SearchFormState& state);

  // The settings as the controls show them now, and a save to the store.
  TAppSettings CollectSettings() const;
  void SaveSettings();
  // True when the close for good left settings or lists unsaved (the store
  // stayed locked by another process); the failure was reported.
  bool EndedUnsaved() const { return endedUnsaved_; }
  // The session is ending: the settings and lists are stored now, and again
  // at the close should the session go on.
  void SaveForSessionEnd();
  // The first showing places the window where the settings say.
  void setVisible(bool visible) override;

  // The rules files and the recent-rules list; copying, exporting and
  // printing the list.
  RulesController& Rules() { return *rules_; }
  ListOutputController& ListOutput() { return *listOutput_; }

  // The desktop life (tray, hot keys, hand-over, autostart, help, restart),
  // the update check and the languages with the wizard, each its own
  // controller (DesktopLifeController.h, UpdateCheckController.h,
  // LanguageController.h).
  DesktopLifeController& DesktopLife() { return *desktopLife_; }
  UpdateCheckController& UpdateCheck() { return *updateCheck_; }
  LanguageController& Languages() { return *languages_; }

  // The Plugins tab and the About tab (PluginsController.h, AboutController.h).
  PluginsController& Plugins() { return *plugins_; }
  AboutController& About() { return *about_; }

  // The ribbon tabs by index, in the order they were added.
  enum Tab { TabSearch, TabList, TabAdvanced, TabExtras, TabSetup, TabPlugins, TabAbout };

 public slots:
  void B_FindClick();
  void B_StopClick();
  void B_FindNewClick();
  void ApplySkin(int index);
  void AutoSizeColumns();

 signals:
  // Desktop life: the window closed for good; the program ends.
  void Closed();
  // The engine's begin event has locked the window and the search runs.
  void SearchStarted();
  // After the finish handler has unlocked the window.
  void SearchFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction (MainForm.cpp, the ribbon in MainFormRibbon.cpp).
  void BuildRibbon();
  // `choices` is the group's exclusive set, made at its first Choice row.
  void AddRibbonCommand(RibbonGroup* group, const RibbonCommandEntry& command,
                        QButtonGroup*& choices);
  // The groups' contents that no table row describes.
  void AddItemCommandButtons(RibbonGroup* group);
  void AddLanguageName(RibbonGroup* group);
  void AddSkinButtons(RibbonGroup* group);
  void BuildPages();
  void ConnectHandlers();

  // The search (MainFormSearch.cpp).
  void BuildSearchLocks();
  void LockForSearch();
  void UnlockAfterSearch();
  // The search run's signals turned into widget changes.
  void ConnectSearchRun();
  void ShowWaitBox(const QString& text);
  void HideWaitBox();
  void LV_FoundFilesColumnClick(int column);

  // The lock disables the focused box, which pushes the focus on; after the
  // search it goes back there, or to the list when the box is out of sight.
  void RestoreFocusAfterSearch();

  // Desktop life and the update check (MainFormLife.cpp): their controllers
  // made and wired; the desktop life starts once the language is applied.
  void MakeDesktopLife(const MainFormEnvironment& environment);

  // The rules files and the list's output, with the application menu's
  // enabling (MainForm.cpp).
  void BuildRulesAndListOutput();

  // Settings (MainFormSettings.cpp).
  void InitialiseSettings();
  void LoadAndApplySettings();
  void ApplySettingsToWindow(const TAppSettings& settings);
  void ApplyFirstShow();
  void SetupSearchBoxStores();
  bool SaveSearchBoxLists();
  bool StoreSettings(QString* failure);
  bool StoreEverythingAtEnd(QString* failure);

  // Modes, skins, tabs and the consistency handlers (MainFormModes.cpp).
  void CB_SimpleClick();
  void CB_XTClick();
  bool RibbonBarTabChanging(int newTab);
  void RibbonBarTabChanged(int newTab);
  void AskToApplySetupChanges();
  // Simple mode's fixed options, set when it is turned on (CB_Advanced's click).
  void ApplySimpleModeOptions();
  // Shows, hides, enables and disables by the form rules (core/search/FormRules.h);
  // connected to every toggle the rules read.
  void ApplyFormRules();
  void PlaceFoundFilesList(bool onSearchPage);
  void B_PredefinedClick();
  void B_BrowseClick();
  void CB_ExcludePathClick();
  void UpdateExclusionIndicator();
  void RB_HexClick();
  void RB_TextClick();
  void CB_WhiteClick();
  void CB_LinesClick();
  void CB_IconsClick();
  void CB_TipsClick();
  void Timer1Timer();
  PhraseMode CurrentPhraseMode() const;
  // Regular expressions (MainFormPatterns.cpp): the boxes whose pattern does
  // not compile are marked with the reason as they are typed, the options a
  // pattern makes meaningless are disabled, and a search with a bad pattern is
  // refused (true) with the reason in the status bar.
  void ConnectPatternChecks();
  void UpdatePatternControls();
  bool RefuseBadPatterns();
  void RebuildColumns();

  // Folders and store.
  TAppFolders folders_;
  // Read once at start-up: the predefined locations, the exclusions and the
  // recycle-bin search all use this one table.
  SpecialFolders specialFolders_;
  bool portableMode_ = false;
  SettingsStoreLocation store_;
  // Values without a control of their own (language, wizard, drives, marks,
  // hot key ...) are kept here as loaded and written back unchanged.
  TAppSettings settings_;
  bool firstRun_ = false;
  // The window's size and place on screen (WindowPlacement.h).
  WindowPlacement* placement_ = nullptr;
  // The restart snapshot of the Setup tab.
  SetupSnapshot setupSnapshot_;
  // The list's column layout, the colours and the tooltips, as chosen.
  MainFormViewChoices choices_;
  bool phraseIsHex_ = false;  // the phrase box shows hexadecimal digits
  bool listsSaved_ = false;
  bool endedUnsaved_ = false;
  bool saveRetryPending_ = false;

  // Rules files; copying, exporting and printing the list.
  RulesController* rules_ = nullptr;
  ListOutputController* listOutput_ = nullptr;

  // The search.
  std::unique_ptr<SearchRunController> searchRun_;
  bool abortCursor_ = false;
  // The rules file whose search "Compare with Last Run" started; empty otherwise.
  QString compareRulesPath_;
  bool closing_ = false;
  QPointer<QWidget> focusBeforeSearch_;

  // Widgets.
  RibbonWidget* ribbon_ = nullptr;
  int tabs_[7] = {0, 1, 2, 3, 4, 5, 6};
  MainFormCommands commands_;
  // What a running search disables and its end enables again; the commands
  // on found rows, which a search disables too (BuildSearchLocks).
  std::vector<QWidget*> lockedDuringSearch_;
  std::vector<QAction*> rowCommands_;
  // One page per ribbon tab, and the location widgets they share.
  MainFormPages pages_;
  FoundFilesModel* model_ = nullptr;
  FoundFilesView* view_ = nullptr;
  MainFormSearchBoxes boxes_;
  // The status bar with its panels (MainStatusBar.h).
  MainStatusBar* statusBar_ = nullptr;
  // Ticks once a second: the clock, the wizard's offer, the update check.
  QTimer* timer1_ = nullptr;
  QMenu* stopMenu_ = nullptr;
  QPointer<TDialogForm> waitBox_;
  // The commands on found files (FileActionsController.h).
  FileActionsController* fileActions_ = nullptr;
  // The keys the window sees before the focused control (WindowKeys.h).
  WindowKeys* keys_ = nullptr;

  // Desktop life and the update check.
  DesktopLifeController* desktopLife_ = nullptr;
  // The last width not forced by the controls' minimum; a language with
  // shorter captions returns the window to it.
  int chosenWidth_ = 0;
  void ReturnToChosenWidth();
  // Gives a dialog of this window the colour scheme's window colour.
  void ColorDialog(QWidget* dialog) const;
  UpdateCheckController* updateCheck_ = nullptr;
  // Languages and the wizard (MainFormLanguage.cpp): the controller made,
  // and the window's own texts and other windows after each language.
  void StartLanguages(const MainFormEnvironment& environment);
  void FollowLanguage();
  LanguageController* languages_ = nullptr;
  // The about box and the web links.
  AboutController* about_ = nullptr;
  // The plug-in list on the Plugins page.
  PluginsController* plugins_ = nullptr;
};

}  // namespace trawlix
