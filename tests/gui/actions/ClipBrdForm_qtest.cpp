// The layout dialog on the offscreen platform: the button and picture of each
// kind, the enabling of "Selected Items" and of the column boxes, the choices
// kept from one use to the next, and the results of its buttons and Esc.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "gui/actions/ClipBrdForm.h"

using namespace trawlix;

namespace {

// These texts are passed to each preparation that doesn't test the captions themselves; the
// caption test brings its own set.
const ExportCaptions kCaptions{QStringLiteral("Name"), QStringLiteral("Location"),
                               QStringLiteral("Size"), QStringLiteral("Last changes")};

template <typename T>
T* Find(QWidget& form, const char* name) {
  // The lookup matches both type and object name, so a control that is renamed or changed to
  // another widget class in the form gives null here, and the warning tells which one.
  T* control = form.findChild<T*>(QLatin1String(name));
  if (!control) qWarning("no control %s", name);
  return control;
}

// Runs the dialog modally; `act` works on it while it is up.
int RunDialog(TClipBrdForm& form, const std::function<void()>& act) {
  // The zero timer is queued before exec() and fires once the dialog's own event loop runs.
  // Capturing by reference is fine because exec() blocks until the dialog closes. `act` has to
  // close the dialog, or exec() doesn't return.
  QTimer::singleShot(0, &form, [&] {
    if (!form.isVisible()) qWarning("the dialog is not shown");
    act();
  });
  return form.exec();
}

}  // namespace

// Every test builds its own form, because a form carries its choices from one preparation to the
// next.
class ClipBrdFormTest : public QObject {
  Q_OBJECT

 private slots:
  void EachKindShowsItsButtonAndPicture_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("picture");
    QTest::newRow("clipboard") << 0 << "B_Ok"
                               << "C&opy"
                               << "I_Clipboard";
    // Kinds 1 to 3 share the button B_Ok2 and its text, so only the picture tells them apart.
    QTest::newRow("text file") << 1 << "B_Ok2"
                               << "&Export"
                               << "I_Text";
    QTest::newRow("spreadsheet") << 2 << "B_Ok2"
                                 << "&Export"
                                 << "I_Excel";
    QTest::newRow("html") << 3 << "B_Ok2"
                          << "&Export"
                          << "I_HTML";
    QTest::newRow("print layout") << 4 << "B_OK3"
                                  << "&OK"
                                  << "I_Print";
  }
  void EachKindShowsItsButtonAndPicture() {
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, buttonText);
    QFETCH(QString, picture);
    TClipBrdForm form;
    // Prepared for another kind first: nothing of it may stay visible.
    form.PrepareLayoutDialog(QStringLiteral("Other"), ExportKind((kind + 2) % 5), 0, kCaptions);
    // With five kinds, the offset of 2 in the call before this one gives a different kind every
    // time: 0 follows 2, 3 follows 0 and 4 follows 1.
    form.PrepareLayoutDialog(QStringLiteral("The title"), ExportKind(kind), 0, kCaptions);
    QCOMPARE(Find<QLabel>(form, "L_Title")->text(), QStringLiteral("The title"));
    // The checks run while the dialog is up, since isVisible() is false for a child of a hidden
    // window, whatever the preparation chose.
    RunDialog(form, [&] {
      for (const char* name : {"B_Ok", "B_Ok2", "B_OK3"}) {
        auto* control = Find<QPushButton>(form, name);
        QCOMPARE(control->isVisible(), button == QLatin1String(name));
      }
      for (const char* name : {"I_Clipboard", "I_Text", "I_Excel", "I_HTML", "I_Print"})
        QCOMPARE(Find<QLabel>(form, name)->isVisible(), picture == QLatin1String(name));
      // `button` is already a QString, so the lookup goes to findChild directly instead of through
      // Find, which takes a C string.
      QCOMPARE(form.findChild<QPushButton*>(button)->text(), buttonText);
      QVERIFY(Find<QPushButton>(form, "B_Cancel")->isVisible());
      form.findChild<QPushButton*>(button)->click();
    });
    // All three accepting buttons must end in the same kOk, so a caller needn't know which one was
    // shown.
    QCOMPARE(form.result(), TClipBrdForm::kOk);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  }

  void CancelAndEscapeGiveCancel() {
    TClipBrdForm form;
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekClipboard, 1, kCaptions);
    // One form runs twice after a single preparation, closed first by the button and then by the
    // key, so the dialog must also be able to run again.
    QCOMPARE(RunDialog(form, [&] { Find<QPushButton>(form, "B_Cancel")->click(); }),
             TClipBrdForm::kCancel);
    QCOMPARE(RunDialog(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); }),
             TClipBrdForm::kCancel);
  }

  void ColumnBoxesTakeTheListCaptionsAndFollowTheLayoutChoice() {
    TClipBrdForm form;
    // The captions differ from kCaptions to prove that the box texts come from the argument.
    // "Name" is the same in both sets and would prove nothing, so the location and the
    // last-changes box are checked.
    const ExportCaptions german{QStringLiteral("Name"), QStringLiteral("Ort"),
                                QStringLiteral("Größe"), QStringLiteral("Geändert")};
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekTextFile, 0, german);
    const char* boxes[] = {"CB_ColName", "CB_ColPath", "CB_ColSize", "CB_ColChanges",
                           "CB_ColumnHeaders"};
    QCOMPARE(Find<QCheckBox>(form, "CB_ColPath")->text(), QStringLiteral("Ort"));
    QCOMPARE(Find<QCheckBox>(form, "CB_ColChanges")->text(), QStringLiteral("Geändert"));
    for (const char* name : boxes)
      QVERIFY2(Find<QCheckBox>(form, name)->isEnabled(), name);
    // The full-path layout has no columns to choose, so the four column boxes and the header box
    // are all disabled together.
    Find<QRadioButton>(form, "RB_FullPath")->click();
    for (const char* name : boxes)
      QVERIFY2(!Find<QCheckBox>(form, name)->isEnabled(), name);
    QVERIFY(form.Layout().FullPathsList);
    // "Selected Columns" is chosen anew at every preparation.
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekTextFile, 0, german);
    QVERIFY(!form.Layout().FullPathsList);
    for (const char* name : boxes)
      QVERIFY2(Find<QCheckBox>(form, name)->isEnabled(), name);
  }

  void SelectedItemsIsOfferedOnlyWithASelectionButAnEarlierChoiceStays() {
    TClipBrdForm form;
    auto* selected = Find<QRadioButton>(form, "RB_SelectedItems");
    QVERIFY(Find<QRadioButton>(form, "RB_AllItems")->isChecked());
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekClipboard, 0, kCaptions);
    QVERIFY(!selected->isEnabled());
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekClipboard, 2, kCaptions);
    QVERIFY(selected->isEnabled());
    // click() does nothing on a disabled button, so the choice can only be made after the
    // preparation with 2 selected items.
    selected->click();
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekClipboard, 0, kCaptions);
    QVERIFY(!selected->isEnabled());
    // The button is disabled but still checked, so Layout() reports SelectedItemsOnly even though
    // the last preparation had 0 selected items. A caller can't take the flag as proof of a
    // selection.
    QVERIFY(form.Layout().SelectedItemsOnly);
  }

  void ChoicesAreKeptFromOneUseToTheNext() {
    TClipBrdForm form;
    // Read before any preparation, so these are the form's own starting choices: all items, with
    // every column and the header row.
    const ExportLayout start = form.Layout();
    QVERIFY(!start.SelectedItemsOnly && !start.FullPathsList && start.IncludesName &&
            start.IncludesLocation && start.IncludesSize && start.IncludesLastChanges &&
            start.IncludesColumnHeaders);
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekClipboard, 3, kCaptions);
    RunDialog(form, [&] {
      // Both boxes start checked, so one click clears each of them.
      Find<QCheckBox>(form, "CB_ColPath")->click();
      Find<QCheckBox>(form, "CB_ColumnHeaders")->click();
      Find<QRadioButton>(form, "RB_SelectedItems")->click();
      Find<QPushButton>(form, "B_Ok")->click();
    });
    // The second use is for another kind, which shows that the choices belong to the form and not
    // to the kind.
    form.PrepareLayoutDialog(QStringLiteral("t"), ExportKind::ekHtmlFile, 3, kCaptions);
    const ExportLayout again = form.Layout();
    QVERIFY(again.SelectedItemsOnly);
    QVERIFY(!again.IncludesLocation);
    QVERIFY(!again.IncludesColumnHeaders);
    // The boxes that weren't clicked must keep their checks too.
    QVERIFY(again.IncludesName && again.IncludesSize && again.IncludesLastChanges);
  }
};

// QTEST_MAIN creates the application object before the test object, and widgets can't be built
// without it.
QTEST_MAIN(ClipBrdFormTest)
#include "ClipBrdForm_qtest.moc"
