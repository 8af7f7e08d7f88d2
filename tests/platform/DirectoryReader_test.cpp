// Reading a folder once: every entry with its type, raw byte names, no "."
// or "..", and a clean answer for folders that cannot be read.
#include "platform/DirectoryReader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/FolderHandle.h"
#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

// Fills temporary folders with known entries and compares them with what comes back through a
// folder handle, either in one ReadDirectory() call or in parts from a DirectoryStream.
// ReadEntries() serves the small cases: it opens the folder, reads it and turns the list into a
// map, so that the order of the file system does not matter. The larger tests use the handle
// directly, because they check repeated reads, splitting into parts and the difference between an
// empty folder and a failed read.
std::map<std::string, EntryType> ReadEntries(const std::string& path) {
  const FolderHandle folder = FolderHandle::Open(path);
  DirectoryEntries entries;
  EXPECT_TRUE(ReadDirectory(folder, entries));
  std::map<std::string, EntryType> found;
  for (std::size_t i = 0; i < entries.Size(); ++i)
    found.emplace(std::string(entries.Name(i)), entries.Type(i));
  // The map drops repeated names, so a smaller map means that the list held a duplicate.
  EXPECT_EQ(found.size(), entries.Size()) << "a name was read twice";
  return found;
}

TEST(DirectoryReader, ReadsEveryEntryWithItsType) {
  testing::TempTree tree;
  tree.Folder("sub");
  tree.File("plain.txt", "x");
  tree.File(".hidden");
  tree.Link("plain.txt", "link");
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  // A lone 0xE9 byte at the end is not valid UTF-8; the name must come back byte for byte, without
  // conversion or replacement.
  const std::string bytes = "caf\xE9";  // not UTF-8
  tree.File(bytes);

  const auto found = ReadEntries(tree.Root());
  const std::map<std::string, EntryType> expected = {
      {"sub", EntryType::Directory},   {"plain.txt", EntryType::Regular},
      {".hidden", EntryType::Regular}, {"link", EntryType::SymbolicLink},
      {"pipe", EntryType::Other},      {bytes, EntryType::Regular},
  };
  // Some file systems leave the type to stat; the names must be there anyway.
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [name, type] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(found.count(name));
    if (found.at(name) != EntryType::Unknown) {
      EXPECT_EQ(found.at(name), type);
    }
  }
}

TEST(DirectoryReader, EmptyFolderGivesNoEntries) {
  testing::TempTree tree;
  EXPECT_TRUE(ReadEntries(tree.Root()).empty());
}

TEST(DirectoryReader, ClosedHandleIsAFailure) {
  DirectoryEntries entries;
  // The list starts with an entry on purpose: a failed read must also clear what an earlier one
  // left behind.
  entries.Add("stale", EntryType::Regular);
  EXPECT_FALSE(ReadDirectory(FolderHandle::Open("/nonexistent/trawlix"), entries));
  EXPECT_TRUE(entries.Empty());
}

TEST(DirectoryReader, ReadsTheSameHandleTwice) {
  testing::TempTree tree;
  tree.File("a");
  tree.File("b");
  const FolderHandle folder = FolderHandle::Open(tree.Root());
  DirectoryEntries first, second;
  ASSERT_TRUE(ReadDirectory(folder, first));
  // An open folder keeps its read position, and the first read leaves it at the end. The second
  // read finds both files only if it starts from the beginning again.
  ASSERT_TRUE(ReadDirectory(folder, second));
  EXPECT_EQ(first.Size(), 2u);
  EXPECT_EQ(second.Size(), 2u);
}

TEST(DirectoryReader, ManyEntriesInOneFolder) {
  testing::TempTree tree;
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i)
    tree.File("entry-" + std::to_string(i));
  const FolderHandle folder = FolderHandle::Open(tree.Root());
  DirectoryEntries entries;
  ASSERT_TRUE(ReadDirectory(folder, entries));
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.Size(); ++i)
    names.emplace(entries.Name(i));
  // The set drops repeated names, so 20000 here means that many distinct names and not just that
  // many entries.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kCount));
  EXPECT_TRUE(names.count("entry-0"));
  EXPECT_TRUE(names.count("entry-" + std::to_string(kCount - 1)));
}

TEST(DirectoryReader, AStreamGivesTheEntriesOfAWholeReadInParts) {
  testing::TempTree tree;
  constexpr int kCount = 5000;  // several kernel reads
  for (int i = 0; i < kCount; ++i)
    tree.File("entry-" + std::to_string(i));
  tree.Folder("sub");
  const FolderHandle folder = FolderHandle::Open(tree.Root());
  DirectoryEntries whole;
  ASSERT_TRUE(ReadDirectory(folder, whole));
  // After a whole read the stream still starts at the beginning.
  DirectoryStream stream(folder);
  DirectoryEntries part;
  std::vector<std::pair<std::string, EntryType>> streamed;
  int parts = 0;
  // The same list is passed in each round and must hold only the new part afterwards; entries left
  // from the round before would make the total too large.
  while (stream.Next(part)) {
    ++parts;
    EXPECT_FALSE(part.Empty());
    for (std::size_t i = 0; i < part.Size(); ++i)
      streamed.emplace_back(part.Name(i), part.Type(i));
  }
  // Next() returns false both at the end and on failure; Failed() tells the two apart.
  EXPECT_FALSE(stream.Failed());
  EXPECT_GT(parts, 1);
  // Both sides hold 5001 entries, the files and "sub". They are compared index by index, so the
  // stream must also keep the order of the whole read.
  ASSERT_EQ(streamed.size(), whole.Size());
  for (std::size_t i = 0; i < whole.Size(); ++i) {
    EXPECT_EQ(streamed[i].first, whole.Name(i));
    EXPECT_EQ(streamed[i].second, whole.Type(i));
  }
  EXPECT_FALSE(stream.Next(part)) << "the end stays the end";

  const FolderHandle missing = FolderHandle::Open("/nonexistent/trawlix");
  DirectoryStream closed(missing);
  // A stream over a handle that did not open gives no part either, but it counts as failed, unlike
  // the empty folder below.
  EXPECT_FALSE(closed.Next(part));
  EXPECT_TRUE(closed.Failed());
  testing::TempTree empty;
  const FolderHandle emptyFolder = FolderHandle::Open(empty.Root());
  DirectoryStream none(emptyFolder);
  EXPECT_FALSE(none.Next(part));
  EXPECT_FALSE(none.Failed()) << "an empty folder is read, not failed";
}

TEST(DirectoryReader, KeepOnlyKeepsOrderAndNames) {
  DirectoryEntries entries;
  entries.Add("a", EntryType::Regular);
  entries.Add("b", EntryType::Directory);
  entries.Add("c", EntryType::Unknown);
  entries.Add("d", EntryType::Directory);
  // The predicate gets an index and looks into the list while it is being filtered, so entry i
  // must still be in place when i is asked about. "a" at 0 is dropped, and b, c and d move from 1,
  // 2 and 3 to 0, 1 and 2.
  entries.KeepOnly([&](std::size_t i) { return entries.Type(i) != EntryType::Regular; });
  ASSERT_EQ(entries.Size(), 3u);
  EXPECT_EQ(entries.Name(0), "b");
  EXPECT_EQ(entries.Name(1), "c");
  EXPECT_EQ(entries.Name(2), "d");
}

}  // namespace
}  // namespace trawlix::platform
