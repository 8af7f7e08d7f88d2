// The main window's construction: the page area, the status bar, the timers
// and the wiring of the controls outside the ribbon to their handlers. The
// ribbon is built in MainFormRibbon.cpp; the handlers live in MainForm*.cpp.
#include "gui/mainform/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/search/PhraseBox.h"
#include "core/text/ColorScheme.h"
#include "core/text/Translate.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/mainform/ListIconsController.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/PluginsController.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/UpdateCheckController.h"
#include "gui/mainform/WindowKeys.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/shell/PluginsPageWidget.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonStatusBarWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

TMainForm::TMainForm(const MainFormEnvironment& environment, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Trawlix"));
  setAutoFillBackground(true);

  folders_ = environment.Folders
                 ? *environment.Folders
                 : ResolveAppFolders(WithTrailingSlash(QCoreApplication::applicationDirPath()));
  portableMode_ = PortableMode(folders_);
  store_ = SettingsStoreFor(folders_, portableMode_);
  LimitLockWaits(store_, kWindowLockWaitMilliseconds);
  specialFolders_ = SpecialFolders::Current();
  if (environment.Screen) {
    screen_ = *environment.Screen;
    screenGiven_ = true;
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    screen_ = ScreenSize{screen->size().width(), screen->size().height()};
  }

  SearchRunWindow searchWindow;
  searchWindow.RowsShown = [this] { return model_->rowCount(); };
  searchWindow.ProgressShown = [this] {
    return static_cast<SearchProgressShown>(setupPage_->StatusBarMode());
  };
  searchRun_ = std::make_unique<SearchRunController>(std::move(searchWindow));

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
  BuildRulesAndListOutput();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ribbon_);
  layout->addWidget(pages_, 1);
  layout->addWidget(statusBar_);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);

  stopMenu_ = new QMenu(this);
  stopMenu_->setObjectName(QStringLiteral("PM_Stop1"));
  QAction* stop = stopMenu_->addAction(tr("Stop"));
  stop->setObjectName(QStringLiteral("Stop2"));
  connect(stop, &QAction::triggered, this, &TMainForm::B_StopClick);

  ConnectHandlers();
  BuildSearchLocks();
  SetupSearchBoxStores();
  // Desktop life and the update check, made before the first save of the
  // settings, which may already write the desktop entries.
  MakeDesktopLife(environment);
  InitialiseSettings();
  // Languages and wizard: the chooser applies the language as it is made.
  StartLanguages(environment);
  // Desktop life: hot keys, autostart entry, command line, tray.
  desktopLife_->StartDesktopLife(environment.Arguments);
  // File-type icons: loaded on their own thread from here on.
  new ListIconsController({model_,
                           [this](bool on) {
                             statusBar_->SetPanelVisible(animatePanel_, on);
                             if (on)
                               animate_->Start();
                             else
                               animate_->Stop();
                           },
                           [this] { return IsSearchRunning(); }},
                          this);
  // The plug-in list.
  PluginsParts plugins;
  plugins.Window = this;
  plugins.List = static_cast<PluginsPageWidget*>(pluginsPage_);
  plugins.PluginsFolder = folders_.Plugins;
  plugins.SmartBox = searchPage_->SmartBox();
  plugins.WarnIfDelete = setupPage_->WarnIfDeletePluginBox();
  plugins.WarnIfOverwrite = setupPage_->WarnIfOverwritePluginBox();
  plugins.Add = commands_.PluginAdd;
  plugins.Remove = commands_.PluginRemove;
  plugins.Edit = commands_.PluginEdit;
  plugins.New = commands_.PluginNew;
  plugins_ = new PluginsController(std::move(plugins), this);
  // The about box and the web links.
  AboutParts about;
  about.Window = this;
  about.ApplicationMenu = ribbon_->ApplicationMenu();
  about.About = commands_.About;
  about.HomePage = commands_.HomePage;
  about.Products = commands_.Products;
  about.Downloads = commands_.Downloads;
  about.Forum = commands_.Forum;
  about.Feedback = commands_.Feedback;
  about.ServerHost = [this] { return updateCheck_->UpdateServerHost(); };
  about.TranslateWindow = [this](QWidget* dialog) { languages_->TranslateOtherWindow(dialog); };
  about_ = new AboutController(std::move(about), this);
  timer1_->start();
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  SaveSearchBoxLists();
  // The search goes first: its worker may still hold this window's handlers.
  searchRun_.reset();
}

void TMainForm::BuildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));

  searchPage_ = new SearchPageWidget(pages_);
  fileNameBox_ = searchPage_->FileNameBox();
  excludeBox_ = searchPage_->ExcludeBox();
  phraseBox_ = searchPage_->FindContentBox();
  locationBox_ = searchPage_->LocationBox();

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
  // The plug-in list and its details (TS_Plugins).
  pluginsPage_ = new PluginsPageWidget(pages_);
  aboutPage_ = new QWidget(pages_);
  aboutPage_->setObjectName(QStringLiteral("TS_About"));

  for (QWidget* page : {static_cast<QWidget*>(searchPage_), listPage_,
                        static_cast<QWidget*>(advancedPage_), static_cast<QWidget*>(extrasPage_),
                        static_cast<QWidget*>(setupPage_), pluginsPage_, aboutPage_}) {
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

void TMainForm::BuildRulesAndListOutput() {
  QMenu* menu = ribbon_->ApplicationMenu();
  RulesControllerParts rules;
  rules.Window = this;
  rules.ApplicationMenu = menu;
  rules.SearchRulesEntry = commands_.SearchRulesEntry;
  rules.RecentBefore = commands_.RecentRulesBefore;
  rules.NewSearch = commands_.NewSearch;
  rules.OpenRules = commands_.OpenRules;
  rules.SaveRules = commands_.SaveRules;
  rules.SaveRulesAs = commands_.SaveRulesAs;
  rules.RulesFolder = folders_.Rules;
  rules.ConfigFolder = folders_.Config;
  rules.CurrentLanguage = [this] { return settings_.Language; };
  rules.SearchRunning = [this] { return IsSearchRunning(); };
  rules.ReadForm = [this] { return ReadSearchForm(); };
  rules.WriteForm = [this](const SearchFormState& state) { WriteSearchForm(state); };
  rules.ShowSearchTab = [this] { ribbon_->SelectTab(tabs_[TabSearch]); };
  rules_ = new RulesController(std::move(rules), this);

  ListOutputParts output;
  output.Window = this;
  output.Model = model_;
  output.ApplicationMenu = menu;
  output.CopyListEntry = commands_.CopyListEntry;
  output.ExportListEntry = commands_.ExportListEntry;
  output.PrintEntry = commands_.PrintEntry;
  output.ConfigFolder = folders_.Config;
  output.SelectedRows = [this] { return fileActions_->SelectedRows(); };
  output.SearchRunning = [this] { return IsSearchRunning(); };
  output.WindowColor = [this] { return windowColor_; };
  output.TranslateWindow = [this](QWidget* window) { languages_->TranslateOtherWindow(window); };
  listOutput_ = new ListOutputController(std::move(output), this);

  // The application menu's enabling, each time it opens: its commands wait
  // for the search to end, and copy, export and print need rows as well.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    const bool idle = !IsSearchRunning();
    for (QAction* action : menu->actions()) {
      const QString name = action->objectName();
      if (name.isEmpty() || name == QLatin1String("M_RecentRulesHeader") ||
          name == QLatin1String("M_CloseMenu"))
        continue;
      action->setEnabled(idle);
    }
    listOutput_->UpdateMenuEntries();
  });
}

void TMainForm::ConnectHandlers() {
  // The form rules follow every toggle they read, clicked or set by code.
  const MainFormCommands& c = commands_;
  for (QToolButton* toggle : {c.AdvancedMode, c.ClassicView, c.Exclude, c.FindContent, c.RecycleBin,
                              c.DateTimeOn, c.FileSizeOn, c.AttributesOn}) {
    connect(toggle, &QAbstractButton::toggled, this, &TMainForm::ApplyFormRules);
  }
  // The ribbon's clicks are wired as it is built; loading the settings or a
  // rules file sets this toggle without a click.
  connect(commands_.ExcludePaths, &QAbstractButton::toggled, this, [this](bool on) {
    excludeTree_->SetExclusionsOn(on);
    UpdateExclusionIndicator();
  });
  connect(excludeTree_, &ExcludeTreeWidget::MarksChanged, this,
          [this] { UpdateExclusionIndicator(); });
  QCheckBox* warnIfDelete = setupPage_->WarnIfDeleteCustomBox();
  connect(warnIfDelete, &QAbstractButton::toggled, excludeTree_,
          &ExcludeTreeWidget::SetWarnIfDeleteCustom);
  connect(excludeTree_, &ExcludeTreeWidget::WarnIfDeleteCustomChanged, warnIfDelete,
          &QAbstractButton::setChecked);

  connect(setupPage_, &SetupPageWidget::IconsClicked, this, [this] { CB_IconsClick(); });
  connect(setupPage_, &SetupPageWidget::TipsClicked, this, [this] { CB_TipsClick(); });
  connect(setupPage_, &SetupPageWidget::PolygamyClicked, this, [this] { SaveSettings(); });

  connect(iFilter_, &QToolButton::clicked, this, [this] {
    ribbon_->SelectTab(tabs_[TabExtras]);
    excludeTree_->Tree()->setFocus();
  });
  connect(searchPage_->PredefinedButton(), &QPushButton::clicked, this,
          [this] { B_PredefinedClick(); });
  connect(searchPage_->BrowseButton(), &QPushButton::clicked, this, [this] { B_BrowseClick(); });

  for (TMRUComboBox* box : {fileNameBox_, excludeBox_, locationBox_}) {
    box->KeyFilter = [](QChar key) { return FilterNameBoxKey(key); };
  }
  phraseBox_->KeyFilter = [this](QChar key) { return FilterPhraseKey(key, CurrentPhraseMode()); };
  connect(phraseBox_, &TMRUComboBox::Left, this, [this] {
    const QString padded = PhraseTextOnLeave(phraseBox_->currentText(), CurrentPhraseMode());
    if (padded != phraseBox_->currentText()) phraseBox_->setEditText(padded);
  });

  // The commands on found files, the context menu and drag-out.
  FileActionsParts files;
  files.Window = this;
  files.Model = model_;
  files.View = view_;
  files.Commands = commands_;
  files.MoveToTrashBox = setupPage_->MoveToTrashBox();
  files.SearchRunning = [this] { return IsSearchRunning(); };
  files.TranslateWindow = [this](QWidget* dialog) { languages_->TranslateOtherWindow(dialog); };
  files.ShowWaitBox = [this](const QString& text) -> TDialogForm* {
    ShowWaitBox(text);
    return waitBox_;
  };
  files.HideWaitBox = [this] { HideWaitBox(); };
  fileActions_ = new FileActionsController(std::move(files), this);
  // The window's keys, seen by the application-wide filter (eventFilter).
  WindowKeysParts keys;
  keys.Ribbon = ribbon_;
  keys.List = view_;
  keys.ShortcutEdit = extrasPage_->ShortcutEdit();
  keys.ExcludeTree = excludeTree_->Tree();
  keys.Predefined = predefined_;
  keys.CloseToTray = setupPage_->CloseToTrayBox();
  keys.Find = commands_.Find;
  keys.Stop = commands_.StopOnListTab;
  keys.Open = commands_.Open;
  keys.Delete = commands_.Delete;
  keys.Rename = commands_.Rename;
  keys.SearchRunning = [this] { return IsSearchRunning(); };
  keys.SelectedCount = [this] { return fileActions_->SelectedRows().size(); };
  keys.Help = [this] { desktopLife_->HelpCommand(); };
  keys.StartSearch = [this] { B_FindClick(); };
  keys.StopSearch = [this] { B_StopClick(); };
  keys.HideToTray = [this] {
    SaveSettings();
    desktopLife_->HideToTray();
  };
  keys.CloseWindow = [this] {
    desktopLife_->QuitAtNextClose();
    close();
  };
  keys_ = new WindowKeys(std::move(keys), this);
  connect(view_, &FoundFilesView::ColumnClicked, this, &TMainForm::LV_FoundFilesColumnClick);
  connect(view_, &FoundFilesView::Resized, this, &TMainForm::AutoSizeColumns);
  ribbon_->TabChanging = [this](int tab) { return RibbonBarTabChanging(tab); };
  connect(ribbon_, &RibbonWidget::TabChanged, this, [this](int tab) { RibbonBarTabChanged(tab); });
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  ConnectSearchRun();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Update check: the automatic check counts its delay from every showing.
  if (updateCheck_) updateCheck_->RestartDelay();
  ApplyFirstShow();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (TMRUComboBox* box : SearchBoxes()) {
    if (box->lineEdit()) box->lineEdit()->deselect();
  }
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (placementWatch_) SettlePlacement();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !tipsShown_) return true;
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  return keys_->HandleKeyEvent(event);
}

}  // namespace trawlix
