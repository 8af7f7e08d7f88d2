// The desktop's default application and the file manager over D-Bus.
#include "gui/mainform/DesktopOpen.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include "core/actions/FileUrls.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

constexpr const char* kFileManagerService = "org.freedesktop.FileManager1";

QUrl UrlOfRawPath(const std::string& path) {
  return QUrl::fromEncoded(FileUrlOfRawPath(path), QUrl::StrictMode);
}

bool FileManagerAnswers(QDBusConnection& bus) {
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  const QString service = QLatin1String(kFileManagerService);
  if (bus.interface()->isServiceRegistered(service)) return true;
  const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(service);
}

}  // namespace

// The desktop's default application for the item; a failure is said, since
// otherwise the click would seem to do nothing.
void OpenWithDesktop(QWidget* owner, const std::string& path) {
  if (QDesktopServices::openUrl(UrlOfRawPath(path))) return;
  ErrorMessage(owner, Translate(QStringLiteral("Open")),
               TextFromRawBytes(path) + QStringLiteral("\r\r") +
                   Translate(QStringLiteral("No application could be started for this item.")) +
                   BodyEnding(),
               kFirstButtonId, Translate(QStringLiteral("OK")));
}

// Shows `item` selected in the user's file manager; where none answers on the
// session bus, opens `folder` with the desktop's default handler instead.
void ShowInFileManager(QWidget* owner, const std::string& item, const std::string& folder) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!FileManagerAnswers(bus)) {
    OpenWithDesktop(owner, folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(kFileManagerService), QStringLiteral("/org/freedesktop/FileManager1"),
      QLatin1String(kFileManagerService), QStringLiteral("ShowItems"));
  call << QStringList{QString::fromLatin1(FileUrlOfRawPath(item))} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), owner);
  QPointer<QWidget> guard(owner);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, guard, folder] {
    if (watcher->isError() && guard) OpenWithDesktop(guard, folder);
    watcher->deleteLater();
  });
}

}  // namespace trawlix
