/*
 * Hands links to the desktop and finds out whether mailto: has a handler; a replacement function,
 * if set, is called first and its answer is final.
 */
#include "gui/shell/WebLinkOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace trawlix {

namespace {

// A function-local static is built on first use, so a setter may run at any point of start-up.
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

std::function<bool()>& MailQuery() {
  static std::function<bool()> query;
  return query;
}

}  // namespace

bool OpenWebLink(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

bool MailClientAvailable() {
  if (MailQuery()) return MailQuery()();
  // The freedesktop way to ask which program handles a scheme.
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return false;
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                        QStringLiteral("x-scheme-handler/mailto")});
  // Blocks the calling thread for up to five seconds; a program that fails to start also ends
  // here. The second wait lets the killed process finish before QProcess is destroyed.
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

void SetWebLinkOpener(std::function<bool(const QUrl&)> opener) {
  Opener() = std::move(opener);
}

void SetMailClientQuery(std::function<bool()> query) {
  MailQuery() = std::move(query);
}

}  // namespace trawlix
