// The main window's ribbon commands as typed pointers, filled once while the
// ribbon is built. The handlers reach each control through its field here, so
// a control that goes missing fails the build rather than a click; the object
// names in the comments stay the controls' names for language files and tests.
#pragma once

#include <array>

#include "core/text/ColorScheme.h"

class QAction;
class QLabel;
class QToolButton;

namespace trawlix {

class RibbonGroup;

// The commands on found rows: one action each, shown by a button on the
// Search tab (classic view) and one on the List tab; each is enabled while
// rows are selected.
struct FoundFileCommands {
  QAction* SelectAll = nullptr;   // B_SelectAll
  QAction* Open = nullptr;        // B_Execute
  QAction* Explore = nullptr;     // B_Explore
  QAction* Copy = nullptr;        // B_Save
  QAction* Delete = nullptr;      // B_Delete
  QAction* Rename = nullptr;      // B_Rename
  QAction* Properties = nullptr;  // B_Properties
};

// The found-file commands are the first part, so the file actions are given
// exactly those.
struct MainFormCommands : FoundFileCommands {
  // Search tab: group "Search".
  QToolButton* Find = nullptr;             // B_Find
  QToolButton* StopOnSearchTab = nullptr;  // B_Stop2, shown in classic view
  QToolButton* ClassicView = nullptr;      // CB_Classic
  QToolButton* XtView = nullptr;           // CB_XT
  QToolButton* AdvancedMode = nullptr;     // CB_Advanced
  QToolButton* SimpleMode = nullptr;       // CB_Simple
  // Search tab: groups "Exclude", "Find Content" and "Path(s)".
  QToolButton* Exclude = nullptr;            // CB_Exclude
  QToolButton* FindContent = nullptr;        // CB_FindContent
  QToolButton* TextMode = nullptr;           // RB_Text
  QToolButton* UnicodeMode = nullptr;        // RB_Unicode
  QToolButton* HexMode = nullptr;            // RB_Hex
  QToolButton* RegexMode = nullptr;          // RB_Regex
  QToolButton* WholeWord = nullptr;          // CB_WholeWord
  QToolButton* IgnoreCase = nullptr;         // CB_IgnoreCase
  QToolButton* UseWildcard = nullptr;        // CB_UseWildcard
  QToolButton* Documents = nullptr;          // CB_LookInsideDocuments
  QToolButton* FilesAndFolders = nullptr;    // CB_Directory
  QToolButton* IncludeSubfolders = nullptr;  // CB_Subfolders
  QToolButton* RecycleBin = nullptr;         // CB_RecycleBin
  // List tab.
  QToolButton* FindNew = nullptr;        // B_FindNew
  QToolButton* StopOnListTab = nullptr;  // B_Stop
  // Advanced tab.
  QToolButton* DateTimeOn = nullptr;    // TS_DateTime
  QToolButton* FileSizeOn = nullptr;    // GB_FileSize
  QToolButton* AttributesOn = nullptr;  // GB_Attributes
  // Extras tab.
  QToolButton* ExcludePaths = nullptr;  // CB_ExcludePath
  QToolButton* HotKey = nullptr;        // CB_HotKey
  QToolButton* ListBands = nullptr;     // CB_Lines
  QToolButton* GridLines = nullptr;     // CB_White
  // Setup tab.
  QToolButton* Language = nullptr;                      // B_Lang
  QLabel* LanguageName = nullptr;                       // L_Lang
  std::array<QToolButton*, kColorSchemeCount> Skins{};  // B_Skin*, by scheme index
  QToolButton* NewFeaturesWizard = nullptr;             // B_NewFeaturesWizard
  // About tab.
  QToolButton* Manual = nullptr;     // B_Manual
  QToolButton* About = nullptr;      // B_About
  QToolButton* HomePage = nullptr;   // B_Home
  QToolButton* Products = nullptr;   // B_Products
  QToolButton* Downloads = nullptr;  // B_Download
  QToolButton* Forum = nullptr;      // B_Forum
  QToolButton* Feedback = nullptr;   // B_Feedback
  // Update check.
  QToolButton* CheckUpdates = nullptr;  // B_Check
  // Plugins tab.
  QToolButton* PluginAdd = nullptr;     // B_PluginAdd
  QToolButton* PluginRemove = nullptr;  // B_PluginRemove
  QToolButton* PluginEdit = nullptr;    // B_PluginEdit
  QToolButton* PluginNew = nullptr;     // B_PluginNew
  // Quick-access bar.
  QToolButton* NewSearch = nullptr;    // B_NewSearch
  QToolButton* OpenRules = nullptr;    // B_OpenRules
  QToolButton* SaveRules = nullptr;    // B_SaveRules
  QToolButton* SaveRulesAs = nullptr;  // B_SaveRulesAs

  // The application menu.
  QAction* Options = nullptr;  // B_SetupOptions
  QAction* Exit = nullptr;     // B_Exit
  // The application menu's rules and list entries, and the separator the
  // recent-rules pane goes before.
  QAction* SearchRulesEntry = nullptr;   // M_SearchRules
  QAction* CopyListEntry = nullptr;      // M_CopyList
  QAction* ExportListEntry = nullptr;    // M_ExportList
  QAction* PrintEntry = nullptr;         // M_Print
  QAction* ManualEntry = nullptr;        // M_Manual
  QAction* AboutEntry = nullptr;         // M_About
  QAction* CloseMenuEntry = nullptr;     // M_CloseMenu
  QAction* RecentRulesBefore = nullptr;  // the separator above "Close Menu"

  // The groups that the modes and views show and hide.
  RibbonGroup* ExcludeGroup = nullptr;      // CB_Exclude2
  RibbonGroup* FindContentGroup = nullptr;  // CB_FindContent2
  RibbonGroup* PathGroup = nullptr;         // CB_Path
  RibbonGroup* ItemsActionGroup = nullptr;  // GB_Search2b
};

}  // namespace trawlix
