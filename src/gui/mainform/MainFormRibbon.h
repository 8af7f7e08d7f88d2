// The main window's ribbon as data: its tabs, their groups and the groups'
// commands, each with the object name it is known by, its caption and icon,
// the typed field it fills in MainFormCommands and its click handler.
// TMainForm::BuildRibbon walks this table; what a row cannot say is added by
// the group's own function.
#pragma once

#include <QIcon>
#include <QStyle>
#include <vector>

#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormCommands.h"

namespace trawlix {

// The desktop theme's icon `name`, or the style's `fallback` where the theme
// has none.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback);

enum class RibbonButtonSize {
  Large,  // icon above text, the group's full height
  Small,  // three to a column, icon beside text
};

enum class RibbonCommandKind {
  Push,    // a plain button
  Toggle,  // stays down until clicked again
  Choice,  // one of its group's toggles, exactly one of which is down
};

struct RibbonIcon {
  const char* ThemeName = nullptr;                          // none: the button shows its text only
  QStyle::StandardPixmap Fallback = QStyle::SP_CustomBase;  // where the theme lacks the name
};

struct RibbonCommandEntry {
  const char* ObjectName;
  const char* Caption;  // English, through TMainForm::tr
  RibbonButtonSize Size;
  RibbonCommandKind Kind;
  RibbonIcon Icon;
  QToolButton* MainFormCommands::*Field;
  void (TMainForm::*Clicked)() = nullptr;  // none: the command only holds a state
};

struct RibbonGroupEntry {
  const char* ObjectName;
  const char* Caption;
  std::vector<RibbonCommandEntry> Commands;
  // Set for the groups that modes and views show and hide.
  RibbonGroup* MainFormCommands::*Field = nullptr;
  // Adds what the rows cannot describe, after the rows' buttons.
  void (TMainForm::*AddIrregular)(RibbonGroup* group) = nullptr;
};

struct RibbonTabEntry {
  TMainForm::Tab Id;
  const char* ObjectName;
  const char* Caption;
  std::vector<RibbonGroupEntry> Groups;
};

// The visible commands whose work is not built yet, by object name: each
// stays disabled with kNotAvailableYet as its tooltip, so that none is a
// silent no-op. The change that builds a command removes its name here.
inline constexpr const char* kNotBuiltYet[] = {
    // Ribbon: Setup and About tabs, the "?" button and the Plugins tab.
    "B_Lang", "B_NewFeaturesWizard", "B_Manual", "B_Help",
    // Extras tab: no global hot key is registered yet.
    "CB_HotKey",
    // Commands on found files (Select All works).
    "B_Execute", "B_Explore", "B_Save", "B_Properties",
    // Application menu.
    "M_CopyList", "M_ExportList", "M_Print", "M_Manual",
    // Status bar: the language button.
    "Img_Lang"};
inline constexpr const char* kNotAvailableYet = "Not available yet";

// Whether `command` is named in kNotBuiltYet.
bool IsNotBuiltYet(const QObject* command);

struct RibbonLayout {
  std::vector<RibbonTabEntry> Tabs;  // in the order they are added
  std::vector<RibbonCommandEntry> QuickAccess;
};

}  // namespace trawlix
