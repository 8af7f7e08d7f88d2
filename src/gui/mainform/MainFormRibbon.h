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
  void (TMainForm::*Clicked)() = nullptr;  // none: a state, or a controller takes the clicks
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

struct RibbonLayout {
  std::vector<RibbonTabEntry> Tabs;  // in the order they are added
  std::vector<RibbonCommandEntry> QuickAccess;
};

}  // namespace trawlix
