// Volume probes on helper threads with a deadline for the caller.
#include "platform/DriveProbe.h"

#include <sys/statvfs.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace trawlix::platform {
namespace {

struct Probe {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool available = false;
};

// The probes still running, by mount point. Never destroyed: an abandoned
// probe thread may wake up while the program is already ending.
struct RunningProbes {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Probe>> byMountPoint;
};

RunningProbes& Running() {
  static auto* running = new RunningProbes;
  return *running;
}

// The running probe of the mount point, or a new one on its own thread;
// nothing when no thread can be started.
std::shared_ptr<Probe> StartOrJoinProbe(const std::string& mountPoint,
                                        const VolumeSizeReader& reader) {
  RunningProbes& running = Running();
  std::lock_guard lock(running.mutex);
  if (auto it = running.byMountPoint.find(mountPoint); it != running.byMountPoint.end())
    return it->second;
  auto probe = std::make_shared<Probe>();
  try {
    std::thread([probe, mountPoint, reader] {
      const bool available = reader(mountPoint);
      {
        std::lock_guard probeLock(probe->mutex);
        probe->available = available;
        probe->done = true;
      }
      probe->finished.notify_all();
      RunningProbes& all = Running();
      std::lock_guard allLock(all.mutex);
      if (auto it = all.byMountPoint.find(mountPoint);
          it != all.byMountPoint.end() && it->second == probe)
        all.byMountPoint.erase(it);
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  running.byMountPoint.emplace(mountPoint, probe);
  return probe;
}

bool WaitForProbe(Probe& probe, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(probe.mutex);
  probe.finished.wait_until(lock, deadline, [&] { return probe.done; });
  return probe.done && probe.available;
}

}  // namespace

bool ReadVolumeSize(const std::string& mountPoint) {
  struct statvfs facts {};
  return ::statvfs(mountPoint.c_str(), &facts) == 0;
}

bool DriveAvailable(const std::string& mountPoint, std::chrono::milliseconds timeLimit,
                    const VolumeSizeReader& reader) {
  return ProbeDrives({mountPoint}, timeLimit, reader).front();
}

std::vector<bool> ProbeDrives(const std::vector<std::string>& mountPoints,
                              std::chrono::milliseconds timeLimit, const VolumeSizeReader& reader) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  std::vector<std::shared_ptr<Probe>> probes;
  probes.reserve(mountPoints.size());
  for (const std::string& mountPoint : mountPoints)
    probes.push_back(mountPoint.empty() ? nullptr : StartOrJoinProbe(mountPoint, reader));
  std::vector<bool> available;
  available.reserve(probes.size());
  for (const auto& probe : probes)
    available.push_back(probe != nullptr && WaitForProbe(*probe, deadline));
  return available;
}

}  // namespace trawlix::platform
