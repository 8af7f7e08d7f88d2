// The settings <-> controls binding over the real main window's pages: every
// stored key either travels through its control and back, or is left to its
// owner; a control renamed or removed no longer compiles at all.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <type_traits>

#include "core/config/AppSettings.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SettingsControlsBinding.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"

using namespace trawlix;
using namespace trawlix::testing;

namespace {

// The keys that have no control of their own: the language, the wizard
// version, the window geometry and column widths, the character set, the
// status-bar mode, the colour scheme, the unused compact flag, the hot key's
// key and modifiers, and the exclusion marks of the exclusion tree.
const QSet<QString> kUnboundKeys = {
    "Language", "LastWizard", "Height",    "Width",     "Top",       "Left",     "CW0",
    "CW1",      "CW2",        "CW3",       "CW4",       "Maximized", "CharPage", "SBSearch",
    "CB_Color", "cbCompact",  "ShortcutK", "ShortcutB", "cbMyDoc",   "cbMyMus",  "cbMyVid",
    "cbMyPic",  "cbProgr",    "cbCommo",   "cbDocsA",   "cbDeskt",   "cbAppli",  "cbTempo",
    "cbWindo",  "cbSyste",    "cbCusto"};

// Every field changed away from its default.
TAppSettings ChangedSettings() {
  TAppSettings settings;
  for (const SettingsKey& key : SettingsKeys()) {
    std::visit(
        [&](auto member) {
          auto& field = settings.*member;
          using Value = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<Value, bool>) {
            field = !field;
          } else if constexpr (std::is_same_v<Value, int>) {
            field = 5;
          } else {
            field = QStringLiteral("changed %1 \u00e9").arg(QLatin1String(key.Name));
          }
        },
        key.Field);
  }
  settings.RB_Hex = false;
  settings.RB_Uni = true;
  settings.RB_Text = false;
  settings.RB_Regex = false;
  return settings;
}

bool SameField(const TAppSettings& a, const TAppSettings& b, const SettingsKey& key) {
  return std::visit([&](auto member) { return a.*member == b.*member; }, key.Field);
}

}  // namespace

class SettingsControlsTest : public QObject {
  Q_OBJECT

 private:
  MainFormTestHome home_;
  std::unique_ptr<TMainForm> window_;
  MainFormCommands commands_;

  SettingsControls Controls() const {
    return {commands_, *window_->findChild<SearchPageWidget*>(),
            *window_->findChild<SetupPageWidget*>(),
            *window_->findChild<PredefinedLocationsWidget*>()};
  }

 private slots:
  void init() {
    window_ = home_.MakeWindow();
    commands_ = CommandsOf(*window_);
  }
  void cleanup() { window_.reset(); }

  void everyKeyTravelsThroughItsControlOrIsLeftAlone_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("defaults") << false;
    QTest::newRow("every field changed") << true;
  }
  void everyKeyTravelsThroughItsControlOrIsLeftAlone() {
    QFETCH(bool, changed);
    const TAppSettings settings = changed ? ChangedSettings() : TAppSettings{};
    const TAppSettings other = changed ? TAppSettings{} : ChangedSettings();
    const int fileNameEntries = window_->findChild<TMRUComboBox*>("MRU_CB1")->count();
    // Start from the other state, so that every control must really move.
    ApplySettingsToControls(Controls(), other);
    ApplySettingsToControls(Controls(), settings);
    TAppSettings read = other;
    ReadSettingsFromControls(Controls(), read);
    int bound = 0;
    for (const SettingsKey& key : SettingsKeys()) {
      if (kUnboundKeys.contains(QLatin1String(key.Name))) {
        QVERIFY2(SameField(read, other, key), key.Name);  // left to its owner
      } else {
        QVERIFY2(SameField(read, settings, key), key.Name);
        ++bound;
      }
    }
    QCOMPARE(bound, 68);

    // A few keys with the control that shows them.
    auto* fileName = window_->findChild<TMRUComboBox*>("MRU_CB1");
    QCOMPARE(fileName->currentText(), settings.Filename);
    QCOMPARE(fileName->count(), fileNameEntries);  // the text is not a list entry
    QCOMPARE(window_->findChild<QComboBox*>("MRU_CB2")->currentText(), settings.Escludi);
    QCOMPARE(Find(*window_, "RB_Unicode")->isChecked(), settings.RB_Uni);
    QCOMPARE(Find(*window_, "RB_Regex")->isChecked(), settings.RB_Regex);
    QCOMPARE(window_->findChild<QCheckBox*>("CB_NameRegex")->isChecked(), settings.NameRegex);
    QCOMPARE(Find(*window_, "CB_ExcludePath")->isChecked(), settings.cbFilter);
    QCOMPARE(Find(*window_, "CB_Check")->isChecked(), settings.cbCheckUpd);
    QCOMPARE(Find(*window_, "CB_Delete")->isChecked(), settings.Delete);
    QCOMPARE(Find(*window_, "CB_ProgramFiles")->isChecked(), settings.cbProgr2);
    QCOMPARE(window_->findChild<QComboBox*>("CB_Pri")->currentIndex(), settings.CB_Pri);
  }

  void noContentModeCheckedSurvivesTheExclusiveGroup() {
    TAppSettings settings;  // Text mode checked
    ApplySettingsToControls(Controls(), settings);
    settings.RB_Text = false;
    ApplySettingsToControls(Controls(), settings);
    TAppSettings read;
    ReadSettingsFromControls(Controls(), read);
    QVERIFY(!read.RB_Hex && !read.RB_Uni && !read.RB_Text && !read.RB_Regex);
    QVERIFY(Find(*window_, "RB_Text")->group()->exclusive());
  }

  // The regex phrase mode shares the exclusive group; it must come back as
  // the checked mode, and no other mode with it.
  void theRegexModeAndTheNameSwitchComeBackAsStored() {
    TAppSettings settings;
    settings.RB_Text = false;
    settings.RB_Regex = true;
    settings.NameRegex = true;
    ApplySettingsToControls(Controls(), settings);
    QVERIFY(Find(*window_, "RB_Regex")->isChecked());
    QVERIFY(!Find(*window_, "RB_Text")->isChecked());
    TAppSettings read;
    ReadSettingsFromControls(Controls(), read);
    QVERIFY(read.RB_Regex && read.NameRegex);
    QVERIFY(!read.RB_Text && !read.RB_Uni && !read.RB_Hex);
  }

  void outOfRangePriorityAndUnknownDateFormatDoNotCorruptTheRecord() {
    TAppSettings settings;
    settings.CB_Pri = 42;
    ApplySettingsToControls(Controls(), settings);
    QCOMPARE(window_->findChild<QComboBox*>("CB_Pri")->currentIndex(), -1);
    TAppSettings read;
    ReadSettingsFromControls(Controls(), read);
    QCOMPARE(read.CB_Pri, TAppSettings{}.CB_Pri);  // nothing selected keeps the value
  }

  // The locations panel keeps the stored ticks while closed, and a cancelled
  // panel leaves them, though S: and Z: have no volume.
  void theStoredDriveAndFolderKeysRoundTripThroughThePanel() {
    PredefinedLocationsWidget& panel = *window_->findChild<PredefinedLocationsWidget*>();
    panel.SetDriveTableSource([] {
      return AssignDriveLetters(
          {QStringLiteral("/boot"), QStringLiteral("/media/card"), QStringLiteral("/srv")});
    });
    panel.SetVolumeReader([](const std::string& path) { return path != "/media/card"; },
                          std::chrono::seconds(30));
    TAppSettings stored;
    stored.cbD = stored.cbS = stored.cbZ = true;
    stored.cbProgr2 = stored.cbDeskt2 = true;
    stored.cbOnline = true;
    ApplySettingsToControls(Controls(), stored);
    PredefinedMarks expected;
    expected.Drives[3] = expected.Drives[18] = expected.Drives[25] = true;
    expected.SetFolder(PredefinedFolder::ProgramFiles, true);
    expected.SetFolder(PredefinedFolder::Desktop, true);
    QCOMPARE(panel.Marks(), expected);
    QVERIFY(panel.OnlineVolumes());

    QTimer::singleShot(0, &panel, [&] {
      panel.findChild<QPushButton*>(QStringLiteral("B_Cancel"))->click();
      if (panel.isVisible()) QTest::keyClick(&panel, Qt::Key_Escape);
    });
    QVERIFY(!panel.Choose());
    TAppSettings readBack;
    ReadSettingsFromControls(Controls(), readBack);
    QVERIFY(readBack.cbD && readBack.cbS && readBack.cbZ && !readBack.cbC);
    QVERIFY(readBack.cbProgr2 && readBack.cbDeskt2 && !readBack.cbMyDoc2);
    QVERIFY(readBack.cbOnline);
    QCOMPARE(PredefinedMarksFromSettings(readBack), expected);
  }
};

QTEST_MAIN(SettingsControlsTest)
#include "SettingsControls_qtest.moc"
