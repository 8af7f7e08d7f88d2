// The Advanced page's date and time pickers take typed values: a click puts
// the caret into a part and the digits typed there replace it, as they would
// in any date box; the page's record then carries the typed value.
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest>

#include "core/text/DateTimeFormat.h"
#include "gui/mainform/AdvancedPageWidget.h"

using namespace trawlix;

class AdvancedPageWidgetTest : public QObject {
  Q_OBJECT

  // Clicks `picker`'s text at `column` characters from its left edge (the
  // caret goes there, nothing is selected) and types `keys`.
  static void ClickAndType(QDateTimeEdit* picker, int column, const QString& keys) {
    auto* edit = picker->findChild<QLineEdit*>();
    QVERIFY(edit);
    const int x = edit->fontMetrics().horizontalAdvance(picker->text().left(column)) + 3;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    QVERIFY(picker->hasFocus());
    QVERIFY(!edit->hasSelectedText());
    QTest::keyClicks(picker, keys);
  }

 private slots:
  void typedDatesAndTimesReplaceThePartUnderTheCaret_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");  // the picker's text afterwards
    QTest::newRow("day") << "DTP_BeforeDate" << 0 << "05"
                         << "05/03/2021";
    QTest::newRow("whole date") << "DTP_AfterDate" << 0 << "01/02/2020"
                                << "01/02/2020";
    QTest::newRow("month, caret mid-field") << "DTP_AfterDate" << 4 << "11"
                                            << "16/11/2021";
    QTest::newRow("year") << "DTP_BeforeDate" << 6 << "1999"
                          << "16/03/1999";
    QTest::newRow("hour") << "DTP_BeforeTime" << 0 << "08"
                          << "08:30:45";
    QTest::newRow("whole time") << "DTP_AfterTime" << 0 << "23:59:58"
                                << "23:59:58";
  }

  void typedDatesAndTimesReplaceThePartUnderTheCaret() {
    QFETCH(QString, picker);
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    AdvancedPageWidget page;
    page.SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    SearchFormState state;
    state.BeforeDateOn = state.BeforeTimeOn = state.AfterDateOn = state.AfterTimeOn = true;
    state.BeforeDate = state.AfterDate = DateTimeFromDate(QDate(2021, 3, 16));
    state.BeforeTime = state.AfterTime = 0.5 + (30 * 60 + 45) / 86400.0;  // 12:30:45
    page.WriteFrom(state);
    page.EnableDateTime(true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto* edit = page.findChild<QDateTimeEdit*>(picker);
    QVERIFY(edit && edit->isEnabled());
    ClickAndType(edit, column, keys);
    QCOMPARE(edit->text(), expected);

    // The record the search reads carries what was typed.
    SearchFormState read;
    page.ReadInto(read);
    const QDateTime shown = QDateTime(edit->date(), edit->time());
    if (picker.endsWith(QLatin1String("Date"))) {
      const TDateTime value =
          picker.startsWith(QLatin1String("DTP_Before")) ? read.BeforeDate : read.AfterDate;
      QCOMPARE(QDateTimeFromDateTime(value).date(), shown.date());
    } else {
      const TDateTime value =
          picker.startsWith(QLatin1String("DTP_Before")) ? read.BeforeTime : read.AfterTime;
      QCOMPARE(QDateTimeFromDateTime(value).time().toString(QStringLiteral("HH:mm:ss")), expected);
    }
  }

  void aWholeDateTypedOverTheSelectedFieldIsTheOneSearched() {
    AdvancedPageWidget page;
    page.SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    SearchFormState state;
    state.AfterDateOn = true;
    state.AfterDate = DateTimeFromDate(QDate(2021, 3, 16));
    page.WriteFrom(state);
    page.EnableDateTime(true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* picker = page.findChild<QDateTimeEdit*>(QStringLiteral("DTP_AfterDate"));
    QVERIFY(picker && picker->isEnabled());
    picker->setFocus();
    picker->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(picker, QStringLiteral("20/10/2026"));
    // Read before the field is left, as Enter's search does, and after.
    SearchFormState read;
    page.ReadInto(read);
    QCOMPARE(QDateTimeFromDateTime(read.AfterDate).date(), QDate(2026, 10, 20));
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(picker->date(), QDate(2026, 10, 20));
    page.ReadInto(read);
    QCOMPARE(QDateTimeFromDateTime(read.AfterDate).date(), QDate(2026, 10, 20));
  }
};

QTEST_MAIN(AdvancedPageWidgetTest)
#include "AdvancedPageWidget_qtest.moc"
