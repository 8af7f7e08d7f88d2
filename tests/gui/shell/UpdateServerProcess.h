// The loopback stand-in for the update server (update_server.py), run as a
// child process for the tests of one test class.
#pragma once

#include <QProcess>
#include <QtTest>

namespace trawlix::testing {

class UpdateServerProcess {
 public:
  ~UpdateServerProcess() { Stop(); }

  // Starts the server and reads the port it listens on (127.0.0.1 only).
  void Start() {
    process_.start(QStringLiteral("python3"),
                   {QStringLiteral(TRAWLIX_SOURCE_DIR "/tests/gui/shell/update_server.py")});
    QVERIFY(process_.waitForStarted(30000));
    QVERIFY(process_.waitForReadyRead(30000));
    port_ = process_.readLine().trimmed().toInt();
    QVERIFY(port_ > 0);
  }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
  }
  int Port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

}  // namespace trawlix::testing
