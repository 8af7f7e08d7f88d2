// The desktop program: the crash reporter, the single-instance check (a later
// start hands its command line to the running window and ends), then the
// application object's names and the main window; the window's close ends
// the program, as do the end signals and the session's end, and a restart
// starts the successor once this copy has cleaned up.
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "core/config/AppFolders.h"
#include "core/config/AppSettings.h"
#include "core/config/SettingsStore.h"
#include "core/desktop/StartCommand.h"
#include "core/text/LanguageFile.h"
#include "core/text/Translate.h"
#include "gui/desktop/CrashReport.h"
#include "gui/desktop/EndRequests.h"
#include "gui/desktop/SingleInstance.h"
#include "gui/mainform/MainForm.h"
#include "gui/shell/ApplicationIcon.h"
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
  // Answered before any display is opened, so it works in a terminal alone.
  QStringList startArguments;
  for (int i = 1; i < argc; ++i)
    startArguments << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<QString> information =
          trawlix::StartCommandInformation(startArguments, QStringLiteral(TRAWLIX_VERSION))) {
    std::fputs(information->toLocal8Bit().constData(), stdout);
    return 0;
  }
  QApplication application(argc, argv);
  // Before anything reads it: the crash report carries it.
  QApplication::setApplicationVersion(QStringLiteral(TRAWLIX_VERSION));
  trawlix::platform::RaiseOpenFileLimit();
  const trawlix::TAppFolders folders = trawlix::ResolveAppFolders(
      trawlix::WithTrailingSlash(QCoreApplication::applicationDirPath()));
  trawlix::SetUpCrashReporter(folders.Config);

  const QStringList arguments = QCoreApplication::arguments().mid(1);
  // Watched from here on, so an early SIGTERM waits for the window's end
  // rather than killing the process with its socket left behind.
  trawlix::EndRequests ends;
  bool restart = false;
  bool unsaved = false;
  {
    trawlix::SingleInstance instance(QCoreApplication::applicationFilePath());
    const trawlix::TAppSettings stored = StoredSettings(folders);
    if (instance.CheckPrevious(stored.Polygamy ? kMostInstances : 1, arguments)) return 0;

    QApplication::setApplicationName(QStringLiteral("Trawlix"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trawlix"));
    // Every window and dialog shows the program's icon; the desktop groups
    // them with the menu entry of this name.
    QApplication::setWindowIcon(trawlix::ApplicationIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(trawlix::kDesktopEntryId));
    // The window may live in the tray with no window open; it ends the
    // program when it closes for good.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyLanguageToEarlyTexts(folders, stored.Language);
    trawlix::OfferPendingCrashReport(folders.Config);

    trawlix::MainFormEnvironment environment;
    environment.Folders = folders;
    environment.Arguments = arguments;
    trawlix::TMainForm window(environment);
    window.UpdateCheck().ScheduleStartupUpdateCheck(arguments);
    trawlix::DesktopLifeController& life = window.DesktopLife();
    QObject::connect(&instance, &trawlix::SingleInstance::Activated, &life,
                     &trawlix::DesktopLifeController::ReceiveActivation);
    QObject::connect(&window, &trawlix::TMainForm::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A logout, `kill` or Ctrl+C ends the program as the tray's Exit does:
    // the settings and lists saved, the hot keys and the socket released.
    QObject::connect(&ends, &trawlix::EndRequests::EndRequested, &life,
                     &trawlix::DesktopLifeController::EndUnattended);
    // The session manager asks first; the session may still go on.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SaveForSessionEnd(); });
    life.ShowAtStart();
    if (ends.WasRequested())
      QTimer::singleShot(0, &life, &trawlix::DesktopLifeController::EndUnattended);
    QApplication::exec();
    restart = life.RestartWanted();
    unsaved = window.EndedUnsaved();
  }
  // Only now that this copy has left the instance record and closed its
  // socket does the successor start, so it runs alone.
  if (restart) trawlix::DesktopLifeController::StartSuccessor();
  return unsaved ? 1 : 0;
}
