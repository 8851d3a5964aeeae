/*
 * Collects callables under a mutex and runs them later in batches. Drain swaps the batch out under
 * the lock and calls it unlocked, so a call may itself Post without deadlocking.
 */
#include "platform/routine/DispatchQueue.h"

#include <cstdio>
#include <exception>
#include <string>

namespace Engine {

void DispatchQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

size_t DispatchQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  size_t n = running_.size();
  for (auto& fn : running_) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      // A failing call must not take the others down with it.
      const std::string message = std::string("Dispatched call failed: ") + e.what();
      if (report_) report_(message);
      else std::fprintf(stderr, "%s\n", message.c_str());
    }
  }
  // Clearing keeps the capacity, and the next swap hands this empty buffer to Post.
  running_.clear();
  return n;
}

size_t DispatchQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace Engine
