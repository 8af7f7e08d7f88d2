// The recent-entry list of a search box: add sequences, events, the maximum,
// picking entries, and both stores (INI file and registry hive).
#include "core/config/MruList.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

// Cuts only at the bars, so blanks around a text survive: " a |a" gives " a " and "a". Empty parts
// are left out, so these strings can't express an empty entry.
QStringList Split(const char* text) {
  return QString::fromUtf8(text).split(u'|', Qt::SkipEmptyParts);
}

// Tracing "a|b|c|a" with a maximum of 3: the list grows to c|b|a, then the repeated "a" moves up
// to give a|c|b, so the count stays at 3 and nothing falls off. A maximum of 0 means no limit.
TEST(MruListAdd, SequencesGiveTheExpectedList) {
  const struct {
    const char* name;
    int maximum;
    const char* adds;  // "|"-separated
    const char* list;
    // The box text after the last add. It is the stored spelling, not the typed one: "*.txt" added
    // to a list holding "*.TXT" shows "*.TXT".
    const char* text;
  } cases[] = {
      {"newest first", 5, "a|b|c", "c|b|a", "c"},
      {"repeat moves up", 5, "a|b|c|a", "a|c|b", "a"},
      {"top repeat changes nothing", 5, "a|b|b", "b|a", "b"},
      {"other case keeps the stored case", 5, "*.TXT|b|*.txt", "*.TXT|b", "*.TXT"},
      {"non-ASCII case", 5, "\u00c9T\u00c9|x|\u00e9t\u00e9", "\u00c9T\u00c9|x", "\u00c9T\u00c9"},
      {"oldest falls off", 3, "a|b|c|d", "d|c|b", "d"},
      {"move up drops nothing", 3, "a|b|c|a", "a|c|b", "a"},
      {"no limit", 0, "1|2|3|4|5|6|7", "7|6|5|4|3|2|1", "7"},
      {"seventeenth of sixteen", 16, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17",
       "17|16|15|14|13|12|11|10|9|8|7|6|5|4|3|2", "17"},
      {"blanks are kept as typed", 5, " a |a", "a| a ", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MruList list;
    list.SetMaximum(static_cast<std::uint8_t>(c.maximum));
    for (const QString& text : Split(c.adds))
      list.AddItem(text);
    EXPECT_EQ(list.Items(), Split(c.list));
    EXPECT_EQ(list.Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(list.ItemIndex(), 0);
  }
}

TEST(MruListAdd, EmptyTextAddsNothing) {
  MruList list;
  list.AddItem(QStringLiteral("a"));
  // Leaves the box with a text that matches no entry, hence the index of -1 below. An empty add
  // that selected something would replace "typed" and move the index.
  list.SetText(QStringLiteral("typed"));
  list.AddItem(QString());
  EXPECT_EQ(list.Items(), QStringList{QStringLiteral("a")});
  EXPECT_EQ(list.Text(), QStringLiteral("typed"));
  EXPECT_EQ(list.ItemIndex(), -1);
}

// Pins the order of the handlers: OnAdd runs first with the typed text, OnAdded follows only for a
// new entry, and OnSelected comes last with the text as stored.
TEST(MruListEvents, RaisedInOrderWithTheStoredText) {
  MruList list;
  std::vector<std::string> log;
  list.OnAdd = [&](QString& text, bool& add) {
    log.push_back("add " + text.toStdString());
    // Both parameters are references, so the handler answers through them: add = false refuses the
    // text, and a new value in text is what gets stored. An emptied text ends the add without
    // further events.
    if (text == u"refuse") add = false;
    if (text == u"shout") text = QStringLiteral("SHOUT");
    if (text == u"blank") text.clear();
  };
  list.OnAdded = [&](const QString& text) { log.push_back("added " + text.toStdString()); };
  list.OnSelected = [&](const QString& text) { log.push_back("selected " + text.toStdString()); };

  for (const char* text : {"Abc", "abc", "refuse", "shout", "blank"}) {
    list.AddItem(QString::fromUtf8(text));
  }
  const std::vector<std::string> expected = {
      "add Abc",    "added Abc",    "selected Abc",    // new entry
      "add abc",    "selected Abc",                    // moved up: no OnAdded, stored case
      "add refuse",                                    // refused by the handler
      "add shout",  "added SHOUT",  "selected SHOUT",  // changed by the handler
      "add blank",                                     // emptied by the handler
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(list.Items(), (QStringList{QStringLiteral("SHOUT"), QStringLiteral("Abc")}));
}

// Letter case counts for the location and content boxes, so the second spelling becomes a new
// entry on top. The file name and exclude boxes take both as one entry and keep the first
// spelling.
TEST(MruListCase, TheSearchBoxesOfPathsAndPhrasesTellLetterCaseApart) {
  struct Case {
    const char* key;
    const char* first;
    const char* typed;
    QStringList items;  // afterwards, newest first
  };
  const Case cases[] = {
      {kMruLocationKey, "/data/photos", "/data/Photos", {"/data/Photos", "/data/photos"}},
      {kMruFindContentKey, "error", "Error", {"Error", "error"}},
      {kMruFileNameKey, "*.txt", "*.TXT", {"*.txt"}},  // names match without case
      {kMruExcludeKey, "tmp", "TMP", {"tmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MruList list;
    // Only the key tells the cases apart here, so the comparison rule must come from it. This call
    // goes before the adds because a repeat is recognised as the text arrives.
    UseSearchBoxStore(list, QString::fromLatin1(c.key), true, QStringLiteral("/nonexistent"),
                      std::string());
    list.AddItem(QString::fromUtf8(c.first));
    list.AddItem(QString::fromUtf8(c.typed));
    EXPECT_EQ(list.Items(), c.items);
    EXPECT_EQ(list.Text(), c.items.first()) << "the text the box shows afterwards";
  }
}

// OnAdded fires before the new entry is selected, so the handler can remove it in between. AddItem
// must not rely on the entry after the call, or the index would point into an empty list.
TEST(MruListEvents, AHandlerThatEmptiesTheListIsSafe) {
  MruList list;
  list.OnAdded = [&](const QString&) { list.Clear(); };
  list.AddItem(QStringLiteral("a"));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ItemIndex(), -1);
}

// A new maximum applies at once to entries already held. The adds give e|d|c|b|a with the oldest
// at the end, so going from 5 to 2 keeps e|d, while 0 lifts the limit instead of emptying the
// list.
TEST(MruListMaximum, ChangingItCutsOnlyWhatNoLongerFits) {
  const struct {
    const char* name;
    int first;
    int second;
    const char* list;
  } cases[] = {
      {"lower cuts from the end", 5, 2, "e|d"},     {"higher keeps all", 5, 9, "e|d|c|b|a"},
      {"zero keeps all", 5, 0, "e|d|c|b|a"},        {"same keeps all", 5, 5, "e|d|c|b|a"},
      {"limit after no limit cuts", 0, 3, "e|d|c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MruList list;
    list.SetMaximum(static_cast<std::uint8_t>(c.first));
    for (const QString& text : Split("a|b|c|d|e"))
      list.AddItem(text);
    list.SetMaximum(static_cast<std::uint8_t>(c.second));
    EXPECT_EQ(list.Items(), Split(c.list));
  }
}

TEST(MruListSelect, PickedEntryMovesToTheTop) {
  MruList list;
  int selected = 0;
  QString selectedText;
  list.OnSelected = [&](const QString& text) {
    ++selected;
    selectedText = text;
  };
  for (const QString& text : Split("a|b|c|d"))
    list.AddItem(text);
  // The four adds raised OnSelected as well, so the counter restarts to count only what SelectItem
  // causes.
  selected = 0;

  // The list is d|c|b|a at this point. Index 2 goes to the front and the others keep their order,
  // which gives b|d|c|a.
  list.SelectItem(2);  // "b", the third entry
  EXPECT_EQ(list.Items(), Split("b|d|c|a"));
  EXPECT_EQ(list.Text(), QStringLiteral("b"));
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(selectedText, QStringLiteral("b"));

  // Indexes beyond either end are ignored. The counter still at 1 afterwards shows that none of
  // these three calls raised OnSelected.
  list.SelectItem(0);  // already on top: no event
  list.SelectItem(9);  // no such entry
  list.SelectItem(-1);
  EXPECT_EQ(list.Items(), Split("b|d|c|a"));
  EXPECT_EQ(selected, 1);
}

// Each test gets its own temporary folder for both stores, so no state carries over. Lists from
// the helpers are separate objects that share only the stored data, so one can save and another
// load.
class MruStoreTest : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  QByteArray Bytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // ASSERT_TRUE returns from this helper only, not from the calling test, and needs a void return
  // type. Truncate drops earlier content, so a loop over cases can reuse one path.
  void WriteBytes(const QString& path, const QByteArray& bytes) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  MruList IniList(const char* section) const {
    MruList list;
    list.SaveMode = TMruSaveMode::smIniFile;
    list.SaveName = PathOf("Trawlix_MRU.ini");
    list.SaveKey = QString::fromUtf8(section);
    list.HivePath = hive_;
    return list;
  }
  // In registry mode SaveName is the parent key and SaveKey the sub-key below it; in INI mode they
  // are the file and its section.
  MruList RegistryList(const char* subKey) const {
    MruList list;
    list.SaveMode = TMruSaveMode::smRegistry;
    list.SaveName = QStringLiteral("\\Software\\Velmora\\Trawlix");
    list.SaveKey = QString::fromUtf8(subKey);
    list.HivePath = hive_;
    return list;
  }

  QTemporaryDir dir_;
  // Must stay below dir_: members are initialised in the order of declaration, and this path is
  // built from the folder.
  std::string hive_ = dir_.filePath(QStringLiteral("registry.reg")).toStdString();
};

TEST_F(MruStoreTest, BothStoresGiveTheListBack) {
  for (const bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    MruList saved = registry ? RegistryList("MRU_File_Name") : IniList("MRU_File_Name");
    saved.SetMaximum(16);
    for (const QString& text : Split("*.*|*.txt ; *.doc|caf\u00e9 = [menu]|/home/user")) {
      saved.AddItem(text);
    }
    ASSERT_TRUE(saved.SaveItems());

    // A new list starts empty, so whatever it holds after loading came from the store.
    MruList loaded = registry ? RegistryList("MRU_File_Name") : IniList("MRU_File_Name");
    loaded.SetMaximum(16);
    ASSERT_TRUE(loaded.LoadItems());
    EXPECT_EQ(loaded.Items(), saved.Items());
    EXPECT_EQ(loaded.Text(), QStringLiteral("/home/user"));
  }
}

TEST_F(MruStoreTest, RegularExpressionsComeBackCharacterForCharacter) {
  // What patterns are made of: bars, backslashes, quotes, comment and key
  // characters, brackets, non-ASCII letters.
  const QStringList patterns = {
      QStringLiteral("^(report|invoice)\\.txt$"), QStringLiteral("\\bcolou?r\\b"),
      QStringLiteral("\"quoted\" ; # not a comment = [not a section]"),
      QStringLiteral("\\\\server\\share\\"), QStringLiteral("(?i)caf\u00e9\\s+$")};
  for (const bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    MruList saved = registry ? RegistryList("MRU_Find_Content") : IniList("MRU_Find_Content");
    for (const QString& text : patterns)
      saved.AddItem(text);
    ASSERT_TRUE(saved.SaveItems());
    MruList loaded = registry ? RegistryList("MRU_Find_Content") : IniList("MRU_Find_Content");
    ASSERT_TRUE(loaded.LoadItems());
    // Each add goes on top, so the expected list is the patterns read backwards, the last one
    // first.
    QStringList newestFirst(patterns.rbegin(), patterns.rend());
    EXPECT_EQ(loaded.Items(), newestFirst);
  }
}

TEST_F(MruStoreTest, IniSectionHoldsF0First) {
  const QString path = PathOf("Trawlix_MRU.ini");
  WriteBytes(path,
             "[MRU_Exclude]\r\nF0=*.tmp\r\n[MRU_File_Name]\r\nF0=old\r\nF1=older\r\nF2=oldest\r\n"
             "[MRU_Location]\r\nF0=/\r\n");
  MruList list = IniList("MRU_File_Name");
  // Adding c, b, a leaves "a" on top. The top entry is written as F0, so the numbers count from
  // newest to oldest.
  for (const QString& text : Split("c|b|a"))
    list.AddItem(text);
  ASSERT_TRUE(list.SaveItems());

  const QByteArray bytes = Bytes(path);
  EXPECT_TRUE(bytes.contains("[MRU_File_Name]\r\nF0=a\r\nF1=b\r\nF2=c\r\n"));
  EXPECT_TRUE(bytes.contains("[MRU_Exclude]\r\nF0=*.tmp\r\n"));
  EXPECT_TRUE(bytes.contains("[MRU_Location]\r\nF0=/\r\n"));
  // One search covers the three former values, since "older" and "oldest" contain "old" too.
  EXPECT_FALSE(bytes.contains("old"));
}

// The first save writes F0 to F4, the second needs only F0 and F1. Saving has to remove F2 to F4,
// or a later load would bring dropped entries back.
TEST_F(MruStoreTest, RegistrySubKeyHoldsOnlyTheCurrentEntries) {
  MruList list = RegistryList("MRU_Location");
  for (const QString& text : Split("5|4|3|2|1"))
    list.AddItem(text);
  ASSERT_TRUE(list.SaveItems());
  list.Clear();
  for (const QString& text : Split("y|x"))
    list.AddItem(text);
  ASSERT_TRUE(list.SaveItems());

  platform::TRegistry registry(hive_);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Velmora\\Trawlix\\MRU_Location"));
  EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"F0", "F1"}));
  EXPECT_EQ(registry.ReadString("F0"), std::optional<std::string>("x"));
  EXPECT_EQ(registry.ReadString("F1"), std::optional<std::string>("y"));
}

TEST_F(MruStoreTest, HandWrittenIniSectionLoadsInFileOrder) {
  // The section name matches without letter case, and the key names play no part: only the
  // position in the file counts. The empty F1 is skipped.
  WriteBytes(PathOf("Trawlix_MRU.ini"),
             "[mru_file_name]\nF3=first\nzz=second\nF0=third\n; comment\nF1=\nF9=SECOND\n");
  MruList list = IniList("MRU_File_Name");
  // From the last line up: "SECOND" goes in, "third" goes above it, "second" finds the stored
  // "SECOND" and moves it up, and "first" ends on top.
  ASSERT_TRUE(list.LoadItems());
  // Values go on top from the last to the first, so of two equal texts the
  // later one is stored first and keeps its letter case.
  EXPECT_EQ(list.Items(), Split("first|SECOND|third"));
}

// The order of writing decides, not the names: sorted by name, "F0" and "F1" would come before
// "a=x" and "b" and turn the result around. The number and the empty text are passed over.
TEST_F(MruStoreTest, HandWrittenRegistryKeyLoadsInStoredOrderSkippingNonTexts) {
  {
    platform::TRegistry registry(hive_);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Velmora\\Trawlix\\MRU_Exclude", true));
    registry.WriteString("b", "first");
    registry.WriteInteger("n", 7);
    registry.WriteString("F0", "");
    registry.WriteString("a=x", "second");
    registry.WriteString("F1", "third");
  }
  MruList list = RegistryList("MRU_Exclude");
  ASSERT_TRUE(list.LoadItems());
  EXPECT_EQ(list.Items(), Split("first|second|third"));
}

TEST_F(MruStoreTest, LoadingMergesWithWhatTheListHolds) {
  WriteBytes(PathOf("Trawlix_MRU.ini"), "[S]\r\nF0=new\r\nF1=SHARED\r\n");
  MruList list = IniList("S");
  // The list is shared|old before loading. "SHARED" is taken first and moves the held "shared" up
  // without changing its case, then "new" goes on top.
  for (const QString& text : Split("old|shared"))
    list.AddItem(text);
  ASSERT_TRUE(list.LoadItems());
  EXPECT_EQ(list.Items(), Split("new|shared|old"));
}

TEST_F(MruStoreTest, LoadingMoreThanTheMaximumKeepsTheFirstStoredEntries) {
  QByteArray ini = "[S]\r\n";
  for (int i = 0; i < 20; ++i)
    ini += "F" + QByteArray::number(i) + "=e" + QByteArray::number(i) + "\r\n";
  WriteBytes(PathOf("Trawlix_MRU.ini"), ini);
  MruList list = IniList("S");
  list.SetMaximum(16);
  ASSERT_TRUE(list.LoadItems());
  ASSERT_EQ(list.Count(), 16);
  EXPECT_EQ(list.Items().first(), QStringLiteral("e0"));
  EXPECT_EQ(list.Items().last(), QStringLiteral("e15"));
}

TEST_F(MruStoreTest, AHugeStoredListIsReadOnlyAsFarAsTheListKeeps) {
  // A damaged or hostile store may hold hundreds of thousands of entries;
  // loading must not pass each one through the list (and the window's box).
  {
    platform::TRegistry registry(hive_);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Velmora\\Trawlix\\MRU_Location", true));
    registry.WriteString("a", "E0");  // repeated below in other letter case
    for (int i = 0; i < 5000; ++i)
      registry.WriteString("F" + std::to_string(i), "e" + std::to_string(i));
  }
  // "E0" comes before "e0" and equals it without letter case. The pair may use only one of the 16
  // places; counted as two, the list would end at e14 instead of e15.
  QByteArray ini = "[S]\r\nF=E0\r\n";
  for (int i = 0; i < 5000; ++i)
    ini += "F" + QByteArray::number(i) + "=e" + QByteArray::number(i) + "\r\n";
  WriteBytes(PathOf("Trawlix_MRU.ini"), ini);

  for (const bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    MruList list = registry ? RegistryList("MRU_Location") : IniList("S");
    list.SetMaximum(16);
    int offered = 0;
    // Counts the texts that loading passes to the list. Adding all 5001 from last to first would
    // end in the same 16 entries, so only this counter shows that the rest were never offered.
    list.OnAdd = [&](QString&, bool&) { ++offered; };
    ASSERT_TRUE(list.LoadItems());
    EXPECT_EQ(offered, 16);
    ASSERT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Items().first(), QStringLiteral("e0"));
    EXPECT_EQ(list.Items().last(), QStringLiteral("e15"));
  }
}

TEST_F(MruStoreTest, NothingToLoadLeavesTheListAlone) {
  const struct {
    const char* name;
    TMruSaveMode mode;
    const char* saveName;  // relative to the temporary folder for INI mode
    const char* saveKey;
    TRootKey root;
    // The expected result of LoadItems. A missing registry sub-key counts as a successful load of
    // nothing, while a missing INI file or an unsupported root key is a failure.
    bool loaded;
  } cases[] = {
      {"missing INI file", TMruSaveMode::smIniFile, "none.ini", "S", TRootKey::rkCurrentUser,
       false},
      {"INI name is a folder", TMruSaveMode::smIniFile, "", "S", TRootKey::rkCurrentUser, false},
      {"empty key", TMruSaveMode::smIniFile, "x.ini", "", TRootKey::rkCurrentUser, false},
      {"missing registry sub-key", TMruSaveMode::smRegistry, "\\Software\\Velmora\\Trawlix",
       "MRU_None", TRootKey::rkCurrentUser, true},
      {"unsupported root", TMruSaveMode::smRegistry, "\\Software\\X", "S", TRootKey::rkLocalMachine,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MruList list;
    list.HivePath = hive_;
    list.SaveMode = c.mode;
    list.SaveName =
        c.mode == TMruSaveMode::smIniFile ? PathOf(c.saveName) : QString::fromUtf8(c.saveName);
    list.SaveKey = QString::fromUtf8(c.saveKey);
    list.SaveRootKey = c.root;
    list.AddItem(QStringLiteral("kept"));
    EXPECT_EQ(list.LoadItems(), c.loaded);
    EXPECT_EQ(list.Items(), QStringList{QStringLiteral("kept")});
  }
  MruList unnamed;
  unnamed.HivePath = hive_;
  unnamed.SaveName.clear();
  EXPECT_FALSE(unnamed.SaveItems());
}

// The cases don't pin which entries come out of broken content, only that loading succeeds and
// that whatever it took in survives a save and a second load unchanged.
TEST_F(MruStoreTest, DamagedIniFilesLoadWithoutTroubleAndSaveCleanly) {
  QByteArray noise(32 * 1024, '\0');
  // The formula is fixed, so each run gets the same bytes. They start 0, 138, 25 and cover 0 to
  // 250, line breaks and brackets included.
  for (int i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<char>((i * 7919) % 251);
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {
      {"random bytes", noise},
      {"zero bytes", QByteArray(1000, '\0')},
      {"cut in a value", "[S]\r\nF0=abc\r\nF1=de"},
      {"cut in a header", "[S]\r\nF0=abc\r\n[S"},
      {"section twice", "[S]\r\nF0=one\r\n[T]\r\nF0=t\r\n[s]\r\nF0=two\r\n"},
      {"long line", "[S]\r\nF0=" + QByteArray(1024 * 1024, 'y') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf("Trawlix_MRU.ini");
    WriteBytes(path, c.content);
    MruList list = IniList("S");
    list.SetMaximum(16);
    EXPECT_TRUE(list.LoadItems());
    const QStringList first = list.Items();
    ASSERT_TRUE(list.SaveItems());

    MruList again = IniList("S");
    again.SetMaximum(16);
    ASSERT_TRUE(again.LoadItems());
    EXPECT_EQ(again.Items(), first);
  }
}

TEST_F(MruStoreTest, SearchBoxStoreFollowsThePortableMode) {
  MruList registry;
  UseSearchBoxStore(registry, QString::fromLatin1(kMruLocationKey), false, QString(), hive_);
  EXPECT_EQ(registry.SaveMode, TMruSaveMode::smRegistry);
  EXPECT_EQ(registry.SaveName, QStringLiteral("\\Software\\Velmora\\Trawlix"));
  EXPECT_EQ(registry.SaveKey, QStringLiteral("MRU_Location"));
  EXPECT_EQ(registry.Maximum(), 16);

  MruList portable;
  // The folder ends in a slash here but not in the loop further down; both forms must lead to the
  // same file.
  UseSearchBoxStore(portable, QString::fromLatin1(kMruFindContentKey), true,
                    dir_.path() + QStringLiteral("/Config/Portable/"), hive_);
  EXPECT_EQ(portable.SaveMode, TMruSaveMode::smIniFile);
  EXPECT_EQ(portable.SaveName, dir_.path() + QStringLiteral("/Config/Portable/Trawlix_MRU.ini"));
  EXPECT_EQ(portable.SaveKey, QStringLiteral("MRU_Find_Content"));

  // Four boxes share one portable file and never touch the registry.
  QDir().mkpath(dir_.path() + QStringLiteral("/Config/Portable"));
  const char* keys[] = {kMruFileNameKey, kMruExcludeKey, kMruFindContentKey, kMruLocationKey};
  for (const char* key : keys) {
    MruList box;
    UseSearchBoxStore(box, QString::fromLatin1(key), true,
                      dir_.path() + QStringLiteral("/Config/Portable"), hive_);
    box.AddItem(QString::fromLatin1(key).toLower());
    ASSERT_TRUE(box.SaveItems());
  }
  const QByteArray bytes = Bytes(dir_.path() + QStringLiteral("/Config/Portable/Trawlix_MRU.ini"));
  // Runs after the last save, so it also shows that each save kept the sections written by the
  // boxes before it.
  for (const char* key : keys) {
    EXPECT_TRUE(bytes.contains("[" + QByteArray(key) + "]\r\nF0=" + QByteArray(key).toLower()));
  }
  // Each list here was given hive_, yet no hive file may appear: the registry list never saves,
  // and the portable ones write only the INI file.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(hive_)));
}

}  // namespace
}  // namespace trawlix
