// The seam by which the search component hands work to its owner's thread:
// the owner supplies a Dispatcher, the worker posts the end of a threaded
// search through it, and StopSearch keeps it served while it waits for the
// event lock. QueueDispatcher is the plain loop for the CLI and the tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace trawlix {

class Dispatcher {
 public:
  virtual ~Dispatcher() = default;

  // Runs `task` later on the owner's thread. Safe to call from any thread.
  virtual void Post(std::function<void()> task) = 0;

  // Runs what is queued now. Only the owner's thread serves its queue; a call
  // from any other thread does nothing.
  virtual void ProcessPending() = 0;
};

// A locked queue served by the thread that created it. Tasks run in the order
// they were posted.
class QueueDispatcher final : public Dispatcher {
 public:
  QueueDispatcher();

  void Post(std::function<void()> task) override;
  void ProcessPending() override;

  // Serves the queue on the calling (owner's) thread until `done` answers
  // true; `done` is asked before every wait and after every task.
  void RunUntil(const std::function<bool()>& done);

  // Like RunUntil, but gives up after `limit`; answers whether `done` held.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

 private:
  // Takes one task (or none) and runs it outside the lock.
  bool RunOne();

  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace trawlix
