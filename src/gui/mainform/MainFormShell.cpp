// "Contextual Menu Integration": the file manager's "Search... (with
// Trawlix)" entry for folders, written or removed when the box is clicked and
// again at every save of the settings in registry mode. A portable copy
// never touches them.
#include <QCheckBox>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/ShellIntegration.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/SetupPageWidget.h"

namespace trawlix {

void TMainForm::CB_ShellClick() {
  // The entries are the user's own: no administrator rights are needed.
  if (!isVisible() || updatingControls_ || portableMode_) return;
  SyncShellIntegration(setupPage_->ShellBox()->isChecked());
}

void TMainForm::SyncShellIntegration(bool on) {
  if (portableMode_) return;
  ShellIntegrationPlace place;
  place.HivePath = store_.RegistryHivePath;
  place.DataHome = DataHomeFolder();
  place.ProgramFolder = folders_.Base;
  ApplyShellIntegration(on, Translate(QStringLiteral("Search... (with Trawlix)")), place);
}

}  // namespace trawlix
