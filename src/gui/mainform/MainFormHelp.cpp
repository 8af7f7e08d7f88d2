// The help command (the "?" button, "Manual (user guide)", the tray menu's
// "Help..." and F1): the user guide in the current language, else the English
// one, opened in the desktop's browser.
#include <QDesktopServices>
#include <QUrl>

#include "core/desktop/HelpFile.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

void TMainForm::HelpCommand() {
  if (const std::optional<QString> path = HelpFilePath(folders_.Help, settings_.Language)) {
    if (openHelpFile_) {
      openHelpFile_(*path);
    } else {
      QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
    }
    return;
  }
  QString content = Translate(QStringLiteral("Unable to locate the %S help file"));
  content.replace(QStringLiteral("%S"), QLatin1String(kHelpFileName));
  ErrorMessage(this, Translate(QStringLiteral("Please Note:")), content + BodyEnding(),
               kFirstButtonId, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
