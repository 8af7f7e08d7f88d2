// The main window's ribbon: the table of its tabs, groups and commands, the
// builder that walks it and fills MainFormCommands, and the parts no row can
// describe (the found-files commands shown twice, the language name, the
// colour-scheme buttons, the application menu and the quick-access bar).
#include "gui/mainform/MainFormRibbon.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/text/ColorScheme.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {

// The style's icon is the fallback for a desktop theme that has no icon of this name. It is looked
// up through the application's style, so a QApplication must exist before the first call.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

namespace {

// A row without a theme name gets an empty icon, and its fallback is not consulted, so the button
// shows its caption alone.
QIcon IconOf(const RibbonIcon& icon) {
  return icon.ThemeName ? ThemeIcon(icon.ThemeName, icon.Fallback) : QIcon();
}

// Shared by the table's commands, the quick-access bar and the colour-scheme buttons. The caption
// must arrive translated, since it is set as it stands; the object name is a fixed identifier and
// stays untranslated.
QToolButton* MakeToolButton(const char* name, const QString& caption, const QIcon& icon,
                            bool checkable, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setIcon(icon);
  button->setCheckable(checkable);
  return button;
}

// A button that mirrors an action, so that every copy follows its enabled state.
QToolButton* ActionButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  // The default action supplies text, icon and enabled state, and a click triggers it. That is why
  // no clicked handler is connected and no caption is set here.
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

// The commands on found files, in the order their buttons show.
struct ItemCommand {
  // Becomes the object name of the action, not of the buttons that show it.
  const char* Name;
  const char* Caption;
  RibbonIcon Icon;
  // A pointer to member: BuildRibbon stores the new action through it, and AddItemCommandButtons
  // reads the same field back for its buttons.
  QAction* MainFormCommands::*Field;
};
// One row yields one action and a button in both groups that show these commands. The "B_Save"
// row, for example, creates an action stored in commands_.Copy, with one button on the Search tab
// and one on the List tab. Reordering the rows reorders both groups.
constexpr ItemCommand kItemCommands[] = {
    {"B_SelectAll",
     "Select All",
     {"edit-select-all", QStyle::SP_DialogApplyButton},
     &MainFormCommands::SelectAll},
    {"B_Execute", "Open", {"document-open", QStyle::SP_DialogOpenButton}, &MainFormCommands::Open},
    {"B_Explore", "E&xplore", {"folder-open", QStyle::SP_DirOpenIcon}, &MainFormCommands::Explore},
    {"B_Save", "&Copy...", {"edit-copy", QStyle::SP_DialogSaveButton}, &MainFormCommands::Copy},
    {"B_Delete", "Delete", {"edit-delete", QStyle::SP_TrashIcon}, &MainFormCommands::Delete},
    {"B_Rename", "Rename", {"edit-rename", QStyle::SP_FileLinkIcon}, &MainFormCommands::Rename},
    {"B_Properties",
     "Properties",
     {"document-properties", QStyle::SP_FileDialogInfoView},
     &MainFormCommands::Properties},
};

}  // namespace

// Built on the first call and shared afterwards. Captions are kept in English here and translated
// when BuildRibbon walks the table. A command row gives object name, caption, size, kind, icon,
// the MainFormCommands field that receives the button and, optionally, a click handler; without
// one, nothing is connected while the ribbon is built. The "RB_Hex" row, for instance, makes a
// small checkable button without an icon, joins it to its group's exclusive choice, stores it in
// commands_.HexMode and calls RB_HexClick on a click.
const RibbonLayout& TMainForm::RibbonTable() {
  using enum RibbonButtonSize;
  using enum RibbonCommandKind;
  using C = MainFormCommands;
  using Q = QStyle;
  // clang-format off
  static const RibbonLayout layout{
    .Tabs = {
      {TabSearch, "TB_Search", "Search", {
        {"GB_Search", "Search", {
          {"B_Find", "&Search", Large, Push, {"edit-find", Q::SP_FileDialogContentsView},
           &C::Find, &TMainForm::B_FindClick},
          {"B_Stop2", "Sto&p", Large, Push, {"process-stop", Q::SP_BrowserStop},
           &C::StopOnSearchTab, &TMainForm::B_StopClick},
          {"CB_Classic", "Classic View", Small, Toggle,
           {"view-list-details", Q::SP_FileDialogDetailedView},
           &C::ClassicView},
          {"CB_XT", "XT View", Small, Toggle, {"view-list-tree", Q::SP_FileDialogListView},
           &C::XtView, &TMainForm::CB_XTClick},
          {"CB_Advanced", "Advanced Mode", Small, Toggle,
           {"configure", Q::SP_FileDialogDetailedView},
           &C::AdvancedMode, &TMainForm::ApplySimpleModeOptions},
          {"CB_Simple", "Simple Mode", Small, Toggle, {"view-restore", Q::SP_TitleBarNormalButton},
           &C::SimpleMode, &TMainForm::CB_SimpleClick},
        }},
        {"CB_Exclude2", "Exclude", {
          {"CB_Exclude", "Exclude", Large, Toggle, {"list-remove", Q::SP_DialogCancelButton},
           &C::Exclude},
        }, &C::ExcludeGroup},
        {"CB_FindContent2", "Find Content", {
          {"CB_FindContent", "Find Content", Large, Toggle,
           {"edit-find-replace", Q::SP_FileDialogContentsView},
           &C::FindContent},
          {"RB_Text", "&Text", Small, Choice, {}, &C::TextMode, &TMainForm::RB_TextClick},
          {"RB_Unicode", "&Unicode", Small, Choice, {}, &C::UnicodeMode, &TMainForm::RB_TextClick},
          {"RB_Hex", "&Hex", Small, Choice, {}, &C::HexMode, &TMainForm::RB_HexClick},
          {"RB_Regex", "&Regular Expression", Small, Choice, {}, &C::RegexMode,
           &TMainForm::RB_TextClick},
          {"CB_WholeWord", "&Whole Word", Small, Toggle, {}, &C::WholeWord},
          {"CB_IgnoreCase", "Ignore C&ase", Small, Toggle, {}, &C::IgnoreCase},
          {"CB_UseWildcard", "Use ? Wildcard", Small, Toggle, {}, &C::UseWildcard},
          {"CB_LookInsideDocuments", "Look inside documents", Small, Toggle, {},
           &C::Documents},
        }, &C::FindContentGroup},
        {"CB_Path", "Path(s)", {
          {"CB_Directory", "Files and / or Fol&der", Small, Toggle, {"folder", Q::SP_DirIcon},
           &C::FilesAndFolders},
          {"CB_Subfolders", "Include Subfolders", Small, Toggle, {"folder-open", Q::SP_DirOpenIcon},
           &C::IncludeSubfolders},
          {"CB_RecycleBin", "Search in Trash", Small, Toggle, {"user-trash", Q::SP_TrashIcon},
           &C::RecycleBin},
        }, &C::PathGroup},
        // Shown in classic view, when the List tab is hidden.
        {"GB_Search2b", "Items Action", {}, &C::ItemsActionGroup,
         &TMainForm::AddItemCommandButtons},
      }},
      {TabList, "TB_List", "List", {
        {"GB_List", "Actions", {
          {"B_FindNew", "&New Search", Large, Push, {"edit-find", Q::SP_FileDialogBack},
           &C::FindNew, &TMainForm::B_FindNewClick},
          {"B_Stop", "Sto&p", Large, Push, {"process-stop", Q::SP_BrowserStop},
           &C::StopOnListTab, &TMainForm::B_StopClick},
        }},
        {"GB_List2", "Items Actions", {}, nullptr, &TMainForm::AddItemCommandButtons},
      }},
      {TabAdvanced, "TB_Advanced", "Advanced", {
        {"GB_Advanced", "Enable advanced search options", {
          {"TS_DateTime", "Date && Time", Large, Toggle,
           {"x-office-calendar", Q::SP_FileDialogInfoView},
           &C::DateTimeOn},
          {"GB_FileSize", "File Size", Large, Toggle, {"drive-harddisk", Q::SP_DriveHDIcon},
           &C::FileSizeOn},
          {"GB_Attributes", "File Attributes", Large, Toggle,
           {"document-properties", Q::SP_FileIcon},
           &C::AttributesOn},
        }},
      }},
      {TabExtras, "Extras", "Extras", {
        {"GB_Extras", "Options", {
          {"CB_ExcludePath", "Exclude paths from search (SpeedUp)", Large, Toggle,
           {"folder-locked", Q::SP_DirLinkIcon},
           &C::ExcludePaths, &TMainForm::CB_ExcludePathClick},
          {"CB_HotKey", "Enable HotKey", Large, Toggle, {"input-keyboard", Q::SP_ComputerIcon},
           &C::HotKey},
          {"CB_Lines", "Show List Bands", Small, Toggle, {},
           &C::ListBands, &TMainForm::CB_LinesClick},
          {"CB_White", "Show List Lines", Small, Toggle, {},
           &C::GridLines, &TMainForm::CB_WhiteClick},
        }},
      }},
      {TabSetup, "TB_Setup", "Setup", {
        {"GB_Language", "Language", {
          {"B_Lang", "Language", Large, Push, {"preferences-desktop-locale", Q::SP_DesktopIcon},
           &C::Language},
        }, nullptr, &TMainForm::AddLanguageName},
        {"GB_Skins", "Color Scheme", {}, nullptr, &TMainForm::AddSkinButtons},
        {"GB_Wizards", "Wizards", {
          {"B_NewFeaturesWizard", "New Features Wizard", Large, Push,
           {"tools-wizard", Q::SP_MessageBoxInformation}, &C::NewFeaturesWizard},
        }},
      }},
      {TabPlugins, "TB_Plugins", "Plugins", {
        {"GB_Plugins", "Manage", {
          {"B_PluginAdd", "Add...", Large, Push, {"list-add", Q::SP_FileDialogNewFolder},
           &C::PluginAdd},
          {"B_PluginRemove", "Remove", Large, Push, {"list-remove", Q::SP_TrashIcon},
           &C::PluginRemove},
          {"B_PluginEdit", "Edit", Large, Push, {"document-edit", Q::SP_FileDialogContentsView},
           &C::PluginEdit},
          {"B_PluginNew", "New", Large, Push, {"document-new", Q::SP_FileIcon},
           &C::PluginNew},
        }},
      }},
      {TabAbout, "TB_About", "About..", {
        // "B_Help" is the ribbon's own "?" button, which opens the same manual.
        {"GB_Help", "Help", {
          {"B_Manual", "Manual (user guide)", Large, Push,
           {"help-contents", Q::SP_DialogHelpButton},
           &C::Manual},
          {"B_About", "About", Large, Push, {"help-about", Q::SP_MessageBoxInformation},
           &C::About},
        }},
        {"GB_Links", "Links", {
          {"B_Home", "Home Page", Small, Push, {"go-home", Q::SP_DirHomeIcon}, &C::HomePage},
          {"B_Products", "Products", Small, Push, {}, &C::Products},
          {"B_Download", "Downloads", Small, Push, {}, &C::Downloads},
          {"B_Forum", "Forum", Small, Push, {}, &C::Forum},
          {"B_Feedback", "Feedback", Small, Push, {}, &C::Feedback},
          // Update check.
          {"B_Check", "Check for Updates", Small, Push,
           {"system-software-update", Q::SP_BrowserReload}, &C::CheckUpdates},
        }},
      }},
    },
    // Above the tabs, as icons only.
    .QuickAccess = {
      // The rules controller connects these four.
      {"B_NewSearch", "New Search", Small, Push, {"document-new", Q::SP_FileIcon},
       &C::NewSearch},
      {"B_OpenRules", "Open Search Rules...", Small, Push,
       {"document-open", Q::SP_DialogOpenButton}, &C::OpenRules},
      {"B_SaveRules", "Save Search Rules", Small, Push,
       {"document-save", Q::SP_DialogSaveButton}, &C::SaveRules},
      {"B_SaveRulesAs", "Save Search Rules As...", Small, Push,
       {"document-save-as", Q::SP_DialogSaveButton}, &C::SaveRulesAs},
    },
  };
  // clang-format on
  return layout;
}

// Turns one table row into a button in the given group. The choices pointer is passed by reference
// because the first Choice row creates the button group, and the later rows of the same ribbon
// group must find it.
void TMainForm::AddRibbonCommand(RibbonGroup* group, const RibbonCommandEntry& command,
                                 QButtonGroup*& choices) {
  // Toggle and Choice buttons hold a checked state; a Push button only reports its click.
  QToolButton* button =
      MakeToolButton(command.ObjectName, tr(command.Caption), IconOf(command.Icon),
                     command.Kind != RibbonCommandKind::Push, group);
  if (command.Size == RibbonButtonSize::Large) {
    group->AddLargeButton(button);
  } else {
    group->AddSmallButton(button);
  }
  // Only Choice rows join the exclusive set. In the "Find Content" group, RB_Text creates it and
  // RB_Unicode, RB_Hex and RB_Regex join it, while toggles such as CB_WholeWord stay out and can
  // be ticked independently.
  if (command.Kind == RibbonCommandKind::Choice) {
    if (!choices) {
      choices = new QButtonGroup(this);
      choices->setExclusive(true);
    }
    choices->addButton(button);
  }
  // The signal is clicked, not toggled, so setting a button's state from code with setChecked does
  // not run the handler. Code that must follow such changes too connects to toggled itself, as
  // ConnectPatternChecks does for the regular-expression mode.
  if (command.Clicked) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler = command.Clicked] { (this->*handler)(); });
  }
  // Each row needs a field of its own, because a second row with the same field would replace the
  // first button's pointer. The two Stop buttons therefore have separate fields, and both must be
  // enabled or disabled.
  commands_.*command.Field = button;
}

// Creates the found-files actions first, then the tabs and groups from the table, then the
// application menu and the quick-access bar. Code that uses a commands_ field or a tabs_ entry set
// here must run after it.
void TMainForm::BuildRibbon() {
  ribbon_ = new RibbonWidget(this);
  ribbon_->setObjectName(QStringLiteral("RibbonBar"));

  // The found-files commands exist before the groups that show them.
  for (const ItemCommand& command : kItemCommands) {
    auto* action = new QAction(IconOf(command.Icon), tr(command.Caption), this);
    action->setObjectName(QLatin1String(command.Name));
    // The commands start disabled. Since their buttons mirror the action, enabling it later
    // enables the copies on both tabs at once.
    action->setEnabled(false);
    commands_.*command.Field = action;
  }

  for (const RibbonTabEntry& tab : RibbonTable().Tabs) {
    // The handle is kept under the tab's id so that later code can address the tab, as the Options
    // entry does with TabSetup.
    tabs_[tab.Id] = ribbon_->AddTab(QLatin1String(tab.ObjectName), tr(tab.Caption));
    for (const RibbonGroupEntry& entry : tab.Groups) {
      RibbonGroup* group =
          ribbon_->AddGroup(tabs_[tab.Id], QLatin1String(entry.ObjectName), tr(entry.Caption));
      // Reset for every ribbon group, so Choice buttons exclude one another only within their own
      // group. It stays null where a group has no Choice row.
      QButtonGroup* choices = nullptr;
      for (const RibbonCommandEntry& command : entry.Commands)
        AddRibbonCommand(group, command, choices);
      // A null field marks a group that is not reached through commands_ later; the group itself
      // is still created.
      if (entry.Field) commands_.*entry.Field = group;
      // Runs after the group's table rows, so what it adds follows them: in the Language group,
      // the flag and name come after the Language button. A group with no command rows, such as
      // "GB_Skins", gets its whole content here.
      if (entry.AddIrregular) (this->*entry.AddIrregular)(group);
    }
  }
  // Also why the tick is off in the Hex and Regular Expression modes.
  commands_.Documents->setToolTip(
      tr("Search the text of PDF, Word, OpenDocument, EPUB and RTF files, not their bytes (a "
         "Hex phrase or a regular expression is always looked for in the bytes)"));
  // Nothing to stop until a search runs.
  commands_.StopOnSearchTab->setEnabled(false);
  commands_.StopOnListTab->setEnabled(false);

  // The application menu: two named commands among plain entries.
  QMenu* menu = ribbon_->ApplicationMenu();
  // Options and Exit are checked against a running search when they are chosen, not by disabling
  // the entries, so during a search they stay enabled but do nothing.
  commands_.Options =
      menu->addAction(ThemeIcon("configure", QStyle::SP_FileDialogDetailedView), tr("Options"));
  commands_.Options->setObjectName(QStringLiteral("B_SetupOptions"));
  connect(commands_.Options, &QAction::triggered, this, [this] {
    // The run is looked up when the entry is chosen, not while the menu is being built.
    if (!searchRun_->IsRunning()) ribbon_->SelectTab(tabs_[TabSetup]);
  });
  menu->addSeparator();
  using C = MainFormCommands;
  // These entries are only created and stored here; their triggered signals are left unconnected.
  // The names matter elsewhere: BuildPrintMenu searches the menu for "M_Print" to attach the print
  // submenu and returns without building one if it finds no match.
  const std::tuple<const char*, QString, QAction * C::*> entries[] = {
      {"M_SearchRules", tr("Search Rules..."), &C::SearchRulesEntry},
      {"M_CopyList", tr("Copy List to Clipboard"), &C::CopyListEntry},
      {"M_ExportList", tr("Export List To..."), &C::ExportListEntry},
      {"M_Print", tr("Print..."), &C::PrintEntry},
      {"M_Manual", tr("Manual (user guide)"), &C::ManualEntry},
      {"M_About", tr("About"), &C::AboutEntry}};
  for (const auto& [name, caption, field] : entries) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    commands_.*field = action;
  }
  // A separator is itself a QAction, so keeping it marks a place in the menu, between the entries
  // above and the closing commands below.
  commands_.RecentRulesBefore = menu->addSeparator();
  commands_.CloseMenuEntry = menu->addAction(tr("Close Menu"));
  commands_.CloseMenuEntry->setObjectName(QStringLiteral("M_CloseMenu"));
  // Closes only the menu, whereas Exit below closes the main window.
  connect(commands_.CloseMenuEntry, &QAction::triggered, menu, &QMenu::close);
  commands_.Exit =
      menu->addAction(ThemeIcon("application-exit", QStyle::SP_DialogCloseButton), tr("Exit"));
  commands_.Exit->setObjectName(QStringLiteral("B_Exit"));
  connect(commands_.Exit, &QAction::triggered, this, [this] {
    if (!searchRun_->IsRunning()) close();
  });

  // These rows have the same form as the ribbon's commands but belong to no group, so
  // AddRibbonCommand cannot take them. Their Size is not read, and a Choice row here would be
  // checkable without excluding its neighbours.
  for (const RibbonCommandEntry& command : RibbonTable().QuickAccess) {
    QToolButton* button =
        MakeToolButton(command.ObjectName, tr(command.Caption), IconOf(command.Icon),
                       command.Kind != RibbonCommandKind::Push, ribbon_);
    ribbon_->AddQuickAccessButton(button);
    // Connecting a row that has no handler would make its click call through a null member
    // pointer.
    if (command.Clicked) {
      connect(button, &QAbstractButton::clicked, this,
              [this, handler = command.Clicked] { (this->*handler)(); });
    }
    commands_.*command.Field = button;
  }
}

// Called once for "Items Action" on the Search tab and once for "Items Actions" on the List tab.
// Each call makes new buttons for the same actions, because a widget can sit in only one parent.
// The actions must already be in commands_, which is why BuildRibbon creates them before it walks
// the table.
void TMainForm::AddItemCommandButtons(RibbonGroup* group) {
  for (const ItemCommand& command : kItemCommands)
    group->AddWidget(ActionButton(commands_.*command.Field, group));
}

void TMainForm::AddLanguageName(RibbonGroup* group) {
  // The current language's flag above its name, filling the group's height.
  auto* shown = new QWidget(group);
  auto* column = new QVBoxLayout(shown);
  column->setContentsMargins(4, 0, 4, 0);
  column->setSpacing(4);
  auto* flag = new QLabel(shown);
  // The flag label has no field in MainFormCommands, so later code has to find it by this object
  // name. It is created without a picture.
  flag->setObjectName(QStringLiteral("Img_LangFlag"));
  flag->setProperty(kUntranslatedProperty, true);
  flag->setAlignment(Qt::AlignCenter);
  // Starts without text; whoever knows the current language fills it through this field.
  commands_.LanguageName = new QLabel(shown);
  commands_.LanguageName->setObjectName(QStringLiteral("L_Lang"));
  commands_.LanguageName->setAlignment(Qt::AlignCenter);
  // This stretch and the equal one after the name share the spare height, so flag and name stay
  // together in the vertical middle.
  column->addStretch(1);
  column->addWidget(flag);
  column->addWidget(commands_.LanguageName);
  column->addStretch(1);
  group->AddLargeWidget(shown);
}

void TMainForm::AddSkinButtons(RibbonGroup* group) {
  auto* skins = new QButtonGroup(this);
  skins->setExclusive(false);  // a stored index outside 0..5 leaves every button up
  // The index ties several things together: the name and caption arrays, the id in the button
  // group, the slot in commands_.Skins and the scheme passed to ApplySkin. Changing the order of
  // one without the others would make a button apply a scheme other than the one it names.
  for (int i = 0; i < kColorSchemeCount; ++i) {
    QToolButton* button =
        MakeToolButton(kSkinButtonNames[i], tr(kSkinButtonCaptions[i]), QIcon(), true, group);
    group->AddSmallButton(button);
    // With the index as id, a scheme's button can be looked up by number. An index outside the
    // range finds no button.
    skins->addButton(button, i);
    // The index is captured by value, since the loop variable is gone by the time of the click. As
    // the group is not exclusive, Qt does not release the previously pressed button by itself; the
    // button states have to be set in code.
    connect(button, &QAbstractButton::clicked, this, [this, i] { ApplySkin(i); });
    commands_.Skins[i] = button;
  }
}

}  // namespace trawlix
