// The recent-rules list: Options.ini round trips, what loading keeps and
// drops, and how a file becoming current changes the list.
#include "core/config/RecentRules.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace trawlix {
namespace {

// Each test works on an Options.ini in its own temporary folder, which is absent until the test
// writes or saves it.
class RecentRulesTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QString Options() const { return PathOf(QStringLiteral("Options.ini")); }

  // Creates a small rules file and returns its path.
  QString MakeRules(const QString& name) const {
    // The file has to be real, because loading drops paths that don't exist. The check is
    // EXPECT_TRUE since ASSERT_TRUE can't be used in a function that returns a value.
    QFile file(PathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Mode]\r\nAdvancedMode=0\r\n");
    return file.fileName();
  }

  void WriteOptions(const QByteArray& bytes) const {
    QFile file(Options());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QByteArray OptionsBytes() const {
    QFile file(Options());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

TEST_F(RecentRulesTest, SavedListLoadsBackInOrder) {
  const QStringList items = {MakeRules(QStringLiteral("b.rules")),
                             MakeRules(QStringLiteral("a.rules")),
                             MakeRules(QStringLiteral("with space.rules"))};
  ASSERT_TRUE(SaveRecentRules(Options(), items));
  EXPECT_TRUE(OptionsBytes().contains(("[Recent documents]\r\nMRU0=" + items[0] +
                                       "\r\nMRU1=" + items[1] + "\r\nMRU2=" + items[2] + "\r\n")
                                          .toUtf8()));
  QStringList loaded;
  // No new-search file is passed, so the fallback can't stand in for entries that failed to load.
  LoadRecentRules(Options(), QString(), loaded);
  EXPECT_EQ(loaded, items);
}

TEST_F(RecentRulesTest, AMissingConfigFolderIsCreatedPrivate) {
  // Outside portable mode Config is a folder of its own under the XDG config
  // home, which nothing else creates: the list must not be lost at restart.
  const QString options = PathOf(QStringLiteral("config/Trawlix/Options.ini"));
  const QStringList items = {MakeRules(QStringLiteral("kept.rules"))};
  ASSERT_TRUE(SaveRecentRules(options, items));
  QStringList loaded;
  LoadRecentRules(options, QString(), loaded);
  EXPECT_EQ(loaded, items);
  const QFileInfo folder(PathOf(QStringLiteral("config/Trawlix")));
  // Masks out the read bits of group and others and expects neither to be set, so only the owner
  // can list the new folder.
  EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// The section name matches without letter case, and entries follow file order, not the key
// numbers. "gone" doesn't exist, "folder.rules" is a directory and MRU1 is empty, so two and one
// remain. The entry held before is replaced, and the new-search file stays out because the list
// isn't empty.
TEST_F(RecentRulesTest, LoadingTakesExistingFilesInFileOrderWhateverTheKeys) {
  const QString one = MakeRules(QStringLiteral("one.rules"));
  const QString two = MakeRules(QStringLiteral("two.rules"));
  QDir(dir_.path()).mkdir(QStringLiteral("folder.rules"));
  WriteOptions(("[Other]\r\nMRU0=" + one + "\r\n[recent DOCUMENTS]\r\nzzz=" + two +
                "\r\nMRU7=" + PathOf(QStringLiteral("gone.rules")) +
                "\r\nMRU0=" + PathOf(QStringLiteral("folder.rules")) + "\r\nfirst=" + one +
                "\r\n; a comment\r\nMRU1=\r\n")
                   .toUtf8());
  QStringList items = {QStringLiteral("held before")};
  LoadRecentRules(Options(), MakeRules(QStringLiteral("New Search.rules")), items);
  EXPECT_EQ(items, (QStringList{two, one}));
}

// The new-search file is added only if the list would otherwise end up empty, and only if that
// file exists. Without a recent section the held entries stay, so {kept} comes back unchanged,
// while a section with only vanished files leads to the fallback.
TEST_F(RecentRulesTest, EmptyListFallsBackToTheNewSearchFile) {
  const QString newSearch = MakeRules(QStringLiteral("New Search.rules"));
  const QString missing = PathOf(QStringLiteral("none/New Search.rules"));
  const QString kept = MakeRules(QStringLiteral("kept.rules"));
  const struct {
    const char* name;
    const char* options;  // nullptr: no Options.ini
    QStringList before;
    QString newSearchFile;
    QStringList expected;
  } cases[] = {
      {"no options file", nullptr, {}, newSearch, {newSearch}},
      {"no options file, no new-search file", nullptr, {}, missing, {}},
      {"empty section", "[Recent documents]\r\n", {}, newSearch, {newSearch}},
      {"only vanished files",
       "[Recent documents]\r\nMRU0=/nowhere/x.rules\r\n",
       {},
       newSearch,
       {newSearch}},
      {"no section keeps the list", "[Other]\r\n", {kept}, newSearch, {kept}},
      {"damaged file", "\x01\x02[Recent\xff\r\n\0\0=", {}, newSearch, {newSearch}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote, so a nullptr case really runs without an options file.
    QFile::remove(Options());
    if (c.options) WriteOptions(c.options);
    QStringList items = c.before;
    LoadRecentRules(Options(), c.newSearchFile, items);
    EXPECT_EQ(items, c.expected);
  }
}

// The old section has three entries and the new list one, so MRU1 and MRU2 must go and not just
// MRU0 change. The new path doesn't exist on disk: saving doesn't check that, only loading does.
TEST_F(RecentRulesTest, SavingReplacesTheSectionAndKeepsTheOthers) {
  WriteOptions(
      "[Before]\r\nx=1\r\n[Recent documents]\r\nMRU0=/old/a\r\nMRU1=/old/b\r\nMRU2=/old/c\r\n"
      "[After]\r\ny=2\r\n");
  ASSERT_TRUE(SaveRecentRules(Options(), {QStringLiteral("/new/only.rules")}));
  const QByteArray bytes = OptionsBytes();
  EXPECT_TRUE(bytes.contains("[Before]\r\nx=1\r\n"));
  EXPECT_TRUE(bytes.contains("[After]\r\ny=2\r\n"));
  EXPECT_TRUE(bytes.contains("[Recent documents]\r\nMRU0=/new/only.rules\r\n"));
  EXPECT_FALSE(bytes.contains("/old/"));
  EXPECT_FALSE(bytes.contains("MRU1"));
}

// Written as it stands, the path would end its line after "/r/a" and add a false [Other] header
// with a key below it. The test demands that no such header appears and that the ordinary entry
// before it is still saved.
TEST_F(RecentRulesTest, APathWithALineBreakIsNotWrittenAsTwoEntries) {
  const QString odd = QStringLiteral("/r/a\n[Other]\nx=1.rules");
  ASSERT_TRUE(SaveRecentRules(Options(), {QStringLiteral("/r/one.rules"), odd}));
  const QByteArray bytes = OptionsBytes();
  EXPECT_FALSE(bytes.contains("[Other]"));
  EXPECT_TRUE(bytes.contains("MRU0=/r/one.rules\r\n"));
}

// Whether the file exists is passed in as a flag, so these paths need not be on disk. With a|b|c
// held, making c current gives c|a|b. Held duplicates of the path shrink to one: b|a|b becomes
// b|a. With the flag false the list stays as it is, even for a known path.
TEST(RecentRulesUpdate, CurrentFileMovesToTheTopOnce) {
  const struct {
    const char* name;
    QStringList before;
    QString path;
    bool exists;
    QStringList after;
  } cases[] = {
      {"new path on an empty list", {}, "/r/a.rules", true, {"/r/a.rules"}},
      {"new path goes first", {"/r/b.rules"}, "/r/a.rules", true, {"/r/a.rules", "/r/b.rules"}},
      {"known path moves up",
       {"/r/a.rules", "/r/b.rules", "/r/c.rules"},
       "/r/c.rules",
       true,
       {"/r/c.rules", "/r/a.rules", "/r/b.rules"}},
      {"top path stays",
       {"/r/a.rules", "/r/b.rules"},
       "/r/a.rules",
       true,
       {"/r/a.rules", "/r/b.rules"}},
      {"other letter case is another entry",
       {"/r/a.rules"},
       "/R/A.rules",
       true,
       {"/R/A.rules", "/r/a.rules"}},
      {"duplicates collapse",
       {"/r/b.rules", "/r/a.rules", "/r/b.rules"},
       "/r/b.rules",
       true,
       {"/r/b.rules", "/r/a.rules"}},
      {"missing file changes nothing", {"/r/b.rules"}, "/r/a.rules", false, {"/r/b.rules"}},
      {"missing known file stays where it is",
       {"/r/a.rules", "/r/b.rules"},
       "/r/b.rules",
       false,
       {"/r/a.rules", "/r/b.rules"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList items = c.before;
    UpdateRecentRules(items, c.path, c.exists);
    EXPECT_EQ(items, c.after);
  }
}

// The list goes from a to b|a, stays so for the file that was never written, and ends as a|b once
// a is current again. The missing file still gives true, so the result doesn't tell whether the
// list changed.
TEST_F(RecentRulesTest, SetCurrentRulesUpdatesAndSavesTheList) {
  const QString a = MakeRules(QStringLiteral("a.rules"));
  const QString b = MakeRules(QStringLiteral("b.rules"));
  QStringList items;
  EXPECT_TRUE(SetCurrentRules(items, a, Options()));
  EXPECT_TRUE(SetCurrentRules(items, b, Options()));
  EXPECT_TRUE(SetCurrentRules(items, PathOf(QStringLiteral("never written.rules")), Options()));
  EXPECT_TRUE(SetCurrentRules(items, a, Options()));
  EXPECT_EQ(items, (QStringList{a, b}));

  // Nothing here calls SaveRecentRules, so a matching load proves that SetCurrentRules wrote the
  // list itself.
  QStringList loaded;
  LoadRecentRules(Options(), QString(), loaded);
  EXPECT_EQ(loaded, items);
}

// Only the part after the last dot is cut, so "my.old.search.rules" gives "my.old.search". A name
// without a dot stays whole, and a path without a folder works too.
TEST(RecentRulesName, DocumentNameDropsFolderAndLastExtension) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/r/English/New Search.rules", "New Search"},
      {"/r/my.old.search.rules", "my.old.search"},
      {"/r/noextension", "noextension"},
      {"relative.rules", "relative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RulesDocumentName(QString::fromUtf8(c.path)).toStdString(), c.name);
  }
}

}  // namespace
}  // namespace trawlix
