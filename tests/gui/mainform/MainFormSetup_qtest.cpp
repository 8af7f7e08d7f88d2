// The Setup side of the main window on the offscreen platform: the colour
// schemes, the restart question on leaving the Setup tab as a table, and the
// new-features wizard's pages, its reloading on activation, Finish and Cancel
// and its one-time offer on a first start.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/text/ColorScheme.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/WizardForm.h"
#include "gui/mainform/WizardPictures.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

using testing::Find;

// Windows come from MakeWindow, which ties them to the fields here: restarts_ counts the restarts
// a window asks for, and questions_ and answer_ stand in for the user at each message box.
class MainFormSetupTest : public QObject {
  Q_OBJECT

  QTemporaryDir home_;
  // The temporary folder with a trailing slash, so names can be appended directly.
  QString base_;
  int restarts_ = 0;
  QList<TaskMessageRequest> questions_;
  // Returned for every message box. init() does not reset it, so a test that expects a question
  // must set it first.
  TaskMessageResponse answer_;

  // With fresh the stored settings are deleted and the window starts from its defaults; without it
  // the window sees what an earlier one saved, which is how the tests play a second start.
  // First-run offers are off unless asked for, so the wizard does not appear in the middle of
  // other tests.
  std::unique_ptr<TMainForm> MakeWindow(bool fresh = true, bool firstRunOffers = false) {
    if (fresh) QDir(base_ + QStringLiteral("Config")).removeRecursively();
    MainFormEnvironment environment = testing::PortableEnvironment(base_);
    // A restart is only counted. The test process goes on and can look at the window afterwards.
    environment.RestartApplication = [this] { ++restarts_; };
    environment.FirstRunOffers = firstRunOffers;
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

  // What the window system sends when the wizard becomes the active window.
  static void Activate(QWidget& wizard) {
    // sendEvent delivers the event before it returns, so the wizard has already reloaded its
    // choices when the caller reads them.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&wizard, &activate);
  }

  // Runs `act` on the wizard once it shows, then leaves it with `finish`
  // (Finish from the last page) or Cancel.
  static void WhenWizardShows(TMainForm& window, bool finish,
                              const std::function<void(TWizardForm&)>& act = {}) {
    // Must be called before the click that opens the wizard: the timer fires in the event loop
    // that runs while the wizard is open, and the click returns once it has been left. The lambda
    // copies act because this function has ended by then, but whatever act refers to must live
    // until the click returns.
    QTimer::singleShot(0, &window, [&window, finish, act] {
      TWizardForm& wizard = window.Languages().NewFeaturesWizard();
      if (!wizard.isVisible()) return;
      // Activation comes before act, since it reloads the window's choices and would wipe out any
      // selection made earlier.
      Activate(wizard);
      if (act) act(wizard);
      if (!finish) {
        Find(wizard, "B_Cancel")->click();
        return;
      }
      // Finish is shown on the last page only, so the pages are walked through as a user would.
      while (wizard.CurrentPage() != TWizardForm::PageEnd)
        Find(wizard, "B_Next")->click();
      Find(wizard, "B_Finish")->click();
    });
  }

 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    base_ = home_.path() + QLatin1Char('/');
    // Set before any window exists, so settings looked up through the environment land in the
    // temporary folder and not in the home of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", (base_ + "xdg-config").toUtf8());
    qputenv("HOME", home_.path().toUtf8());
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      questions_ << request;
      return answer_;
    });
  }

  void init() {
    restarts_ = 0;
    questions_.clear();
  }

  // Indexes 3 to 5 repeat the colours of 0 to 2 without the 2007 style; blue is (216, 231, 244) at
  // both 1 and 4. An index outside 0 to 5 gets the look of 3, but with no button down, which the
  // empty name stands for.
  void skinsSetSchemeStyleAndWindowColour_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("style2007");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("down");
    QTest::newRow("0 black") << 0 << "Black" << true << QColor(213, 217, 223) << "B_SkinBlack";
    QTest::newRow("1 blue") << 1 << "Blue" << true << QColor(216, 231, 244) << "B_SkinBlue";
    QTest::newRow("2 silver") << 2 << "Silver" << true << QColor(241, 244, 248) << "B_SkinSilver";
    QTest::newRow("3 black 7") << 3 << "Black" << false << QColor(213, 217, 223) << "B_SkinBlack7";
    QTest::newRow("4 blue 7") << 4 << "Blue" << false << QColor(216, 231, 244) << "B_SkinBlue7";
    QTest::newRow("5 silver 7") << 5 << "Silver" << false << QColor(241, 244, 248)
                                << "B_SkinSilver7";
    QTest::newRow("6 out of range") << 6 << "Black" << false << QColor(213, 217, 223) << "";
    QTest::newRow("-1 out of range") << -1 << "Black" << false << QColor(213, 217, 223) << "";
  }

  void skinsSetSchemeStyleAndWindowColour() {
    QFETCH(int, index);
    QFETCH(QString, scheme);
    QFETCH(bool, style2007);
    QFETCH(QColor, color);
    QFETCH(QString, down);
    auto window = MakeWindow();
    window->ApplySkin(index);
    const ColorScheme& applied = testing::RibbonOf(*window).Scheme();
    QCOMPARE(applied.SchemeName, scheme);
    QCOMPARE(applied.Style == RibbonStyle::Office2007, style2007);
    QCOMPARE(window->palette().color(QPalette::Window), color);
    // Goes over all skin buttons, so exactly the named one may be down. For the empty name none
    // may be.
    for (const char* name : kSkinButtonNames)
      QCOMPARE(Find(*window, name)->isChecked(), down == QLatin1String(name));
    // The number is kept as given, even out of range: after ApplySkin(6) the settings hold 6,
    // although the window looks like 3.
    QCOMPARE(window->CollectSettings().CB_Color, index);
    // The window's dialogs, made before or after, and its message boxes.
    TClipBrdForm& layout = window->ListOutput().ClipBrdForm();
    layout.show();
    QCOMPARE(layout.palette().color(QPalette::Window), color);
    layout.hide();
    // Moves to another skin and back while the dialog is hidden, so a dialog that already exists
    // has to follow the change. The other skin is 1, or 2 when 1 is the one under test, so the
    // index always changes.
    window->ApplySkin(index == 1 ? 2 : 1);
    window->ApplySkin(index);
    QCOMPARE(layout.palette().color(QPalette::Window), color);
    TaskMessageWindow box(window.get(), TaskMessageRequest{});
    QCOMPARE(
        box.findChild<QWidget*>(QStringLiteral("ButtonArea"))->palette().color(QPalette::Window),
        color);
    // The exclusion tree, disabled while exclusions are off.
    auto* tree = window->findChild<QWidget*>(QStringLiteral("HTW_Exclude"));
    // The disabled tree is painted a little lighter than the window: lighter(110) raises the
    // brightness by 10 percent.
    QCOMPARE(tree->palette().color(QPalette::Disabled, QPalette::Base), color.lighter(110));
  }

  // A row reads as what was changed and how the question would be answered, then what must follow.
  // Cancel puts the old formats back. With the question switched off a change restarts at once,
  // and the 101 in that row is never used.
  void leavingSetupRestartsOnlyForChangedFormats_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("button");  // 100 OK, 101 Cancel
    QTest::addColumn<bool>("doNotShow");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("restarted");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("askAfter");
    QTest::newRow("nothing changed")
        << "none" << true << 100 << false << false << false << false << true;
    QTest::newRow("changed and changed back")
        << "back" << true << 100 << false << false << false << false << true;
    QTest::newRow("date format, OK")
        << "date" << true << 100 << false << true << true << false << true;
    QTest::newRow("time format, Cancel")
        << "time" << true << 101 << false << true << false << true << true;
    QTest::newRow("extensions, Cancel, do not show again")
        << "ext" << true << 101 << true << true << false << true << false;
    QTest::newRow("date format, question off")
        << "date" << false << 101 << false << false << true << false << false;
  }

  void leavingSetupRestartsOnlyForChangedFormats() {
    QFETCH(QString, change);
    QFETCH(bool, ask);
    QFETCH(int, button);
    QFETCH(bool, doNotShow);
    QFETCH(bool, asked);
    QFETCH(bool, restarted);
    QFETCH(bool, restored);
    QFETCH(bool, askAfter);
    answer_ = TaskMessageResponse{button, doNotShow};
    auto window = MakeWindow();
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    auto* date = Find<QComboBox>(*window, "CB_DateFormat");
    auto* time = Find<QComboBox>(*window, "CB_TimeFormat");
    auto* extensions = Find<QCheckBox>(*window, "CB_Extensions");
    auto* warn = Find<QCheckBox>(*window, "CB_WarnIfApplyChanges");
    // Set before the Setup tab is opened, so the row decides whether a question comes and not the
    // stored default.
    warn->setChecked(ask);
    const QString oldDate = date->currentText();
    const QString oldTime = time->currentText();
    const bool oldExtensions = extensions->isChecked();

    // Opening the tab is the point the window later compares with. The edits must come after it,
    // or they would be part of the starting state and count as no change.
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
    if (change == QLatin1String("date") || change == QLatin1String("back"))
      date->setEditText(QStringLiteral("yyyy-mm-dd"));
    // In the "back" row the format is changed above and restored here. What counts is the
    // difference on leaving, not that something was edited.
    if (change == QLatin1String("back")) date->setEditText(oldDate);
    if (change == QLatin1String("time")) time->setEditText(QStringLiteral("hh.mm.ss"));
    if (change == QLatin1String("ext")) extensions->click();
    // The list may be looked at without the question.
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    // Nothing is asked on the way to the list tab. The decision comes with the next step to the
    // search tab.
    QCOMPARE(questions_.size(), 0);
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));

    QCOMPARE(questions_.size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(questions_.front().Instruction, QStringLiteral("Apply Changes"));
      QCOMPARE(questions_.front().VerificationText, QStringLiteral("Do not show next time"));
    }
    QCOMPARE(restarts_, restarted ? 1 : 0);
    const bool isOld = date->currentText() == oldDate && time->currentText() == oldTime &&
                       extensions->isChecked() == oldExtensions;
    // Two separate checks, since the rows without a change neither restore nor restart. After a
    // restart was asked for, the new format must still be there.
    if (restored) QVERIFY(isOld);
    if (restarted) QVERIFY(!isOld);
    // Ticking "Do not show next time" clears this box, even when the question itself was answered
    // with Cancel.
    QCOMPARE(warn->isChecked(), askAfter);
  }

  void secondVisitToSetupTakesANewSnapshot() {
    // If a question did come, Cancel would restore the old format, and the text check at the end
    // would fail as well as the count.
    answer_ = TaskMessageResponse{101, false};
    auto window = MakeWindow();
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
    Find<QComboBox>(*window, "CB_DateFormat")->setEditText(QStringLiteral("yyyy-mm-dd"));
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    // The return to Setup takes "yyyy-mm-dd" as the new starting point, so leaving for the search
    // tab finds no difference, although the format differs from the one the window started with.
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));
    QCOMPARE(questions_.size(), 0);
    QCOMPARE(Find<QComboBox>(*window, "CB_DateFormat")->currentText(),
             QStringLiteral("yyyy-mm-dd"));
  }

  void eachWizardChoiceShowsWhatItGives() {
    TWizardForm wizard;
    // One inner list for each page with a choice to make. The picture of a button is the label
    // named "I_" plus the button's name, for example I_RB_Icon1.
    const std::vector<std::vector<const char*>> pages = {
        {"RB_Icon1", "RB_Icon2"},
        {"RB_Ext1", "RB_Ext2"},
        {"RB_View1", "RB_View2"},
        {"RB_Status1", "RB_Status2", "RB_Status3"}};
    for (const auto& choices : pages) {
      QList<QImage> pictures;
      for (const char* choice : choices) {
        auto* picture = wizard.findChild<QLabel*>(QStringLiteral("I_") + QLatin1String(choice));
        QVERIFY2(picture, choice);
        QVERIFY2(!picture->pixmap().isNull(), choice);
        QCOMPARE(picture->pixmap().size(), kWizardPictureSize);
        pictures << picture->pixmap().toImage();
      }
      // The choices of one page look different.
      for (int i = 1; i < pictures.size(); ++i)
        QVERIFY2(pictures[i] != pictures[0], choices[static_cast<std::size_t>(i)]);
    }
  }

  void wizardPagesMoveWithTheButtons() {
    TWizardForm wizard;
    wizard.show();
    auto* previous = Find(wizard, "B_Previous");
    auto* next = Find(wizard, "B_Next");
    auto* finish = Find(wizard, "B_Finish");
    QCOMPARE(wizard.size(), QSize(524, 368));
    QCOMPARE(wizard.CurrentPage(), int(TWizardForm::PageStart));
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isVisible() && !finish->isVisible());
    // Starts at 1 because each round clicks first and checks afterwards. Next and Finish are never
    // in view together: Finish replaces Next on the last page and, as the step back below shows,
    // gives way to it again.
    for (int page = 1; page < TWizardForm::kPageCount; ++page) {
      next->click();
      QCOMPARE(wizard.CurrentPage(), page);
      QVERIFY(previous->isEnabled());
      QCOMPARE(next->isVisible(), page != TWizardForm::PageEnd);
      QCOMPARE(finish->isVisible(), page == TWizardForm::PageEnd);
    }
    previous->click();
    QVERIFY(next->isVisible() && !finish->isVisible());
    while (wizard.CurrentPage() > 0)
      previous->click();
    QVERIFY(!previous->isEnabled());
    // Enter goes on, as the button in view says; it never cancels.
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    // The key goes to the widget that has the focus, which exists only once the window is active;
    // hence the wait before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(wizard.CurrentPage(), int(TWizardForm::PageIcon));
    QVERIFY(wizard.isVisible());
    previous->click();

    // Each page's choices are one exclusive group.
    Find<QRadioButton>(wizard, "RB_Status1")->click();
    Find<QRadioButton>(wizard, "RB_Status3")->click();
    QVERIFY(!Find<QRadioButton>(wizard, "RB_Status1")->isChecked());
    // The sample line follows a format typed into either box.
    Find<QComboBox>(wizard, "CB_DateFormat")->setEditText(QStringLiteral("yyyy"));
    Find<QComboBox>(wizard, "CB_TimeFormat")->setEditText(QStringLiteral("\"at\""));
    // The sample is the date, a space and the time. "yyyy" gives the year and the quoted text
    // stands for itself, so in 2031 the line would read "2031 at".
    QCOMPARE(wizard.FormatExample(), QString::number(QDate::currentDate().year()) + " at");
    // A stored status mode that none stands for leaves all three unchecked.
    WizardChoices none = wizard.Choices();
    none.Status = {false, false, false};
    // RB_Status3 is still checked here. Qt refuses to uncheck the checked button of an exclusive
    // group, so SetChoices has to do more than call setChecked(false) on each button.
    wizard.SetChoices(none);
    QCOMPARE(wizard.Choices().Status, (std::array<bool, 3>{false, false, false}));
  }

  void wizardReloadsTheWindowsChoicesOnActivation() {
    auto window = MakeWindow();
    // The window gets recognisable settings first, so the choices seen in the wizard can only have
    // come from it.
    Find<QCheckBox>(*window, "CB_Icons")->setChecked(false);
    Find<QCheckBox>(*window, "CB_Extensions")->setChecked(true);
    Find<QCheckBox>(*window, "CB_None")->click();
    Find<QComboBox>(*window, "CB_DateFormat")->setEditText(QStringLiteral("yyyy-mm-dd"));
    const bool classic = Find(*window, "CB_Classic")->isChecked();
    WizardChoices seen, afterReturn;
    QString cancelCaption;
    WhenWizardShows(*window, false, [&](TWizardForm& wizard) {
      seen = wizard.Choices();
      cancelCaption = Find(wizard, "B_Cancel")->text();
      // Switches icons on in the wizard while the window has them off. The activation that follows
      // must bring the window's value back, so afterReturn equals seen.
      Find<QRadioButton>(wizard, "RB_Icon1")->click();  // lost on the next activation
      Activate(wizard);
      afterReturn = wizard.Choices();
    });
    Find(*window, "B_NewFeaturesWizard")->click();
    QCOMPARE(seen.Icons, false);
    QCOMPARE(seen.Extensions, true);
    QCOMPARE(seen.Classic, classic);
    QCOMPARE(seen.Status, (std::array<bool, 3>{false, false, true}));
    QCOMPARE(seen.DateFormat, QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(afterReturn, seen);
    // The wizard's Cancel button carries the same caption as the window's own.
    QCOMPARE(cancelCaption, window->findChild<QAbstractButton*>("B_Cancel")->text());
    // Cancel changes nothing and restarts nothing.
    QVERIFY(!Find<QCheckBox>(*window, "CB_Icons")->isChecked());
    QCOMPARE(restarts_, 0);
  }

  void wizardFinishAppliesSavesAndRestarts() {
    auto window = MakeWindow();
    // One choice on each page, and each is checked in the window below: second icon, extension and
    // view choices turn those options off, and the first status choice turns progress on and the
    // path off.
    WhenWizardShows(*window, true, [](TWizardForm& wizard) {
      Find<QRadioButton>(wizard, "RB_Icon2")->click();
      Find<QRadioButton>(wizard, "RB_Ext2")->click();
      Find<QRadioButton>(wizard, "RB_View2")->click();
      Find<QRadioButton>(wizard, "RB_Status1")->click();
      Find<QComboBox>(wizard, "CB_DateFormat")->setEditText(QStringLiteral("mm-dd-yyyy"));
      Find<QComboBox>(wizard, "CB_TimeFormat")->setEditText(QStringLiteral("hh.mm.ss"));
    });
    Find(*window, "B_NewFeaturesWizard")->click();
    QCOMPARE(restarts_, 1);
    QVERIFY(!Find<QCheckBox>(*window, "CB_Icons")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "CB_Extensions")->isChecked());
    QVERIFY(!Find(*window, "CB_Classic")->isChecked());
    QVERIFY(Find<QCheckBox>(*window, "CB_Progress")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "CB_SPath")->isChecked());
    // Saved before the restart: the next start finds the choices.
    window.reset();
    // Keeps the stored settings, so the values below come from what Finish wrote; nothing in this
    // test saves them explicitly.
    window = MakeWindow(false);
    QVERIFY(!Find<QCheckBox>(*window, "CB_Extensions")->isChecked());
    QCOMPARE(Find<QComboBox>(*window, "CB_DateFormat")->currentText(),
             QStringLiteral("mm-dd-yyyy"));
    QCOMPARE(Find<QComboBox>(*window, "CB_TimeFormat")->currentText(), QStringLiteral("hh.mm.ss"));
    QVERIFY(Find<QCheckBox>(*window, "CB_Progress")->isChecked());
  }

  void firstStartOffersTheWizardOnceInClassicView() {
    auto window = MakeWindow(true, true);
    // Leaves classic view, so finding it on later proves that the offer switched it and not that
    // it was the default.
    Find(*window, "CB_XT")->click();  // the offer switches to classic view first
    QVERIFY(!Find(*window, "CB_Classic")->isChecked());
    bool shown = false;
    bool classicChoice = false;
    TWizardForm& wizard = window->Languages().NewFeaturesWizard();
    QTimer poll;
    // The offer comes in its own time, so the timer looks for it every 20 ms and cancels it from
    // inside the event loop. The wizard is the connection's context, so the connection ends when
    // the wizard is destroyed and the timer can serve the second window.
    connect(&poll, &QTimer::timeout, &wizard, [&] {
      if (!wizard.isVisible()) return;
      shown = true;
      Activate(wizard);
      classicChoice = Find<QRadioButton>(wizard, "RB_View1")->isChecked();
      Find(wizard, "B_Cancel")->click();
    });
    poll.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(shown, 10000);
    poll.stop();
    QVERIFY(classicChoice);
    QVERIFY(Find(*window, "CB_Classic")->isChecked());
    QCOMPARE(restarts_, 0);
    // The offer counts as made even though it was cancelled. It is saved explicitly next, so the
    // second window can read it.
    QCOMPARE(window->CollectSettings().LastWizard, 1);
    window->SaveSettings();
    window.reset();

    // The store remembers the offer: the next start does not make it again.
    window = MakeWindow(false, true);
    shown = false;
    TWizardForm& second = window->Languages().NewFeaturesWizard();
    // Nothing closes this wizard, so if it appeared it would stay visible and the last look would
    // still report it.
    connect(&poll, &QTimer::timeout, &second, [&] { shown = second.isVisible(); });
    poll.start(20);
    // That something does not happen can only be watched for a while: 2500 ms with a look every 20
    // ms makes up to about 125 looks.
    QTest::qWait(2500);
    poll.stop();
    QVERIFY(!shown);
  }
};

}  // namespace trawlix

// The class lives in the namespace and this line does not, so the name is qualified.
QTEST_MAIN(trawlix::MainFormSetupTest)
#include "MainFormSetup_qtest.moc"
