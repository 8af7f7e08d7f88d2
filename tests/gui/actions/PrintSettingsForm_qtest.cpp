// The print-settings window on the offscreen platform: the unit switch and
// its rounding, the field limit, the enabling rules, the preview box's size,
// the Layout button, and OK, Print and Cancel against the settings file.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/actions/PrintGeometry.h"
#include "gui/actions/GridPrinter.h"
#include "gui/actions/PrintSettingsForm.h"

using namespace trawlix;

namespace {

// The type is part of the match, and a base class will do: the preview panel is found as a plain
// QWidget.
template <typename T>
T* Find(QWidget& form, const char* name) {
  T* control = form.findChild<T*>(QLatin1String(name));
  if (!control) qWarning("no control %s", name);
  return control;
}

// Three rows, few enough for the preview. The braces fill ExportRowValues by position, so a change
// to the order of its fields matters here; the fourth value, an empty QString, leaves one cell
// blank.
ExportGrid SmallGrid() {
  const ExportCaptions captions{QStringLiteral("Name"), QStringLiteral("Location"),
                                QStringLiteral("Size"), QStringLiteral("Last changes")};
  std::vector<ExportRowValues> rows(3);
  for (int i = 0; i < 3; ++i)
    rows[i] = {QStringLiteral("f%1").arg(i), QStringLiteral("/d/"), QStringLiteral("1 KB"),
               QString(), QStringLiteral("/d/f%1").arg(i)};
  ExportGrid grid;
  FillExportGrid(grid, ExportLayout{}, captions, rows);
  return grid;
}

}  // namespace

// Some tests build the form directly and watch the settings change at once; those about files and
// the closing buttons go through Execute and the whole dialog function.
class PrintSettingsFormTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Runs the dialog; `act` works on the window while it is up.
  PrintSettingsDialogOutcome Execute(PrintSettings& settings, const QString& ini,
                                     const std::function<void(TPrintSettingsForm&)>& act,
                                     std::function<bool()> layout = {}) {
    // The window is created inside ExecutePrintSettingsDialog, so the timer, queued beforehand,
    // finds it as the active modal widget once its event loop runs. `act` must close the window,
    // or the call doesn't return.
    QTimer::singleShot(0, this, [act] {
      auto* form = qobject_cast<TPrintSettingsForm*>(QApplication::activeModalWidget());
      if (!form) {
        qWarning("no print settings window");
        return;
      }
      act(*form);
    });
    // Built at the first call and shared by the later ones, which only read it.
    static const ExportGrid grid = SmallGrid();
    PrintSettingsDialogRequest request;
    request.Caption = QStringLiteral("Print Settings / Preview");
    request.IniFile = ini;
    request.UprightPaper = kA4Paper;
    request.Layout = std::move(layout);
    return ExecutePrintSettingsDialog(nullptr, grid, settings, request);
  }

 private slots:
  void InchesShowTwoDecimalsAndStoreTenthsOfMillimetres() {
    ExportGrid grid = SmallGrid();
    PrintSettings settings;
    // The form works on the caller's settings themselves, so the checks can read `settings` right
    // after a change to a field.
    TPrintSettingsForm form(nullptr, grid, settings, kA4Paper, {});
    auto* left = Find<QDoubleSpinBox>(form, "LeftMarginSpinEdit");
    QCOMPARE(left->value(), 5.0);  // 50 tenths of a millimetre
    Find<QRadioButton>(form, "dimr2")->click();
    // 5 mm are 0.1968 inches, shown as 0.20.
    QCOMPARE(left->text(), QStringLiteral("0.20"));
    // Had the switch stored the rounded text, 0.20 inches would have come back as 5.08 mm, or 51
    // tenths.
    QCOMPARE(settings.LeftSize, 50);  // switching units changes no setting
    left->setValue(1);
    // One inch is 25.4 mm, stored as 254 tenths.
    QCOMPARE(settings.LeftSize, 254);
    Find<QRadioButton>(form, "dimr1")->click();
    QCOMPARE(left->value(), 25.4);
  }

  void AFieldAtItsLimitDoesNotUpdateTheSettings() {
    ExportGrid grid = SmallGrid();
    PrintSettings settings;
    TPrintSettingsForm form(nullptr, grid, settings, kA4Paper, {});
    auto* top = Find<QDoubleSpinBox>(form, "TopMarginSpinEdit");
    top->setValue(600);  // held at the limit of 500 mm
    // The margin keeps its starting 50 instead of taking the 5000 tenths that the limit would
    // give. The next value, below the limit, is stored as usual.
    QCOMPARE(settings.HeaderSize, 50);
    top->setValue(49.5);
    QCOMPARE(settings.HeaderSize, 495);
  }

  void NoneDisablesTheDependentFields() {
    ExportGrid grid = SmallGrid();
    PrintSettings settings;
    // Date and borders are set so that their dependent fields start enabled. Title and page
    // numbers rely on the defaults, which must be something other than None.
    settings.Date = kPositionTopLeft;
    settings.Borders = kBordersSingle;
    TPrintSettingsForm form(nullptr, grid, settings, kA4Paper, {});
    struct Case {
      const char* Combo;
      int Position;
      QStringList Dependents;
    };
    const Case cases[] = {{"DatePositionComboBox", kPositionTopLeft, {"DateFormatEdit"}},
                          {"BorderComboBox", kBordersSingle, {"BorderStyleComboBox"}},
                          {"TitlePositionComboBox", kPositionTopCenter, {"TitleMemo"}},
                          {"PagesPositionComboBox",
                           kPositionBottomCenter,
                           {"PagesPrefixEdit", "PagesSeparatorEdit", "PagesSuffixEdit"}}};
    for (const Case& c : cases) {
      auto* combo = Find<QComboBox>(form, c.Combo);
      for (const QString& name : c.Dependents)
        QVERIFY2(form.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
      combo->setCurrentIndex(0);
      for (const QString& name : c.Dependents)
        QVERIFY2(!form.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
      // The setting's constant serves as the index, so the entries of each box must stand in the
      // order of the constants, with None at 0.
      combo->setCurrentIndex(c.Position);
      for (const QString& name : c.Dependents)
        QVERIFY2(form.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    }
    // The date went to None and back, so the setting must have followed the box to its old
    // position.
    QCOMPARE(settings.Date, int(kPositionTopLeft));
  }

  void LandscapePreviewKeepsThePageProportions() {
    ExportGrid grid = SmallGrid();
    PrintSettings settings;
    TPrintSettingsForm form(nullptr, grid, settings, kA4Paper, {});
    form.resize(900, 600);
    form.show();
    // The preview box is measured from the panel, whose size is only settled once the window has
    // been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* panel = Find<QWidget>(form, "PreviewPanel");
    const QSize portrait = form.PreviewBoxSize();
    QVERIFY(portrait.height() > portrait.width());
    Find<QComboBox>(form, "OrientationComboBox")->setCurrentIndex(1);
    QCOMPARE(settings.Orientation, int(kLandscape));
    const QSize landscape = form.PreviewBoxSize();
    QVERIFY(landscape.width() > landscape.height());
    // The paper is given upright, 210 by 297 mm in hundredths, and the last argument turns it.
    const PreviewBoxSize expected =
        PreviewBoxFor(panel->width(), panel->height(), 21000, 29700, true);
    QCOMPARE(landscape, QSize(expected.Width, expected.Height));
    // 9 pixels short of the limiting side.
    QVERIFY(landscape.width() == panel->width() - 9 || landscape.height() == panel->height() - 9);
  }

  void OkSavesPrintSavesAndPrintsCancelRestores() {
    const QString ini = dir_.filePath(QStringLiteral("PrintOptions.ini"));
    // The later check that Cancel writes no file needs a start without one.
    QFile::remove(ini);
    PrintSettings settings;
    // Cancel after changing the title and a font: nothing written, nothing kept.
    TPrintSettingsForm::SetFontChooser([](const PrintFont& font) {
      // Stands in for the font dialog. It is set on the class and not on one window, so it serves
      // all three runs below and has to be cleared at the end.
      PrintFont bigger = font;
      bigger.Name = QStringLiteral("DejaVu Serif");
      bigger.Size = 14;
      return std::optional(bigger);
    });
    PrintSettingsDialogOutcome outcome = Execute(settings, ini, [](TPrintSettingsForm& form) {
      Find<QPlainTextEdit>(form, "TitleMemo")->setPlainText(QStringLiteral("Changed\nTwice"));
      Find<QPushButton>(form, "B_ItemsFont")->click();
      Find<QPushButton>(form, "B_Cancel")->click();
    });
    QVERIFY(!outcome.Accepted && !outcome.DoPrint);
    // The title and a font were changed in the window, yet the caller's settings must equal fresh
    // defaults again.
    QCOMPARE(settings, PrintSettings{});
    QVERIFY(!QFile::exists(ini));

    outcome = Execute(settings, ini, [](TPrintSettingsForm& form) {
      Find<QPlainTextEdit>(form, "TitleMemo")->setPlainText(QStringLiteral("My list\nPage two"));
      Find<QPushButton>(form, "B_HeaderFont")->click();
      Find<QPushButton>(form, "B_Ok")->click();
    });
    QVERIFY(outcome.Accepted && !outcome.DoPrint);
    // Each line of the memo becomes one entry of TitleLines.
    QCOMPARE(settings.TitleLines, QStringList({"My list", "Page two"}));
    QCOMPARE(settings.HeaderFont.Size, 14);
    PrintSettings stored;
    QVERIFY(LoadPrintSettings(ini, stored));
    // Comparing the whole struct with what was read back also covers the fields this test didn't
    // touch.
    QCOMPARE(stored, settings);

    outcome = Execute(settings, ini, [](TPrintSettingsForm& form) {
      Find<QComboBox>(form, "BorderComboBox")->setCurrentIndex(kBordersAround);
      Find<QPushButton>(form, "B_Print")->click();
    });
    // Print accepts and saves just as OK does; DoPrint alone tells the caller to start printing.
    QVERIFY(outcome.Accepted && outcome.DoPrint);
    QVERIFY(LoadPrintSettings(ini, stored));
    QCOMPARE(stored.Borders, int(kBordersAround));
    TPrintSettingsForm::SetFontChooser({});
  }

  void TheFileIsReadBeforeTheWindowShows() {
    const QString ini = dir_.filePath(QStringLiteral("Stored.ini"));
    PrintSettings stored;
    stored.PagePrefix = QStringLiteral("Page ");
    // 123 tenths of a millimetre must appear as 12.3 in the field.
    stored.LeftSize = 123;
    QVERIFY(SavePrintSettings(ini, stored));
    // These are plain defaults, so the values seen in the window can only have come from the file.
    PrintSettings settings;
    QString prefix;
    double left = 0;
    Execute(settings, ini, [&](TPrintSettingsForm& form) {
      // The values are copied out while the window exists and compared after it has closed.
      prefix = Find<QLineEdit>(form, "PagesPrefixEdit")->text();
      left = Find<QDoubleSpinBox>(form, "LeftMarginSpinEdit")->value();
      Find<QPushButton>(form, "B_Cancel")->click();
    });
    QCOMPARE(prefix, QStringLiteral("Page "));
    QCOMPARE(left, 12.3);
  }

  void LayoutKeepsTheWindowOpen() {
    PrintSettings settings;
    int layouts = 0;
    bool stillOpen = false;
    Execute(
        settings, QString(),
        [&](TPrintSettingsForm& form) {
          Find<QPushButton>(form, "B_Layout")->click();
          // Read between the two clicks, since Cancel closes the window. The layout callback has
          // returned true by then, and even that must not end the dialog.
          stillOpen = form.isVisible();
          Find<QPushButton>(form, "B_Cancel")->click();
        },
        [&] {
          ++layouts;
          return true;
        });
    QCOMPARE(layouts, 1);
    QVERIFY(stillOpen);
  }
};

// As with the other widget tests, the application object has to exist before any form is built.
QTEST_MAIN(PrintSettingsFormTest)
#include "PrintSettingsForm_qtest.moc"
