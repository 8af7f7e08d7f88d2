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
#include <QDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMoveEvent>
#include <QPushButton>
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
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/PluginsController.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/UpdateCheckController.h"
#include "gui/mainform/WindowKeys.h"
#include "gui/mainform/WindowPlacement.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/ListFilterBox.h"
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
  placement_ = new WindowPlacement(this, environment.Screen);

  SearchRunWindow searchWindow;
  // Every row found, also while the filter box hides some of them.
  searchWindow.RowsShown = [this] { return static_cast<int>(model_->List().Count()); };
  searchWindow.ProgressShown = [this] {
    return static_cast<SearchProgressShown>(pages_.Setup->StatusBarMode());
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
  statusBar_ = new MainStatusBar(this);
  connect(model_, &FoundFilesModel::ShownCountChanged, statusBar_, [this](int shown, int total) {
    statusBar_->ShowShownCount(shown, total, model_->IsFiltered());
    // A filter that hides every row leaves nothing to select.
    if (searchRun_->IsRunning()) return;
    commands_.SelectAll->setEnabled(shown > 0);
    commands_.SelectAll->setToolTip(shown > 0 ? QString()
                                              : Translate(QStringLiteral("The list is empty")));
  });
  BuildRulesAndListOutput();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ribbon_);
  layout->addWidget(pages_.Stack, 1);
  layout->addWidget(statusBar_->Widget());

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
  desktopLife_->SetAsksAtFirstStart(firstRun_ &&
                                    environment.FirstRunOffers.value_or(
                                        !qEnvironmentVariableIsSet("TRAWLIX_NO_FIRST_RUN_OFFERS")));
  desktopLife_->StartDesktopLife(environment.Arguments);
  // File-type icons: loaded on their own thread from here on.
  new ListIconsController({model_, [this](bool on) { statusBar_->SetBusy(on); },
                           [this] { return searchRun_->IsRunning(); }},
                          this);
  // The plug-in list.
  PluginsParts plugins;
  plugins.Window = this;
  plugins.List = static_cast<PluginsPageWidget*>(pages_.Plugins);
  plugins.PluginsFolder = folders_.Plugins;
  plugins.SmartBox = pages_.Search->SmartBox();
  plugins.WarnIfDelete = pages_.Setup->WarnIfDeletePluginBox();
  plugins.WarnIfOverwrite = pages_.Setup->WarnIfOverwritePluginBox();
  plugins.Add = commands_.PluginAdd;
  plugins.Remove = commands_.PluginRemove;
  plugins.Edit = commands_.PluginEdit;
  plugins.New = commands_.PluginNew;
  plugins_ = new PluginsController(std::move(plugins), this);
  // The about box and the web links.
  AboutParts about;
  about.Window = this;
  about.AboutEntry = commands_.AboutEntry;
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
  pages_.Stack = new QStackedWidget(this);
  pages_.Stack->setObjectName(QStringLiteral("PageControl"));

  pages_.Search = new SearchPageWidget(pages_.Stack);
  boxes_.FileName = pages_.Search->FileNameBox();
  boxes_.Exclude = pages_.Search->ExcludeBox();
  boxes_.Phrase = pages_.Search->FindContentBox();
  boxes_.Location = pages_.Search->LocationBox();

  pages_.List = new QWidget(pages_.Stack);
  pages_.List->setObjectName(QStringLiteral("TS_List"));
  auto* listLayout = new QVBoxLayout(pages_.List);
  listLayout->setContentsMargins(6, 6, 6, 6);
  auto* filterBox = new ListFilterBox(model_, pages_.List);
  connect(filterBox, &ListFilterBox::ListWanted, view_, [this] {
    view_->setFocus();
    if (!view_->currentIndex().isValid() && model_->rowCount() > 0)
      view_->setCurrentIndex(model_->index(0, 0));
  });
  listLayout->addWidget(filterBox);
  listLayout->addWidget(view_);

  pages_.Advanced = new AdvancedPageWidget(pages_.Stack);
  pages_.Extras = new ExtrasPageWidget(pages_.Stack);
  pages_.Predefined = new PredefinedLocationsWidget(this);
  pages_.Predefined->SetSpecialFolders(specialFolders_);
  pages_.Search->PredefinedButton()->setToolTip(tr("Search into predefined path(s)"));
  pages_.ExcludeTree = new ExcludeTreeWidget(pages_.Extras->ExcludeTreeSlot());
  pages_.Extras->ExcludeTreeSlot()->layout()->addWidget(pages_.ExcludeTree);
  pages_.ExcludeTree->SetStore(portableMode_, folders_.Portable, store_.RegistryHivePath);
  pages_.ExcludeTree->SetFolderCaptions(pages_.Predefined->FolderCaptions());
  pages_.ExcludeTree->LoadCustomPaths();
  pages_.Setup = new SetupPageWidget(pages_.Stack);
  // The plug-in list and its details (TS_Plugins).
  pages_.Plugins = new PluginsPageWidget(pages_.Stack);
  pages_.About = new QWidget(pages_.Stack);
  pages_.About->setObjectName(QStringLiteral("TS_About"));

  for (QWidget* page :
       {static_cast<QWidget*>(pages_.Search), pages_.List, static_cast<QWidget*>(pages_.Advanced),
        static_cast<QWidget*>(pages_.Extras), static_cast<QWidget*>(pages_.Setup), pages_.Plugins,
        pages_.About}) {
    pages_.Stack->addWidget(page);
  }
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
  rules.ShippedRulesFolder = folders_.Base + QStringLiteral("Rules/");
  rules.CurrentLanguage = [this] { return settings_.Language; };
  rules.SearchRunning = [this] { return searchRun_->IsRunning(); };
  rules.ReadForm = [this] { return ReadSearchForm(); };
  rules.WriteForm = [this](const SearchFormState& state) { WriteSearchForm(state); };
  rules.ShowSearchTab = [this] { ribbon_->SelectTab(tabs_[TabSearch]); };
  rules.CompareWithLastRun = [this](const QString& path) {
    compareRulesPath_ = path;
    B_FindClick();
    // Refused, or over already: the next plain search compares nothing.
    if (!searchRun_->IsRunning()) compareRulesPath_.clear();
  };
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
  output.SearchRunning = [this] { return searchRun_->IsRunning(); };
  output.WindowColor = [this] { return choices_.WindowColor; };
  output.TranslateWindow = [this](QWidget* window) { languages_->TranslateOtherWindow(window); };
  listOutput_ = new ListOutputController(std::move(output), this);

  // The application menu's enabling, each time it opens: its commands wait
  // for the search to end, and copy, export and print need rows as well.
  // Separators and section headers stay as they are, and "Close Menu" works.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    const bool idle = !searchRun_->IsRunning();
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action == commands_.CloseMenuEntry) continue;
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
  // A hexadecimal phrase is looked for in the bytes, documents too (the
  // Regular Expression mode is wired with the patterns).
  connect(c.HexMode, &QAbstractButton::toggled, this, &TMainForm::ApplyFormRules);
  // The ribbon's clicks are wired as it is built; loading the settings or a
  // rules file sets this toggle without a click.
  connect(commands_.ExcludePaths, &QAbstractButton::toggled, this, [this](bool on) {
    pages_.ExcludeTree->SetExclusionsOn(on);
    UpdateExclusionIndicator();
  });
  connect(pages_.ExcludeTree, &ExcludeTreeWidget::MarksChanged, this,
          [this] { UpdateExclusionIndicator(); });
  QCheckBox* warnIfDelete = pages_.Setup->WarnIfDeleteCustomBox();
  connect(warnIfDelete, &QAbstractButton::toggled, pages_.ExcludeTree,
          &ExcludeTreeWidget::SetWarnIfDeleteCustom);
  connect(pages_.ExcludeTree, &ExcludeTreeWidget::WarnIfDeleteCustomChanged, warnIfDelete,
          &QAbstractButton::setChecked);

  connect(pages_.Setup, &SetupPageWidget::IconsClicked, this, [this] { CB_IconsClick(); });
  connect(pages_.Setup, &SetupPageWidget::TipsClicked, this, [this] { CB_TipsClick(); });
  connect(pages_.Setup, &SetupPageWidget::PolygamyClicked, this, [this] { SaveSettings(); });

  connect(statusBar_->ExclusionIndicator(), &QToolButton::clicked, this, [this] {
    ribbon_->SelectTab(tabs_[TabExtras]);
    pages_.ExcludeTree->Tree()->setFocus();
  });
  connect(pages_.Search->PredefinedButton(), &QPushButton::clicked, this,
          [this] { B_PredefinedClick(); });
  connect(pages_.Search->BrowseButton(), &QPushButton::clicked, this, [this] { B_BrowseClick(); });

  for (TMRUComboBox* box : {boxes_.FileName, boxes_.Exclude, boxes_.Location}) {
    box->KeyFilter = [](QChar key) { return FilterNameBoxKey(key); };
  }
  boxes_.Phrase->KeyFilter = [this](QChar key) {
    return FilterPhraseKey(key, CurrentPhraseMode());
  };
  connect(boxes_.Phrase, &TMRUComboBox::Left, this, [this] {
    const QString padded = PhraseTextOnLeave(boxes_.Phrase->currentText(), CurrentPhraseMode());
    if (padded != boxes_.Phrase->currentText()) boxes_.Phrase->setEditText(padded);
  });

  // The commands on found files, the context menu and drag-out.
  FileActionsParts files;
  files.Window = this;
  files.Model = model_;
  files.View = view_;
  files.Commands = commands_;
  files.MoveToTrashBox = pages_.Setup->MoveToTrashBox();
  files.SearchRunning = [this] { return searchRun_->IsRunning(); };
  files.TranslateWindow = [this](QWidget* dialog) { languages_->TranslateOtherWindow(dialog); };
  files.ShowWaitBox = [this](const QString& text) -> TDialogForm* {
    ShowWaitBox(text);
    return waitBox_;
  };
  files.HideWaitBox = [this] { HideWaitBox(); };
  fileActions_ = new FileActionsController(std::move(files), this);
  // Rows deleted after a search: the summary's count follows the list (many
  // scattered rows leave by a reset).
  const auto recount = [this] {
    // Not before the languages start: the first settings rebuild the list.
    if (languages_ && !searchRun_->IsRunning()) languages_->RecountShownSummary(model_->rowCount());
  };
  connect(model_, &QAbstractItemModel::rowsRemoved, this, recount);
  connect(model_, &QAbstractItemModel::modelReset, this, recount);
  // The window's keys, seen by the application-wide filter (eventFilter).
  WindowKeysParts keys;
  keys.Ribbon = ribbon_;
  keys.List = view_;
  keys.ShortcutEdit = pages_.Extras->ShortcutEdit();
  keys.ExcludeTree = pages_.ExcludeTree->Tree();
  keys.Predefined = pages_.Predefined;
  keys.CloseToTray = pages_.Setup->CloseToTrayBox();
  keys.Find = commands_.Find;
  keys.Stop = commands_.StopOnListTab;
  keys.Open = commands_.Open;
  keys.Delete = commands_.Delete;
  keys.Rename = commands_.Rename;
  keys.SearchRunning = [this] { return searchRun_->IsRunning(); };
  keys.SelectedCount = [this] { return fileActions_->SelectedRows().size(); };
  keys.Help = [this] { desktopLife_->HelpCommand(); };
  keys.StartSearch = [this] { B_FindClick(); };
  keys.StopSearch = [this] { B_StopClick(); };
  keys.HideToTray = [this] {
    // With no tray to come back from, Esc closes as the close button does.
    if (!desktopLife_->TrayAvailable()) {
      desktopLife_->QuitAtNextClose();
      close();
      return;
    }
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
  ConnectPatternChecks();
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
  // Every width is the chosen one (by the user or the stored placement)
  // but a growth to just what the controls need, which they forced.
  if (!isMaximized() && !isFullScreen()) {
    const int needed = qMax(minimumWidth(), minimumSizeHint().width());
    if (chosenWidth_ == 0 || width() > needed || width() < chosenWidth_) chosenWidth_ = width();
  }
  for (TMRUComboBox* box : boxes_.All()) {
    if (box->lineEdit()) box->lineEdit()->deselect();
  }
}

void TMainForm::ReturnToChosenWidth() {
  if (chosenWidth_ <= 0 || width() <= chosenWidth_ || isMaximized() || isFullScreen()) return;
  const int needed = qMax(minimumWidth(), minimumSizeHint().width());
  if (needed < width()) resize(qMax(chosenWidth_, needed), height());
}

void TMainForm::ColorDialog(QWidget* dialog) const {
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, choices_.WindowColor);
  dialog->setPalette(palette);
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  placement_->Moved();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !choices_.TipsShown) return true;
  const QEvent::Type type = event->type();
  // Captions of another language may have widened the window to fit them;
  // once the controls need less again it returns to the width it had. Their
  // new needs are known after the request, hence the wait.
  if (type == QEvent::LayoutRequest && watched == this)
    QTimer::singleShot(0, this, [this] { ReturnToChosenWidth(); });
  // The window's dialogs (rename, layout, language) are windows of their
  // own, which take no colours from this one: each gets the scheme's as it
  // shows. Message boxes colour themselves.
  if (type == QEvent::Show && watched->parent() == this && watched->isWidgetType() &&
      watched->objectName() != QLatin1String("TaskMessageDialog")) {
    if (auto* dialog = qobject_cast<QDialog*>(watched)) ColorDialog(dialog);
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  return keys_->HandleKeyEvent(event);
}

}  // namespace trawlix
