// Prints every translatable text of the program's windows as the property
// lines of a language file, for making the English file and checking the
// others against it. Runs on any Qt platform, offscreen included.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/text/LanguageFile.h"
#include "core/text/MessageTable.h"
#include "gui/mainform/MainForm.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trawlix"));
  // A scratch portable store: listing texts must not touch the user's
  // settings, and no language file may change the English texts.
  QTemporaryDir scratch;
  const QString base = scratch.path() + QLatin1Char('/');
  const trawlix::TAppFolders folders = trawlix::AppFoldersUnder(base);
  QDir().mkpath(folders.Portable);
  trawlix::MainFormEnvironment environment;
  environment.Folders = folders;
  environment.FirstRunOffers = false;
  environment.RestartApplication = [] {};
  trawlix::TMainForm window(environment);
  QTextStream out(stdout);
  out << "// Trawlix language file: English\n"
         "// Window.Component.Property=Text for the windows, msg[NNN]=Text for messages.\n"
      << trawlix::kCharSetEntryPrefix << "1\n";
  for (const QString& line : window.Languages().TranslatableLines())
    out << line << '\n';
  for (int number = 1; number <= trawlix::kMessageCount; ++number) {
    if (trawlix::IsReservedMessage(number)) continue;
    out << QStringLiteral("msg[%1]=").arg(number, 3, 10, QLatin1Char('0'))
        << trawlix::DefaultMessage(number) << '\n';
  }
  return 0;
}
