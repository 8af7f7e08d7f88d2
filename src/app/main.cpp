// The desktop program: the crash reporter, the single-instance check (a later
// start hands its command line to the running window and ends), then the
// application object's names and the main window; the window's close ends
// the program.
#include <QApplication>
#include <QDir>
#include <QSystemTrayIcon>

#include "core/config/AppFolders.h"
#include "core/config/AppSettings.h"
#include "core/config/SettingsStore.h"
#include "core/text/LanguageFile.h"
#include "core/text/Translate.h"
#include "gui/desktop/CrashReport.h"
#include "gui/desktop/SingleInstance.h"
#include "gui/mainform/MainForm.h"
#include "platform/OpenFileLimit.h"

namespace {

// The largest number of windows with "Allow multiple instances" ticked.
constexpr int kMostInstances = 16;

// The settings of the store the program will use, as the last run left them.
trawlix::TAppSettings StoredSettings(const trawlix::TAppFolders& folders) {
  const bool portable = trawlix::PortableMode(folders);
  trawlix::TAppSettings settings;
  trawlix::LoadSettings(settings, trawlix::SettingsStoreFor(folders, portable));
  return settings;
}

// The crash report is offered before the main window applies the language,
// so its texts are taken from the language file here.
void ApplyLanguageToEarlyTexts(const trawlix::TAppFolders& folders, const QString& language) {
  if (language.isEmpty()) return;
  trawlix::CurrentTranslations().StoreNamedTexts(trawlix::LanguageFile::Read(
      QDir(folders.Languages).filePath(language + QStringLiteral(".lng"))));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Before anything reads it: the crash report carries it.
  QApplication::setApplicationVersion(QStringLiteral(TRAWLIX_VERSION));
  trawlix::platform::RaiseOpenFileLimit();
  const trawlix::TAppFolders folders = trawlix::ResolveAppFolders(
      trawlix::WithTrailingSlash(QCoreApplication::applicationDirPath()));
  trawlix::SetUpCrashReporter(folders.Config);

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  trawlix::SingleInstance instance(QCoreApplication::applicationFilePath());
  const trawlix::TAppSettings stored = StoredSettings(folders);
  if (instance.CheckPrevious(stored.Polygamy ? kMostInstances : 1, arguments)) return 0;

  QApplication::setApplicationName(QStringLiteral("Trawlix"));
  QApplication::setOrganizationName(QStringLiteral("Velmora"));
  QApplication::setApplicationDisplayName(QStringLiteral("Trawlix"));
  // The window may live in the tray with no window open; it ends the program
  // when it closes for good.
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyLanguageToEarlyTexts(folders, stored.Language);
  trawlix::OfferPendingCrashReport(folders.Config);

  trawlix::MainFormEnvironment environment;
  environment.Folders = folders;
  environment.Arguments = arguments;
  trawlix::TMainForm window(environment);
  window.UpdateCheck().ScheduleStartupUpdateCheck(arguments);
  QObject::connect(&instance, &trawlix::SingleInstance::Activated, &window.DesktopLife(),
                   &trawlix::DesktopLifeController::ReceiveActivation);
  QObject::connect(&window, &trawlix::TMainForm::Closed, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  window.DesktopLife().ShowAtStart();
  return QApplication::exec();
}
