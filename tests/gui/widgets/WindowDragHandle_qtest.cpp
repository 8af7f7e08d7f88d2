// Moving a borderless window by its handle where the platform cannot move it
// (the offscreen platform refuses startSystemMove): the window follows the
// mouse while the left button holds, and nothing else moves it.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "gui/widgets/WindowDragHandle.h"

using trawlix::WindowDragHandle;

namespace {

// Sends synthetic mouse events straight to a widget and checks where the window ends up. Before
// each test init() puts a new handle label and a new body label into the one window that all tests
// share, attaches the drag handler to the handle only, and shows the window at a fixed place.
// Send() takes global positions and works out the local one from where the widget is at that
// moment, so both stay consistent while the window moves under the mouse.
void Send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

class WindowDragHandleTest : public QObject {
  Q_OBJECT

  QWidget window_{nullptr, Qt::FramelessWindowHint};
  QLabel* handle_ = nullptr;
  QLabel* body_ = nullptr;

 private slots:
  void init() {
    handle_ = new QLabel(QStringLiteral("::"), &window_);
    handle_->setGeometry(180, 4, 16, 16);
    body_ = new QLabel(QStringLiteral("text"), &window_);
    body_->setGeometry(4, 30, 100, 20);
    new WindowDragHandle(handle_);
    window_.setGeometry(100, 100, 200, 80);
    window_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
  }
  void cleanup() {
    // The window outlives each test, so the labels must go here; otherwise init() would stack a
    // second pair over the first.
    delete handle_;
    delete body_;
  }

  void theWindowFollowsALeftDragOfTheHandle() {
    const QPoint corner = window_.pos();
    const QPoint press = handle_->mapToGlobal(QPoint(5, 5));
    Send(handle_, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    Send(handle_, QEvent::MouseMove, press + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window_.pos(), corner + QPoint(40, 30));
    // The offset counts from the press, not from the previous move: after (40, 30) the window must
    // land at corner + (-25, 10), not at the sum (15, 40).
    Send(handle_, QEvent::MouseMove, press + QPoint(-25, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window_.pos(), corner + QPoint(-25, 10));
    Send(handle_, QEvent::MouseButtonRelease, press + QPoint(-25, 10), Qt::LeftButton,
         Qt::NoButton);
    // After the release the mouse moves alone.
    Send(handle_, QEvent::MouseMove, press + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    QCOMPARE(window_.pos(), corner + QPoint(-25, 10));
  }

  void otherButtonsAndOtherWidgetsDoNotMoveIt() {
    const QPoint corner = window_.pos();
    const QPoint press = handle_->mapToGlobal(QPoint(5, 5));
    Send(handle_, QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
    Send(handle_, QEvent::MouseMove, press + QPoint(40, 30), Qt::NoButton, Qt::RightButton);
    QCOMPARE(window_.pos(), corner);
    const QPoint bodyPress = body_->mapToGlobal(QPoint(5, 5));
    // The same left drag that moves the window in the first test, so only the widget that receives
    // it differs.
    Send(body_, QEvent::MouseButtonPress, bodyPress, Qt::LeftButton, Qt::LeftButton);
    Send(body_, QEvent::MouseMove, bodyPress + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window_.pos(), corner);
  }
};

QTEST_MAIN(WindowDragHandleTest)
#include "WindowDragHandle_qtest.moc"
