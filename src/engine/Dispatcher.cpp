// The plain queue dispatcher: a locked FIFO of tasks and a wait-for-work loop.
#include "engine/Dispatcher.h"

#include <algorithm>
#include <utility>

namespace trawlix {

QueueDispatcher::QueueDispatcher() : owner_(std::this_thread::get_id()) {}

void QueueDispatcher::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  arrived_.notify_all();
}

bool QueueDispatcher::RunOne() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  if (task) task();
  return true;
}

void QueueDispatcher::ProcessPending() {
  if (!IsOwnerThread()) return;
  // Only what is queued now: a task that posts again must not keep us here.
  std::size_t pending;
  {
    std::lock_guard lock(mutex_);
    pending = queue_.size();
  }
  while (pending-- > 0 && RunOne()) {
  }
}

void QueueDispatcher::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (RunOne()) continue;
    // `done` may also turn true without a task (another thread's flag), so
    // the wait wakes now and then to ask again.
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !queue_.empty(); });
  }
}

bool QueueDispatcher::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (RunOne()) continue;
    std::unique_lock lock(mutex_);
    const auto wake =
        std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    arrived_.wait_until(lock, wake, [this] { return !queue_.empty(); });
    if (std::chrono::steady_clock::now() >= deadline && queue_.empty()) return done();
  }
  return true;
}

}  // namespace trawlix
