// The rename dialog: its parts, the rule that lets a change of letter case
// through but not an unchanged or empty name, its keys and its three results.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/mainform/EditForm.h"

using trawlix::TEditForm;

class EditFormTest : public QObject {
  Q_OBJECT

  static QLineEdit* Edit(TEditForm& form, const char* name) {
    return form.findChild<QLineEdit*>(QLatin1String(name));
  }
  static QPushButton* Button(TEditForm& form, const char* name) {
    return form.findChild<QPushButton*>(QLatin1String(name));
  }

 private slots:
  void isBorderlessWithFixedHeightAndMinimumWidth() {
    TEditForm form;
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.minimumWidth(), 380);
    QCOMPARE(form.minimumHeight(), 180);
    QCOMPARE(form.maximumHeight(), 180);
    for (const char* name : {"I_Hand", "I_Resize", "I_Resize2"})
      QVERIFY2(form.findChild<QLabel*>(QLatin1String(name)) != nullptr, name);
    QVERIFY(!Edit(form, "E_Rename")->isEnabled());
  }

  void prepareTrimsAndShowsCancelAllOnlyWhenAsked() {
    TEditForm form;
    form.Prepare(QStringLiteral("  report.txt "), false);
    QCOMPARE(Edit(form, "E_Rename")->text(), QStringLiteral("report.txt"));
    QCOMPARE(Edit(form, "E_To")->text(), QStringLiteral("report.txt"));
    QVERIFY(Button(form, "B_CancelAll")->isHidden());
    QVERIFY(!Button(form, "B_Ok")->isEnabled());
    form.Prepare(QStringLiteral("a"), true);
    QVERIFY(!Button(form, "B_CancelAll")->isHidden());
  }

  void okEnabledOnlyForARealChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("same") << "Readme.txt" << false;
    QTest::newRow("case only") << "README.TXT" << true;
    QTest::newRow("emptied") << "   " << false;
    QTest::newRow("blanks only") << "  Readme.txt  " << false;
    QTest::newRow("new name") << "Notes.txt" << true;
  }
  void okEnabledOnlyForARealChange() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    TEditForm form;
    form.Prepare(QStringLiteral("Readme.txt"), false);
    Edit(form, "E_To")->setText(typed);
    QCOMPARE(Button(form, "B_Ok")->isEnabled(), enabled);
  }

  void keysAndButtonsGiveTheirResults_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter with a new name") << "b.txt" << int(Qt::Key_Return) << "" << 1;
    QTest::newRow("Esc") << "b.txt" << int(Qt::Key_Escape) << "" << 2;
    QTest::newRow("Cancel All") << "b.txt" << 0 << "B_CancelAll" << 3;
    QTest::newRow("Rename button") << "b.txt" << 0 << "B_Ok" << 1;
  }
  void keysAndButtonsGiveTheirResults() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(int, result);
    TEditForm form;
    form.Prepare(QStringLiteral("a.txt"), true);
    QTimer::singleShot(0, &form, [&] {
      Edit(form, "E_To")->setText(typed);
      if (key != 0)
        QTest::keyClick(Edit(form, "E_To"), Qt::Key(key));
      else
        form.findChild<QPushButton*>(button)->click();
    });
    QCOMPARE(form.exec(), result);
    QCOMPARE(form.NewName(), typed);
  }

  void enterDoesNothingWhileOkIsDisabled() {
    TEditForm form;
    form.Prepare(QStringLiteral("Readme.txt"), false);
    int closed = -1;
    QTimer::singleShot(0, &form, [&] {
      // The same name with blanks around it: nothing to rename (a change of
      // letter case alone is a rename here).
      Edit(form, "E_To")->setText(QStringLiteral("  Readme.txt  "));
      QTest::keyClick(Edit(form, "E_To"), Qt::Key_Return);
      closed = form.isVisible() ? 0 : 1;
      QTest::keyClick(Edit(form, "E_To"), Qt::Key_Escape);
    });
    QCOMPARE(form.exec(), TEditForm::kCancel);
    QCOMPARE(closed, 0);
  }
};

QTEST_MAIN(EditFormTest)
#include "EditForm_qtest.moc"
