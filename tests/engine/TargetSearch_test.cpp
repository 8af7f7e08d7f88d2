// The search target: folders and masks from the criteria texts, the
// subfolder exclusion test, and the per-entry tests on a real fixture tree.
#include "engine/TargetSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileTimes.h"
#include "platform/FolderHandle.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string Cwd() {
  return fs::current_path().string();
}

TEST(SplitList, TrimsDropsEmptyAndRepeated) {
  // Blanks, tabs and line ends around an entry are cut. *.TMP repeats *.tmp in another case and is
  // dropped, so the first spelling and the order of first mention stay.
  EXPECT_EQ(SplitList(" *.tmp ; *.bak;;*.TMP;\t*.c\n"), (Strings{"*.tmp", "*.bak", "*.c"}));
  EXPECT_EQ(SplitList(""), Strings{});
  EXPECT_EQ(SplitList(" ; ;"), Strings{});
  // Paths are split with case kept apart, because /data/A and /data/a can be two folders.
  EXPECT_EQ(SplitList("/data/A;/data/a", /*ignoreCase=*/false), (Strings{"/data/A", "/data/a"}));
}

TEST(TakeRecursionMarker, OnlyTheFirstCharacter) {
  // A leading < answers false and a leading > answers true, whatever the default; any other start
  // leaves the default and the text alone. Of "<>/x" only the < is taken, and the rest keeps its
  // >.
  struct Case {
    const char* entry;
    bool defaultRecursive;
    bool expected;
    const char* rest;
  } cases[] = {
      {"", true, true, ""},         {"", false, false, ""},   {"</x", true, false, "/x"},
      {">/x", false, true, "/x"},   {"/x", true, true, "/x"}, {"/x", false, false, "/x"},
      {"<>/x", true, false, ">/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The function removes the marker from the string it is given, so each row works on a copy
    // that can be checked afterwards.
    std::string entry = c.entry;
    EXPECT_EQ(TakeRecursionMarker(entry, c.defaultRecursive), c.expected);
    EXPECT_EQ(entry, c.rest);
  }
}

TEST(ExpandFileName, LexicalAbsolutePaths) {
  // The work is done on the text alone, so these folders need not exist. A trailing slash
  // survives, as in /a/b/, but none is added: /a/b/.. gives /a. Steps above the root stay at the
  // root, and an empty path stays empty instead of becoming the current directory.
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"", ""},        {"/", "/"},        {"/a/b/../c/./d", "/a/c/d"}, {"/a//b/", "/a/b/"},
      {"/../..", "/"}, {"/a/b/..", "/a"}, {"rel/x", Cwd() + "/rel/x"}, {".", Cwd()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExpandFileName(c.path), c.expected);
  }
}

TEST(BuildTargets, LocationsAndMasks) {
  TSearchCriteria criteria;
  criteria.Files.Location = "/;/srv/Data";
  criteria.Files.FileName = "*.tmp ; *.bak";
  criteria.Files.MinLevel = 2;
  criteria.Files.MaxLevel = 5;
  const TTargetSearch target(criteria);
  const TTargetFolderList& list = target.TargetFolders();
  ASSERT_EQ(list.Count(), 2);
  // Walked from the last index: the first named folder is last.
  EXPECT_EQ(list.Items(1).Folder, "/");
  // The slash is added when the target is built, so a folder and a name can simply be joined.
  EXPECT_EQ(list.Items(0).Folder, "/srv/Data/");
  for (int i = 0; i < 2; ++i) {
    // The masks and both levels come from the criteria as a whole, so each location gets the same
    // ones.
    EXPECT_EQ(list.Items(i).FileMasks, (Strings{"*.tmp", "*.bak"}));
    EXPECT_TRUE(list.Items(i).Recursive);
    EXPECT_EQ(list.Items(i).MinLevel, 2);
    EXPECT_EQ(list.Items(i).MaxLevel, 5);
  }
}

TEST(BuildTargets, Table) {
  struct Case {
    const char* name;
    std::string location;
    std::string fileName;
    bool subfolders;
    Strings included;
    // Expected targets in walk order (last index first).
    Strings folders;
    // The masks and the recursive flags run parallel to folders, one element for each expected
    // target.
    std::vector<Strings> masks;
    std::vector<bool> recursive;
  } cases[] = {
      {"empty file name is *.*", "/a", "", true, {}, {"/a/"}, {{"*.*"}}, {true}},
      {"repeated mask in other case kept once",
       "/a",
       "*.C;*.c",
       true,
       {},
       {"/a/"},
       {{"*.C"}},
       {true}},
      {"< and > markers", "</a;>/b", "*", true, {}, {"/a/", "/b/"}, {{"*"}, {"*"}}, {false, true}},
      {"> beats Subfolders off", ">/a", "*", false, {}, {"/a/"}, {{"*"}}, {true}},
      {"trailing slash merges, masks twice, last decides",
       "/a;</a/",
       "x",
       true,
       {},
       {"/a/"},
       {{"x", "x"}},
       {false}},
      {"case differs: two folders",
       "/a;/A",
       "x",
       true,
       {},
       {"/a/", "/A/"},
       {{"x"}, {"x"}},
       {true, true}},
      {"relative location made absolute",
       "sub/../dir",
       "x",
       true,
       {},
       {Cwd() + "/dir/"},
       {{"x"}},
       {true}},
      {"included lines before locations",
       "/b",
       "*.c",
       true,
       {"</a/*.h", "/b/"},
       {"/a/", "/b/"},
       {{"*.h"}, {"*.*", "*.c"}},
       {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSearchCriteria criteria;
    criteria.Files.Location = c.location;
    criteria.Files.FileName = c.fileName;
    criteria.Files.Subfolders = c.subfolders;
    criteria.Files.Included = c.included;
    const TTargetSearch target(criteria);
    const TTargetFolderList& list = target.TargetFolders();
    // The count is asserted first, because a shorter list would make the index below run out of
    // range.
    ASSERT_EQ(list.Count(), static_cast<int>(c.folders.size()));
    for (std::size_t k = 0; k < c.folders.size(); ++k) {
      // The list is walked from its end, so the expected order is turned round: with two targets,
      // k = 0 reads Items(1) and k = 1 reads Items(0).
      const TTargetFolder& folder = list.Items(list.Count() - 1 - static_cast<int>(k));
      EXPECT_EQ(folder.Folder, c.folders[k]);
      EXPECT_EQ(folder.FileMasks, c.masks[k]);
      EXPECT_EQ(folder.Recursive, c.recursive[k]);
    }
  }
}

TEST(TargetFolderList, IndexAndAddFolder) {
  TTargetFolderList list;
  EXPECT_EQ(list.IndexOfFolder("/a/"), -1);
  TTargetFolder& a = list.AddFolder("/a");
  a.FileMasks.push_back("x");
  TTargetFolder& b = list.AddFolder("/b/");
  // The path is expanded before the lookup, so /a/./ finds /a/. The address must also be the same
  // after /b/ was added, so references to targets have to survive later additions.
  EXPECT_EQ(&list.AddFolder("/a/./"), &a);  // the same folder, unchanged
  EXPECT_EQ(a.FileMasks, Strings{"x"});
  // A new folder goes in at the front: /b/ takes index 0 and pushes /a/ to 1. This is how the
  // folder named first ends up last, where the walk begins.
  EXPECT_EQ(list.IndexOfFolder("/b/"), 0);
  EXPECT_EQ(list.IndexOfFolder("/a/"), 1);
  EXPECT_EQ(&list.Items(0), &b);
  // An empty path stays empty: masks then look in the current directory.
  EXPECT_EQ(list.AddFolder("").Folder, "");
}

TEST(TargetFolderList, IsExcludedPath) {
  TTargetFolderList list;
  // An entry without a trailing slash also covers longer names that merely begin with it. Ending
  // it with a slash, as in /etc/ssl/, limits it to what lies below that folder.
  list.ExcludedPaths = {"/usr/Win", "/etc/ssl/", ""};
  struct Case {
    const char* path;
    bool expected;
  } cases[] = {
      {"/usr/Windows", true},   {"/usr/winamp", true},  // plain prefix, any case
      {"/usr/Wi", false},       {"/etc/ssl", false},    // shorter than the entry
      {"/etc/ssl/certs", true}, {"/home", false},       // the empty entry excludes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(list.IsExcludedPath(c.path), c.expected);
  }
}

TEST(TargetFolderList, IsExcludedFile) {
  TTargetFolderList list;
  // The entry cache/ can only be met by the folder part, since the file's name has no slash. The
  // test must therefore look at the folder as well as the name.
  list.ExcludedFiles = {"*.tmp", "", "cache/"};
  EXPECT_TRUE(list.IsExcludedFile("/x/", "a.TMP"));
  EXPECT_TRUE(list.IsExcludedFile("/x/cache/", "a.txt"));
  EXPECT_FALSE(list.IsExcludedFile("/x/", "a.txt"));  // the empty entry excludes nothing
}

TEST(TargetSearch, ContentSearchDropsFoldersFromTheCopy) {
  TSearchCriteria criteria;
  criteria.Attribute.SetAttributes({TFileAttribute::ffArchive, TFileAttribute::ffDirectory});
  const TTargetSearch withoutPhrase(criteria);
  EXPECT_EQ(withoutPhrase.Attribute().AttributeMask(), 0x30);
  criteria.Content.SetPhrase("x");
  const TTargetSearch withPhrase(criteria);
  // Archive and directory together make 0x30. With a phrase the directory bit goes and leaves
  // 0x20, as a folder has no contents to search. The last check shows that only the target's copy
  // changed, so the caller's criteria can be used again.
  EXPECT_EQ(withPhrase.Attribute().AttributeMask(), 0x20);
  EXPECT_EQ(criteria.Attribute.AttributeMask(), 0x30);
}

// The walk describes an entry beyond its listed name and type only when a
// test reads more: the attribute word past folder and hidden, sizes, times,
// contents.
TEST(TargetSearch, NeedsEntryDetailsOnlyForTestsThatReadThem) {
  const struct {
    const char* name;
    void (*change)(TSearchCriteria&);
    bool needed;
  } cases[] = {
      {"names and the default attribute set", [](TSearchCriteria&) {}, false},
      {"folders too",
       [](TSearchCriteria& c) {
         // With all five attributes in the set no value of the tested bits can fail, so there is
         // nothing to look up.
         c.Attribute.SetAttributes({TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                                    TFileAttribute::ffHidden, TFileAttribute::ffSystem,
                                    TFileAttribute::ffDirectory});
       },
       false},
      {"read-only left out of the set",
       [](TSearchCriteria& c) {
         // Once read-only is left out, a read-only file must fail, so the walk has to find out
         // that bit for each entry. In the default set either value passes.
         c.Attribute.SetAttributes(
             {TFileAttribute::ffArchive, TFileAttribute::ffHidden, TFileAttribute::ffSystem});
       },
       true},
      {"exact attribute match", [](TSearchCriteria& c) { c.Attribute.SetExactMatch(true); }, true},
      {"an attribute that must be set",
       [](TSearchCriteria& c) { c.AttributeEx.SetHidden(TFileAttributeStatus::fsSet); }, true},
      {"an attribute that must be clear",
       [](TSearchCriteria& c) { c.AttributeEx.SetCompressed(TFileAttributeStatus::fsUnset); },
       true},
      {"a minimum size", [](TSearchCriteria& c) { c.Size.Min = 1; }, true},
      {"a maximum size", [](TSearchCriteria& c) { c.Size.Max = 1; }, true},
      {"a time bound", [](TSearchCriteria& c) { c.TimeStamp.AccessedBefore = 0.5; }, true},
      {"a phrase", [](TSearchCriteria& c) { c.Content.SetPhrase("x"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSearchCriteria criteria;
    c.change(criteria);
    // The answer follows from the criteria alone; no folder is opened and no entry is looked at.
    EXPECT_EQ(TTargetSearch(criteria).NeedsEntryDetails(), c.needed);
  }
}

// ---- Matches on a fixture tree ----

class TargetSearchMatches : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so it needs a string it may change.
    // Each test gets a new folder of its own.
    std::string pattern = (fs::temp_directory_path() / "trawlix-target-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    // The slash is part of root_, because the tests join it directly with a file name.
    root_ += "/";
    // The later checks rely on this text: it is 18 bytes long and the phrase starts at position 6.
    Write("a.txt", "hello needle world");
    Write("b.log", "no match here");
    // 2048 bytes is twice the maximum of 1024 that the size case sets.
    Write("big.bin", std::string(2048, 'x'));
    fs::create_directory(root_ + "sub");
    ::mkfifo((root_ + "pipe").c_str(), 0600);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& content) {
    // The stream is a temporary, so it is closed at the end of this statement and the whole
    // content is in the file before a test asks for its size.
    std::ofstream(root_ + name, std::ios::binary) << content;
  }

  // The entry as the walk fills it.
  TSearchRec Entry(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat((root_ + name).c_str(), &st), 0);
    TSearchRec rec;
    rec.Name = name;
    std::uint32_t attr = 0;
    // A regular file gets 0x20, a folder 0x10 and a FIFO the system bit 0x04, so with the default
    // attribute set only the folder is refused.
    if (S_ISDIR(st.st_mode)) attr |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISREG(st.st_mode)) attr |= FILE_ATTRIBUTE_ARCHIVE;
    if (S_ISFIFO(st.st_mode)) attr |= FILE_ATTRIBUTE_SYSTEM;
    rec.Attr = attr;
    rec.Size = static_cast<std::uint32_t>(st.st_size);
    // The attribute word and the size are stored twice, in the record and in its FindData, and the
    // two must agree. Only the low 32 bits of the size are filled, which is enough for these small
    // files.
    rec.FindData.dwFileAttributes = attr;
    rec.FindData.nFileSizeLow = static_cast<std::uint32_t>(st.st_size);
    rec.FindData.ftLastWriteTime = platform::TimespecToFileTime(st.st_mtim);
    // struct stat has no creation time in POSIX, so the last write time stands in for it.
    rec.FindData.ftCreationTime = rec.FindData.ftLastWriteTime;
    rec.FindData.ftLastAccessTime = platform::TimespecToFileTime(st.st_atim);
    return rec;
  }

  std::string root_;
};

TEST_F(TargetSearchMatches, RecordsEveryTestAndFindsContent) {
  TSearchCriteria criteria;
  // Case is ignored by default, so this phrase in capitals must find the lower-case word in a.txt.
  criteria.Content.SetPhrase("NEEDLE");
  const TTargetSearch target(criteria);
  TMatchInfo info;
  info.ContentPosition = 99;  // stale values never leak into a new answer
  EXPECT_TRUE(target.Matches(root_, Entry("a.txt"), info));
  EXPECT_TRUE(info.SizeMatched && info.AttrMatched && info.AttrExMatched && info.TimeStampMatched &&
              info.NotExcluded && info.ContentMatched);
  EXPECT_EQ(info.ContentPosition, 6);
  EXPECT_EQ(info.Size, 18u);
  EXPECT_EQ(info.Attr, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(info.TimeStamp, 0.0);

  // The same through the open folder.
  const auto folder = platform::FolderHandle::Open(root_);
  TMatchInfo atInfo;
  // With an open folder passed in, the answer and the position must equal those found by the full
  // path.
  EXPECT_TRUE(target.Matches(root_, Entry("a.txt"), atInfo, &folder));
  EXPECT_EQ(atInfo.ContentPosition, 6);

  // The same info is used again after a match, so ContentMatched must be set back to false and not
  // keep its old value.
  EXPECT_FALSE(target.Matches(root_, Entry("b.log"), info));
  EXPECT_TRUE(info.NotExcluded);
  EXPECT_FALSE(info.ContentMatched);
}

TEST_F(TargetSearchMatches, FailedTestsAreRecorded) {
  struct Case {
    const char* name;
    const char* entry;
    void (*configure)(TSearchCriteria&);
    // A pointer to member names the one flag that the row expects to be false, so a single loop
    // can check a different field for each row.
    bool TMatchInfo::*failed;
  } cases[] = {
      {"size", "big.bin", [](TSearchCriteria& c) { c.Size.Max = 1024; }, &TMatchInfo::SizeMatched},
      {"attribute", "sub", [](TSearchCriteria&) {}, &TMatchInfo::AttrMatched},
      {"attribute ex", "a.txt",
       [](TSearchCriteria& c) { c.AttributeEx.SetHidden(TFileAttributeStatus::fsSet); },
       &TMatchInfo::AttrExMatched},
      {"time", "a.txt", [](TSearchCriteria& c) { c.TimeStamp.ModifiedBefore = 1; },
       &TMatchInfo::TimeStampMatched},
      {"exclusion", "a.txt", [](TSearchCriteria& c) { c.Files.Excluded = {"*.TXT"}; },
       &TMatchInfo::NotExcluded},
      {"content of a FIFO", "pipe",
       [](TSearchCriteria& c) {
         // Opening a FIFO for reading normally waits until a writer comes, and here none ever
         // does. If the content test opened it that way, this row would hang and not fail.
         c.Content.SetPhrase("x");
         c.Attribute.SetAttributes(TFileAttributes::FromByte(0x1F));
       },
       &TMatchInfo::ContentMatched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSearchCriteria criteria;
    c.configure(criteria);
    const TTargetSearch target(criteria);
    TMatchInfo info;
    // The overall answer alone would not show which test refused the entry, so the flag is checked
    // as well.
    EXPECT_FALSE(target.Matches(root_, Entry(c.entry), info));
    EXPECT_FALSE(info.*(c.failed));
  }
}

TEST_F(TargetSearchMatches, FoldersMatchOnlyWithDirectoryInTheSet) {
  TSearchCriteria criteria;
  // 0x1F holds all five members, directory included. The same folder is refused in the attribute
  // row above, where the default set lacks that bit.
  criteria.Attribute.SetAttributes(TFileAttributes::FromByte(0x1F));
  const TTargetSearch target(criteria);
  TMatchInfo info;
  EXPECT_TRUE(target.Matches(root_, Entry("sub"), info));
}

}  // namespace
}  // namespace trawlix
