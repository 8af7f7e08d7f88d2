// Exclusion entries: the wildcard comparison, name/extension splitting,
// folder suffixes and drives.
#include "engine/FileNameMatching.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

TEST(MaskMatch, Table) {
  struct Case {
    const char* text;
    const char* mask;
    bool expected;
  } cases[] = {
      {"abc", "abc", true},
      {"ABC", "abc", true},
      {"abc", "a?c", true},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"ab", "ab??", true},
      {"ab", "ab*?*", true},
      {"abcdef", "ab*z", true},  // "*" ends the comparison
      {"", "", true},
      {"", "*", true},
      {"x", "", false},
      {"\xC3\x89", "\xC3\xA9", false},  // only ASCII letters compare without case
  };
  for (const Case& c : cases) {
    // The first operand has to be a std::string, since two character pointers cannot be added.
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.mask);
    EXPECT_EQ(MaskMatch(c.text, c.mask), c.expected);
  }
}

// Name and extension are compared separately, split at the last dot. Over the whole string the "*"
// of "*.tmp" would end the comparison and let "a.tmpx" through; here the extension "tmpx" is held
// against "tmp" and fails.
TEST(FileNameMatchesMask, Table) {
  struct Case {
    const char* name;
    const char* mask;
    bool expected;
  } cases[] = {
      {"a.tmp", "*.tmp", true},
      {"A.TMP", "*.tmp", true},
      {"a.tmpx", "*.tmp", false},
      {"readme.txt", "readme", true},  // no extension in the mask: any extension
      {"readme.doc", "readme", true},
      {"readmes.doc", "readme", false},
      {"readme", "*.", true},  // "*." only names without an extension
      {"readme.txt", "*.", false},
      {"abc.txt", "ab*z.txt", true},
      {"archive.tar.gz", "*.gz", true},
      {"archive.tar.gz", "archive.tar.*", true},
      {"x.c", "?.c", true},
      {"xy.c", "?.c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
    EXPECT_EQ(FileNameMatchesMask(c.name, c.mask), c.expected);
  }
}

TEST(ExclusionMatches, Table) {
  struct Case {
    const char* name;
    const char* folder;
    const char* file;
    const char* entry;
    bool expected;
  } cases[] = {
      {"mask in every folder", "/home/u/", "a.tmp", "*.tmp", true},
      {"mask, other extension", "/home/u/", "a.txt", "*.tmp", false},
      {"folder only: every file of it", "/home/u/build/", "x.o", "build/", true},
      {"folder only: deeper levels count", "/a/b/build/", "x", "/b/build/", true},
      {"folder only: case ignored", "/a/Build/", "x", "build/", true},
      {"folder only: other folder", "/a/builds/", "x", "build/", false},
      {"folder only: a plain suffix, rebuild/ too", "/a/rebuild/", "x", "build/", true},
      {"folder longer than the path", "/b/", "x", "/a/b/", false},
      {"folder and mask", "/src/gen/", "x.c", "gen/*.c", true},
      {"folder and mask, mask fails", "/src/gen/", "x.h", "gen/*.c", false},
      {"any drive applies everywhere", "/tmp/", "a.log", "*:/tmp/*.log", true},
      {"? drive applies everywhere", "/tmp/", "a.log", "?:/tmp/", true},
      {"drive letter never applies", "/tmp/", "a.log", "C:/tmp/*.log", false},
      {"colon is a name character", "/x/", "a:b", "a:b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExclusionMatches(c.folder, c.file, c.entry), c.expected);
  }
}

// The path's drive comes first, the entry's second. A path without a drive passes an empty string,
// which only the wildcard drives accept.
TEST(DriveMatches, Table) {
  EXPECT_TRUE(DriveMatches("", "*:"));
  EXPECT_TRUE(DriveMatches("", "?:"));
  EXPECT_FALSE(DriveMatches("", "C:"));
  EXPECT_TRUE(DriveMatches("c:", "C:"));
  EXPECT_FALSE(DriveMatches("d:", "C:"));
}

// The slash stays with the folder part, so folder and name joined give the path back.
TEST(PathParts, SplitAtTheLastSlash) {
  EXPECT_EQ(FolderPart("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(NamePart("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FolderPart("c.txt"), "");
  EXPECT_EQ(NamePart("dir/"), "");
  EXPECT_EQ(DriveOf("C:/x/"), "C:");
  // The colon is the third character here, so it belongs to a folder name and no drive is found.
  EXPECT_EQ(DriveOf("/x:/"), "");
}

}  // namespace
}  // namespace trawlix
