#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHost.h"

namespace Engine {

struct RoutineState {
  Routine::Handle handle;
  // The host, while it exists.
  std::weak_ptr<RoutineHost* const> host;
  const RoutineHost* hostKey = nullptr;
  uint64_t suspendedFrame = 0;
  bool done = false;
  bool stopRequested = false;
  bool running = false;  // inside resume right now
  std::weak_ptr<RoutineState> parent;  // waiting for this one to end
};

// Runs every started routine. The frame loop calls the passes; a routine is never
// resumed in the frame pass in which it suspended (end-of-frame waits excepted).
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Where failures go (a routine's exception, a start on a host that cannot run it).
  void SetErrorReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  RoutineHandle Start(RoutineHost* host, Routine routine);
  // Starts a child of `parent` and reports whether it is still running.
  bool StartChild(RoutineState& parent, Routine::Handle child);
  void Stop(const RoutineHandle& handle);
  void StopAll(const RoutineHost* host);

  void ResumeFixed();
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();

  size_t RunningCount() const;
  // The running runtime's scheduler; null when none runs (defined with the runtime).
  static RoutineScheduler* Current();

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(const std::shared_ptr<RoutineState>& s);
  void Compact();
  void Begin(RoutineState& s);
  std::shared_ptr<RoutineState> Launch(RoutineHost* host, Routine::Handle h);
  void Report(const std::string& message) const;
  static bool HostAlive(const RoutineState& s) { return !s.host.expired(); }

  std::vector<std::shared_ptr<RoutineState>> routines_;
  int passDepth_ = 0;
  std::function<void(const std::string&)> report_;
};

}  // namespace Engine
