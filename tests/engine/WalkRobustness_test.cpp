// The walk on hostile trees: symbolic-link cycles, unreadable folders,
// entries vanishing mid-walk, FIFOs, sockets and devices under a content
// search, names that are not UTF-8, trees deeper than PATH_MAX, a folder of
// 100,000 entries, pseudo files whose size reads 0, and GNU find as the
// oracle for what a name search finds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/FindFile.h"
#include "engine/SearchRecorder.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// A bound Unix socket at `path` (its descriptor), or -1.
int BindUnixSocket(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (sock >= 0 && ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

using testing::kModes;
using testing::Mode;

// One search over `location` with `masks`.
struct Search : testing::RecordedSearch {
  explicit Search(const std::string& location, const std::string& masks = "") {
    findFile.Criteria.Files.Location = location;
    findFile.Criteria.Files.FileName = masks;
  }
};

std::multiset<std::string> AsMultiset(const std::vector<std::string>& items) {
  return {items.begin(), items.end()};
}

TEST(WalkRobustness, SymbolicLinkCyclesAreCut) {
  // t/self -> t/ (itself), t/a/up -> .. (its parent), t/a/b/top -> the
  // folder above the target, which holds the target again.
  testing::TempTree tree;
  tree.Folder("t");
  tree.File("t/one.txt");
  tree.Folder("t/a");
  tree.File("t/a/two.txt");
  tree.Folder("t/a/b");
  tree.File("t/a/b/three.txt");
  tree.File("outside.txt");
  tree.Link(".", "t/self");
  tree.Link("..", "t/a/up");
  tree.Link("../../..", "t/a/b/top");
  const std::string t = tree.Path("t/");
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search(t, "*.txt");
    search.Run(mode);
    const std::multiset<std::string> expected = {
        t + "one.txt", t + "a/two.txt", t + "a/b/three.txt",
        // Reached once through the link to the folder above the target.
        t + "a/b/top/outside.txt"};
    EXPECT_EQ(AsMultiset(search.recorder.Matches()), expected);
    // No folder is entered twice through a loop.
    const auto folders = search.recorder.Folders();
    for (const std::string& folder : folders) {
      EXPECT_EQ(folder.find("/self/"), std::string::npos) << folder;
      EXPECT_EQ(folder.find("/up/"), std::string::npos) << folder;
      EXPECT_EQ(folder.find("/top/t/"), std::string::npos) << folder;
    }
  }
}

TEST(WalkRobustness, UnreadableFolderIsSkippedAndSiblingsSearched) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  testing::TempTree tree;
  for (const char* name : {"a", "locked", "z"}) {
    tree.Folder(name);
    tree.File(std::string(name) + "/f.txt");
  }
  tree.Folder("half");  // listable but not enterable
  tree.File("half/g.txt");
  ASSERT_EQ(::chmod(tree.Path("locked").c_str(), 0), 0);
  ASSERT_EQ(::chmod(tree.Path("half").c_str(), 0444), 0);
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search(tree.Root(), "*.txt");
    search.Run(mode);
    EXPECT_EQ(AsMultiset(search.recorder.Matches()),
              (std::multiset<std::string>{tree.Path("a/f.txt"), tree.Path("z/f.txt")}));
  }
}

TEST(WalkRobustness, EntriesVanishingDuringTheWalk) {
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    testing::TempTree tree;
    tree.File("first.txt");
    for (int i = 0; i < 30; ++i) {
      tree.File("f" + std::to_string(i) + ".txt");
      tree.Folder("d" + std::to_string(i));
      tree.File("d" + std::to_string(i) + "/g.txt");
    }
    Search search(tree.Root(), "*.txt");
    // On the first match, remove every other entry of the folder (already
    // read) and half of the subfolders.
    bool removed = false;
    search.recorder.onMatch = [&](TFindFile&, const std::string&, const TSearchRec&,
                                  const TMatchInfo&) {
      if (removed) return;
      removed = true;
      for (int i = 0; i < 30; i += 2) {
        ::unlink(tree.Path("f" + std::to_string(i) + ".txt").c_str());
        ::unlink(tree.Path("d" + std::to_string(i) + "/g.txt").c_str());
        ::rmdir(tree.Path("d" + std::to_string(i)).c_str());
      }
    };
    search.Run(mode);
    // Every reported entry existed when it was reported; the survivors all
    // show up once the removal has happened.
    const auto found = search.recorder.Matches();
    for (int i = 1; i < 30; i += 2)
      EXPECT_EQ(
          std::count(found.begin(), found.end(), tree.Path("d" + std::to_string(i) + "/g.txt")), 1);
    for (int i = 0; i < 30; i += 2)
      EXPECT_EQ(
          std::count(found.begin(), found.end(), tree.Path("d" + std::to_string(i) + "/g.txt")), 0);
    EXPECT_EQ(AsMultiset(found).size(), found.size());
  }
}

TEST(WalkRobustness, SpecialFilesAreNeverOpenedForContent) {
  testing::TempTree tree;
  tree.File("hit.txt", "some needle here");
  tree.File("miss.txt", "nothing");
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  const int sock = BindUnixSocket(tree.Path("sock"));
  ASSERT_GE(sock, 0);
  tree.Link("/dev/zero", "zero");      // endless
  tree.Link("/dev/random", "random");  // may block
  tree.Link("pipe", "to-pipe");
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search(tree.Root());
    search.findFile.Criteria.Content.SetPhrase("needle");
    search.Run(mode);
    EXPECT_EQ(search.recorder.Matches(), std::vector<std::string>{tree.Path("hit.txt")});
  }
  ::close(sock);
}

TEST(WalkRobustness, NonUtf8NamesMatchAndAreReportedAsBytes) {
  testing::TempTree tree;
  const std::string latin1 = "caf\xE9.TXT";
  const std::string broken = "\xFF\xFE.txt";
  tree.File(latin1);
  tree.File(broken);
  tree.File("plain.doc");
  tree.Folder("\xE9t\xE9");
  tree.File("\xE9t\xE9/inside.txt");
  const struct {
    const char* name;
    const char* masks;
    std::multiset<std::string> expected;
  } cases[] = {
      {"by extension",
       "*.txt",
       {tree.Path(latin1), tree.Path(broken), tree.Path("\xE9t\xE9/inside.txt")}},
      {"by question marks", "caf?.txt", {tree.Path(latin1)}},
      {"by the raw byte", "*\xE9*", {tree.Path(latin1)}},
      {"everything",
       "*.*",
       {tree.Path(latin1), tree.Path(broken), tree.Path("plain.doc"),
        tree.Path("\xE9t\xE9/inside.txt")}},
  };
  for (const auto& c : cases) {
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(mode));
      Search search(tree.Root(), c.masks);
      search.Run(mode);
      EXPECT_EQ(AsMultiset(search.recorder.Matches()), c.expected);
    }
  }
  Search search(tree.Root(), "caf?.txt");
  search.Run(Mode::Plain);
  ASSERT_EQ(search.recorder.Entries().size(), 1u);
  EXPECT_EQ(search.recorder.Entries()[0].Name, latin1);
}

// Builds a chain of `depth` folders with long names below `root`, with
// descriptor-relative calls (the path outgrows PATH_MAX on the way).
std::string MakeDeepChain(const std::string& root, int depth, const std::string& fileName) {
  const std::string level(200, 'n');
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = root;
  for (int i = 0; i < depth && fd >= 0; ++i) {
    const std::string name = level + std::to_string(i);
    ::mkdirat(fd, name.c_str(), 0755);
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = child;
    path += name + "/";
  }
  if (fd >= 0) {
    const int file = ::openat(fd, fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) {
      (void)::write(file, "deep content", 12);
      ::close(file);
    }
    ::close(fd);
  }
  return path;
}

TEST(WalkRobustness, TreeDeeperThanPathMax) {
  testing::TempTree tree;
  const std::string bottom = MakeDeepChain(tree.Root(), 40, "bottom.txt");
  ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search(tree.Root(), "bottom.txt");
    search.findFile.Criteria.Content.SetPhrase("content");  // opened relative to its folder
    search.Run(mode);
    EXPECT_EQ(search.recorder.Matches(), std::vector<std::string>{bottom + "bottom.txt"});
    EXPECT_EQ(search.recorder.Folders().size(), 41u);
  }
}

TEST(WalkRobustness, HundredThousandEntriesInOneFolder) {
  testing::TempTree tree;
  constexpr int kCount = 100000;
  const int fd = ::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < kCount; ++i) {
    const std::string name = "e" + std::to_string(i) + (i % 10 == 7 ? ".dat" : ".txt");
    const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
  }
  ::close(fd);
  Search search(tree.Root(), "*.dat;e99999.txt");
  search.Run(Mode::Plain);
  const auto found = search.recorder.Matches();
  EXPECT_EQ(found.size(), static_cast<std::size_t>(kCount / 10 + 1));
  EXPECT_EQ(found.front(), tree.Path("e99999.txt"));  // the later mask first
  EXPECT_EQ(AsMultiset(found).count(tree.Path("e7.dat")), 1u);
}

TEST(WalkRobustness, PseudoFileWithSizeZeroIsReadToItsEnd) {
  struct stat facts {};
  if (::stat("/proc/self/status", &facts) != 0) GTEST_SKIP() << "no /proc here";
  ASSERT_EQ(facts.st_size, 0);
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    // A target inside a pseudo file system is walked.
    Search search("</proc/self/", "status");
    search.findFile.Criteria.Content.SetPhrase("VmPeak");
    search.Run(mode);
    EXPECT_EQ(search.recorder.Matches(), std::vector<std::string>{"/proc/self/status"});
  }
}

TEST(WalkRobustness, PseudoFileSystemsAreNotEnteredFromOutside) {
  struct stat facts {};
  if (::stat("/proc/self", &facts) != 0) GTEST_SKIP() << "no /proc here";
  testing::TempTree tree;
  tree.Link("/proc", "proc-link");
  tree.File("real.txt");
  Search search(tree.Root());
  search.Run(Mode::Plain);
  EXPECT_EQ(search.recorder.Folders(), std::vector<std::string>{tree.Root()});
  EXPECT_EQ(search.recorder.Matches(), std::vector<std::string>{tree.Path("real.txt")});
}

TEST(WalkRobustness, LinksInsideAPseudoFileSystemAreNotFollowed) {
  struct stat proc {};
  if (::stat("/proc/self/task", &proc) != 0) GTEST_SKIP() << "no /proc here";
  // fd/N of a descriptor open on a folder of /proc leads back into /proc: the
  // walk must not follow it, or the result depends on what the process (the
  // search itself included) holds open at the moment.
  const int held = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search("/proc/self/fd/", "*");
    search.Run(mode);
    EXPECT_EQ(search.recorder.Folders(), std::vector<std::string>{"/proc/self/fd/"});
  }
  ::close(held);
}

TEST(WalkRobustness, LinksOutOfAPseudoFileSystemAreNotFollowed) {
  struct stat proc {};
  if (::stat("/proc/self", &proc) != 0) GTEST_SKIP() << "no /proc here";
  // /proc/self/cwd and an open descriptor's fd/N lead to this tree, root to "/".
  testing::TempTree tree;
  tree.Folder("sub");
  tree.File("sub/marker.txt");
  char previous[PATH_MAX];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(tree.Path("sub").c_str()), 0);
  const int held = ::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search search("/proc/self/", "status;marker.txt");
    std::vector<std::string> escaped;
    // The first folder off /proc ends the search, so a faulty walk fails fast
    // instead of reading the whole disk.
    search.recorder.onFolder = [&](TFindFile& sender, const std::string& folder, auto&) {
      struct stat facts {};
      if (::stat(folder.c_str(), &facts) == 0 && facts.st_dev != proc.st_dev) {
        escaped.push_back(folder);
        sender.StopSearch();
      }
    };
    search.Run(mode);
    EXPECT_EQ(escaped, std::vector<std::string>{});
    const std::vector<std::string> matches = search.recorder.Matches();
    EXPECT_NE(std::find(matches.begin(), matches.end(), "/proc/self/status"), matches.end())
        << "the pseudo file system itself is still walked";
    EXPECT_EQ(std::count_if(matches.begin(), matches.end(),
                            [](const std::string& m) { return m.ends_with("marker.txt"); }),
              0);
  }
  ::close(held);
  ASSERT_EQ(::chdir(previous), 0);
}

// Without details wanted, a plain name search skips the look-up of every
// entry: it must still report exactly what the described walk reports, with
// folders told apart through links, dangling links, FIFOs and hidden names.
TEST(WalkRobustness, NamesOnlyWalkFindsWhatTheDescribedWalkFinds) {
  testing::TempTree tree;
  tree.Folder("dir");
  tree.File("dir/inner.txt");
  tree.File("plain.txt");
  tree.File(".hidden");
  tree.Link("dir", "link-to-dir");
  tree.Link("plain.txt", "link-to-file");
  tree.Link("missing", "dangling");
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  for (const bool withFolders : {false, true}) {
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(NameOf(mode)) + (withFolders ? " with folders" : ""));
      std::multiset<std::string> found[2];
      std::vector<std::uint32_t> folderBits[2];
      for (const bool details : {true, false}) {
        Search search(tree.Root());
        if (withFolders) {
          TFileAttributes attributes = search.findFile.Criteria.Attribute.Attributes();
          attributes.Include(TFileAttribute::ffDirectory);
          search.findFile.Criteria.Attribute.SetAttributes(attributes);
        }
        search.findFile.MatchDetailsWanted = details;
        search.Run(mode);
        found[details] = AsMultiset(search.recorder.Matches());
        std::map<std::string, std::uint32_t> bits;
        for (const TSearchRec& entry : search.recorder.Entries())
          bits[entry.Name] = entry.Attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
        for (const auto& [name, bit] : bits)
          folderBits[details].push_back(bit);
      }
      EXPECT_EQ(found[false], found[true]);
      EXPECT_EQ(folderBits[false], folderBits[true]);
      EXPECT_EQ(found[false].count(tree.Path("link-to-dir")), withFolders ? 1u : 0u);
      EXPECT_EQ(found[false].count(tree.Path("dangling")), 1u);
    }
  }
}

// A content search describes each file it reports exactly as a name search
// does (same attributes, size, creation and write times; access times move
// as files are read), finds the phrase at the same place,
// and reports the same files whatever else lies in the folder: links to
// files, FIFOs and devices, dangling links, sockets and unreadable files.
TEST(WalkRobustness, ContentSearchDescribesEntriesAsANameSearchDoes) {
  testing::TempTree tree;
  tree.File("hit.txt", "some needle here");
  tree.File(".hidden-hit", "needle");
  tree.File("read-only-hit", "..needle");
  ASSERT_EQ(::chmod(tree.Path("read-only-hit").c_str(), 0444), 0);
  tree.File("unreadable-hit", "needle");
  ASSERT_EQ(::chmod(tree.Path("unreadable-hit").c_str(), 0), 0);
  tree.File("miss.txt", "nothing");
  tree.File("short", "need");
  // The phrase in the second window of a large file.
  std::string large(70000, 'x');
  large.replace(65000, 6, "needle");
  tree.File("large.bin", large);
  {
    const int fd = ::open(tree.Path("sparse").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "needle", 6, 1 << 20), 6);
    ::close(fd);
  }
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  const int sock = BindUnixSocket(tree.Path("sock"));
  ASSERT_GE(sock, 0);
  tree.Link("hit.txt", "link-to-hit");
  tree.Link("pipe", "link-to-pipe");
  tree.Link("/dev/null", "link-to-null");
  tree.Link("nowhere", "dangling");
  tree.Folder("sub");
  tree.File("sub/deep-hit", "needle");

  std::vector<std::string> expected = {
      tree.Path(".hidden-hit"),  tree.Path("hit.txt"),       tree.Path("large.bin"),
      tree.Path("link-to-hit"),  tree.Path("read-only-hit"), tree.Path("sparse"),
      tree.Path("sub/deep-hit"),
  };
  // Permissions do not keep root out.
  if (::geteuid() == 0) expected.push_back(tree.Path("unreadable-hit"));
  std::sort(expected.begin(), expected.end());
  // Positions count from the start of the 61,440-byte window they are in.
  const std::map<std::string, std::int32_t> expectedPositions = {
      {tree.Path("hit.txt"), 5},
      {tree.Path("read-only-hit"), 2},
      {tree.Path("large.bin"), 65000 % 61440},
      {tree.Path("link-to-hit"), 5},
      {tree.Path("sparse"), (1 << 20) % 61440},
  };

  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    Search names(tree.Root());
    names.Run(mode);
    std::map<std::string, TSearchRec> described;
    for (const TSearchRec& entry : names.recorder.Entries())
      described.emplace(entry.Name, entry);

    Search content(tree.Root());
    content.findFile.Criteria.Content.SetPhrase("needle");
    std::map<std::string, std::int32_t> positions;
    content.recorder.onMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                                   const TMatchInfo& info) {
      positions[folder + entry.Name] = info.ContentPosition;
    };
    content.Run(mode);
    std::vector<std::string> found = content.recorder.Matches();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);

    for (const TSearchRec& entry : content.recorder.Entries()) {
      SCOPED_TRACE(entry.Name);
      const auto it = described.find(entry.Name);
      ASSERT_NE(it, described.end());
      const TSearchRec& byName = it->second;
      EXPECT_EQ(entry.Attr, byName.Attr);
      EXPECT_EQ(entry.Size, byName.Size);
      EXPECT_EQ(entry.Time, byName.Time);
      EXPECT_EQ(entry.FindData.dwFileAttributes, byName.FindData.dwFileAttributes);
      EXPECT_EQ(entry.FindData.ftCreationTime, byName.FindData.ftCreationTime);
      EXPECT_EQ(entry.FindData.ftLastWriteTime, byName.FindData.ftLastWriteTime);
      EXPECT_EQ(entry.FindData.nFileSizeHigh, byName.FindData.nFileSizeHigh);
      EXPECT_EQ(entry.FindData.nFileSizeLow, byName.FindData.nFileSizeLow);
      EXPECT_EQ(entry.FindData.cFileName, byName.FindData.cFileName);
    }
    for (const auto& [path, position] : expectedPositions) {
      SCOPED_TRACE(path);
      EXPECT_EQ(positions[path], position);
    }
  }
  ::close(sock);
}

// GNU find as the oracle: on a generated tree, a name search finds exactly
// what `find -iname` finds (files only: folders fail the default attributes).
std::set<std::string> FindOracle(const std::string& root, const std::string& pattern) {
  const std::string command =
      "LC_ALL=C find '" + root + "' -mindepth 1 ! -type d -iname '" + pattern + "' -print0";
  std::set<std::string> found;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return found;
  std::string current;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\0') {
      found.insert(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(c));
    }
  }
  ::pclose(pipe);
  return found;
}

TEST(WalkRobustness, NameSearchFindsWhatGnuFindFinds) {
  if (std::system("find --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "GNU find missing";
  testing::TempTree tree;
  std::mt19937 random(20240611);
  const char* stems[] = {"Alpha", "beta", "GAMMA", "abc", "aXbYc", "readme", ".hidden", "b"};
  const char* extensions[] = {".txt", ".TXT", ".h", ".hpp", "", ".tar.gz", ".c"};
  std::vector<std::string> folders = {""};
  for (int i = 0; i < 1500; ++i) {
    const std::string& parent = folders[random() % folders.size()];
    std::string name =
        std::string(stems[random() % 8]) + std::to_string(i) + extensions[random() % 7];
    if (random() % 6 == 0) {
      tree.Folder(parent + name);
      folders.push_back(parent + name + "/");
    } else {
      tree.File(parent + name);
    }
  }
  const char* patterns[] = {"*.txt", "a*", "*b?c*", "*", "readme*.h", "*.tar.gz", "?eta*"};
  for (const char* pattern : patterns) {
    const std::set<std::string> expected = FindOracle(tree.Path(""), pattern);
    ASSERT_FALSE(expected.empty()) << pattern;
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(pattern) + ", " + NameOf(mode));
      Search search(tree.Root(), pattern);
      search.Run(mode);
      const auto found = search.recorder.Matches();
      EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
      EXPECT_EQ(found.size(), expected.size()) << "a name was reported twice";
    }
  }
}

}  // namespace
}  // namespace trawlix
