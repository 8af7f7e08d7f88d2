// The predefined-locations pop-up on the offscreen platform: its boxes and
// their names, the probe behind "Online Volumes", the box rules, and that only
// "Copy Path(s)" changes the remembered ticks.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "gui/search/PredefinedLocationsWidget.h"

namespace trawlix {

class PredefinedLocationsWidgetTest : public QObject {
  Q_OBJECT

 private:
  // Made anew by init() before every test function and every data row, so no ticks, volumes or
  // exclusions pass from one test to the next.
  std::unique_ptr<PredefinedLocationsWidget> panel_;

  // Finds a box by object name and gives null when there is none. Most callers use the result
  // unchecked, so renaming a box in the panel crashes those tests instead of failing them neatly.
  QCheckBox* Box(const char* name) const {
    return panel_->findChild<QCheckBox*>(QString::fromLatin1(name));
  }
  QPushButton* Button(const char* name) const {
    return panel_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QLabel* Note() const { return panel_->findChild<QLabel*>(QStringLiteral("L_Predefined")); }

  // Runs `whileOpen` inside the panel's own wait, then makes sure it closes.
  std::optional<QString> ChooseWhile(const std::function<void()>& whileOpen,
                                     QWidget* anchor = nullptr) {
    // Queued before Choose(), because that call does not return until the panel closes; the timer
    // fires once its wait handles events.
    QTimer::singleShot(0, panel_.get(), [&] {
      whileOpen();
      // A panel still open here would keep Choose() waiting and hang the test. A failed QVERIFY
      // inside `whileOpen` returns from that lambda only, so this Escape is still reached.
      if (panel_->isVisible()) QTest::keyClick(panel_.get(), Qt::Key_Escape);
    });
    return panel_->Choose(anchor);
  }

 private slots:
  void init() {
    panel_ = std::make_unique<PredefinedLocationsWidget>();
    SpecialFolderSources s;
    s.Home = QStringLiteral("/home/u");
    s.Music = QStringLiteral("/home/u/Music");
    s.Documents = QStringLiteral("/home/u/Documents");
    panel_->SetSpecialFolders(SpecialFolders(s));
    // The root is not in the list, yet it takes C:; the three mount points follow in order as D:
    // /boot, E: /media/card and F: /srv. The tests below rely on these letters.
    panel_->SetDriveTableSource([] {
      return AssignDriveLetters(
          {QStringLiteral("/boot"), QStringLiteral("/media/card"), QStringLiteral("/srv")});
    });
    // The card reader is empty: its volume cannot be read.
    panel_->SetVolumeReader([](const std::string& path) { return path != "/media/card"; },
                            std::chrono::seconds(30));
  }
  void cleanup() { panel_.reset(); }

  void everyControlCarriesItsName() {
    // All 26 boxes exist from the start, with or without a volume; letters without one are hidden,
    // not missing.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      QVERIFY2(panel_->findChild<QCheckBox*>(QStringLiteral("CB_") + QChar(letter)),
               qPrintable(QString(QChar(letter))));
    for (const char* name :
         {"CB_MyDocuments", "CB_MyMusic", "CB_MyVideos", "CB_MyPictures", "CB_DocsAndSettings",
          "CB_Desktop", "CB_ApplicationData", "CB_TemporaryIE", "CB_ProgramFiles", "CB_CommonFiles",
          "CB_Windows", "CB_System32", "CB_Online"})
      QVERIFY2(Box(name), name);
    QVERIFY(Button("B_Fill"));
    QVERIFY(Button("B_Cancel"));
    // Looked up as a plain QWidget, so any kind of control with this name passes, unlike the two
    // push buttons above.
    QVERIFY(panel_->findChild<QWidget*>(QStringLiteral("B_Refresh")));
    QVERIFY(Note());
    QCOMPARE(panel_->objectName(), QStringLiteral("P_Predefined"));
  }

  void onlineVolumesEnablesTheDrivesThatAnswer() {
    // The boxes are read right after this call, so the probe's results must be in place when it
    // returns.
    panel_->SetOnlineVolumes(true);
    // Each volume by its name or folder; no letters without a volume.
    QCOMPARE(Box("CB_C")->text(), QStringLiteral("/"));
    QCOMPARE(Box("CB_D")->text(), QStringLiteral("/boot"));
    // A removable volume shows just its last folder name, so the tooltip has to carry the full
    // path.
    QCOMPARE(Box("CB_E")->text(), QStringLiteral("card"));
    QCOMPARE(Box("CB_E")->toolTip(), QStringLiteral("/media/card"));
    // isHidden() is used because the panel itself is not open: isVisible() would be false for
    // every box. E: is shown although its volume doesn't answer; it is only disabled.
    for (const char* name : {"CB_C", "CB_D", "CB_E", "CB_F"})
      QVERIFY2(!Box(name)->isHidden(), name);
    for (const char* name : {"CB_A", "CB_B", "CB_G", "CB_Z"})
      QVERIFY2(Box(name)->isHidden(), name);
    QVERIFY(Box("CB_C")->isEnabled());
    QVERIFY(Box("CB_D")->isEnabled());
    QVERIFY(!Box("CB_E")->isEnabled());  // the empty card reader
    QVERIFY(Box("CB_F")->isEnabled());
    QVERIFY(!Box("CB_A")->isEnabled());
    QVERIFY(!Box("CB_G")->isEnabled());
    // C: is enabled but its root folder is not listed, and E: is left out because it could not be
    // read, which leaves D: and F:.
    QCOMPARE(panel_->EnabledVolumes(), (QStringList{"/boot", "/srv"}));

    panel_->SetOnlineVolumes(false);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      QVERIFY(!panel_->findChild<QCheckBox*>(QStringLiteral("CB_") + QChar(letter))->isEnabled());
    QVERIFY(panel_->EnabledVolumes().isEmpty());
  }

  void volumesAreNamedAsTheDesktopNamesThem_data() {
    // The column names must match the QFETCH names in the test below, which runs once for each
    // row.
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("caption");
    // The root has no last folder name to show, so its caption is the path itself.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("system volume") << "/boot/efi"
                                   << "/boot/efi";
    QTest::newRow("removable") << "/media/ann/HOLIDAY"
                               << "HOLIDAY";
    QTest::newRow("udisks") << "/run/media/ann/Backup Disk"
                            << "Backup Disk";
    // The closing slash must be dropped before the last part is taken, or the caption would be
    // empty.
    QTest::newRow("by hand") << "/mnt/data/"
                             << "data";
  }
  void volumesAreNamedAsTheDesktopNamesThem() {
    QFETCH(QString, mountPoint);
    QFETCH(QString, caption);
    QCOMPARE(PredefinedLocationsWidget::VolumeCaption(mountPoint), caption);
  }

  void foldersAreNamedForThisSystem() {
    // None of the other system's folder names is offered here.
    for (QCheckBox* box : panel_->findChildren<QCheckBox*>()) {
      for (const char* foreign : {"Documents and Settings", "Program Files", "Windows", "System32",
                                  "Application Data", "Temporary Internet", "Common Files"})
        QVERIFY2(!box->text().contains(QLatin1String(foreign)), qPrintable(box->text()));
    }
    QCOMPARE(Box("CB_ProgramFiles")->text(), QStringLiteral("Add-on Programs (/opt)"));
    QCOMPARE(Box("CB_DocsAndSettings")->text(), QStringLiteral("Home Folders (/home)"));
  }

  void copyPathsBuildsTheTextAndRemembersTheTicks() {
    panel_->SetOnlineVolumes(true);
    QPushButton anchor(QStringLiteral("Predefined..."));
    bool anchorDisabledWhileOpen = false;
    const std::optional<QString> text = ChooseWhile(
        [&] {
          // Kept in a flag and checked after the panel has closed, so the test also fails if the
          // callback never ran.
          anchorDisabledWhileOpen = !anchor.isEnabled();
          // With nothing ticked there is nothing to copy, so the button starts disabled and the
          // first tick enables it.
          QVERIFY(!Button("B_Fill")->isEnabled());
          // Ticked in the order F:, D:, music on purpose: the text below still lists drives by
          // letter and then folders, so the order of clicks doesn't matter.
          Box("CB_F")->click();
          Box("CB_D")->click();
          Box("CB_MyMusic")->click();
          QVERIFY(Button("B_Fill")->isEnabled());
          Button("B_Fill")->click();
        },
        &anchor);
    QVERIFY(anchorDisabledWhileOpen);
    QVERIFY(anchor.isEnabled());
    // Each path gets a closing slash and a semicolon, the last one too: /boot becomes "/boot/;".
    QCOMPARE(text, std::optional<QString>(QStringLiteral("/boot/;/srv/;/home/u/Music/;")));
    const PredefinedMarks marks = panel_->Marks();
    QVERIFY(marks.Drive('D') && marks.Drive('F') && !marks.Drive('C'));
    QVERIFY(marks.Folder(PredefinedFolder::MyMusic));
  }

  void aConflictKeepsThePanelOpenWithTheRedNote() {
    panel_->SetExclusionState(true, ExclusionMarks{.cbProgr = true});
    bool stayedOpen = false;
    QString note;
    QColor noteColour;
    const std::optional<QString> text = ChooseWhile([&] {
      Box("CB_ProgramFiles")->click();
      Button("B_Fill")->click();
      stayedOpen = panel_->isVisible();
      // Text and colour are taken before the next click, because ticking another box replaces the
      // note.
      note = Note()->text();
      noteColour = Note()->palette().color(QPalette::WindowText);
      // Ticking another box brings the normal note back.
      Box("CB_Windows")->click();
      QCOMPARE(Note()->text(), QStringLiteral("Search into predefined path(s)"));
    });
    QVERIFY(stayedOpen);
    QCOMPARE(note,
             QStringLiteral(
                 "One or more selected search paths matches with one or more excluded paths!"));
    QCOMPARE(noteColour, QColor(Qt::red));
    QVERIFY(!text);
    // The ticks of a panel closed without copying are not remembered, so the marks are still the
    // empty ones it started with.
    QCOMPARE(panel_->Marks(), PredefinedMarks{});

    // With exclusions off the same selection is copied.
    panel_->SetExclusionState(false, ExclusionMarks{.cbProgr = true});
    // The panel opens again from the remembered marks, which are empty. Had the earlier ticks
    // stayed, this click would take "Add-on Programs" off, and CB_Windows would add its own path
    // to the text.
    const std::optional<QString> copied = ChooseWhile([&] {
      Box("CB_ProgramFiles")->click();
      Button("B_Fill")->click();
    });
    QCOMPARE(copied, std::optional<QString>(QStringLiteral("/opt/;")));
  }

  void systemDriveAndGroupsDisableTheirFolders() {
    panel_->SetOnlineVolumes(true);
    ChooseWhile([&] {
      // Ticking the drive of the root folder turns off the single folders; the second click below
      // takes the tick away and they can be chosen again.
      Box("CB_C")->click();
      for (const char* name : {"CB_MyDocuments", "CB_MyMusic", "CB_Windows", "CB_System32"})
        QVERIFY2(!Box(name)->isEnabled(), name);
      Box("CB_C")->click();
      QVERIFY(Box("CB_MyMusic")->isEnabled());
      // This box turns off music and pictures but leaves the desktop alone, so the rule is about a
      // fixed group and not about every personal folder.
      Box("CB_MyDocuments")->click();
      QVERIFY(!Box("CB_MyMusic")->isEnabled());
      QVERIFY(!Box("CB_MyPictures")->isEnabled());
      QVERIFY(Box("CB_Desktop")->isEnabled());
      Box("CB_ProgramFiles")->click();
      QVERIFY(!Box("CB_CommonFiles")->isEnabled());
      Button("B_Cancel")->click();
    });
  }

  // The panel opens below its button; at the screen's edges it moves so that
  // all of it, "Copy Path(s)" too, stays on the screen.
  void thePanelStaysOnTheScreenAtEveryEdge() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize button(110, 26);
    const struct {
      const char* Name;
      QPoint Corner;  // of the button, on the screen
      bool DirectlyBelow;
    } cases[] = {
        {"right edge", QPoint(area.right() - button.width(), area.top() + 40), false},
        {"bottom edge", QPoint(area.left() + 20, area.bottom() - button.height()), false},
        {"bottom right corner", area.bottomRight() - QPoint(button.width(), button.height()),
         false},
        {"top left", area.topLeft() + QPoint(20, 40), true},
    };
    for (const auto& c : cases) {
      QPushButton anchor(QStringLiteral("Predefined..."));
      // Without a frame the geometry set here is all there is of the button, with no title bar to
      // shift or enlarge it.
      anchor.setWindowFlags(Qt::FramelessWindowHint);
      anchor.setGeometry(QRect(c.Corner, button));
      anchor.show();
      QVERIFY(QTest::qWaitForWindowExposed(&anchor));
      QRect opened;
      // The geometry is taken while the panel is open; an empty one afterwards means that the
      // callback never ran.
      ChooseWhile([&] { opened = panel_->geometry(); }, &anchor);
      QVERIFY2(!opened.isEmpty(), c.Name);
      QVERIFY2(area.contains(opened), qPrintable(QStringLiteral("%1: panel at %2,%3 %4x%5")
                                                     .arg(QLatin1String(c.Name))
                                                     .arg(opened.x())
                                                     .arg(opened.y())
                                                     .arg(opened.width())
                                                     .arg(opened.height())));
      if (c.DirectlyBelow) {
        // bottomLeft() lies in the button's last pixel row, so one more is the first row below it:
        // a 26-pixel button with its top at 40 ends at 65, and the panel starts at 66.
        QCOMPARE(opened.topLeft(), anchor.geometry().bottomLeft() + QPoint(0, 1));
      }
      // Nothing of the button is hidden under the panel.
      QVERIFY2(!opened.intersects(anchor.geometry()), c.Name);
    }
  }

  void everyOtherWayOfClosingKeepsTheRememberedTicks() {
    PredefinedMarks remembered;
    remembered.Drives[3] = true;  // D:
    remembered.SetFolder(PredefinedFolder::Windows, true);
    panel_->SetMarks(remembered);
    QCOMPARE(panel_->Marks(), remembered);

    // Return is among them: it closes the panel but must not act as "Copy Path(s)".
    const std::function<void()> closers[] = {
        [&] { Button("B_Cancel")->click(); },
        [&] { QTest::keyClick(panel_.get(), Qt::Key_Escape); },
        [&] { QTest::keyClick(panel_.get(), Qt::Key_Return); },
        [&] { panel_->close(); },  // a click outside or lost activation
    };
    // One panel goes through all four rounds, so a tick kept by mistake in one would also show up
    // in the next.
    for (const auto& close : closers) {
      const std::optional<QString> text = ChooseWhile([&] {
        // "Online Volumes" is off: the drive box opens disabled and unticked.
        QVERIFY(!Box("CB_D")->isChecked());
        QVERIFY(!Box("CB_D")->isEnabled());
        // Gives the panel a change to throw away; without it the marks would stay equal in any
        // case.
        Box("CB_Desktop")->click();
        close();
        // Checked in here because ChooseWhile() would otherwise close the panel with Escape and
        // hide a closer that did nothing.
        QVERIFY(!panel_->isVisible());
      });
      QVERIFY(!text);
      // The mark for D: must survive as well, although its box was shown unticked while "Online
      // Volumes" was off.
      QCOMPARE(panel_->Marks(), remembered);
    }
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::PredefinedLocationsWidgetTest)
#include "PredefinedLocationsWidget_qtest.moc"
