#include "platform/routine/DispatchQueue.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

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
      Log::Error(std::string("Dispatched call failed: ") + e.what());
    }
  }
  running_.clear();
  return n;
}

size_t DispatchQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

DispatchQueue* DispatchQueue::Main() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->Dispatch() : nullptr;
}

}  // namespace Engine
