// Volume probes: real volumes answer, missing ones do not, and a probe that
// never returns (a dead network mount) costs the caller only its time limit.
#include "platform/DriveProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

using namespace std::chrono_literals;

// A reader that blocks until the test opens the gate, as statvfs does on a
// mount whose server has gone away. Shared, so that an abandoned probe thread
// never outlives what it reads.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> calls{0};

  void Open() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
};

VolumeSizeReader BlockingReader(const std::shared_ptr<Gate>& gate) {
  return [gate](const std::string&) {
    ++gate->calls;
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [&] { return gate->open; });
    return true;
  };
}

TEST(DriveAvailable, RealVolumesAnswerAndMissingOnesDoNot) {
  testing::TempTree tree;
  struct Case {
    const char* name;
    std::string path;
    bool available;
  } cases[] = {
      {"the root volume", "/", true},
      {"a folder on a volume", tree.Root(), true},
      {"a missing folder", tree.Path("gone"), false},
      {"no path at all", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A generous limit: it only guards against a hang.
    EXPECT_EQ(DriveAvailable(c.path, 30s), c.available);
  }
}

TEST(DriveAvailable, AHungProbeCountsAsUnavailableAndIsNotStartedTwice) {
  auto gate = std::make_shared<Gate>();
  const std::string mount = "/hung-probe-mount";
  EXPECT_FALSE(DriveAvailable(mount, 20ms, BlockingReader(gate)));
  EXPECT_FALSE(DriveAvailable(mount, 20ms, BlockingReader(gate)));
  EXPECT_EQ(gate->calls.load(), 1) << "a second thread was sent into the dead mount";

  // Once the mount answers again, probing it works as before.
  gate->Open();
  EXPECT_TRUE(DriveAvailable(mount, 30s, BlockingReader(gate)));
}

TEST(ProbeDrives, AnswersInOrderWhileOneMountHangs) {
  auto gate = std::make_shared<Gate>();
  const VolumeSizeReader reader = [gate, blocking = BlockingReader(gate)](const std::string& path) {
    if (path == "/hanging") return blocking(path);
    return path == "/up";
  };
  const std::vector<bool> answers =
      ProbeDrives({"/up", "/hanging", "", "/down", "/up"}, 50ms, reader);
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true}));
  gate->Open();
}

}  // namespace
}  // namespace trawlix::platform
