// The end signals reach the event loop as one request each, whatever signal
// asks, and a burst of them asks once; the process is not killed by them.
#include <QSignalSpy>
#include <QtTest>
#include <csignal>

#include "gui/desktop/EndRequests.h"

using namespace trawlix;

class EndRequestsTest : public QObject {
  Q_OBJECT

 private slots:
  void eachEndSignalBecomesARequest_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM (a logout, kill)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (the terminal went)") << int(SIGHUP);
  }

  void eachEndSignalBecomesARequest() {
    QFETCH(int, number);
    EndRequests requests;
    QVERIFY(requests.IsWatching());
    QSignalSpy asked(&requests, &EndRequests::EndRequested);
    std::raise(number);
    std::raise(number);
    QTRY_COMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toInt(), number);
    QVERIFY(requests.WasRequested());
    QTest::qWait(50);
    QCOMPARE(asked.count(), 1);
  }
};

QTEST_MAIN(EndRequestsTest)
#include "EndRequests_qtest.moc"
