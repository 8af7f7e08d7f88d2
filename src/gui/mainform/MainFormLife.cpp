// The window's side of its desktop life and of the update check: the two
// controllers are given the controls and callbacks they need, and the help
// command's places are wired to the guide.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "gui/mainform/AboutController.h"
#include "gui/mainform/DesktopLifeController.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/UpdateCheckController.h"
#include "gui/shell/ApplicationIcon.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

// Fills one parts struct for each controller, then creates the controller and connects the buttons
// that drive it. The ribbon, the commands, the Setup page and `timer1_` must exist by now, because
// their pointers are read here and not when a callback runs.
void TMainForm::MakeDesktopLife(const MainFormEnvironment& environment) {
  DesktopLifeParts life;
  life.Window = this;
  life.TrayImage = ApplicationIcon();
  life.HelpFolder = folders_.Help;
  life.ProgramFolder = folders_.Base;
  life.RegistryHivePath = store_.RegistryHivePath;
  life.Portable = portableMode_;
  // Passed by address, so the controller works on the window's own settings and not on a snapshot
  // taken here.
  life.Settings = &settings_;
  life.HotKey = commands_.HotKey;
  life.Extras = pages_.Extras;
  life.Setup = pages_.Setup;
  life.Location = boxes_.Location;
  life.SaveSettings = [this] { SaveSettings(); };
  life.ShowAbout = [this] { about_->ShowAbout(); };
  // Tests `about_` first, so a call while there is no About controller answers false.
  life.AboutShown = [this] { return about_ && about_->IsAboutVisible(); };
  life.ShowSearchTab = [this] { ribbon_->SelectTab(tabs_[TabSearch]); };
  life.RestartApplication = environment.RestartApplication;
  life.OpenHelpFile = environment.OpenHelpFile;
  life.TrayAvailable = environment.TrayAvailable;
  // `life` is moved from here, so every part has to be set above. `AskToApplySetupChanges` later
  // calls `desktopLife_` without a null check.
  desktopLife_ = new DesktopLifeController(std::move(life), this);

  // One handler serves all three help controls; it reads `desktopLife_` at the click, not when
  // connected.
  const auto help = [this] { desktopLife_->HelpCommand(); };
  connect(commands_.Manual, &QAbstractButton::clicked, this, help);
  connect(ribbon_->HelpButton(), &QAbstractButton::clicked, this, help);
  connect(commands_.ManualEntry, &QAction::triggered, this, help);

  UpdateCheckParts update;
  update.Window = this;
  update.ConfigFolder = folders_.Config;
  update.Check = commands_.CheckUpdates;
  update.Find = commands_.Find;
  update.AtStart = pages_.Setup->CheckUpdatesBox();
  update.Tick = timer1_;
  // A ribbon without an application menu counts as a closed menu.
  update.MenuOpen = [this] {
    return ribbon_->ApplicationMenu() && ribbon_->ApplicationMenu()->isVisible();
  };
  // `Timer1Timer` calls `updateCheck_` unchecked, so this must run before its first tick gets that
  // far.
  updateCheck_ = new UpdateCheckController(std::move(update), this);
  connect(commands_.CheckUpdates, &QAbstractButton::clicked, updateCheck_,
          &UpdateCheckController::B_CheckClick);
}

}  // namespace trawlix
