// The update request against a real HTTP server on 127.0.0.1: bodies, errors,
// empty answers, redirect chains by the program's own rules and the limit of
// ten requests; and the thread handing its answer to the main thread.
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "gui/shell/InternetThread.h"
#include "gui/shell/UpdateServerProcess.h"

namespace trawlix {

// Most cases call the blocking static Fetch and compare the one string it returns, which carries
// either a body or an "ERR: " text. Two cases instead start a real thread and watch its Answered
// signal. One server process serves the whole class, so Url gives a usable address only between
// initTestCase and cleanupTestCase. The server also keeps state between requests: some cases first
// provoke traffic and then ask it what it saw, so the order of those fetches matters.
class InternetThreadTest : public QObject {
  Q_OBJECT

 private slots:
  // Start uses QVERIFY inside, which leaves only that helper, but the failure is still recorded
  // for initTestCase and QtTest then runs none of the cases.
  void initTestCase() { server_.Start(); }
  void cleanupTestCase() { server_.Stop(); }

  void answersFollowTheRules_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    QTest::newRow("body") << "/version/Trawlixxt.txt"
                          << "9.8.7.6\r\n9.8.7.6\r\nignored\r\n";
    // An empty body does not come back as an empty string but as this fixed error text.
    QTest::newRow("empty body") << "/empty"
                                << "ERR: (Null)";
    QTest::newRow("user agent") << "/ua"
                                << "User-Agent: NULL";
    QTest::newRow("redirect from the root") << "/r/abs"
                                            << "9.8.7.6\r\n9.8.7.6\r\nignored\r\n";
    QTest::newRow("redirect to a bare name") << "/r/dir/rel"
                                             << "target in dir";
    QTest::newRow("redirect to ./name") << "/r/dir/dot"
                                        << "target in dir";
    QTest::newRow("https is a name in the folder") << "/r/secure"
                                                   << "relative https";
  }
  void answersFollowTheRules() {
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QCOMPARE(TInternetThread::Fetch(Url(path)), answer);
  }

  void failuresBecomeErrAnswers() {
    const QString missing = TInternetThread::Fetch(Url(QStringLiteral("/missing")));
    QVERIFY2(missing.startsWith(QStringLiteral("ERR: ")), qPrintable(missing));
    // The prefix "ERR: " is five characters long, so a longer answer proves that some reason
    // follows it.
    QVERIFY2(missing.size() > 5, qPrintable(missing));

    // A port nobody listens on: a closed listener's port refuses.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // listen was given no port, so the system chose a free one. It has to be read before close,
    // because serverPort returns 0 afterwards.
    const quint16 port = closed.serverPort();
    closed.close();
    const QString refused =
        TInternetThread::Fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    QVERIFY2(refused.startsWith(QStringLiteral("ERR: ")), qPrintable(refused));
  }

  void tenRequestsAtMostAndTheTenthAnswerCounts() {
    const QString answer = TInternetThread::Fetch(Url(QStringLiteral("/loop/0")));
    QVERIFY2(answer.startsWith(QStringLiteral("ERR: ")), qPrintable(answer));
    // Counting from /loop/0, ten requests end at number 9; an eleventh would raise the expected
    // value to 10. The fetch above must have finished first.
    QCOMPARE(TInternetThread::Fetch(Url(QStringLiteral("/loopmax"))), QStringLiteral("9"));
  }

  void theThreadHandsItsLinesToTheMainThread() {
    auto* thread = new TInternetThread(Url(QStringLiteral("/version/Trawlixxt.txt")));
    QSignalSpy answered(thread, &TInternetThread::Answered);
    QSignalSpy destroyed(thread, &QObject::destroyed);
    QStringList lines;
    Qt::HANDLE receivedOn = nullptr;
    // Passing this as context makes Qt deliver the signal on the thread of the test object;
    // without it the lambda would run on the thread that emits.
    connect(thread, &TInternetThread::Answered, this, [&](const QStringList& l) {
      lines = l;
      receivedOn = QThread::currentThreadId();
    });
    thread->start();
    // The thread object is never deleted here, so the test relies on it destroying itself. wait
    // sees only signals that arrive while it runs; the count covers an earlier one.
    QVERIFY(destroyed.wait(60000) || destroyed.count() == 1);
    // The body ends in a line break, yet no empty fourth line is expected.
    QCOMPARE(lines, (QStringList{"9.8.7.6", "9.8.7.6", "ignored"}));
    QCOMPARE(receivedOn, QThread::currentThreadId());
  }

  void anOversizedAnswerIsCutOffNotRead_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("with Content-Length") << "/big";
    QTest::newRow("without Content-Length") << "/big-unannounced";
  }
  void anOversizedAnswerIsCutOffNotRead() {
    // 400 MiB on offer: the answer is an error, and the server could send
    // little more than what the sockets' buffers hold before the client left.
    QFETCH(QString, path);
    const QString answer = TInternetThread::Fetch(Url(path));
    QVERIFY2(answer.startsWith(QStringLiteral("ERR: ")), qPrintable(answer.left(80)));
    QString sent;
    // The server may notice the closed connection a little later than Fetch returns, so it is
    // asked up to 100 times, 100 ms apart, before the test gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
      sent = TInternetThread::Fetch(Url(QStringLiteral("/big-sent")));
      if (sent.startsWith(QStringLiteral("done "))) break;
      QThread::msleep(100);
    }
    QVERIFY2(sent.startsWith(QStringLiteral("done ")), qPrintable(sent));
    // Skips the five characters of "done " to reach the byte count.
    const qint64 bytes = sent.mid(5).toLongLong();
    QVERIFY2(bytes < 64 * 1024 * 1024, qPrintable(sent));
  }

  void anAnswerOfExactlyTheCapIsKept() {
    const QString answer = TInternetThread::Fetch(Url(QStringLiteral("/cap")));
    QCOMPARE(answer, QString(kMaxUpdateAnswerBytes, QLatin1Char('9')));
  }

  void theProgramsExitEndsARunningCheck() {
    // The server trickles its answer for a minute; stopping the thread (as
    // the program's exit does) must end it at once, not after the transfer.
    auto* thread = new TInternetThread(Url(QStringLiteral("/slow")));
    QStringList lines;
    connect(thread, &TInternetThread::Answered, this, [&](const QStringList& l) { lines = l; });
    thread->start();
    QThread::msleep(500);
    QVERIFY(thread->isRunning());
    QVERIFY(thread->Stop());
    QVERIFY(thread->isFinished());
    // The main thread was blocked until now, so the answer is still waiting in its event queue;
    // QTRY_VERIFY runs the event loop to deliver it. The thread pointer is not used from here on,
    // since the object may destroy itself once events run.
    QTRY_VERIFY(!lines.isEmpty());
    QVERIFY2(lines.value(0).startsWith(QStringLiteral("ERR: ")), qPrintable(lines.join('|')));
  }

  void answerLinesSplitAtEveryLineEnd() {
    // The pair \r\n counts as one break, so no empty line appears between a and b, while a lone \n
    // or \r also splits.
    QCOMPARE(AnswerLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(AnswerLines(QStringLiteral("ERR: (Null)")), QStringList{"ERR: (Null)"});
  }

 private:
  // The path must begin with a slash, as nothing else separates it from the port.
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.Port()).arg(path);
  }
  testing::UpdateServerProcess server_;
};

}  // namespace trawlix

QTEST_MAIN(trawlix::InternetThreadTest)
#include "InternetThread_qtest.moc"
