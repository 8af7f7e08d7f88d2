// The hand-over on the wire: a 4-byte big-endian length, the text in UTF-8;
// the receiver answers with one byte once its handlers have run.
#include "gui/desktop/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>
#include <atomic>

#include "core/desktop/StartCommand.h"
#include "platform/InstanceRecord.h"
#include "platform/LocalPeer.h"

namespace trawlix {
namespace {

constexpr quint32 kLargestText = 1u << 20;
constexpr int kConnectMilliseconds = 3000;
// Generous: the receiver may be busy (a message box, a long list) when asked.
constexpr int kAnswerMilliseconds = 20000;

}  // namespace

SingleInstance::SingleInstance(const QString& programPath, const QString& runtimeFolder,
                               QObject* parent)
    : QObject(parent), programPath_(programPath) {
  QString folder = runtimeFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QString canonical = QFileInfo(programPath).canonicalFilePath();
  const QString name = QString::fromStdString(
      platform::InstanceRecordName((canonical.isEmpty() ? programPath : canonical).toStdString()));
  recordPath_ = folder + QLatin1Char('/') + name + QStringLiteral(".instances");
  // Unique per object as well as per process, so no check ever removes
  // another's socket.
  static std::atomic<int> objects{0};
  endpoint_ = folder + QLatin1Char('/') + name + QLatin1Char('-') +
              QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
              QString::number(objects++) + QStringLiteral(".socket");
  record_ = std::make_unique<platform::InstanceRecord>(recordPath_.toStdString());
}

SingleInstance::~SingleInstance() {
  record_->Leave();
  if (server_) server_->close();
}

bool SingleInstance::CheckPrevious(int maximum, const QStringList& arguments) {
  // Listening first: a start right after this one must find the socket.
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(endpoint_);
  if (server_->listen(endpoint_)) {
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnection);
  }
  const long restartOf = qEnvironmentVariable(kRestartVariable).toLong();
  qunsetenv(kRestartVariable);  // not inherited by programs this one starts
  const platform::InstanceJoinResult joined =
      record_->Join(maximum, endpoint_.toStdString(), restartOf);
  if (joined.Joined || joined.Failed || !joined.Newest) return false;
  // The running window has its own current folder: relative paths are
  // resolved in this start's.
  const QString text =
      ActivationText(programPath_, AbsoluteArguments(arguments, QDir::currentPath()));
  if (HandOver(QString::fromStdString(joined.Newest->Endpoint), text)) {
    server_->close();
    return true;
  }
  // The newest instance does not answer (hung, or its process id was reused).
  record_->Join(maximum, endpoint_.toStdString(), restartOf, true);
  return false;
}

bool SingleInstance::HandOver(const QString& endpoint, const QString& text) {
  QLocalSocket socket;
  socket.connectToServer(endpoint);
  if (!socket.waitForConnected(kConnectMilliseconds)) return false;
  const QByteArray payload = text.toUtf8().left(kLargestText);
  QByteArray message(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(payload.size()), message.data());
  message += payload;
  socket.write(message);
  if (!socket.waitForBytesWritten(kConnectMilliseconds)) return false;
  return socket.waitForReadyRead(kAnswerMilliseconds) && socket.read(1) == "1";
}

void SingleInstance::AcceptConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket's folder is private already; a peer of another user is
    // turned away all the same.
    if (!platform::PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    if (socket->bytesAvailable() > 0) ReadRequest(socket);
  }
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
  if (socket->property("answered").toBool()) return;
  if (socket->bytesAvailable() < 4) return;
  const QByteArray header = socket->peek(4);
  const quint32 size = qFromBigEndian<quint32>(header.constData());
  if (size > kLargestText) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < 4 + static_cast<qint64>(size)) return;
  socket->read(4);
  const QString text = QString::fromUtf8(socket->read(size));
  socket->setProperty("answered", true);
  emit Activated(text);
  socket->write("1");
  socket->flush();
  socket->disconnectFromServer();
}

}  // namespace trawlix
