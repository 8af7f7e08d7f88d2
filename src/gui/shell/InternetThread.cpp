// Qt Network with automatic redirects off: each redirection is one more
// request, so the loop's limit and the relative-location rules stay ours.
#include "gui/shell/InternetThread.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include "core/shell/UpdateProtocol.h"

namespace trawlix {

namespace {

constexpr int kTransferTimeoutMs = 30000;

}  // namespace

TInternetThread::TInternetThread(const QString& url, QObject* parent) : QThread(parent), url_(url) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QStringList AnswerLines(const QString& answer) {
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = answer.split(lineEnd);
  // A final line end does not start another line.
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString TInternetThread::Fetch(const QString& firstUrl) {
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QString url = firstUrl;
  QString answer;
  for (int request = 0; request < kMaxUpdateRequests && !url.isEmpty(); ++request) {
    const UrlRoots roots = RootsOf(url);
    QString next;
    QNetworkRequest get{QUrl(url, QUrl::StrictMode)};
    get.setRawHeader("User-Agent", "User-Agent: NULL");
    get.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = manager.get(get);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location");
    if (status >= 300 && status < 400 && !location.isEmpty()) {
      next = RedirectTarget(roots, QString::fromUtf8(location));
      answer = QStringLiteral("ERR: Redirected (HTTP %1)").arg(status);
    } else if (reply->error() != QNetworkReply::NoError) {
      answer = QStringLiteral("ERR: ") + reply->errorString();
    } else {
      answer = QString::fromUtf8(reply->readAll());
    }
    if (answer.isEmpty()) answer = QStringLiteral("ERR: (Null)");
    delete reply;
    url = next;
  }
  return answer;
}

bool TInternetThread::InternetConnected() {
  // Only a backend that positively reports no connection stops the check.
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return true;
  const QNetworkInformation* info = QNetworkInformation::instance();
  return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void TInternetThread::run() {
  emit Answered(AnswerLines(Fetch(url_)));
}

}  // namespace trawlix
