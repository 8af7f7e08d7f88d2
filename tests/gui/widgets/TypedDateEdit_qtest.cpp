// A whole date typed over the date picker gives that date: over the selected
// field, or into a field emptied with Backspace, in the short date format in
// use; a text that names no date is refused where the user sees it and the
// date stays.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "gui/widgets/TypedDateEdit.h"

using namespace trawlix;

// Drives a real picker with key presses and then compares its date, its visible text and its
// refusal signal. Each test builds its own form, so no typing carries over. Text being typed is
// only provisional: leaving the field or pressing Enter turns it into the date or refuses it, and
// Esc drops it. The `_data` functions supply the rows, and Qt Test runs the matching test once for
// each.
class TypedDateEditTest : public QObject {
  Q_OBJECT

  // A picker showing 18 December 2026 with the focus, next to another field
  // that Tab moves to.
  struct Form {
    // Parent of both fields, which it deletes with itself; the pointers below are not owned.
    QWidget window;
    TypedDateEdit* picker = nullptr;
    QLineEdit* other = nullptr;
    explicit Form(const QString& format) {
      picker = new TypedDateEdit(QDate(2026, 12, 18), &window);
      picker->SetShortDateFormat(format);
      other = new QLineEdit(&window);
      other->move(0, 40);
      window.show();
    }
    // The line edit inside the picker, giving the text as the user sees it.
    QLineEdit* Edit() const { return picker->findChild<QLineEdit*>(); }
  };

 private slots:
  // The rows vary the format, the way the old text is removed and the way the field is left.
  void aTypedDateGivesThatDate_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("selectAll");  // else cleared with Backspace
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QDate>("expected");
    const QDate kept(2026, 12, 18);
    QTest::newRow("over the selected field, Tab")
        << "dd/mm/yyyy" << true << "20/10/2026" << int(Qt::Key_Tab) << QDate(2026, 10, 20);
    QTest::newRow("after Backspace, Tab")
        << "dd/mm/yyyy" << false << "05/11/2026" << int(Qt::Key_Tab) << QDate(2026, 11, 5);
    // Both 1 February and 2 January would be valid here, so this row proves that the format
    // decides the order.
    QTest::newRow("over the selected field, Enter")
        << "dd/mm/yyyy" << true << "01/02/2020" << int(Qt::Key_Return) << QDate(2020, 2, 1);
    QTest::newRow("one-digit day and month")
        << "dd/mm/yyyy" << true << "5/3/2021" << int(Qt::Key_Tab) << QDate(2021, 3, 5);
    // The same day as in the first row; 20 cannot be a month, so reading it day first would fail.
    QTest::newRow("month first") << "mm/dd/yyyy" << true << "10/20/2026" << int(Qt::Key_Tab)
                                 << QDate(2026, 10, 20);
    QTest::newRow("year first, dashes")
        << "yyyy-mm-dd" << false << "2026-10-20" << int(Qt::Key_Tab) << QDate(2026, 10, 20);
    QTest::newRow("cleared and left empty keeps the date")
        << "dd/mm/yyyy" << false << "" << int(Qt::Key_Tab) << kept;
  }
  void aTypedDateGivesThatDate() {
    QFETCH(QString, format);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(int, leaveKey);
    QFETCH(QDate, expected);
    Form form(format);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.picker->setFocus();
    QSignalSpy refused(form.picker, &TypedDateEdit::TypedDateRefused);
    if (selectAll) {
      QTest::keyClick(form.picker, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(form.Edit()->selectedText(), form.Edit()->text());
    } else {
      // Drops any selection and puts the cursor last, so that Backspace removes one character at a
      // time. Twelve presses are more than the ten characters of 18/12/2026; the surplus ones must
      // do no harm.
      form.Edit()->end(false);
      for (int i = 0; i < 12; ++i)
        QTest::keyClick(form.picker, Qt::Key_Backspace);
      QCOMPARE(form.Edit()->text(), QString());
    }
    QTest::keyClicks(form.picker, typed);
    if (!typed.isEmpty()) QCOMPARE(form.Edit()->text(), typed);  // shown as typed
    // Tab is imitated by moving the focus with the Tab reason, while Enter is sent as a key and
    // leaves the focus alone.
    if (leaveKey == Qt::Key_Tab)
      form.other->setFocus(Qt::TabFocusReason);
    else
      QTest::keyClick(form.picker, Qt::Key(leaveKey));
    QCOMPARE(form.picker->date(), expected);
    // Once accepted, the text is written anew in the display format, whatever form it was typed
    // in.
    QCOMPARE(form.Edit()->text(), expected.toString(form.picker->displayFormat()));
    QVERIFY(!form.picker->IsTyping());
    QCOMPARE(refused.count(), 0);
  }

  // The rows fail in different ways: a day the month lacks, a month out of range, words, and a
  // fourth part after an otherwise good date.
  void anImpossibleDateIsRefusedAndTheDateStays_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("no 31 February") << "31/02/2026";
    QTest::newRow("no month 13") << "20/13/2026";
    QTest::newRow("not a date at all") << "next week";
    QTest::newRow("too many parts") << "20/10/2026/1";
  }
  void anImpossibleDateIsRefusedAndTheDateStays() {
    QFETCH(QString, typed);
    Form form(QStringLiteral("dd/mm/yyyy"));
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.picker->setFocus();
    QSignalSpy refused(form.picker, &TypedDateEdit::TypedDateRefused);
    form.Edit()->selectAll();
    QTest::keyClicks(form.picker, typed);
    QTest::keyClick(form.picker, Qt::Key_Tab);  // the picker's own Tab must not read it
    // Exactly one refusal, carrying the text as typed; afterwards both the date and the visible
    // text are back at the old value.
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.front().front().toString(), typed);
    QCOMPARE(form.picker->date(), QDate(2026, 12, 18));
    QCOMPARE(form.Edit()->text(), QStringLiteral("18/12/2026"));
  }

  void whileTypingTheFieldStandsForTheTypedDateAndEscGivesUp() {
    Form form(QStringLiteral("dd/mm/yyyy"));
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.picker->setFocus();
    form.Edit()->selectAll();
    // A year of three digits is unfinished, so `ShownDate()` still gives the old date; the next
    // key makes it 2025 and the typed date takes over.
    QTest::keyClicks(form.picker, QStringLiteral("20/10/202"));
    QVERIFY(form.picker->IsTyping());
    QCOMPARE(form.picker->ShownDate(), QDate(2026, 12, 18));  // not yet a date
    QTest::keyClicks(form.picker, QStringLiteral("5"));
    QCOMPARE(form.picker->ShownDate(), QDate(2025, 10, 20));
    // The typed text is a complete date by now, and Esc must still discard it rather than accept
    // it.
    QTest::keyClick(form.picker, Qt::Key_Escape);
    QVERIFY(!form.picker->IsTyping());
    QCOMPARE(form.picker->date(), QDate(2026, 12, 18));
    QCOMPARE(form.Edit()->text(), QStringLiteral("18/12/2026"));
  }
};

QTEST_MAIN(TypedDateEditTest)
#include "TypedDateEdit_qtest.moc"
