#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

// Deferred calls on the main thread, drained once per frame by the loop in posting
// order. Calls posted while draining run in the next drain, so a call never nests
// inside another.
class DispatchQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs what was queued when the drain began; returns how many ran.
  size_t Drain();
  size_t Pending() const;
  // Where a failing call is reported.
  void SetErrorReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  // The main thread's queue (the running runtime's); null when none runs (defined with
  // the runtime).
  static DispatchQueue* Main();

 private:
  std::function<void(const std::string&)> report_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace Engine
