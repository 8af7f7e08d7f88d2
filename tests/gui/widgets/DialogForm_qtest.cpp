// The wait box: its text and picture per kind, and the two keys that act only
// for a visible, enabled button.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/widgets/DialogForm.h"

using trawlix::TDialogForm;

// Examines the box from outside: its labels and buttons are found by object name, and keys are
// sent to it as a user would press them. Visibility of the parts is read with isHidden, which
// reports a widget's own state even while the box is not on screen, where isVisible would be false
// for all of them. Both SetMessage and the key handling are tried repeatedly on one box, so
// leftovers from an earlier message or closing would show up.
class DialogFormTest : public QObject {
  Q_OBJECT

  static QStringList VisiblePictures(TDialogForm& box) {
    QStringList shown;
    // I_Hand is left out because it is not tied to a message kind, so its state cannot disturb the
    // comparison.
    for (const char* name : {"I_Alert", "I_Error", "I_Info", "I_Quest", "I_Wait"}) {
      auto* picture = box.findChild<QLabel*>(QString::fromLatin1(name));
      if (picture != nullptr && !picture->isHidden()) shown << QString::fromLatin1(name);
    }
    return shown;
  }

 private slots:
  void buildsItsPartsBorderless() {
    TDialogForm box;
    QCOMPARE(box.objectName(), QStringLiteral("DialogForm"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.size(), QSize(369, 145));
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("B_Ok")) != nullptr);
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("B_Ok"))->text(), QStringLiteral("&OK"));
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("B_Cancel"))->isHidden());
    QVERIFY(box.findChild<QProgressBar*>(QStringLiteral("pb1"))->isHidden());
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("I_Hand"))->size(), QSize(16, 16));
  }

  void setMessageShowsOnePictureAndTheTrimmedText() {
    struct Case {
      const char* Name;
      int Kind;
      const char* Picture;  // nullptr: none
      bool OkVisible;
    };
    const Case cases[] = {
        {"alert", 0, "I_Alert", true}, {"error", 1, "I_Error", true},
        {"info", 2, "I_Info", true},   {"question", 3, "I_Quest", true},
        {"wait", 4, "I_Wait", false},  {"unknown kind", 9, nullptr, true},
    };
    TDialogForm box;
    // The same box serves all kinds in turn, so each call must also undo the one before: after
    // "wait", the unknown kind has to hide I_Wait and bring OK back.
    for (const Case& c : cases) {
      box.SetMessage(QStringLiteral("  Please wait... Starting search...\t "), c.Kind);
      QCOMPARE(box.MessageText(), QStringLiteral("Please wait... Starting search..."));
      // The label receives the text wrapped in a centred paragraph, whereas MessageText returns it
      // without the markup.
      QCOMPARE(box.findChild<QLabel*>(QStringLiteral("HTMLabel1"))->text(),
               QStringLiteral("<P align=\"center\">Please wait... Starting search...</P>"));
      const QStringList expected =
          c.Picture ? QStringList{QString::fromLatin1(c.Picture)} : QStringList{};
      QVERIFY2(VisiblePictures(box) == expected, c.Name);
      QVERIFY2(box.findChild<QPushButton*>(QStringLiteral("B_Ok"))->isHidden() != c.OkVisible,
               c.Name);
    }
  }

  void keysActOnlyForVisibleEnabledButtons() {
    TDialogForm box;
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("B_Ok"));
    auto* cancel = box.findChild<QPushButton*>(QStringLiteral("B_Cancel"));
    // The count runs on through the whole test: 0 after the ignored keys, 1 after Esc, 2 after
    // Enter.
    QSignalSpy finished(&box, &QDialog::finished);

    // Wait kind: no OK, no Cancel; Enter and Esc leave the box up.
    box.SetMessage(QStringLiteral("Please wait..."), TDialogForm::kWaitKind);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QCOMPARE(finished.count(), 0);

    // A disabled Cancel is no more usable than a hidden one.
    cancel->show();
    cancel->setEnabled(false);
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());

    // Esc presses a usable Cancel: it hides itself and the result is 2.
    cancel->setEnabled(true);
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(box.result(), 2);
    // The box is closed by now, so only isHidden can tell that Cancel itself was hidden and not
    // just its parent.
    QVERIFY(cancel->isHidden());
    QVERIFY(!box.isVisible());

    // Enter presses OK (not the wait kind): Cancel goes away, result 1.
    box.SetMessage(QStringLiteral("Done"), 2);
    // The Esc press above hid Cancel, so it must be shown again for the check below to prove that
    // OK hides it too.
    cancel->show();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Key_Enter is the keypad key; the wait part above used Key_Return, the main one.
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(finished.count(), 2);
    QCOMPARE(box.result(), 1);
    QVERIFY(cancel->isHidden());
    QVERIFY(!ok->isHidden());
  }
};

QTEST_MAIN(DialogFormTest)
#include "DialogForm_qtest.moc"
