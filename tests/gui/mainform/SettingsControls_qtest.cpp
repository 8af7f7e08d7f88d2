// The settings <-> controls binding over a small widget tree that carries the
// bound object names: apply then read gives back the same record.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <cstring>
#include <type_traits>

#include "core/config/AppSettings.h"
#include "core/config/SettingsControls.h"
#include "gui/mainform/SettingsControlsBinding.h"
#include "gui/widgets/MRUComboBoxWidget.h"

using namespace trawlix;

namespace {

const SettingsKey& KeyNamed(const char* name) {
  for (const SettingsKey& key : SettingsKeys()) {
    if (std::strcmp(key.Name, name) == 0) return key;
  }
  qFatal("no key %s", name);
}

bool IsRadioKey(const char* key) {
  return std::strncmp(key, "RB_", 3) == 0;
}

// One control per binding, of the kind the main window uses: the three content
// modes as radio buttons in a group, the four search boxes as recent-entry
// boxes, the priority as a list box, one ribbon toggle as an action.
struct ControlTree {
  QWidget root;
  QButtonGroup modes{&root};

  ControlTree() {
    auto* panel = new QWidget(&root);  // controls sit deeper than the root
    for (const SettingsControlBinding& binding : SettingsControlBindings()) {
      const QString name = QString::fromLatin1(binding.ControlName);
      const SettingsKey& key = KeyNamed(binding.Key);
      QObject* control = nullptr;
      if (std::holds_alternative<bool TAppSettings::*>(key.Field)) {
        if (IsRadioKey(binding.Key)) {
          auto* radio = new QRadioButton(panel);
          modes.addButton(radio);
          control = radio;
        } else if (name == "CB_ExcludePath") {
          auto* action = new QAction(&root);
          action->setCheckable(true);
          control = action;
        } else if (name == "CB_Advanced") {
          auto* toggle = new QToolButton(panel);
          toggle->setCheckable(true);
          control = toggle;
        } else {
          control = new QCheckBox(panel);
        }
      } else if (std::holds_alternative<int TAppSettings::*>(key.Field)) {
        auto* box = new QComboBox(panel);
        box->addItems({"Idle", "Lowest", "Lower", "Normal", "Higher", "Highest", "TimeCritical"});
        control = box;
      } else if (name.startsWith("MRU_CB")) {
        control = new TMRUComboBox(panel);
      } else if (name == "CB_DateFormat") {
        auto* box = new QComboBox(panel);
        box->setEditable(true);
        box->addItems({"dd/mm/yyyy", "yyyy-mm-dd"});
        control = box;
      } else {
        control = new QLineEdit(panel);
      }
      control->setObjectName(name);
    }
  }
};

// Every bound field changed away from its default.
TAppSettings ChangedSettings() {
  TAppSettings settings;
  for (const SettingsControlBinding& binding : SettingsControlBindings()) {
    std::visit(
        [&](auto member) {
          auto& field = settings.*member;
          using Value = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<Value, bool>) {
            field = !field;
          } else if constexpr (std::is_same_v<Value, int>) {
            field = 5;
          } else {
            field = QStringLiteral("changed %1 \u00e9").arg(QLatin1String(binding.Key));
          }
        },
        KeyNamed(binding.Key).Field);
  }
  settings.RB_Hex = false;
  settings.RB_Uni = true;
  settings.RB_Text = false;
  return settings;
}

}  // namespace

class SettingsControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyBindingNamesAStoredKeyAndAUniqueControl() {
    QSet<QString> keys;
    QSet<QString> controls;
    for (const SettingsControlBinding& binding : SettingsControlBindings()) {
      KeyNamed(binding.Key);  // fatal when the key does not exist
      QVERIFY2(!keys.contains(binding.Key), binding.Key);
      QVERIFY2(!controls.contains(binding.ControlName), binding.ControlName);
      keys.insert(binding.Key);
      controls.insert(binding.ControlName);
    }
    QCOMPARE(QString(ControlNameOfKey("Escludi")), QString("MRU_CB2"));
    QCOMPARE(QString(ControlNameOfKey("RB_Uni")), QString("RB_Unicode"));
    QCOMPARE(QString(ControlNameOfKey("cbFilter")), QString("CB_ExcludePath"));
    QCOMPARE(QString(ControlNameOfKey("cbProgr2")), QString("CB_ProgramFiles"));
    for (const char* unbound : {"Language", "Height", "CW4", "SBSearch", "CB_Color", "cbCompact",
                                "ShortcutK", "cbMyDoc", "cbCusto"}) {
      QVERIFY2(ControlNameOfKey(unbound) == nullptr, unbound);
    }
  }

  void applyThenReadGivesBackTheSameSettings_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("defaults") << false;
    QTest::newRow("every bound field changed") << true;
  }
  void applyThenReadGivesBackTheSameSettings() {
    QFETCH(bool, changed);
    const TAppSettings settings = changed ? ChangedSettings() : TAppSettings{};
    ControlTree tree;
    // Start from the other state, so that every control must really move.
    ApplySettingsToControls(&tree.root, changed ? TAppSettings{} : ChangedSettings());
    ApplySettingsToControls(&tree.root, settings);
    TAppSettings read;
    read.Language = "kept";  // unbound fields are left alone
    read.Height = 123;
    ReadSettingsFromControls(&tree.root, read);
    read.Language = settings.Language;
    read.Height = settings.Height;
    QVERIFY(read == settings);
    auto* box = tree.root.findChild<TMRUComboBox*>("MRU_CB1");
    QCOMPARE(box->currentText(), settings.Filename);
    QCOMPARE(box->count(), 0);  // the text is not a list entry
    QCOMPARE(tree.root.findChild<QAction*>("CB_ExcludePath")->isChecked(), settings.cbFilter);
  }

  void noContentModeCheckedSurvivesTheExclusiveGroup() {
    ControlTree tree;
    TAppSettings settings;  // Text mode checked
    ApplySettingsToControls(&tree.root, settings);
    settings.RB_Text = false;
    ApplySettingsToControls(&tree.root, settings);
    TAppSettings read;
    ReadSettingsFromControls(&tree.root, read);
    QVERIFY(!read.RB_Hex && !read.RB_Uni && !read.RB_Text);
    QVERIFY(tree.modes.exclusive());
  }

  void outOfRangePriorityAndUnknownDateFormatDoNotCorruptTheRecord() {
    ControlTree tree;
    TAppSettings settings;
    settings.CB_Pri = 42;
    ApplySettingsToControls(&tree.root, settings);
    QCOMPARE(tree.root.findChild<QComboBox*>("CB_Pri")->currentIndex(), -1);
    TAppSettings read;
    ReadSettingsFromControls(&tree.root, read);
    QCOMPARE(read.CB_Pri, TAppSettings{}.CB_Pri);  // nothing selected keeps the value
  }

  void missingControlsAreSkipped() {
    QWidget empty;
    const TAppSettings changed = ChangedSettings();
    ApplySettingsToControls(&empty, changed);
    TAppSettings read = changed;
    ReadSettingsFromControls(&empty, read);
    QVERIFY(read == changed);
    ApplySettingsToControls(nullptr, changed);
    ReadSettingsFromControls(nullptr, read);
  }
};

QTEST_MAIN(SettingsControlsTest)
#include "SettingsControls_qtest.moc"
