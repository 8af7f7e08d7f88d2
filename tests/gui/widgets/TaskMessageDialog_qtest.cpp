// The message box: answers through the test seam, the real window driven by
// keys and clicks, the busy flag and the body's markup.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

// Runs `act` on the message box once it is up; QTest cannot drive a modal
// loop from the outside any other way.
void WhenMessageBoxIsUp(std::function<void(QWidget*)> act) {
  // Both live on the heap because the polling goes on after this function has returned. With 10 ms
  // between tries, 2000 tries give up after about 20 seconds.
  auto attempts = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, attempts, poll] {
    // This is null until the modal loop has started, and could be some other dialog, hence the
    // check of the object name as well.
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && box->objectName() == QLatin1String("TaskMessageDialog") &&
        box->isVisible()) {
      // The caller's message function is still on the stack at this point, so `act` may write to
      // that caller's locals by reference. It also has to close the box, or the modal call never
      // returns.
      act(box);
      *poll = nullptr;  // break the self-reference
      return;
    }
    // A hang guard: give up after a long time instead of blocking forever.
    if (++*attempts < 2000) QTimer::singleShot(10, *poll);
  };
  // The timer fires only once an event loop runs, which here is the loop of the message box
  // itself. So this function must be called before the box is opened. The timer holds a copy of
  // the function, which is why clearing `*poll` from inside it does not destroy the code being
  // run.
  QTimer::singleShot(0, *poll);
}

// Buttons are numbered from 100 in the order they are passed. A button the box does not have gives
// null, which the tests use to prove its absence.
QPushButton* ButtonOf(QWidget* box, int id) {
  return box->findChild<QPushButton*>(QStringLiteral("Button%1").arg(id));
}

}  // namespace

// The tests take two routes to an answer. With a responder set, the request is handed to it and
// its reply becomes the result; without one, a real modal window opens and a polling timer,
// started beforehand, presses the keys.
class TaskMessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function, also after a failed one. A responder left behind
  // would answer in place of the real window in later tests, and would hold references to locals
  // that are gone.
  void cleanup() { SetTaskMessageResponder({}); }

  void responderSeesTheRequestAndAnswers() {
    struct Case {
      const char* Name;
      int Button;
      bool Checked;
      QString Verification;
      bool Accepted;
      bool VerificationChecked;
    };
    // Only button 100 counts as accepted; 101 and 0, the close, do not. The check box is reported
    // independently of that, so a declined box can still return a tick. In the last row the
    // responder claims a tick, but without a check box text the result must say unchecked.
    const Case cases[] = {
        {"first button", 100, false, {}, true, false},
        {"second button", 101, true, QStringLiteral("Do not show next time"), false, true},
        {"closed without a button", 0, true, QStringLiteral("Do not show next time"), false, true},
        {"no check box reports unchecked", 100, true, {}, true, false},
    };
    for (const Case& c : cases) {
      std::optional<TaskMessageRequest> seen;
      bool busyWhileShown = false;
      // The request is copied out for the checks after the call. The busy flag has to be read in
      // here, since it is true only while the question is open.
      SetTaskMessageResponder([&](const TaskMessageRequest& request) {
        seen = request;
        busyWhileShown = DialogBusy();
        return TaskMessageResponse{c.Button, c.Checked};
      });
      const TaskMessageResult result =
          QuestionMessage(nullptr, QStringLiteral("Apply Changes"), QStringLiteral("Body"), 100,
                          QStringLiteral("OK"), QStringLiteral("Cancel"), c.Verification);
      QVERIFY2(seen.has_value(), c.Name);
      QCOMPARE(seen->Icon, TaskIcon::Question);
      QCOMPARE(seen->Instruction, QStringLiteral("Apply Changes"));
      QCOMPARE(seen->SecondButton, QStringLiteral("Cancel"));
      QVERIFY2(busyWhileShown, c.Name);
      // The flag must drop again as soon as the answer is in, or the next row would start busy.
      QVERIFY2(!DialogBusy(), c.Name);
      QVERIFY2(result.Accepted == c.Accepted, c.Name);
      QVERIFY2(result.VerificationChecked == c.VerificationChecked, c.Name);
      QVERIFY2(!result.Failed, c.Name);
    }
  }

  void overwritePromptMapsEveryButtonAndCloseToNoFlag() {
    std::optional<TaskMessageRequest> seen;
    int answer = 100;
    // `answer` is captured by reference, so this one responder gives a new reply on each pass of
    // the loop below.
    SetTaskMessageResponder([&](const TaskMessageRequest& request) {
      seen = request;
      return TaskMessageResponse{answer, false};
    });
    using Flag = bool OverwritePromptResult::*;
    // The order matters: entry i belongs to button 100 + i, so index 3 is NoToAll for button 103.
    const Flag flags[] = {&OverwritePromptResult::Yes, &OverwritePromptResult::No,
                          &OverwritePromptResult::YesToAll, &OverwritePromptResult::NoToAll,
                          &OverwritePromptResult::Cancel};
    // The range goes one past each end on purpose. For 99 and 105 no entry matches, so all five
    // flags must be false; for 102 only YesToAll is true.
    for (int id = 99; id <= 105; ++id) {
      answer = id;
      const OverwritePromptResult result =
          OverwritePrompt(nullptr, QStringLiteral("Please confirm:"), QStringLiteral("a.txt"));
      for (int i = 0; i < 5; ++i)
        QVERIFY2(result.*flags[i] == (id == 100 + i), qPrintable(QString::number(id)));
    }
    QCOMPARE(seen->Icon, TaskIcon::Warning);
    // 104 is the fifth button, Cancel, so a careless Enter overwrites nothing.
    QCOMPARE(seen->DefaultButton, 104);
    QCOMPARE(seen->FirstButton, QStringLiteral("Yes"));
    QCOMPARE(seen->ThirdButton, QStringLiteral("Yes to All"));
    QCOMPARE(seen->FifthButton, QStringLiteral("Cancel"));
    QVERIFY(seen->VerificationText.isEmpty());
  }

  void realBoxHonoursDefaultButtonAndCheckBox() {
    // Enter presses the default button: here the second one.
    bool sawOneCheckBox = false;
    QString instruction;
    // Label and check box are read while the window is up; the results are copied into locals, as
    // the widgets need not exist after the call returns.
    WhenMessageBoxIsUp([&](QWidget* box) {
      instruction = box->findChild<QLabel*>(QStringLiteral("Instruction"))->text();
      auto* check = box->findChild<QCheckBox*>(QStringLiteral("VerificationCheckBox"));
      sawOneCheckBox = check->isVisible() && ButtonOf(box, 102) == nullptr;
      // Ticked before Enter closes the box, to show that the tick is reported even when the answer
      // is No.
      check->setChecked(true);
      QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!DialogBusy());
    // The default is 101, so Enter must give No and `Accepted` stays false.
    TaskMessageResult result = WarningMessage(
        nullptr, QStringLiteral("Please confirm:"), QStringLiteral("Delete?"), 101,
        QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Do not show next time"));
    QCOMPARE(instruction, QStringLiteral("Please confirm:"));
    QVERIFY(sawOneCheckBox);
    QVERIFY(!result.Accepted);
    QVERIFY(result.VerificationChecked);
    QVERIFY(!result.Failed);
    QVERIFY(!DialogBusy());

    // Clicking the first button accepts; a single-button box has no second
    // button and no check box.
    bool singleButton = false;
    // Without a verification text the check box still exists but is hidden, so it is tested with
    // `isHidden()` and not for null.
    WhenMessageBoxIsUp([&](QWidget* box) {
      singleButton = ButtonOf(box, 101) == nullptr &&
                     box->findChild<QCheckBox*>(QStringLiteral("VerificationCheckBox"))->isHidden();
      QTest::mouseClick(ButtonOf(box, 100), Qt::LeftButton);
    });
    result = InfoMessage(nullptr, QStringLiteral("Please Note:"), QStringLiteral("Sorted."), 100,
                         QStringLiteral("OK"));
    QVERIFY(singleButton);
    QVERIFY(result.Accepted);
    QVERIFY(!result.VerificationChecked);

    // Esc is not acceptance, even with the first button as default.
    WhenMessageBoxIsUp([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Button 100 is the default here, so this tells Esc apart from Enter. Closing this way is a
    // normal answer and not a failure.
    result = ErrorMessage(nullptr, QStringLiteral("Please Note:"), QStringLiteral("Failed."), 100,
                          QStringLiteral("OK"));
    QVERIFY(!result.Accepted);
    QVERIFY(!result.Failed);

    // Esc on the five-button form sets no flag.
    WhenMessageBoxIsUp([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Cancel stays false as well: Esc differs from pressing the Cancel button, so callers must
    // treat "no flag set" as an outcome of its own.
    const OverwritePromptResult overwrite =
        OverwritePrompt(nullptr, QStringLiteral("Please confirm:"), QStringLiteral("x"));
    QVERIFY(!overwrite.Yes && !overwrite.No && !overwrite.YesToAll && !overwrite.NoToAll &&
            !overwrite.Cancel);
  }

  // A resizable box gets a resize handle from the window manager: a strip
  // under the buttons. The box is fixed at its layout's size, which its
  // footer fills to the bottom edge, and offers no maximize button.
  void realBoxIsFixedInSizeAndFilledToItsEdges() {
    QSize minimum, maximum, size;
    QRect footer;
    Qt::WindowFlags flags;
    // Geometry is taken while the box is visible, when its layout has settled, and Esc then ends
    // the modal call.
    WhenMessageBoxIsUp([&](QWidget* box) {
      minimum = box->minimumSize();
      maximum = box->maximumSize();
      size = box->size();
      footer = box->findChild<QWidget*>(QStringLiteral("ButtonArea"))->geometry();
      flags = box->windowFlags();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    InfoMessage(nullptr, QStringLiteral("Please Note:"),
                QStringLiteral("Sorting not allowed while searching."), 100, QStringLiteral("OK"));
    QVERIFY(!size.isEmpty());
    // Equal minimum, maximum and actual size is what makes the window fixed.
    QCOMPARE(minimum, size);
    QCOMPARE(maximum, size);
    // `QRect::bottom()` is top + height - 1, so a footer touching the edge of a box 200 high ends
    // at 199.
    QCOMPARE(footer.bottom(), size.height() - 1);
    QCOMPARE(footer.width(), size.width());
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  }

  void bodyKeepsOnlyAnchorsAsMarkup() {
    struct Case {
      const char* Name;
      QString Content;
      QString Html;
    };
    // Each carriage return or line feed becomes its own break. An anchor is rebuilt in lower case
    // with double quotes and its `&` escaped; other tags turn into visible text, so a file name
    // cannot format the message.
    const Case cases[] = {
        {"line breaks", QStringLiteral("a\r\rb\nc"), QStringLiteral("a<br><br>b<br>c")},
        {"anchor kept", QStringLiteral("see <a href=\"https://x.example/p?a=1&b=2\">site</a>."),
         QStringLiteral("see <a href=\"https://x.example/p?a=1&amp;b=2\">site</a>.")},
        {"single quotes", QStringLiteral("<A HREF='http://h'>h</A>"),
         QStringLiteral("<a href=\"http://h\">h</a>")},
        {"file name markup escaped", QStringLiteral("<b>x&y</b>.txt"),
         QStringLiteral("&lt;b&gt;x&amp;y&lt;/b&gt;.txt")},
    };
    for (const Case& c : cases)
      QCOMPARE(TaskMessageBodyAsHtml(c.Content), c.Html);
    // A shell command, a mail address and a program path must all be turned down, as message texts
    // can carry links.
    QVERIFY(!OpenTaskMessageLink(QStringLiteral("rm -rf /")));
    QVERIFY(!OpenTaskMessageLink(QStringLiteral("mailto:someone@example.com")));
    QVERIFY(!OpenTaskMessageLink(QStringLiteral("/usr/bin/xterm")));
  }

  // Leaving the inner scope must not clear the flag while the outer one is still alive, so a
  // dialog opened from another dialog does not end its busy state early.
  void busyScopesNest() {
    QVERIFY(!DialogBusy());
    {
      DialogBusyScope outer;
      QVERIFY(DialogBusy());
      {
        DialogBusyScope inner;
        QVERIFY(DialogBusy());
      }
      QVERIFY(DialogBusy());
    }
    QVERIFY(!DialogBusy());
    QVERIFY(BodyEnding().isEmpty());
  }
};

QTEST_MAIN(TaskMessageDialogTest)
#include "TaskMessageDialog_qtest.moc"
