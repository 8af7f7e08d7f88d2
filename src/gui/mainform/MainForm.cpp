// The main window's construction: the ribbon with its tabs, groups and
// buttons, the page area, the status bar, the timers and the wiring of every
// control to its handler. What the handlers do lives in MainForm*.cpp beside it.
#include "gui/mainform/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/text/ColorScheme.h"
#include "gui/widgets/DialogForm.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "core/search/QtDispatcher.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "core/text/Translate.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "engine/FindFile.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "core/search/PhraseBox.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/mainform/SearchPageWidget.h"

namespace trawlix {
namespace {

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

// The commands on found files, shown on the Search tab in classic view and on
// the List tab: one action each, so both buttons follow one enabled state.
struct ItemCommand {
  const char* Name;
  const char* Caption;
  const char* Icon;
  QStyle::StandardPixmap Fallback;
};
constexpr ItemCommand kItemCommands[] = {
    {"B_SelectAll", "Select All", "edit-select-all", QStyle::SP_DialogApplyButton},
    {"B_Execute", "Open", "document-open", QStyle::SP_DialogOpenButton},
    {"B_Explore", "E&xplore", "folder-open", QStyle::SP_DirOpenIcon},
    {"B_Save", "&Copy...", "edit-copy", QStyle::SP_DialogSaveButton},
    {"B_Delete", "Delete", "edit-delete", QStyle::SP_TrashIcon},
    {"B_Rename", "Rename", "edit-rename", QStyle::SP_FileLinkIcon},
    {"B_Properties", "Properties", "document-properties", QStyle::SP_FileDialogInfoView},
};

QToolButton* MakeToolButton(const char* name, const QString& caption, const QIcon& icon,
                            bool checkable, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setIcon(icon);
  button->setCheckable(checkable);
  return button;
}

QToolButton* ActionButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

TMainForm::TMainForm(const MainFormEnvironment& environment, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Trawlix"));
  setAutoFillBackground(true);

  folders_ = environment.Folders
                 ? *environment.Folders
                 : ResolveAppFolders(WithTrailingSlash(QCoreApplication::applicationDirPath()));
  portableMode_ = PortableMode(folders_);
  store_ = SettingsStoreFor(folders_, portableMode_);
  specialFolders_ = SpecialFolders::Current();
  if (environment.Screen) {
    screen_ = *environment.Screen;
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    screen_ = ScreenSize{screen->size().width(), screen->size().height()};
  }
  restartApplication_ = environment.RestartApplication;
  if (!restartApplication_) {
    restartApplication_ = [] {
      QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
      QCoreApplication::quit();
    };
  }

  dispatcher_ = std::make_unique<QtDispatcher>(this);
  findFile_ = std::make_unique<TFindFile>(dispatcher_.get());
  findFile_->OnSearchBegin = [this](TFindFile&) { FindFileSearchBegin(); };
  findFile_->OnFolderChange = [this](TFindFile&, const std::string& folder, TFolderIgnore&) {
    FindFileFolderChange(folder);
  };
  findFile_->OnFileMatch = [this](TFindFile&, const std::string& folder, const TSearchRec& entry,
                                  const TMatchInfo& info) {
    FindFileFileMatch(folder, entry, info);
  };
  findFile_->OnSearchAbort = [this](TFindFile&) { FindFileSearchAbort(); };
  findFile_->OnSearchFinish = [this](TFindFile&) { FindFileSearchFinish(); };
  // A walk that failed still ends with the finish event, which unlocks.
  findFile_->OnWorkerError = [](TFindFile&, const std::exception_ptr&) {};

  model_ = new FoundFilesModel(this);
  view_ = new FoundFilesView(this);
  view_->setObjectName(QStringLiteral("LV_FoundFiles"));
  view_->setModel(model_);
  view_->setToolTip(
      tr("Found file(s) list: drag & drop = copy file, double-click = launch, right-click = "
         "browse folder containing file"));

  BuildRibbon();
  BuildPages();
  BuildStatusBar();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ribbon_);
  layout->addWidget(pages_, 1);
  layout->addWidget(statusBar_);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  timerProgress_ = new QTimer(this);
  timerProgress_->setObjectName(QStringLiteral("TimerProgress"));
  timerProgress_->setInterval(100);

  stopMenu_ = new QMenu(this);
  stopMenu_->setObjectName(QStringLiteral("PM_Stop1"));
  QAction* stop = stopMenu_->addAction(tr("Stop"));
  stop->setObjectName(QStringLiteral("Stop2"));
  connect(stop, &QAction::triggered, this, &TMainForm::Stop2Click);

  ConnectHandlers();
  SetupSearchBoxStores();
  InitialiseSettings();
  timer1_->start();
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  SaveSearchBoxLists();
  // The engine goes first: its worker may still hold this window's handlers.
  findFile_.reset();
}

QAbstractButton* TMainForm::Button(const char* objectName) const {
  return findChild<QAbstractButton*>(QLatin1String(objectName));
}

bool TMainForm::IsDown(const char* objectName) const {
  const QAbstractButton* button = Button(objectName);
  return button && button->isChecked();
}

void TMainForm::SetDown(const char* objectName, bool down) {
  if (QAbstractButton* button = Button(objectName)) button->setChecked(down);
}

void TMainForm::SetEnabledByName(std::initializer_list<const char*> names, bool enabled) {
  for (const char* name : names) {
    if (auto* widget = findChild<QWidget*>(QLatin1String(name))) widget->setEnabled(enabled);
    if (auto* action = findChild<QAction*>(QLatin1String(name))) action->setEnabled(enabled);
  }
}

void TMainForm::BuildRibbon() {
  ribbon_ = new RibbonWidget(this);
  ribbon_->setObjectName(QStringLiteral("RibbonBar"));

  const auto large = [](RibbonGroup* group, const char* name, const QString& caption,
                        const QIcon& icon, bool checkable) {
    QToolButton* button = MakeToolButton(name, caption, icon, checkable, group);
    group->AddLargeButton(button);
    return button;
  };
  const auto small = [](RibbonGroup* group, const char* name, const QString& caption,
                        const QIcon& icon, bool checkable) {
    QToolButton* button = MakeToolButton(name, caption, icon, checkable, group);
    group->AddSmallButton(button);
    return button;
  };

  // Search tab.
  tabs_[TabSearch] = ribbon_->AddTab(QStringLiteral("TB_Search"), tr("Search"));
  RibbonGroup* search =
      ribbon_->AddGroup(tabs_[TabSearch], QStringLiteral("GB_Search"), tr("Search"));
  large(search, "B_Find", tr("&Search"), ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView),
        false);
  large(search, "B_Stop2", tr("Sto&p"), ThemeIcon("process-stop", QStyle::SP_BrowserStop), false)
      ->setEnabled(false);
  small(search, "CB_Classic", tr("Classic View"),
        ThemeIcon("view-list-details", QStyle::SP_FileDialogDetailedView), true);
  small(search, "CB_XT", tr("XT View"), ThemeIcon("view-list-tree", QStyle::SP_FileDialogListView),
        true);
  small(search, "CB_Advanced", tr("Advanced Mode"),
        ThemeIcon("configure", QStyle::SP_FileDialogDetailedView), true);
  small(search, "CB_Simple", tr("Simple Mode"),
        ThemeIcon("view-restore", QStyle::SP_TitleBarNormalButton), true);

  groupExclude_ = ribbon_->AddGroup(tabs_[TabSearch], QStringLiteral("CB_Exclude2"), tr("Exclude"));
  large(groupExclude_, "CB_Exclude", tr("Exclude"),
        ThemeIcon("list-remove", QStyle::SP_DialogCancelButton), true);

  groupFindContent_ =
      ribbon_->AddGroup(tabs_[TabSearch], QStringLiteral("CB_FindContent2"), tr("Find Content"));
  large(groupFindContent_, "CB_FindContent", tr("Find Content"),
        ThemeIcon("edit-find-replace", QStyle::SP_FileDialogContentsView), true);
  auto* modes = new QButtonGroup(this);
  modes->setExclusive(true);
  modes->addButton(small(groupFindContent_, "RB_Text", tr("&Text"), QIcon(), true));
  modes->addButton(small(groupFindContent_, "RB_Unicode", tr("&Unicode"), QIcon(), true));
  modes->addButton(small(groupFindContent_, "RB_Hex", tr("&Hex"), QIcon(), true));
  small(groupFindContent_, "CB_WholeWord", tr("&Whole Word"), QIcon(), true);
  small(groupFindContent_, "CB_IgnoreCase", tr("Ignore C&ase"), QIcon(), true);
  small(groupFindContent_, "CB_UseWildcard", tr("Use ? Wildcard"), QIcon(), true);

  groupPath_ = ribbon_->AddGroup(tabs_[TabSearch], QStringLiteral("CB_Path"), tr("Path(s)"));
  small(groupPath_, "CB_Directory", tr("Files and / or Fol&der"),
        ThemeIcon("folder", QStyle::SP_DirIcon), true);
  small(groupPath_, "CB_Subfolders", tr("Include Subfolders"),
        ThemeIcon("folder-open", QStyle::SP_DirOpenIcon), true);
  small(groupPath_, "CB_RecycleBin", tr("Search in Recycle Bin"),
        ThemeIcon("user-trash", QStyle::SP_TrashIcon), true);

  for (const ItemCommand& command : kItemCommands) {
    auto* action =
        new QAction(ThemeIcon(command.Icon, command.Fallback), tr(command.Caption), this);
    action->setObjectName(QLatin1String(command.Name));
    action->setEnabled(false);
  }
  groupItemsAction_ =
      ribbon_->AddGroup(tabs_[TabSearch], QStringLiteral("GB_Search2b"), tr("Items Action"));

  // List tab.
  tabs_[TabList] = ribbon_->AddTab(QStringLiteral("TB_List"), tr("List"));
  RibbonGroup* actions =
      ribbon_->AddGroup(tabs_[TabList], QStringLiteral("GB_List"), tr("Actions"));
  large(actions, "B_FindNew", tr("&New Search"), ThemeIcon("edit-find", QStyle::SP_FileDialogBack),
        false);
  large(actions, "B_Stop", tr("Sto&p"), ThemeIcon("process-stop", QStyle::SP_BrowserStop), false)
      ->setEnabled(false);
  RibbonGroup* listItems =
      ribbon_->AddGroup(tabs_[TabList], QStringLiteral("GB_List2"), tr("Items Actions"));
  for (const ItemCommand& command : kItemCommands) {
    auto* action = findChild<QAction*>(QLatin1String(command.Name));
    groupItemsAction_->AddWidget(ActionButton(action, groupItemsAction_));
    listItems->AddWidget(ActionButton(action, listItems));
  }

  // Advanced tab.
  tabs_[TabAdvanced] = ribbon_->AddTab(QStringLiteral("TB_Advanced"), tr("Advanced"));
  RibbonGroup* conditions = ribbon_->AddGroup(tabs_[TabAdvanced], QStringLiteral("GB_Advanced"),
                                              tr("Enable advanced search options"));
  large(conditions, "TS_DateTime", tr("Date && Time"),
        ThemeIcon("x-office-calendar", QStyle::SP_FileDialogInfoView), true);
  large(conditions, "GB_FileSize", tr("File Size"),
        ThemeIcon("drive-harddisk", QStyle::SP_DriveHDIcon), true);
  large(conditions, "GB_Attributes", tr("File Attributes"),
        ThemeIcon("document-properties", QStyle::SP_FileIcon), true);

  // Extras tab.
  tabs_[TabExtras] = ribbon_->AddTab(QStringLiteral("Extras"), tr("Extras"));
  RibbonGroup* extras =
      ribbon_->AddGroup(tabs_[TabExtras], QStringLiteral("GB_Extras"), tr("Options"));
  large(extras, "CB_ExcludePath", tr("Exclude paths from search (SpeedUp)"),
        ThemeIcon("folder-locked", QStyle::SP_DirLinkIcon), true);
  large(extras, "CB_HotKey", tr("Enable HotKey"),
        ThemeIcon("input-keyboard", QStyle::SP_ComputerIcon), true);
  small(extras, "CB_Lines", tr("Show List Bands"), QIcon(), true);
  small(extras, "CB_White", tr("Show List Lines"), QIcon(), true);

  // Setup tab.
  tabs_[TabSetup] = ribbon_->AddTab(QStringLiteral("TB_Setup"), tr("Setup"));
  RibbonGroup* language =
      ribbon_->AddGroup(tabs_[TabSetup], QStringLiteral("GB_Language"), tr("Language"));
  large(language, "B_Lang", tr("Language"),
        ThemeIcon("preferences-desktop-locale", QStyle::SP_DesktopIcon), false);
  auto* languageName = new QLabel(language);
  languageName->setObjectName(QStringLiteral("L_Lang"));
  language->AddWidget(languageName);
  RibbonGroup* schemes =
      ribbon_->AddGroup(tabs_[TabSetup], QStringLiteral("GB_Skins"), tr("Color Scheme"));
  auto* skinGroup = new QButtonGroup(this);
  skinGroup->setExclusive(false);  // a stored index outside 0..5 leaves every button up
  for (int i = 0; i < 6; ++i) {
    QToolButton* button =
        small(schemes, kSkinButtonNames[i], tr(kSkinButtonCaptions[i]), QIcon(), true);
    skinButtons_ << button;
    skinGroup->addButton(button, i);
  }
  RibbonGroup* wizards =
      ribbon_->AddGroup(tabs_[TabSetup], QStringLiteral("GB_Wizards"), tr("Wizards"));
  large(wizards, "B_NewFeaturesWizard", tr("New Features Wizard"),
        ThemeIcon("tools-wizard", QStyle::SP_MessageBoxInformation), false);

  // Plugins and About tabs.
  tabs_[TabPlugins] = ribbon_->AddTab(QStringLiteral("TB_Plugins"), tr("Plugins"));
  ribbon_->AddGroup(tabs_[TabPlugins], QStringLiteral("GB_Plugins"), tr("Manage"));
  tabs_[TabAbout] = ribbon_->AddTab(QStringLiteral("TB_About"), tr("About.."));
  RibbonGroup* help = ribbon_->AddGroup(tabs_[TabAbout], QStringLiteral("GB_Help"), tr("Help"));
  // "B_Help" is the ribbon's own "?" button, which opens the same manual.
  large(help, "B_Manual", tr("Manual (user guide)"),
        ThemeIcon("help-contents", QStyle::SP_DialogHelpButton), false);
  large(help, "B_About", tr("About"), ThemeIcon("help-about", QStyle::SP_MessageBoxInformation),
        false);
  RibbonGroup* links = ribbon_->AddGroup(tabs_[TabAbout], QStringLiteral("GB_Links"), tr("Links"));
  small(links, "B_Home", tr("Home Page"), ThemeIcon("go-home", QStyle::SP_DirHomeIcon), false);
  small(links, "B_Products", tr("Products"), QIcon(), false);
  small(links, "B_Download", tr("Downloads"), QIcon(), false);
  small(links, "B_Forum", tr("Forum"), QIcon(), false);
  small(links, "B_Feedback", tr("Feedback"), QIcon(), false);

  // Application menu and quick-access bar.
  QMenu* menu = ribbon_->ApplicationMenu();
  QAction* options =
      menu->addAction(ThemeIcon("configure", QStyle::SP_FileDialogDetailedView), tr("Options"));
  options->setObjectName(QStringLiteral("B_SetupOptions"));
  connect(options, &QAction::triggered, this, [this] {
    if (!searchRunning_) ribbon_->SelectTab(tabs_[TabSetup]);
  });
  menu->addSeparator();
  for (const QString& item :
       {tr("Search Rules..."), tr("Copy List to Clipboard"), tr("Export List To..."),
        tr("Print..."), tr("Manual (user guide)"), tr("About")}) {
    menu->addAction(item);
  }
  menu->addSeparator();
  menu->addAction(tr("Close Menu"));
  QAction* exit =
      menu->addAction(ThemeIcon("application-exit", QStyle::SP_DialogCloseButton), tr("Exit"));
  exit->setObjectName(QStringLiteral("B_Exit"));
  connect(exit, &QAction::triggered, this, [this] {
    if (!searchRunning_) close();
  });

  ribbon_->AddQuickAccessButton(MakeToolButton("B_NewSearch", tr("New Search"),
                                               ThemeIcon("document-new", QStyle::SP_FileIcon),
                                               false, ribbon_));
  ribbon_->AddQuickAccessButton(
      MakeToolButton("B_OpenRules", tr("Open Search Rules..."),
                     ThemeIcon("document-open", QStyle::SP_DialogOpenButton), false, ribbon_));
  ribbon_->AddQuickAccessButton(
      MakeToolButton("B_SaveRules", tr("Save Search Rules"),
                     ThemeIcon("document-save", QStyle::SP_DialogSaveButton), false, ribbon_));
  ribbon_->AddQuickAccessButton(
      MakeToolButton("B_SaveRulesAs", tr("Save Search Rules As..."),
                     ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton), false, ribbon_));
}

void TMainForm::BuildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));

  searchPage_ = new SearchPageWidget(pages_);
  mru_[0] = searchPage_->FileNameBox();
  mru_[1] = searchPage_->ExcludeBox();
  mru_[2] = searchPage_->FindContentBox();
  mru_[3] = searchPage_->LocationBox();

  listPage_ = new QWidget(pages_);
  listPage_->setObjectName(QStringLiteral("TS_List"));
  auto* listLayout = new QVBoxLayout(listPage_);
  listLayout->setContentsMargins(6, 6, 6, 6);
  listLayout->addWidget(view_);

  advancedPage_ = new AdvancedPageWidget(pages_);
  extrasPage_ = new ExtrasPageWidget(pages_);
  predefined_ = new PredefinedLocationsWidget(this);
  predefined_->SetSpecialFolders(specialFolders_);
  searchPage_->PredefinedButton()->setToolTip(tr("Search into predefined path(s)"));
  excludeTree_ = new ExcludeTreeWidget(extrasPage_->ExcludeTreeSlot());
  extrasPage_->ExcludeTreeSlot()->layout()->addWidget(excludeTree_);
  excludeTree_->SetStore(portableMode_, folders_.Portable, store_.RegistryHivePath);
  excludeTree_->SetFolderCaptions(predefined_->FolderCaptions());
  excludeTree_->LoadCustomPaths();
  setupPage_ = new SetupPageWidget(pages_);
  pluginsPage_ = new QWidget(pages_);
  pluginsPage_->setObjectName(QStringLiteral("TS_Plugins"));
  auto* pluginsLayout = new QVBoxLayout(pluginsPage_);
  auto* pluginList = new QWidget(pluginsPage_);
  pluginList->setObjectName(QStringLiteral("P_PluginList"));
  pluginsLayout->addWidget(pluginList, 1);

  for (QWidget* page :
       {static_cast<QWidget*>(searchPage_), listPage_, static_cast<QWidget*>(advancedPage_),
        static_cast<QWidget*>(extrasPage_), static_cast<QWidget*>(setupPage_), pluginsPage_}) {
    pages_->addWidget(page);
  }
}

void TMainForm::BuildStatusBar() {
  statusBar_ = new RibbonStatusBarWidget(this);
  statusBar_->setObjectName(QStringLiteral("sbStatusBar"));

  auto* buttons = new QWidget(statusBar_);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(2, 0, 2, 0);
  buttonRow->setSpacing(2);
  imgLang_ = new QToolButton(buttons);
  imgLang_->setObjectName(QStringLiteral("Img_Lang"));
  imgLang_->setText(tr("Language"));
  imgLang_->setToolTip(tr("Language"));
  imgLang_->setIcon(ThemeIcon("preferences-desktop-locale", QStyle::SP_DesktopIcon));
  imgLang_->setAutoRaise(true);
  iFilter_ = new QToolButton(buttons);
  iFilter_->setObjectName(QStringLiteral("I_Filter"));
  iFilter_->setIcon(ThemeIcon("view-filter", QStyle::SP_FileDialogListView));
  iFilter_->setToolTip(tr("Exclude paths from search (SpeedUp)"));
  iFilter_->setAutoRaise(true);
  iFilter_->setVisible(false);
  buttonRow->addWidget(imgLang_);
  buttonRow->addWidget(iFilter_);
  statusBar_->AddPanel(buttons);

  statusText_ = statusBar_->AddTextPanel(100, true, &statusTextPanel_);
  statusText_->setObjectName(QStringLiteral("StatusText"));

  activityBarWidget_ = new ActivityBarWidget(statusBar_);
  activityBarWidget_->setObjectName(QStringLiteral("APB1"));
  activityPanel_ = statusBar_->AddPanel(activityBarWidget_, 100, true);
  statusBar_->SetPanelVisible(activityPanel_, false);

  clockText_ = statusBar_->AddTextPanel(90, false, &clockPanel_);
  clockText_->setObjectName(QStringLiteral("ClockText"));

  animate_ = new BusyAnimationWidget(statusBar_);
  animate_->setObjectName(QStringLiteral("Animate"));
  animatePanel_ = statusBar_->AddPanel(animate_);
  statusBar_->SetPanelVisible(animatePanel_, false);
}

void TMainForm::ConnectHandlers() {
  const auto onClick = [this](const char* name, auto handler) {
    if (QAbstractButton* button = Button(name)) {
      connect(button, &QAbstractButton::clicked, this, handler);
    }
  };
  onClick("B_Find", [this] { B_FindClick(); });
  onClick("B_Stop", [this] { B_StopClick(); });
  onClick("B_Stop2", [this] { B_StopClick(); });
  onClick("B_FindNew", [this] { B_FindNewClick(); });
  onClick("CB_Advanced", [this] { ApplyAdvancedMode(); });
  onClick("CB_Simple", [this] {
    SetDown("CB_Advanced", false);
    ApplyAdvancedMode();
  });
  onClick("CB_Classic", [this] { ApplyClassicView(); });
  onClick("CB_XT", [this] {
    SetDown("CB_Classic", false);
    ApplyClassicView();
  });
  onClick("CB_Exclude", [this] { CB_ExcludeClick(); });
  onClick("CB_FindContent", [this] { CB_FindContentClick(); });
  onClick("CB_RecycleBin", [this] { CB_RecycleBinClick(); });
  onClick("RB_Hex", [this] { RB_HexClick(); });
  onClick("RB_Text", [this] { RB_TextClick(); });
  onClick("RB_Unicode", [this] { RB_TextClick(); });
  onClick("TS_DateTime", [this] { TS_DateTimeClick(); });
  onClick("GB_FileSize", [this] { GB_FileSizeClick(); });
  onClick("GB_Attributes", [this] { GB_AttributesClick(); });
  onClick("CB_White", [this] { CB_WhiteClick(); });
  onClick("CB_Lines", [this] { CB_LinesClick(); });
  onClick("CB_ExcludePath", [this] { CB_ExcludePathClick(); });
  // Loading the settings or a rules file sets the toggle without a click.
  connect(Button("CB_ExcludePath"), &QAbstractButton::toggled, this, [this](bool on) {
    excludeTree_->SetExclusionsOn(on);
    UpdateExclusionIndicator();
  });
  connect(excludeTree_, &ExcludeTreeWidget::MarksChanged, this,
          [this] { UpdateExclusionIndicator(); });
  QCheckBox* warnIfDelete = setupPage_->Check("CB_WarnIfDeleteCustom");
  connect(warnIfDelete, &QAbstractButton::toggled, excludeTree_,
          &ExcludeTreeWidget::SetWarnIfDeleteCustom);
  connect(excludeTree_, &ExcludeTreeWidget::WarnIfDeleteCustomChanged, warnIfDelete,
          &QAbstractButton::setChecked);
  for (int i = 0; i < skinButtons_.size(); ++i) {
    connect(skinButtons_[i], &QAbstractButton::clicked, this, [this, i] { ApplySkin(i); });
  }

  connect(setupPage_, &SetupPageWidget::IconsClicked, this, [this] { CB_IconsClick(); });
  connect(setupPage_, &SetupPageWidget::TipsClicked, this, [this] { CB_TipsClick(); });
  connect(setupPage_, &SetupPageWidget::PolygamyClicked, this, [this] {
    if (!updatingControls_) SaveSettings();
  });

  connect(iFilter_, &QToolButton::clicked, this, [this] {
    ribbon_->SelectTab(tabs_[TabExtras]);
    if (auto* tree = findChild<QWidget*>(QStringLiteral("HTW_Exclude"))) tree->setFocus();
  });
  connect(searchPage_->PredefinedButton(), &QPushButton::clicked, this,
          [this] { B_PredefinedClick(); });
  connect(searchPage_->BrowseButton(), &QPushButton::clicked, this, [this] { B_BrowseClick(); });

  for (TMRUComboBox* box : {mru_[0], mru_[1], mru_[3]}) {
    box->KeyFilter = [](QChar key) { return FilterNameBoxKey(key); };
  }
  mru_[2]->KeyFilter = [this](QChar key) { return FilterPhraseKey(key, CurrentPhraseMode()); };
  connect(mru_[2], &TMRUComboBox::Left, this, [this] {
    const QString padded = PhraseTextOnLeave(mru_[2]->currentText(), CurrentPhraseMode());
    if (padded != mru_[2]->currentText()) mru_[2]->setEditText(padded);
  });

  if (auto* selectAll = findChild<QAction*>(QStringLiteral("B_SelectAll"))) {
    connect(selectAll, &QAction::triggered, view_, &QAbstractItemView::selectAll);
  }
  connect(view_, &FoundFilesView::ColumnClicked, this, &TMainForm::LV_FoundFilesColumnClick);
  ribbon_->TabChanging = [this](int tab) { return RibbonBarTabChanging(tab); };
  connect(ribbon_, &RibbonWidget::TabChanged, this, [this](int tab) { RibbonBarTabChanged(tab); });
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(timerProgress_, &QTimer::timeout, this, [this] { TimerProgressTimer(); });
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ApplyFirstShow();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AutoSizeColumns();
  for (TMRUComboBox* box : mru_) {
    if (box->lineEdit()) box->lineEdit()->deselect();
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !tipsShown_) return true;
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  return HandleKey(static_cast<QKeyEvent*>(event));
}

}  // namespace trawlix
