// The hand-over between two starts over the local socket: the later start's
// text reaches the running instance and the later start learns it may end;
// a restarting instance and one that does not answer never keep a start out.
// The "other" instance is this process's own server, entered in the record
// under the id of a helper process, and the later start runs on a thread.
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <future>

#include "core/desktop/StartCommand.h"
#include "gui/desktop/SingleInstance.h"
#include "platform/InstanceRecord.h"

using namespace trawlix;

class SingleInstanceTest : public QObject {
  Q_OBJECT

  QTemporaryDir runtime_;
  QProcess stranger_;  // a live process that stands for the running instance
  const QString program_ = QStringLiteral("/opt/trawlix/trawlix");

  // The record as if the stranger ran and listened at `endpoint`.
  void RecordStranger(const QString& recordPath, const QString& endpoint) {
    QFile file(recordPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(stranger_.processId()) + ' ' + endpoint.toUtf8() + '\n');
  }

  // The later start: CheckPrevious on a thread, while this thread serves the
  // running instance's socket.
  bool LaterStart(const QStringList& arguments) {
    std::promise<bool> result;
    std::future<bool> answer = result.get_future();
    std::thread start([&] {
      SingleInstance later(program_, runtime_.path());
      result.set_value(later.CheckPrevious(1, arguments));
    });
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      QCoreApplication::processEvents();
    start.join();
    return answer.get();
  }

 private slots:
  void initTestCase() {
    stranger_.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    QVERIFY(stranger_.waitForStarted());
  }
  void cleanupTestCase() {
    stranger_.kill();
    stranger_.waitForFinished();
  }

  void aLaterStartHandsItsCommandLineOver() {
    SingleInstance running(program_, runtime_.path());
    QVERIFY(!running.CheckPrevious(1, {}));  // the first start runs
    QSignalSpy activated(&running, &SingleInstance::Activated);
    const QString endpoint = QString::fromStdString(
        platform::InstanceRecord(running.RecordPath().toStdString()).Entries().at(0).Endpoint);
    RecordStranger(running.RecordPath(), endpoint);

    const QStringList arguments = {QStringLiteral("/home/Me/My Folder")};
    QVERIFY(LaterStart(arguments));  // handed over: the later start ends
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), ActivationText(program_, arguments));
  }

  void restartsAndSilentInstancesDoNotKeepAStartOut() {
    SingleInstance running(program_, runtime_.path());
    QVERIFY(!running.CheckPrevious(1, {}));
    QSignalSpy activated(&running, &SingleInstance::Activated);
    const QString endpoint = QString::fromStdString(
        platform::InstanceRecord(running.RecordPath().toStdString()).Entries().at(0).Endpoint);

    // The instance that is restarting names itself: its successor runs.
    RecordStranger(running.RecordPath(), endpoint);
    qputenv(SingleInstance::kRestartVariable, QByteArray::number(stranger_.processId()));
    QVERIFY(!LaterStart({}));
    QVERIFY(qEnvironmentVariableIsEmpty(SingleInstance::kRestartVariable));
    QCOMPARE(activated.count(), 0);

    // An instance whose socket does not answer: the start runs as well.
    RecordStranger(running.RecordPath(), runtime_.path() + QStringLiteral("/nobody.socket"));
    QVERIFY(!LaterStart({}));
    QCOMPARE(activated.count(), 0);
  }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstance_qtest.moc"
