// The custom-path store: the exact stored format in the registry hive and in
// Trawlix_Excluded.ini, the order and de-duplication of a save, erasing, and
// that a shorter list leaves nothing of a longer one behind.
#include "core/search/CustomPathStore.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/RegistryHive.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// A list of paths, each with an enabled flag, has to survive saving and loading in two kinds of
// store: a registry hive file and an INI file in a portable folder. Each path becomes one text
// value that ends in a marker for its flag, and the values are named by their position after
// sorting. Save replaces the whole earlier list, while an empty list or Erase removes it. The
// tests compare stored names, values and bytes where the format matters, and go through Load where
// only the content does.
QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Both kinds of store, each in a fresh folder.
struct StoreCase {
  const char* name;
  // True selects the INI file in MakeStore, false the registry hive.
  bool portable;
};
const StoreCase kStores[] = {{"registry", false}, {"portable", true}};

// Both kinds put their file directly into the root of the tree, so a new tree for each case keeps
// lists from carrying over.
CustomPathStore MakeStore(const testing::TempTree& tree, bool portable) {
  return portable ? CustomPathStore::InPortableFolder(QString::fromStdString(tree.Root()))
                  : CustomPathStore::InRegistry(tree.Path("registry.reg"));
}

TEST(CustomPathValue, PathFollowedByItsMarker) {
  EXPECT_EQ(CustomPathValue({QStringLiteral("/tmp"), true}), QStringLiteral("/tmp<!-1->"));
  EXPECT_EQ(CustomPathValue({QStringLiteral("/a b"), false}), QStringLiteral("/a b<!-0->"));
  // The second path holds ";" and "=", which have a meaning in INI files, and must still come back
  // unchanged.
  for (const CustomPath& path :
       {CustomPath{QStringLiteral("/x"), true}, CustomPath{QStringLiteral("/Data;=x"), false}})
    EXPECT_EQ(ParseCustomPathValue(CustomPathValue(path)), path);
}

TEST(CanStoreCustomPath, RefusesWhatTheFormatCannotHoldBack) {
  EXPECT_TRUE(CanStoreCustomPath(QStringLiteral("/srv/data")));
  EXPECT_TRUE(CanStoreCustomPath(QStringLiteral("/a=b;c")));
  EXPECT_FALSE(CanStoreCustomPath(QString()));
  // Parsing ends the path at the first marker, so this one would come back as "/odd". A line
  // break, as in the next check, would split the line of the INI file.
  EXPECT_FALSE(CanStoreCustomPath(QStringLiteral("/odd<!-1->name")));
  EXPECT_FALSE(CanStoreCustomPath(QStringLiteral("/two\nlines")));
}

TEST(CustomPathStore, PortableFileHoldsTheExactFormat) {
  testing::TempTree tree;
  const CustomPathStore store =
      CustomPathStore::InPortableFolder(QString::fromStdString(tree.Root()));
  EXPECT_EQ(store.IniPath(), QString::fromStdString(tree.Path("Trawlix_Excluded.ini")));
  ASSERT_TRUE(store.Save({{QStringLiteral("/srv/b"), true}, {QStringLiteral("/home/A"), false}}));
  // Sorting puts /home/A before /srv/b, so the entry given second gets the name 0 and the first
  // one gets 1.
  EXPECT_EQ(FileBytes(tree.Path("Trawlix_Excluded.ini")),
            QByteArray("[CustomExPath]\r\n0=/home/A<!-0->\r\n1=/srv/b<!-1->\r\n\r\n"));
}

TEST(CustomPathStore, RegistryKeyHoldsTheExactFormat) {
  testing::TempTree tree;
  const CustomPathStore store = CustomPathStore::InRegistry(tree.Path("registry.reg"));
  ASSERT_TRUE(store.Save({{QStringLiteral("/srv/b"), true}, {QStringLiteral("/home/A"), false}}));
  // Read through TRegistry instead of Load, so that a mistake made alike in writing and reading
  // cannot cancel itself out.
  platform::TRegistry registry(tree.Path("registry.reg"));
  ASSERT_TRUE(registry.OpenKeyReadOnly(kCustomPathsKey));
  EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(registry.ReadString("0"), std::optional<std::string>("/home/A<!-0->"));
  EXPECT_EQ(registry.ReadString("1"), std::optional<std::string>("/srv/b<!-1->"));
  const QByteArray bytes = FileBytes(tree.Path("registry.reg"));
  EXPECT_TRUE(bytes.contains("[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\CustomExPath]"))
      << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\"0\"=\"/home/A<!-0->\"")) << bytes.toStdString();
}

TEST(CustomPathStore, SaveSortsWithoutCaseAndDropsRepeatsInBothModes) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    testing::TempTree tree;
    const CustomPathStore store = MakeStore(tree, c.portable);
    ASSERT_TRUE(store.Save({{QStringLiteral("/srv/b"), true},
                            {QStringLiteral("/SRV/A"), false},
                            {QStringLiteral("/srv/a"), false},  // the same value without case
                            {QStringLiteral("/srv/b"), false},  // differs in its marker: kept
                            {QStringLiteral("/srv/b"), true}}));
    // Repeats are found by the whole value, marker included. "/srv/a<!-0->" equals "/SRV/A<!-0->"
    // without case, and the spelling given first stays. For /srv/b the marker decides the order, 0
    // before 1, so five entries become three.
    EXPECT_EQ(store.Load(), (std::vector<CustomPath>{{QStringLiteral("/SRV/A"), false},
                                                     {QStringLiteral("/srv/b"), false},
                                                     {QStringLiteral("/srv/b"), true}}));
    EXPECT_TRUE(store.AnyEnabled());
  }
}

TEST(CustomPathStore, AShorterListLeavesNothingOfALongerOneInBothModes) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    testing::TempTree tree;
    const CustomPathStore store = MakeStore(tree, c.portable);
    ASSERT_TRUE(store.Save({{QStringLiteral("/a"), false},
                            {QStringLiteral("/a"), true},
                            {QStringLiteral("/b"), true}}));
    // Unticking the second "/a" makes it a repeat of the first: the old
    // enabled value must not survive under its old name.
    ASSERT_TRUE(store.Save({{QStringLiteral("/a"), false},
                            {QStringLiteral("/a"), false},
                            {QStringLiteral("/b"), false}}));
    // The first save used the names 0 to 2, the second needs only 0 and 1. Name 2 held the enabled
    // /b: if it stayed, Load would return a third path and AnyEnabled would be true.
    EXPECT_EQ(store.Load(), (std::vector<CustomPath>{{QStringLiteral("/a"), false},
                                                     {QStringLiteral("/b"), false}}));
    EXPECT_FALSE(store.AnyEnabled());
  }
}

TEST(CustomPathStore, EmptyListAndEraseRemoveTheStoreInBothModes) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    testing::TempTree tree;
    const CustomPathStore store = MakeStore(tree, c.portable);
    // Nothing has been saved yet, and a missing store reads as an empty list.
    EXPECT_TRUE(store.Load().empty());
    EXPECT_FALSE(store.AnyEnabled());
    EXPECT_TRUE(store.Erase()) << "erasing a missing store is no failure";

    ASSERT_TRUE(store.Save({{QStringLiteral("/a"), true}}));
    ASSERT_TRUE(store.Save({}));
    EXPECT_TRUE(store.Load().empty());
    // Saved once more, because the empty save has already removed the list and Erase would
    // otherwise have nothing to do.
    ASSERT_TRUE(store.Save({{QStringLiteral("/a"), true}}));
    ASSERT_TRUE(store.Erase());
    EXPECT_TRUE(store.Load().empty());
    // An empty result from Load would also fit a section or key left behind without values, so the
    // stored file is examined itself. FileBytes gives empty bytes for a file that does not exist,
    // which passes too.
    if (c.portable) {
      EXPECT_FALSE(FileBytes(tree.Path(kCustomPathsIniName)).contains("CustomExPath"));
    } else {
      EXPECT_FALSE(platform::TRegistry(tree.Path("registry.reg")).KeyExists(kCustomPathsKey))
          << "the key itself is gone";
    }
  }
}

TEST(CustomPathStore, OtherContentOfTheStoreIsKept) {
  testing::TempTree tree;
  // The old entry is named 5, so writing the new entry 0 does not overwrite it. It disappears only
  // if the whole section is replaced.
  tree.File("Trawlix_Excluded.ini",
            "; notes\r\n[Other]\r\nx=1\r\n[CustomExPath]\r\n5=/old<!-1->\r\n");
  const CustomPathStore portable =
      CustomPathStore::InPortableFolder(QString::fromStdString(tree.Root()));
  ASSERT_TRUE(portable.Save({{QStringLiteral("/new"), false}}));
  // The foreign comment and section keep their text and order. Only blank lines are added, one
  // after the leading comment and one after each section.
  EXPECT_EQ(
      FileBytes(tree.Path("Trawlix_Excluded.ini")),
      QByteArray("; notes\r\n\r\n[Other]\r\nx=1\r\n\r\n[CustomExPath]\r\n0=/new<!-0->\r\n\r\n"));

  const std::string hive = tree.Path("registry.reg");
  {
    // The inner scope ends this object before the store works on the same hive file.
    platform::TRegistry registry(hive);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Velmora\\Trawlix", true));
    registry.WriteString("Location", "/srv");
  }
  const CustomPathStore registryStore = CustomPathStore::InRegistry(hive);
  ASSERT_TRUE(registryStore.Save({{QStringLiteral("/a"), true}}));
  ASSERT_TRUE(registryStore.Erase());
  platform::TRegistry registry(hive);
  // The custom paths are a sub-key of this key, so erasing them must leave the values of the
  // parent alone.
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Velmora\\Trawlix"));
  EXPECT_EQ(registry.ReadString("Location"), std::optional<std::string>("/srv"));
}

TEST(CustomPathStore, AnUnreadableStoreIsNeverReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempTree tree;
  tree.File("Trawlix_Excluded.ini", "[CustomExPath]\r\n0=/keep<!-1->\r\n");
  ASSERT_EQ(::chmod(tree.Path("Trawlix_Excluded.ini").c_str(), 0), 0);
  const CustomPathStore store =
      CustomPathStore::InPortableFolder(QString::fromStdString(tree.Root()));
  // The other sections can be kept only if the file was read first. When reading fails, Save has
  // to report failure and write nothing, or the old content would be lost.
  EXPECT_FALSE(store.Save({{QStringLiteral("/other"), false}}));
  // The rights must come back before the comparison, since FileBytes returns empty bytes for a
  // file it cannot open.
  ASSERT_EQ(::chmod(tree.Path("Trawlix_Excluded.ini").c_str(), 0644), 0);
  EXPECT_EQ(FileBytes(tree.Path("Trawlix_Excluded.ini")),
            QByteArray("[CustomExPath]\r\n0=/keep<!-1->\r\n"));
}

}  // namespace
}  // namespace trawlix
