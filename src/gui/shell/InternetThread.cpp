// Qt Network with automatic redirects off: each redirection is one more
// request, so the loop's limit and the relative-location rules stay ours.
#include "gui/shell/InternetThread.h"

#include <QCoreApplication>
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
// How long the program's exit waits for a request to give up.
constexpr int kStopWaitMs = 5000;

bool StopRequested() {
  return QThread::currentThread()->isInterruptionRequested();
}

}  // namespace

TInternetThread::TInternetThread(const QString& url, QObject* parent) : QThread(parent), url_(url) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  // A check still running when the program ends is cut short, so the
  // thread is over before the objects it uses are torn down.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    connect(application, &QCoreApplication::aboutToQuit, this, &TInternetThread::Stop,
            Qt::DirectConnection);
  }
}

bool TInternetThread::Stop() {
  if (!isRunning()) return true;
  requestInterruption();
  quit();  // leaves the request's event loop, or the next one at once
  return wait(kStopWaitMs);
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
    // Qt keeps no more than this of the body; once more than the cap has come
    // (or is announced), the transfer is cut instead of read to its end.
    reply->setReadBufferSize(kMaxUpdateAnswerBytes + 1);
    bool tooLong = false;
    const auto checkSize = [&] {
      if (tooLong) return;
      const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
      const bool announcedTooLong =
          announced.isValid() && announced.toLongLong() > kMaxUpdateAnswerBytes;
      if (!announcedTooLong && reply->bytesAvailable() <= kMaxUpdateAnswerBytes) return;
      tooLong = true;
      reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished() && !StopRequested()) loop.exec();
    if (StopRequested()) {
      reply->abort();
      delete reply;
      return QStringLiteral("ERR: The check was cancelled");
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location");
    if (tooLong) {
      answer = QStringLiteral("ERR: The answer is longer than %1 bytes").arg(kMaxUpdateAnswerBytes);
    } else if (status >= 300 && status < 400 && !location.isEmpty()) {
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
