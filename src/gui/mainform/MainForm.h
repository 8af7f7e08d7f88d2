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

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"
#include "core/actions/PrintSettings.h"
#include "core/config/AppFolders.h"
#include "core/config/AppSettings.h"
#include "core/config/RulesFile.h"
#include "core/config/SettingsStore.h"
#include "core/search/FoundFileList.h"
#include "core/search/SearchFormState.h"
#include "core/search/SearchRunController.h"
#include "core/search/SearchSummary.h"
#include "core/search/SpecialFolders.h"
#include "core/shell/UpdateCheckTiming.h"
#include "gui/mainform/MainFormCommands.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QPrinter;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace trawlix {

class ActivityBarWidget;
class AdvancedPageWidget;
class BusyAnimationWidget;
class ExcludeTreeWidget;
class ExtrasPageWidget;
class GlobalHotKeys;
class FoundFilesModel;
class FoundFilesView;
class PredefinedLocationsWidget;
class RibbonGroup;
class RibbonStatusBarWidget;
struct RibbonCommandEntry;
struct RibbonLayout;
class RibbonWidget;
class SearchPageWidget;
class SetupPageWidget;
class TClipBrdForm;
class TDialogForm;
class TEditForm;
class TLangForm;
class TMRUComboBox;
class TWizardForm;
class TFileTypeIcons;
class PluginsPageWidget;
class TAboutForm;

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
};

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(const MainFormEnvironment& environment = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  const TAppFolders& AppFolders() const { return folders_; }
  bool IsPortableMode() const { return portableMode_; }
  bool IsFirstRun() const { return firstRun_; }
  // True while a search runs: from just after the window has laid itself out
  // for it to the end of its finish handler.
  bool IsSearchRunning() const { return searchRun_->IsRunning(); }
  SearchRunController& SearchRun() { return *searchRun_; }
  FoundFilesModel& FoundFiles() { return *model_; }
  FoundFilesView& FoundFilesList() { return *view_; }
  RibbonWidget& Ribbon() { return *ribbon_; }
  // The ribbon's commands, as BuildRibbon filled them from RibbonTable().
  const MainFormCommands& Commands() const { return commands_; }
  // The ribbon's tabs, groups and commands (MainFormRibbon.cpp).
  static const RibbonLayout& RibbonTable();

  // The search controls as a record, and back (opening a rules file).
  SearchFormState ReadSearchForm() const;
  void WriteSearchForm(const SearchFormState& state);

  // The settings as the controls show them now, and a save to the store.
  TAppSettings CollectSettings() const;
  void SaveSettings();
  // The first showing places the window where the settings say.
  void setVisible(bool visible) override;

  // Search rules files (MainFormRules.cpp): the record every command goes
  // through, the current file (empty until a rules command ran) and the
  // recent files of the application menu, most recent first.
  const TRulesStruct& RulesRecord() const { return rulesRecord_; }
  const QString& CurrentRulesPath() const { return currentRulesPath_; }
  const QStringList& RecentRules() const { return recentRules_; }
  // The file "New Search" writes, for the current language.
  QString NewSearchRulesFile() const;
  // The form from the record, and the record from the form.
  void ApplyRules();
  void CaptureRules();
  // Makes `path` the current rules file: caption, recent list, Options.ini.
  void SetCurrentRules(const QString& path);

  // The printer every print command uses, kept for the whole run.
  QPrinter& Printer();
  const PrintSettings& CurrentPrintSettings() const { return printSettings_; }
  const ExportGrid& ExportedGrid() const { return exportGrid_; }
  // File-type icons (MainFormIcons.cpp): set until the loader has finished.
  bool IconsLoading() const;
  TFileTypeIcons& FileTypeIcons() { return *fileTypeIcons_; }

  // The update check (MainFormUpdate.cpp). The program's arguments decide
  // whether the automatic check is due: not after a start with "auto".
  void ScheduleStartupUpdateCheck(const QStringList& arguments);
  bool IsUpdateCheckScheduled() const { return updateTiming_.CheckAtStart; }
  // A request is out or its answer not yet handled (the wizard waits for it).
  bool IsUpdateCheckRunning() const { return updateTiming_.Running; }
  // Options.ini [Update] ServerHost, or the maker's server.
  QString UpdateServerHost() const;
  // Test seam: whether the machine is online; unset asks the system.
  void SetInternetConnectedQuery(std::function<bool()> query);

  // The plug-in list (MainFormPlugins.cpp): rebuilt at start-up and after
  // every language change.
  void FillPluginList();
  PluginsPageWidget& PluginsPage() { return *pluginList_; }

  // The about box (MainFormAbout.cpp), made once and shown modally.
  bool IsAboutVisible() const;
  void ShowAbout();

  // The ribbon tabs by index, in the order they were added.
  enum Tab { TabSearch, TabList, TabAdvanced, TabExtras, TabSetup, TabPlugins, TabAbout };
  int TabIndex(Tab tab) const { return tabs_[tab]; }

  // Languages (MainFormLanguage.cpp): the current language and character
  // set, applying a language file, and the other windows' translation.
  const QString& CurrentLanguage() const { return settings_.Language; }
  void SetCurrentLanguage(const QString& name) { settings_.Language = name; }
  int CurrentCharSet() const { return settings_.CharPage; }
  QString LanguageFilePath(const QString& name) const;
  void ApplyLanguage(const QString& name);
  void TranslateOtherWindow(QWidget* window) const;
  void B_LangClick();
  // Every translatable text of this window and of the program's other
  // windows, as the property lines of a language file (Window.Name.Property=
  // Value), in window order.
  QStringList TranslatableLines();
  TLangForm* LangForm() const { return langForm_; }
  // The new-features wizard (MainFormWizard.cpp); true when it ended with
  // Finish (the settings were then saved and the restart asked for).
  bool ShowNewFeaturesWizard(bool forceClassicView);
  // The wizard window, made at its first use and then kept.
  TWizardForm& NewFeaturesWizard();

 public slots:
  void B_FindClick();
  void B_StopClick();
  void B_FindNewClick();
  void ApplyAdvancedMode();
  void ApplyClassicView();
  void RelayoutSearchPanels();
  void ApplySkin(int index);
  void AutoSizeColumns();
  void B_NewSearchClick();
  void B_OpenRulesClick();
  void B_SaveRulesClick();
  void B_SaveRulesAsClick();
  // A click on a "Recent Rules" entry of the application menu.
  void RecentRulesClick(const QString& path);
  // Copying and exporting the list (MainFormCopyExport.cpp).
  void B_CopyListToClipboardClick();
  void B_ExportTextClick();
  void B_ExportExcelClick();
  void B_ExportHTMLClick();
  // Printing the list (MainFormPrint.cpp).
  void B_PrintSetupClick();
  void B_PageSetupClick();
  void B_PrintPreviewClick();
  void B_PrintClick();

 public:
  // Desktop life (MainFormLife.cpp, MainFormHotKeys.cpp, MainFormHelp.cpp):
  // the first showing (or the tray, for a minimised start with the session),
  // the tray, a hand-over from a later start, the user guide.
  void ShowAtStart();
  void HideToTray();
  void ShowMainWindow();
  void ReceiveActivation(const QString& text);
  void HelpCommand();
  bool StartsHidden() const { return startHidden_; }
  QSystemTrayIcon* TrayIcon() const { return tray_; }
  QMenu* TrayMenu() const { return trayMenu_; }
  // The hot keys by row: 0 the Search key, 1 Win+F, 2 the user's own.
  enum HotKeyRow { HotKeySearch, HotKeyWinF, HotKeyCustom };
  bool IsHotKeyRegistered(HotKeyRow row) const;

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
  void BuildStatusBar();
  void ConnectHandlers();
  // The four search boxes in the order of their lists' store keys.
  std::array<TMRUComboBox*, 4> SearchBoxes() const {
    return {fileNameBox_, excludeBox_, phraseBox_, locationBox_};
  }

  // The search (MainFormSearch.cpp).
  void BuildSearchLocks();
  void LockForSearch();
  void UnlockAfterSearch();
  // The search run's signals turned into widget changes.
  void ConnectSearchRun();
  void ShowWaitBox(const QString& text);
  void HideWaitBox();
  void LV_FoundFilesColumnClick(int column);
  // Commands on found files (MainFormFileActions.cpp).
  std::vector<std::size_t> SelectedRows() const;  // in list order
  void LV_FoundFilesSelectItem();
  void RenameSelected();
  void DeleteSelected();
  bool ConfirmPermanentDelete(const std::string& path);
  bool MoveToTrashSetting() const;
  // Open, Explore, Copy and Properties (MainFormOpenCopy.cpp); the context
  // menu and drag-out (MainFormContextMenu.cpp).
  void ConnectFileActions();
  void OpenFirstSelected();
  void OpenSelected();
  void ExploreSelected();
  void CopySelected();
  void ShowProperties();
  void ShowItemsProperties(const std::vector<std::string>& paths);
  void ShowItemMenu(const QPoint& globalPosition);
  void TrashRows(const std::vector<std::size_t>& rows);
  QMimeData* SelectionDragData() const;

  // Keys (MainFormKeys.cpp): presses, releases and shortcut overrides seen
  // by the application-wide filter; true when the window used the key.
  bool HandleKeyEvent(QEvent* event);
  bool HandleKey(QKeyEvent* event);
  void ToggleRibbonKeyboard();
  // The lock disables the focused box, which pushes the focus on; after the
  // search it goes back there, or to the list when the box is out of sight.
  void RestoreFocusAfterSearch();

  // Desktop life (MainFormLife.cpp, MainFormHotKeys.cpp, MainFormHelp.cpp).
  void StartDesktopLife(const QStringList& arguments);
  void BuildTray();
  void TrayExitClick();
  // True when a close only hides the window (the "Close to Tray Bar" option).
  bool ClosesToTray() const;
  void RegisterHotKeys();
  void UnregisterHotKeys();
  void ReregisterCustomHotKey();
  void UpdateHotKeyControls();
  void CB_HotkeyClick();
  void HotKeyModifierClick(int bit, bool on);
  void E_ShortcutKeyDown(int qtKey);
  void HotKeyPressed(int row);
  void ConnectDesktopLife();
  void CB_ShellClick();
  void SyncShellIntegration(bool on);

  // Rules files (MainFormRules.cpp).
  void BuildRulesMenu(QMenu* menu, QAction* recentBefore);
  // Save and Save As: `alwaysAsk` shows the dialog even with a current file.
  void SaveRulesCommand(bool alwaysAsk);
  void LoadRecentRulesList();
  void RebuildRecentRulesPane();
  // The application menu's enabling, each time it opens.
  void AppMenuPopup();
  void UpdateCaption();

  // Copying and exporting the list (MainFormCopyExport.cpp).
  void BuildExportMenu(QMenu* menu);
  void ExportList(const QString& title, ExportKind kind);
  // The list's captions of the Name, Location, Size and Last changes columns.
  ExportCaptions ListCaptions() const;
  // The layout dialog, made at its first use and kept with its choices.
  TClipBrdForm& ClipBrdForm();
  // The export grid from the list and the layout dialog's current choices.
  void FillExportGrid();

  // Printing the list (MainFormPrint.cpp).
  void BuildPrintMenu(QMenu* menu);
  // "Print Settings / Preview" and "Print" need rows and no search.
  void UpdatePrintMenu(bool listPrintable);
  QString PrintOptionsPath() const;
  void SavePrintSettingsFile();
  void LoadStoredPrintSettings();
  // What both setup dialogs do first: the settings reloaded, the printer
  // turned as they say.
  void PrepareSystemPrintDialog();
  // Prints the export grid; a failure aborts the job and says so.
  void PrintExportGrid();

  // Settings (MainFormSettings.cpp).
  void InitialiseSettings();
  void LoadAndApplySettings();
  void ApplySettingsToWindow(const TAppSettings& settings);
  void ApplyFirstShow();
  // Size and frame position from the store, fitted onto a screen that exists.
  void PlaceWindow(const TAppSettings& settings);
  // Once framed: puts the frame's corner where the store asked, if the window
  // manager did not, and the whole frame on screen (shrunk if need be).
  void SettlePlacement();
  // The window with the window manager's frame; frameGeometry() can lag.
  QRect FrameRect() const;
  // Where windows may go: the screens' free areas, the primary's first.
  QList<QRect> ScreenAreas() const;
  void SetupSearchBoxStores();
  void SaveSearchBoxLists();

  // Modes, skins, tabs and the consistency handlers (MainFormModes.cpp).
  void CB_SimpleClick();
  void CB_XTClick();
  bool RibbonBarTabChanging(int newTab);
  void RibbonBarTabChanged(int newTab);
  void TakeSetupSnapshot();
  void AskToApplySetupChanges();
  void CB_ExcludeClick();
  void CB_FindContentClick();
  void TS_DateTimeClick();
  void GB_FileSizeClick();
  void GB_AttributesClick();
  void CB_RecycleBinClick();
  // The Path(s) box, its label, "Predefined...", "&Browse..." and
  // "Include Subfolders" are usable only while the recycle bin is not searched.
  void ShowPathControls(bool editable);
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
  void UpdateClock(bool resizePanel);
  void SetStatusText(const QString& text);
  // The update check (MainFormUpdate.cpp).
  void B_CheckClick();
  void StartUpdateCheck();
  void UpdateCheckTick();
  void ShowUpdateAnswer();
  void BringToFront();
  // The about box and the web links (MainFormAbout.cpp).
  void ConnectAboutCommands();
  void B_AboutClick();
  void B_HomeClick();
  void B_ProductsClick();
  void B_DownloadClick();
  void B_ForumClick();
  void B_FeedbackClick();
  // The plug-in list (MainFormPlugins.cpp).
  void PluginToggled(int row, bool checked);
  void B_PluginAddClick();
  void B_PluginRemoveClick();
  void B_PluginEditClick();
  void B_PluginNewClick();
  QCheckBox* SetupCheck(const char* name) const;
  // File-type icons (MainFormIcons.cpp).
  void StartIconLoader();
  void IconLoaderFinished();
  PhraseMode CurrentPhraseMode() const;
  void RebuildColumns();

  // Folders and store.
  TAppFolders folders_;
  // Read once at start-up: the predefined locations, the exclusions and the
  // recycle-bin search all use this one table.
  SpecialFolders specialFolders_;
  bool portableMode_ = false;
  SettingsStoreLocation store_;
  ScreenSize screen_;
  bool screenGiven_ = false;
  // Values without a control of their own (language, wizard, drives, marks,
  // hot key ...) are kept here as loaded and written back unchanged.
  TAppSettings settings_;
  bool updatingControls_ = false;
  bool firstRun_ = false;
  bool firstShowDone_ = false;
  // From the first showing until the window manager has framed the window.
  bool placementWatch_ = false;
  bool cornerSettled_ = true;
  QPoint wantedFrameCorner_;
  QSize wantedSize_;
  // The restart snapshot of the Setup tab.
  QString snapshotDateFormat_;
  QString snapshotTimeFormat_;
  bool snapshotExtensions_ = true;
  int currentTab_ = 0;
  // The column layout the list was built with at start-up.
  bool extensionColumn_ = true;
  QColor windowColor_;
  int skinIndex_ = 0;
  bool phraseIsHex_ = false;  // the phrase box shows hexadecimal digits
  bool tipsShown_ = true;
  bool listsSaved_ = false;
  std::function<void()> restartApplication_;
  QString lastClockText_;

  // Rules files.
  TRulesStruct rulesRecord_;
  QString currentRulesPath_;
  QStringList recentRules_;
  QString documentName_;
  QAction* recentRulesAnchor_ = nullptr;  // the pane's entries go before it
  QList<QAction*> recentRulesPane_;

  // The search.
  std::unique_ptr<SearchRunController> searchRun_;
  bool abortCursor_ = false;
  bool closeToQuit_ = false;
  bool closing_ = false;
  bool altTapped_ = false;  // Alt is down and no other key came since
  QPointer<QWidget> focusBeforeSearch_;

  // Widgets.
  RibbonWidget* ribbon_ = nullptr;
  int tabs_[7] = {0, 1, 2, 3, 4, 5, 6};
  MainFormCommands commands_;
  // What a running search disables and its end enables again; the commands
  // on found rows, which a search disables too (BuildSearchLocks).
  std::vector<QWidget*> lockedDuringSearch_;
  std::vector<QAction*> rowCommands_;
  QStackedWidget* pages_ = nullptr;
  SearchPageWidget* searchPage_ = nullptr;
  QWidget* listPage_ = nullptr;
  AdvancedPageWidget* advancedPage_ = nullptr;
  ExtrasPageWidget* extrasPage_ = nullptr;
  // A child of the window although it pops up on its own, so that the
  // settings reach its drive and folder boxes by name.
  PredefinedLocationsWidget* predefined_ = nullptr;
  ExcludeTreeWidget* excludeTree_ = nullptr;
  SetupPageWidget* setupPage_ = nullptr;
  QWidget* pluginsPage_ = nullptr;
  QWidget* aboutPage_ = nullptr;
  FoundFilesModel* model_ = nullptr;
  FoundFilesView* view_ = nullptr;
  TMRUComboBox* fileNameBox_ = nullptr;  // MRU_CB1
  TMRUComboBox* excludeBox_ = nullptr;   // MRU_CB2
  TMRUComboBox* phraseBox_ = nullptr;    // MRU_CB3, the content to find
  TMRUComboBox* locationBox_ = nullptr;  // MRU_CB4
  RibbonStatusBarWidget* statusBar_ = nullptr;
  QLabel* statusText_ = nullptr;
  QLabel* clockText_ = nullptr;
  int statusTextPanel_ = 1;
  int activityPanel_ = 2;
  int clockPanel_ = 3;
  int animatePanel_ = 4;
  ActivityBarWidget* activityBarWidget_ = nullptr;
  BusyAnimationWidget* animate_ = nullptr;
  QToolButton* imgLang_ = nullptr;
  QToolButton* iFilter_ = nullptr;
  QTimer* timer1_ = nullptr;
  QMenu* stopMenu_ = nullptr;
  QPointer<TDialogForm> waitBox_;
  QPointer<TEditForm> editForm_;  // made at the first rename, then reused

  // Desktop life.
  GlobalHotKeys* hotKeys_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  bool startHidden_ = false;
  std::function<void(const QString& path)> openHelpFile_;
  // Copying, exporting and printing the list.
  QPointer<TClipBrdForm> clipBrdForm_;
  ExportGrid exportGrid_;  // ASG_Export: filled anew before each use
  PrintSettings printSettings_;
  std::shared_ptr<QPrinter> printer_;  // made at the first print command
  // Languages and the wizard (MainFormLanguage.cpp, MainFormWizard.cpp).
  void BuildLanguageParts();
  void RefreshDerivedTexts();
  // Each ribbon tab with the hidden page whose caption it shows.
  std::array<std::pair<Tab, QWidget*>, 7> TabPages() const;
  // The wizard offer due at a tick of Timer1; true when it ended in a restart.
  bool Timer1Wizard();
  TLangForm* langForm_ = nullptr;
  TWizardForm* wizardForm_ = nullptr;
  QLabel* chrSet_ = nullptr;  // ChrSet: the language file's character set
  bool wizardDue_ = false;
  bool firstRunOffers_ = true;
  // File-type icons.
  TFileTypeIcons* fileTypeIcons_ = nullptr;
  // The update check: its timing, and the answer's lines while one waits.
  UpdateCheckTiming updateTiming_;
  QStringList updateAnswer_;
  std::function<bool()> internetConnected_;
  // The about box.
  TAboutForm* aboutForm_ = nullptr;
  // The plug-in list: the Plugins page itself.
  PluginsPageWidget* pluginList_ = nullptr;
  // Languages: the last search summary shown, so that a switch words it anew.
  struct ShownSummary {
    SearchSummaryInput Input;
    std::vector<UnsearchedLocation> Unsearched;
    QString Text;
  };
  std::optional<ShownSummary> shownSummary_;
  void RewordShownSummary();
};

}  // namespace trawlix
