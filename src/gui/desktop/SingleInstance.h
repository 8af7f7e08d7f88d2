// One running window per program file (or up to a chosen number): each
// instance listens on a local socket in the user's private runtime folder and
// enters itself in the program's instance record; a start beyond the number
// hands its command line to the newest instance and ends.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace trawlix {

namespace platform {
class InstanceRecord;
}

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The environment variable through which a restarting instance names
  // itself, so that its successor does not hand over to it.
  static constexpr char kRestartVariable[] = "TRAWLIX_RESTART_OF";

  // `programPath`: the running program file; `runtimeFolder`: the user's
  // private runtime folder (empty: the desktop's).
  explicit SingleInstance(const QString& programPath, const QString& runtimeFolder = {},
                          QObject* parent = nullptr);
  ~SingleInstance() override;  // leaves the record

  // True when this process must end at once because the newest running
  // instance took its command line. An instance that does not answer does
  // not stop the start: this process then runs as well.
  bool CheckPrevious(int maximum, const QStringList& arguments);

  // Where the record lives (for tests).
  QString RecordPath() const { return recordPath_; }

 signals:
  // A later start handed over this text (its path and arguments, see
  // ActivationText); the sender waits until the handlers have run.
  void Activated(const QString& text);

 private:
  void AcceptConnection();
  void ReadRequest(QLocalSocket* socket);
  bool HandOver(const QString& endpoint, const QString& text);

  QString programPath_;
  QString recordPath_;
  QString endpoint_;
  std::unique_ptr<platform::InstanceRecord> record_;
  QLocalServer* server_ = nullptr;
};

}  // namespace trawlix
