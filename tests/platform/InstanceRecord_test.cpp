// The record of running instances: joining up to the limit, the newest as the
// target of a hand-over, processes that are gone or restarting not counted,
// leaving; and the peer check of a local socket.
#include "platform/InstanceRecord.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/LocalPeer.h"
#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

// The id of a process that has ended (and been reaped).
long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// Writes a record as other processes would have left it.
void WriteRecord(const std::string& path, const std::vector<InstanceEntry>& entries) {
  std::string text;
  for (const InstanceEntry& entry : entries)
    text += std::to_string(entry.Pid) + " " + entry.Endpoint + "\n";
  FILE* file = std::fopen(path.c_str(), "w");
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

TEST(InstanceRecordName, IsStablePerPathAndDiffersBetweenPaths) {
  EXPECT_EQ(InstanceRecordName("/opt/trawlix/trawlix"), InstanceRecordName("/opt/trawlix/trawlix"));
  EXPECT_NE(InstanceRecordName("/opt/trawlix/trawlix"),
            InstanceRecordName("/opt/trawlix2/trawlix"));
  EXPECT_EQ(InstanceRecordName("/x").rfind("Trawlix-", 0), 0u);
  EXPECT_EQ(InstanceRecordName("/x").size(), 8u + 16u);
}

TEST(InstanceRecord, JoinsUpToTheLimitThenNamesTheNewest) {
  testing::TempTree tree;
  const std::string path = tree.Root() + "record";
  // Two live instances (this test's parent and init stand in for them).
  const long parent = static_cast<long>(::getppid());
  WriteRecord(path, {{1, "first"}, {parent, "newest"}});

  InstanceRecord record(path);
  const InstanceJoinResult refused = record.Join(2, "mine");
  EXPECT_FALSE(refused.Joined);
  ASSERT_TRUE(refused.Newest.has_value());
  EXPECT_EQ(refused.Newest->Endpoint, "newest");

  const InstanceJoinResult joined = record.Join(3, "mine");
  EXPECT_TRUE(joined.Joined);
  const std::vector<InstanceEntry> entries = record.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.back().Endpoint, "mine");
  EXPECT_EQ(entries.back().Pid, static_cast<long>(::getpid()));

  record.Leave();
  EXPECT_EQ(record.Entries().size(), 2u);
}

TEST(InstanceRecord, CountsNeitherEndedNorRestartingProcesses) {
  testing::TempTree tree;
  const std::string path = tree.Root() + "record";
  const long parent = static_cast<long>(::getppid());
  struct Case {
    const char* name;
    std::vector<InstanceEntry> before;
    long ignored;
  } cases[] = {
      // A crashed instance never kept its entry out: without the liveness
      // check the program could never start again.
      {"ended process", {{EndedProcessId(), "crashed"}}, 0},
      {"restarting instance", {{parent, "restarting"}}, parent},
      {"damaged lines", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecord(path, c.before);
    if (c.before.empty()) {
      FILE* file = std::fopen(path.c_str(), "w");
      std::fputs("garbage\n-5 x\n\n", file);
      std::fclose(file);
    }
    InstanceRecord record(path);
    const InstanceJoinResult result = record.Join(1, "mine", c.ignored);
    EXPECT_TRUE(result.Joined);
  }
}

// A killed instance leaves its socket behind; the next start removes it, and
// never anything that is not a socket or belongs to a live instance.
TEST(InstanceRecord, TheSocketsOfEndedProcessesAreRemoved) {
  testing::TempTree tree;
  const std::string path = tree.Root() + "record";
  const auto makeSocket = [&](const std::string& name) {
    const std::string socketPath = tree.Root() + name;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return socketPath;
  };
  const std::string stale = makeSocket("killed.socket");
  const std::string live = makeSocket("live.socket");
  const std::string file = tree.Root() + "not-a-socket";
  WriteRecord(file, {});
  const long parent = static_cast<long>(::getppid());
  WriteRecord(path, {{EndedProcessId(), stale}, {EndedProcessId(), file}, {parent, live}});
  InstanceRecord record(path);
  EXPECT_TRUE(record.Join(2, "mine").Joined);
  EXPECT_NE(::access(stale.c_str(), F_OK), 0);
  EXPECT_EQ(::access(live.c_str(), F_OK), 0);
  EXPECT_EQ(::access(file.c_str(), F_OK), 0);
}

TEST(InstanceRecord, ForcedJoinGoesBeyondTheLimitAndAnUnreadableRecordFails) {
  testing::TempTree tree;
  const std::string path = tree.Root() + "record";
  WriteRecord(path, {{static_cast<long>(::getppid()), "silent"}});
  InstanceRecord record(path);
  EXPECT_TRUE(record.Join(1, "mine", 0, true).Joined);
  EXPECT_EQ(record.Entries().size(), 2u);

  InstanceRecord nowhere(tree.Root() + "missing-folder/record");
  EXPECT_TRUE(nowhere.Join(1, "mine").Failed);
}

TEST(LocalPeer, SameUserAtTheOtherEndOfASocketPair) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_TRUE(PeerIsSameUser(ends[0]));
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_FALSE(PeerIsSameUser(-1));
}

}  // namespace
}  // namespace trawlix::platform
