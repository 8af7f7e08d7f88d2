// The settings store in both back ends, over temporary hive and INI files.
#include "core/config/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/config/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/RegistryHive.h"

// GoogleTest finds PrintTo by argument-dependent lookup. QString lives in the global namespace, so
// this overload has to stand there too and not in trawlix.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace trawlix {

// Failures list the record key by key.
void PrintTo(const TAppSettings& s, std::ostream* os) {
  // This overload must stay outside the unnamed namespace below. Argument-dependent lookup for
  // TAppSettings searches trawlix itself and does not follow into an unnamed namespace inside it.
  for (const SettingsKey& key : SettingsKeys()) {
    *os << "\n  " << key.Name << "=";
    // Field is a variant of pointers to members, one alternative per field type. The visit picks
    // the pointer, s.*field reads the member, and a QString then goes through the printer above.
    std::visit([&](auto field) { ::testing::internal::UniversalPrint(s.*field, os); }, key.Field);
  }
}

namespace {

// The parameter of SettingsStoreTest. It decides which of the two files a Store works on and
// whether the portable rules apply.
enum class Mode { Registry, Portable };

// Becomes the last part of the test name, so a failure shows its back end. GoogleTest allows only
// letters, digits and underscores there.
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::Registry ? "Registry" : "Portable";
}

// The screen size is a constant, so the expected window size and position don't depend on the
// machine that runs the tests.
TAppSettings Defaults(bool portable) {
  TAppSettings s;
  LoadDefaultSettings(s, ScreenSize{1920, 1080}, portable);
  return s;
}

// One store in a temporary folder, with raw access for setting up cases.
class Store {
 public:
  // Creates the INI folder but neither store file, so a new Store behaves like a first start. The
  // folder is needed because opening a file for writing does not create the folders above it.
  explicit Store(Mode mode) {
    location_.PortableMode = mode == Mode::Portable;
    location_.IniFileName = dir_.path() + "/Config/Portable/Trawlix.ini";
    location_.RegistryHivePath = (dir_.path() + "/registry.reg").toStdString();
    QDir().mkpath(dir_.path() + "/Config/Portable");
  }

  const SettingsStoreLocation& Location() const { return location_; }
  bool IsPortable() const { return location_.PortableMode; }

  TAppSettings Load() const {
    // The load starts from the defaults and not from an empty record. LoadSettings leaves some
    // fields alone, and those then show their default, which the tests compare against.
    TAppSettings s = Defaults(IsPortable());
    LoadSettings(s, location_);
    return s;
  }

  bool Save(const TAppSettings& s, SettingsSaveInputs inputs = {}) const {
    return SaveSettings(s, location_, inputs);
  }

  // Writes a single value past SaveSettings, so a test can store what a save would never produce,
  // such as a wrong type or a number out of range.
  void PutString(const char* key, const QString& value) const {
    if (IsPortable()) {
      IniFile ini(location_.IniFileName);
      ini.WriteString("Trawlix", key, value);
      // The INI object holds the change in memory until UpdateFile writes it. Without this call
      // the later load would not see the value.
      ASSERT_TRUE(ini.UpdateFile());
    } else {
      platform::TRegistry reg(location_.RegistryHivePath);
      // The second argument lets the key be created, which a new store needs before its first
      // value.
      ASSERT_TRUE(reg.OpenKey(kSettingsRegistryKey, true));
      ASSERT_TRUE(reg.WriteString(key, value.toStdString()));
    }
  }

  // An integer as the store holds one: a DWORD, or decimal text.
  void PutInteger(const char* key, int value) const {
    if (IsPortable()) {
      // The INI file knows only text, so 333 is stored as "333". QString::number does not use the
      // locale and adds no group separators.
      PutString(key, QString::number(value));
    } else {
      platform::TRegistry reg(location_.RegistryHivePath);
      ASSERT_TRUE(reg.OpenKey(kSettingsRegistryKey, true));
      ASSERT_TRUE(reg.WriteInteger(key, value));
    }
  }

  void Remove(const char* key) const {
    if (IsPortable()) {
      IniFile ini(location_.IniFileName);
      ini.DeleteKey("Trawlix", key);
      ASSERT_TRUE(ini.UpdateFile());
    } else {
      platform::TRegistry reg(location_.RegistryHivePath);
      ASSERT_TRUE(reg.OpenKey(kSettingsRegistryKey, true));
      // The result is not asserted because the value may not be there: the LastWizard case removes
      // it from a store into which only Language was written.
      reg.DeleteValue(key);
    }
  }

  // The key names present in the store, in stored order.
  QStringList StoredNames() const {
    QStringList names;
    if (IsPortable()) return IniFile(location_.IniFileName).ReadSection("Trawlix");
    platform::TRegistry reg(location_.RegistryHivePath);
    // A registry store that has no key yet gives an empty list, not a failure.
    if (!reg.OpenKeyReadOnly(kSettingsRegistryKey)) return names;
    for (const auto& n : reg.GetValueNames())
      names << QString::fromStdString(n);
    return names;
  }

  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  SettingsStoreLocation location_;
};

// A record where every field differs from its default, within each key's range.
TAppSettings EveryFieldChanged() {
  TAppSettings s = Defaults(false);
  // The integers count up from 11 in table order, so two swapped keys give different values. Texts
  // hold the name of their key for the same reason, and booleans are flipped against their
  // default.
  int n = 11;
  for (const SettingsKey& key : SettingsKeys()) {
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(s.*field)>;
          // The choice must be made with if constexpr. All three branches are written for one
          // generic lambda, and assigning a number to a QString or a text to an int would be wrong
          // for the types the branch isn't meant for.
          if constexpr (std::is_same_v<T, QString>)
            s.*field = QStringLiteral("%1 value ; *.x = é").arg(key.Name);
          else if constexpr (std::is_same_v<T, bool>)
            s.*field = !(s.*field);
          else
            s.*field = n++;
        },
        key.Field);
  }
  s.RemPath = true;  // so that the remembered names and checks are read back
  s.RemCheck = true;
  // The assignments from here on replace counter values that would not survive a round trip. The
  // character set is reduced to a byte on loading, so the value has to lie within 0..255.
  s.CharPage = 200;
  // A colour scheme above 5 reads back as 0, so the counter value could not be kept here.
  s.CB_Color = 4;
  // Only the modes 0 to 2 have a status bar box; another number would be saved as 0.
  s.SBSearch = 2;
  s.cbCompact = false;  // always stored as false
  return s;
}

TEST(SettingsKeys, OneEntryPerKeyInWriteOrder) {
  const auto keys = SettingsKeys();
  // A new setting changes this count on purpose of being noticed: the table order is also the
  // order in the store, and the last check below pins which key ends it.
  ASSERT_EQ(keys.size(), 99u);
  std::set<std::string> names;
  QSet<QString> foldedNames;
  for (const SettingsKey& key : keys) {
    names.insert(key.Name);
    // Two names that differ only in case would share one entry in the INI file and overwrite each
    // other, although the registry tests might still pass.
    foldedNames.insert(QString::fromLatin1(key.Name).toLower());  // INI keys ignore case
  }
  EXPECT_EQ(names.size(), keys.size());
  EXPECT_EQ(size_t(foldedNames.size()), keys.size());
  EXPECT_STREQ(keys.front().Name, "Language");
  EXPECT_STREQ(keys.back().Name, "cbOnline");
}

// The position is half of what the window leaves free. On 1024x768 that is (1024 - 860) / 2 = 82
// and (768 - 640) / 2 = 64. On 800x600 the window is taller than the screen, so the top is (600 -
// 640) / 2 = -20.
TEST(LoadDefaultSettings, WindowSizeFollowsTheScreen) {
  struct Case {
    const char* name;
    ScreenSize screen;
    int width, height, left, top;
  } const cases[] = {
      {"full HD", {1920, 1080}, 860, 640, 530, 220},
      {"1024x768", {1024, 768}, 860, 640, 82, 64},
      {"800x600", {800, 600}, 720, 640, 40, -20},
      {"640x480", {640, 480}, 620, 450, 10, 15},
      {"below the steps keeps the design size",
       {639, 479},
       kDesignWindowWidth,
       kDesignWindowHeight,
       (639 - kDesignWindowWidth) / 2,
       (479 - kDesignWindowHeight) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAppSettings s;
    // A stale width, to show that LoadDefaultSettings sets the size itself and does not centre a
    // window of the size found in the record.
    s.Width = 1;
    LoadDefaultSettings(s, c.screen, false);
    EXPECT_EQ(s.Width, c.width);
    EXPECT_EQ(s.Height, c.height);
    EXPECT_EQ(s.Left, c.left);
    EXPECT_EQ(s.Top, c.top);
  }
  // 639 - 860 is -221, and half of that is -110.5. C++ integer division gives -110, where rounding
  // down would give -111. This matters for screens smaller than the window.
  EXPECT_EQ((639 - 860) / 2, -110) << "centring truncates toward zero";
}

TEST(LoadDefaultSettings, MachineIntegrationIsOffUntilTheUserAgrees) {
  // EveryFieldChanged flips the booleans, so both switches are on before the call and the defaults
  // really have to turn them off. The second half repeats this for the registry mode.
  TAppSettings s = EveryFieldChanged();
  LoadDefaultSettings(s, ScreenSize{1024, 768}, true);
  EXPECT_FALSE(s.cbShell);
  EXPECT_FALSE(s.AutoStart);
  EXPECT_TRUE(s.Language.isEmpty());
  EXPECT_EQ(s.Location, QStringLiteral("/"));
  EXPECT_EQ(s.Escludi, QStringLiteral("*.tmp ; *.bak ; *.~*"));
  s = EveryFieldChanged();
  LoadDefaultSettings(s, ScreenSize{1024, 768}, false);
  EXPECT_FALSE(s.cbShell);
  EXPECT_FALSE(s.AutoStart);
}

// Modes 0 to 2 check exactly one box each. Any other tested mode checks none, and no box at all is
// saved as 0, so an odd number such as 3 or -1 turns into 0 on the way back.
TEST(StatusBarMode, ChecksAndModes) {
  struct Case {
    int mode;
    StatusBarChecks checks;
    int savedAs;
  } const cases[] = {{0, {true, false, false}, 0},
                     {1, {false, true, false}, 1},
                     {2, {false, false, true}, 2},
                     {3, {false, false, false}, 0},
                     {-1, {false, false, false}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(StatusBarChecksForMode(c.mode), c.checks);
    EXPECT_EQ(StatusBarModeOfChecks(c.checks), c.savedAs);
  }
  // With all three boxes set the result is again 0, the mode of the first box.
  EXPECT_EQ(StatusBarModeOfChecks({true, true, true}), 0);
}

// Has no state of its own. Each test builds its Store from GetParam(), so the two back ends run
// the same body.
class SettingsStoreTest : public ::testing::TestWithParam<Mode> {};

TEST_P(SettingsStoreTest, EveryKeyRoundTrips) {
  const Store store(GetParam());
  const TAppSettings saved = EveryFieldChanged();
  ASSERT_TRUE(store.Save(saved));

  QStringList tableNames;
  for (const SettingsKey& key : SettingsKeys())
    tableNames << QString::fromLatin1(key.Name);
  // Compares names and order with the key table, so each key must be written, none may be added,
  // and the registry must list its values in the order they were written.
  EXPECT_EQ(store.StoredNames(), tableNames);

  TAppSettings expected = saved;
  // Written but never read back.
  expected.RecycleBin = Defaults(store.IsPortable()).RecycleBin;
  if (store.IsPortable()) {
    // The portable copy never restores the machine's shell or start-up entries.
    expected.cbShell = false;
    expected.AutoStart = false;
    expected.Minimized = false;
  }
  const TAppSettings loaded = store.Load();
  // The whole record is compared first. The loop below repeats it field by field so that the trace
  // names the key that differs.
  EXPECT_EQ(loaded, expected);
  for (const SettingsKey& key : SettingsKeys()) {
    SCOPED_TRACE(key.Name);
    std::visit([&](auto field) { EXPECT_EQ(loaded.*field, expected.*field); }, key.Field);
  }
}

TEST_P(SettingsStoreTest, StoredValueShapes) {
  const Store store(GetParam());
  TAppSettings s = Defaults(false);
  s.Language = QStringLiteral("Italiano");
  s.Polygamy = true;
  s.cbCompact = true;
  // No status bar box belongs to 9, so the save has to store 0. A load does not make this
  // correction.
  s.SBSearch = 9;
  // The two back ends treat this text differently: the registry keeps the line break, while the
  // INI file must hold the value on one line.
  s.Phrase = QStringLiteral("two\r\nlines");
  ASSERT_TRUE(store.Save(s));
  if (store.IsPortable()) {
    const IniFile ini(store.Location().IniFileName);
    // The "?" is what ReadString returns for a missing key, so a key that was never written can't
    // be mistaken for a stored value.
    EXPECT_EQ(ini.ReadString("Trawlix", "Polygamy", "?"), "1");
    EXPECT_EQ(ini.ReadString("Trawlix", "White", "?"), "0");
    EXPECT_EQ(ini.ReadString("Trawlix", "cbCompact", "?"), "0");
    EXPECT_EQ(ini.ReadString("Trawlix", "SBSearch", "?"), "0");
    EXPECT_EQ(ini.ReadString("Trawlix", "ShortcutK", "?"), "70");
    EXPECT_EQ(ini.ReadString("Trawlix", "Language", "?"), "Italiano");
    // A line break cannot split the file into forged keys.
    EXPECT_FALSE(ini.ValueExists("Trawlix", "lines"));
  } else {
    platform::TRegistry reg(store.Location().RegistryHivePath);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsRegistryKey));
    EXPECT_EQ(reg.ReadInteger("Polygamy"), 1);
    EXPECT_EQ(reg.ReadInteger("White"), 0);
    EXPECT_EQ(reg.ReadInteger("cbCompact"), 0);
    EXPECT_EQ(reg.ReadInteger("SBSearch"), 0);
    EXPECT_EQ(reg.ReadString("Language"), "Italiano");
    EXPECT_EQ(reg.ReadString("Phrase"), "two\r\nlines");
    EXPECT_FALSE(reg.ReadString("Polygamy")) << "booleans are DWORDs";
  }
}

TEST_P(SettingsStoreTest, RememberSwitchesGateTheirKeys) {
  struct Case {
    const char* name;
    bool remPath, remCheck;
  } const cases[] = {
      {"both on", true, true},
      {"names off", false, true},
      {"checks off", true, false},
      {"both off", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so no value saved under other switches can be read by accident.
    const Store store(GetParam());
    TAppSettings saved = EveryFieldChanged();
    saved.RemPath = c.remPath;
    saved.RemCheck = c.remCheck;
    ASSERT_TRUE(store.Save(saved));
    const TAppSettings loaded = store.Load();
    const TAppSettings defaults = Defaults(store.IsPortable());
    EXPECT_EQ(loaded.RemPath, c.remPath);
    EXPECT_EQ(loaded.RemCheck, c.remCheck);
    for (const SettingsKey& key : SettingsKeys()) {
      // Looks only at the keys tied to one of the two switches. The save writes them whatever the
      // switches say; the switch is applied on loading, where a gated key keeps the default of its
      // field.
      if (key.Read != ReadCondition::Names && key.Read != ReadCondition::Checks) continue;
      const bool isRead = key.Read == ReadCondition::Names ? c.remPath : c.remCheck;
      SCOPED_TRACE(key.Name);
      std::visit(
          [&](auto field) { EXPECT_EQ(loaded.*field, isRead ? saved.*field : defaults.*field); },
          key.Field);
    }
    // Keys read always are not affected.
    EXPECT_EQ(loaded.Advanced, saved.Advanced);
    EXPECT_EQ(loaded.DateFormat, saved.DateFormat);
  }
}

TEST_P(SettingsStoreTest, GeometryIsWrittenOnlyForANormalWindow) {
  const Store store(GetParam());
  TAppSettings s = EveryFieldChanged();
  s.Maximized = false;
  s.Width = 700;
  s.Height = 500;
  s.Top = 10;
  s.Left = 20;
  ASSERT_TRUE(store.Save(s));

  // The second save describes a window that fills the screen. Its size must not replace the 700 by
  // 500 stored before, or the window could not go back to its normal size after a restart.
  s.Maximized = true;
  s.Width = 1920;
  s.Height = 1080;
  s.Top = 0;
  s.Left = 0;
  SettingsSaveInputs maximized;
  maximized.WindowIsNormal = false;
  ASSERT_TRUE(store.Save(s, maximized));
  const TAppSettings loaded = store.Load();
  // The maximized flag itself is written in both saves; only the four geometry keys are held back.
  EXPECT_TRUE(loaded.Maximized);
  EXPECT_EQ(loaded.Width, 700);
  EXPECT_EQ(loaded.Height, 500);
  EXPECT_EQ(loaded.Top, 10);
  EXPECT_EQ(loaded.Left, 20);
}

TEST_P(SettingsStoreTest, FifthColumnWidthOnlyWithTheFifthColumn) {
  const Store store(GetParam());
  TAppSettings s = EveryFieldChanged();
  s.CW4 = 111;
  ASSERT_TRUE(store.Save(s));
  s.CW3 = 99;
  s.CW4 = 5;
  SettingsSaveInputs fourColumns;
  // CW4 is the width of the fifth column, as the columns count from 0. While the list has only
  // four, its value in the record is not written, so the 111 from the first save stays and the 5
  // is ignored.
  fourColumns.ListHasFifthColumn = false;
  ASSERT_TRUE(store.Save(s, fourColumns));
  EXPECT_EQ(store.Load().CW3, 99);
  EXPECT_EQ(store.Load().CW4, 111);

  const Store fresh(GetParam());
  ASSERT_TRUE(fresh.Save(s, fourColumns));
  // In a store that never had the key it is left out altogether, not written as 0, and the load
  // then gives the design width.
  EXPECT_FALSE(fresh.StoredNames().contains("CW4"));
  EXPECT_EQ(fresh.Load().CW4, kDesignColumnWidths[4]);
}

TEST_P(SettingsStoreTest, ShellIntegrationFollowsARegistrySaveOnly) {
  const Store store(GetParam());
  TAppSettings s = Defaults(store.IsPortable());
  s.Language = QStringLiteral("English");
  s.cbShell = true;
  std::vector<bool> calls;
  SettingsSaveInputs inputs;
  // The callback gets the value of cbShell after each registry save, both for switching on and for
  // switching off. A portable save must not call it at all.
  inputs.SyncShellIntegration = [&](bool on) { calls.push_back(on); };
  ASSERT_TRUE(store.Save(s, inputs));
  s.cbShell = false;
  ASSERT_TRUE(store.Save(s, inputs));
  if (store.IsPortable())
    EXPECT_TRUE(calls.empty());
  else
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_P(SettingsStoreTest, UnwritableStoreIsQuietAndKeepsNothingHalfWritten) {
  Store store(GetParam());
  // A file where the store's folder should be: nothing can be created below it.
  QFile blocker(store.Path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("keep");
  // Closed so that "keep" is on disk before the save is tried and the same object can be opened
  // for reading later.
  blocker.close();
  SettingsStoreLocation nowhere = store.Location();
  // A regular file stands in the middle of both paths, so neither the folders nor the store files
  // below it can be created, whatever permissions the user has.
  nowhere.IniFileName = store.Path() + "/blocker/Portable/Trawlix.ini";
  nowhere.RegistryHivePath = (store.Path() + "/blocker/registry.reg").toStdString();
  TAppSettings s = EveryFieldChanged();
  int shellCalls = 0;
  SettingsSaveInputs inputs;
  inputs.SyncShellIntegration = [&](bool) { ++shellCalls; };
  SaveSettings(s, nowhere, inputs);
  // In registry mode the shell entry is brought in line even though the settings could not be
  // stored. Code that relies on the callback must not take it as proof of a successful save.
  EXPECT_EQ(shellCalls, store.IsPortable() ? 0 : 1);
  ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
  EXPECT_EQ(blocker.readAll(), "keep");
  TAppSettings loaded = Defaults(store.IsPortable());
  LoadSettings(loaded, nowhere);
  EXPECT_TRUE(loaded.Language.isEmpty());
}

TEST_P(SettingsStoreTest, AFailedSaveNamesTheFileAndTheReasonAndKeepsWhatIsStored) {
  Store store(GetParam());
  TAppSettings first = Defaults(store.IsPortable());
  first.Language = QStringLiteral("English");
  first.Height = 500;
  ASSERT_TRUE(store.Save(first));

  SettingsStoreLocation location = store.Location();
  // Keeps the test short: the save gives up on the held lock after 50 milliseconds.
  location.LockWaitMilliseconds = 50;
  QString file = QString::fromStdString(location.RegistryHivePath);
  // Registry: another process holds the hive's lock. Portable: the INI file
  // turned into a folder's name, which can be neither read nor replaced.
  platform::FileLock held;
  if (store.IsPortable()) {
    location.IniFileName = store.Path() + "/Config";
    file = location.IniFileName;
  } else {
    // The lock is taken through a second object in this same process, and it must still keep the
    // save out, just as one held by another program would.
    held = platform::FileLock::Acquire(location.RegistryHivePath);
    ASSERT_TRUE(held.IsHeld());
  }
  TAppSettings second = first;
  second.Height = 600;
  QString error;
  EXPECT_FALSE(SaveSettings(second, location, {}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("\"") + file + QStringLiteral("\"")))
      << error.toStdString();
  if (!store.IsPortable()) {
    EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
  }
  // The default height for the 1920x1080 screen is 640, so 500 shows that the first save was
  // really read back. The load uses the store's own location and succeeds in registry mode
  // although the lock is still held.
  EXPECT_EQ(store.Load().Height, 500) << "what was stored stays";

  held.Release();
  if (!store.IsPortable()) {
    // Emptied first so that the check below shows a successful save adds no message. The same
    // location now works, so the failure came from the lock alone.
    error.clear();
    EXPECT_TRUE(SaveSettings(second, location, {}, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(store.Load().Height, 600);
  }
}

// Runs each TEST_P once per mode, with ModeName supplying the last part of the name, as in
// BothBackEnds/SettingsStoreTest.EveryKeyRoundTrips/Portable.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, SettingsStoreTest,
                         ::testing::Values(Mode::Registry, Mode::Portable), ModeName);

// How each back end reads a store prepared by hand.
TEST(SettingsStoreBackEnds, ReadDifferences) {
  struct Case {
    const char* name;
    Mode mode;
    std::function<void(const Store&)> prepare;
    std::function<void(const TAppSettings&)> check;
  };
  // The registry load goes on only if Language is not empty, so the registry cases that test other
  // keys have to store one first.
  const auto withLanguage = [](const Store& st) { st.PutString("Language", "English"); };
  const Case cases[] = {
      {"portable: a missing file clears the language only", Mode::Portable,
       [](const Store& st) { QFile::remove(st.Location().IniFileName); },
       [](const TAppSettings& s) {
         EXPECT_TRUE(s.Language.isEmpty());
         EXPECT_EQ(s.Filename, "*.*");
       }},
      {"registry: a missing key reads nothing", Mode::Registry, [](const Store&) {},
       [](const TAppSettings& s) { EXPECT_EQ(s, Defaults(false)); }},
      {"registry: an empty language stops the load", Mode::Registry,
       [](const Store& st) {
         st.PutString("Language", "");
         st.PutString("Filename", "*.cpp");
         // The width and the file name are stored and valid, yet the record stays at its defaults,
         // because the empty language ends the load before they are read.
         st.PutInteger("Width", 333);
       },
       [](const TAppSettings& s) { EXPECT_EQ(s, Defaults(false)); }},
      {"portable: an empty language still reads the rest", Mode::Portable,
       [](const Store& st) {
         st.PutString("Language", "");
         st.PutString("Filename", "*.cpp");
       },
       [](const TAppSettings& s) {
         EXPECT_TRUE(s.Language.isEmpty());
         EXPECT_EQ(s.Filename, "*.cpp");
       }},
      {"registry: a missing string empties its field", Mode::Registry, withLanguage,
       [](const TAppSettings& s) {
         EXPECT_EQ(s.Language, "English");
         EXPECT_EQ(s.Filename, "");
         EXPECT_EQ(s.Escludi, "");
         EXPECT_EQ(s.Location, "");
         // The registry back end treats the types differently when a value is missing: a text
         // becomes empty, while integers and booleans keep what the record held.
         EXPECT_EQ(s.Width, Defaults(false).Width) << "missing integers keep their default";
         EXPECT_TRUE(s.RB_Text);
       }},
      {"portable: a missing string keeps its default", Mode::Portable, withLanguage,
       [](const TAppSettings& s) {
         EXPECT_EQ(s.Filename, "*.*");
         EXPECT_EQ(s.Location, "/");
       }},
      {"registry: values of the wrong type keep their field", Mode::Registry,
       [](const Store& st) {
         st.PutString("Language", "English");
         // A value that exists with the wrong type is not the same as a missing one. Filename is
         // stored as a number here and keeps its default, whereas a missing text would have been
         // emptied.
         st.PutInteger("Filename", 5);
         st.PutString("Width", "700");
         st.PutString("Polygamy", "1");
       },
       [](const TAppSettings& s) {
         EXPECT_EQ(s.Filename, "*.*");
         EXPECT_EQ(s.Width, Defaults(false).Width);
         EXPECT_FALSE(s.Polygamy);
       }},
      {"registry: empty date and time formats fall back", Mode::Registry,
       [](const Store& st) {
         st.PutString("Language", "English");
         st.PutString("DateFormat", "");
         st.PutString("TimeFormat", "");
       },
       [](const TAppSettings& s) {
         // These two texts are the exception to the rule that an empty registry text is taken as
         // it is. The portable case below keeps them empty.
         EXPECT_EQ(s.DateFormat, "dd/mm/yyyy");
         EXPECT_EQ(s.TimeFormat, "hh:mm:ss");
       }},
      {"portable: empty date and time formats stay empty", Mode::Portable,
       [](const Store& st) {
         st.PutString("DateFormat", "");
         st.PutString("TimeFormat", "");
       },
       [](const TAppSettings& s) {
         EXPECT_EQ(s.DateFormat, "");
         EXPECT_EQ(s.TimeFormat, "");
       }},
      {"registry: machine integration is read", Mode::Registry,
       [](const Store& st) {
         st.PutString("Language", "English");
         st.PutInteger("cbShell", 0);
         st.PutInteger("AutoStart", 1);
         st.PutInteger("Minimized", 1);
       },
       [](const TAppSettings& s) {
         EXPECT_FALSE(s.cbShell);
         EXPECT_TRUE(s.AutoStart);
         EXPECT_TRUE(s.Minimized);
       }},
      {"portable: machine integration is always off", Mode::Portable,
       [](const Store& st) {
         st.PutInteger("cbShell", 1);
         st.PutInteger("AutoStart", 1);
         st.PutInteger("Minimized", 1);
       },
       [](const TAppSettings& s) {
         EXPECT_FALSE(s.cbShell);
         EXPECT_FALSE(s.AutoStart);
         EXPECT_FALSE(s.Minimized);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Store store(c.mode);
    c.prepare(store);
    c.check(store.Load());
  }
}

// Rules both back ends share, on values prepared by hand.
TEST(SettingsStoreBackEnds, SharedReadRules) {
  struct Case {
    const char* name;
    std::function<void(const Store&)> prepare;
    std::function<void(const TAppSettings&)> check;
  } const cases[] = {
      {"a colour scheme above 5 reads as 0", [](const Store& st) { st.PutInteger("CB_Color", 9); },
       [](const TAppSettings& s) { EXPECT_EQ(s.CB_Color, 0); }},
      {"a negative colour scheme stays", [](const Store& st) { st.PutInteger("CB_Color", -2); },
       [](const TAppSettings& s) { EXPECT_EQ(s.CB_Color, -2); }},
      {"the colour scheme belongs to the checks",
       [](const Store& st) {
         st.PutInteger("RemCheck", 0);
         st.PutInteger("CB_Color", 3);
       },
       [](const TAppSettings& s) { EXPECT_EQ(s.CB_Color, 0); }},
      {"a status-bar mode outside 0..2 is kept for the boxes",
       [](const Store& st) { st.PutInteger("SBSearch", 7); },
       [](const TAppSettings& s) { EXPECT_EQ(s.SBSearch, 7); }},
      {"search in recycle bin is never restored",
       [](const Store& st) { st.PutInteger("RecycleBin", 1); },
       [](const TAppSettings& s) { EXPECT_FALSE(s.RecycleBin); }},
      {"the character set is a byte", [](const Store& st) { st.PutInteger("CharPage", 300); },
       [](const TAppSettings& s) { EXPECT_EQ(s.CharPage, 44); }},
      {"any non-zero integer is true", [](const Store& st) { st.PutInteger("Polygamy", 2); },
       [](const TAppSettings& s) { EXPECT_TRUE(s.Polygamy); }},
      {"a missing LastWizard keeps its value", [](const Store& st) { st.Remove("LastWizard"); },
       [](const TAppSettings& s) { EXPECT_EQ(s.LastWizard, 0); }},
  };
  for (const Mode mode : {Mode::Registry, Mode::Portable}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == Mode::Registry ? " (registry)" : " (portable)"));
      const Store store(mode);
      // Written before the case's own values because a registry load without a language would stop
      // and leave everything at its default.
      store.PutString("Language", "English");
      c.prepare(store);
      c.check(store.Load());
    }
  }
}

// Whatever the record held before, a portable load leaves the machine alone.
TEST(SettingsStoreBackEnds, PortableLoadUnchecksMachineIntegration) {
  const Store store(Mode::Portable);
  store.PutString("Language", "English");
  TAppSettings s = Defaults(true);
  // Set before the load, since the defaults are already off and would hide a load that leaves
  // these fields alone. The store holds none of the three keys, so they are reset without being
  // asked for.
  s.cbShell = s.AutoStart = s.Minimized = true;
  LoadSettings(s, store.Location());
  EXPECT_FALSE(s.cbShell);
  EXPECT_FALSE(s.AutoStart);
  EXPECT_FALSE(s.Minimized);
}

TEST(SettingsStoreBackEnds, PortableTextValues) {
  const Store store(Mode::Portable);
  QFile file(store.Location().IniFileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Written as raw bytes, because the INI class would not produce these forms: a section name in
  // lower case, a blank before the '=' and blanks around the value.
  file.write(
      "[trawlix]\r\n"
      "LANGUAGE =  Deutsch  \r\n"
      "Width=abc\r\n"
      "Height=12345678901234567890\r\n"
      "Top=$1F\r\n"
      "Polygamy=yes\r\n"
      "Classic=0\r\n"
      "Escludi=a=b\r\n");
  file.close();
  const TAppSettings s = store.Load();
  const TAppSettings d = Defaults(true);
  EXPECT_EQ(s.Language, "Deutsch") << "names ignore case, values are trimmed";
  EXPECT_EQ(s.Width, d.Width) << "not a number";
  // The number has twenty digits and does not fit an int. It is refused as a whole, not cut down,
  // so the height keeps its default.
  EXPECT_EQ(s.Height, d.Height) << "out of range";
  // A leading $ marks a hexadecimal number: 1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(s.Top, 31) << "hexadecimal integers";
  EXPECT_EQ(s.Polygamy, d.Polygamy) << "not a number";
  EXPECT_FALSE(s.Classic);
  EXPECT_EQ(s.Escludi, "a=b") << "the value starts after the first =";
}

// A damaged store loads what it can, never crashes, and the next save leaves
// a store that loads the same values.
TEST(SettingsStoreBackEnds, DamagedStoresLoadTheirDefaults) {
  // Each content is tried in both back ends, so INI text is also read as a hive and hive text as
  // an INI file. The first one starts with a zero byte and needs the explicit length, or it would
  // be empty.
  const QByteArray damaged[] = {
      QByteArray("\x00\xff\xfe garbage \x01\x02\n[Trawlix\nWidth=\n=\n\n", 33),
      QByteArray(100000, 'x'),
      QByteArray("[Trawlix]\nLanguage=English\n[Trawlix]\nLanguage=Second\nCB_Pri=-99999999999\n"),
      QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
                 "\"Language\"=\"English\r\n\"Width\"=dword:zzzz\r\n\"Height\"=hex:01,02\r\n"),
  };
  for (const Mode mode : {Mode::Registry, Mode::Portable}) {
    for (const QByteArray& bytes : damaged) {
      SCOPED_TRACE(bytes.left(20).toStdString());
      const Store store(mode);
      const QString path = mode == Mode::Portable
                               ? store.Location().IniFileName
                               : QString::fromStdString(store.Location().RegistryHivePath);
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
      file.close();
      const TAppSettings first = store.Load();
      // None of the contents holds a usable width: it is missing, empty or not a number. The
      // default has to stand in both modes.
      EXPECT_EQ(first.Width, Defaults(mode == Mode::Portable).Width);
      EXPECT_EQ(first.DateFormat, "dd/mm/yyyy");
      TAppSettings chosen = first;
      // A registry load stops at an empty language. Without one the second load would return plain
      // defaults and not show what was saved.
      if (chosen.Language.isEmpty()) chosen.Language = QStringLiteral("English");
      store.Save(chosen);
      // The save may have to replace a file it could not make sense of. Reading back the same
      // record proves that no remains of the old content get in the way.
      EXPECT_EQ(store.Load(), chosen);
    }
  }
}

}  // namespace
}  // namespace trawlix
