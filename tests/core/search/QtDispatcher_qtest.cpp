// The window's dispatcher: tasks from a worker run on the owner's thread in
// order, ProcessPending serves only the owner, and late tasks are dropped.
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/search/QtDispatcher.h"

using trawlix::QtDispatcher;

class QtDispatcherTest : public QObject {
  Q_OBJECT

 private slots:
  void workerTasksRunOnTheOwnerThreadInOrder() {
    QObject context;
    QtDispatcher dispatcher(&context);
    std::vector<int> order;
    std::atomic<int> offThread{0};
    QThread* owner = QThread::currentThread();
    std::thread worker([&] {
      for (int i = 0; i < 1000; ++i) {
        dispatcher.Post([&, i] {
          if (QThread::currentThread() != owner) ++offThread;
          order.push_back(i);
        });
      }
    });
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), std::size_t{1000}, 30000);
    QCOMPARE(offThread.load(), 0);
    for (int i = 0; i < 1000; ++i)
      QCOMPARE(order[static_cast<std::size_t>(i)], i);
  }

  void processPendingRunsOnlyQueuedTasksAndOnlyOnTheOwner() {
    QObject context;
    QtDispatcher dispatcher(&context);
    int ran = 0;
    std::thread([&] { dispatcher.Post([&] { ++ran; }); }).join();

    // From another thread: nothing runs.
    std::thread([&] { dispatcher.ProcessPending(); }).join();
    QCOMPARE(ran, 0);

    // A task that posts again does not run its follower in the same call.
    dispatcher.Post([&] {
      ++ran;
      dispatcher.Post([&] { ran += 100; });
    });
    dispatcher.ProcessPending();
    QCOMPARE(ran, 2);
    dispatcher.ProcessPending();
    QCOMPARE(ran, 102);
    // The wake already on its way finds the queue empty.
    QCoreApplication::processEvents();
    QCOMPARE(ran, 102);
  }

  void processPendingDoesNotRunOtherEvents() {
    QObject context;
    QtDispatcher dispatcher(&context);
    bool otherEventRan = false;
    QMetaObject::invokeMethod(
        &context, [&] { otherEventRan = true; }, Qt::QueuedConnection);
    int ran = 0;
    std::thread([&] { dispatcher.Post([&] { ++ran; }); }).join();
    dispatcher.ProcessPending();
    QCOMPARE(ran, 1);
    QVERIFY(!otherEventRan);
    QCoreApplication::processEvents();
    QVERIFY(otherEventRan);
    QCOMPARE(ran, 1);
  }

  void tasksLeftAtDestructionAreDroppedSafely() {
    QObject context;
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    {
      QtDispatcher dispatcher(&context);
      std::thread([&, held = std::move(alive)] {
        for (int i = 0; i < 50; ++i)
          dispatcher.Post([held] { ++*held; });
      }).join();
    }
    // The queued tasks and what they hold were freed with the dispatcher.
    QVERIFY(watch.expired());
    // The wake still queued on the event loop arrives and does nothing.
    QCoreApplication::processEvents();
  }

  void tasksOfADestroyedContextAreDropped() {
    auto context = std::make_unique<QObject>();
    QtDispatcher dispatcher(context.get());
    int ran = 0;
    dispatcher.Post([&] { ++ran; });
    context.reset();
    dispatcher.Post([&] { ++ran; });
    QCoreApplication::processEvents();
    dispatcher.ProcessPending();
    QCOMPARE(ran, 0);
  }

  void aTaskMayDestroyTheDispatcher() {
    QObject context;
    auto dispatcher = std::make_unique<QtDispatcher>(&context);
    int ran = 0;
    dispatcher->Post([&] {
      ++ran;
      dispatcher.reset();
    });
    dispatcher->Post([&] { ++ran; });
    dispatcher->ProcessPending();
    QCOMPARE(ran, 1);
    QVERIFY(!dispatcher);
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);
  }
};

QTEST_GUILESS_MAIN(QtDispatcherTest)
#include "QtDispatcher_qtest.moc"
