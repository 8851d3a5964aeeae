#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine {

class Behaviour;

struct RoutineState {
  Routine::Handle handle;
  Ref<Behaviour> host;
  const Behaviour* hostKey = nullptr;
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

  RoutineHandle Start(Behaviour* host, Routine routine);
  // Starts a child of `parent` and reports whether it is still running.
  bool StartChild(RoutineState& parent, Routine::Handle child);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour* host);

  void ResumeFixed();
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();

  size_t RunningCount() const;
  static RoutineScheduler* Current();

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(const std::shared_ptr<RoutineState>& s);
  void Compact();
  void Begin(RoutineState& s);
  std::shared_ptr<RoutineState> Launch(Behaviour* host, Routine::Handle h);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  int passDepth_ = 0;
};

}  // namespace Engine
