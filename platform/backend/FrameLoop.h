#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Runtime;
class IBackend;

// When each frame of a run ended (after its present), on the steady clock that every
// process on the machine shares, with the process's CPU time at that point. Kept only
// when asked for (benchmarks), so that a plain run measures nothing.
struct FrameTimeline {
  struct Sample {
    double wallSeconds = 0;  // steady clock
    double cpuSeconds = 0;   // user + system time of the whole process
  };
  std::vector<Sample> frames;
  // Writes "first_present <s>" and then one "frame <wall> <cpu>" line per frame.
  bool Write(const std::string& path, std::string& error) const;
};

struct FrameLoopOptions {
  long maxFrames = 0;  // > 0: stop after this many frames
  FrameTimeline* timeline = nullptr;
};

// Runs frames until the backend or the game asks to stop, or `maxFrames` (> 0) have run.
// Returns the number of frames run.
long RunFrames(Runtime& runtime, IBackend& backend, long maxFrames);
long RunFrames(Runtime& runtime, IBackend& backend, const FrameLoopOptions& options);

// One frame: events, the game's step, the present. False, with nothing run, when the
// backend or the game asks to stop (or a stop was requested).
bool RunFrame(Runtime& runtime, IBackend& backend);

// The browser's loop (web build only): RunFrame once per display refresh, called by the
// page's requestAnimationFrame, with `afterFrame` after each. The page owns the loop, so
// this returns to the browser at once and never comes back to the caller; `runtime` and
// `backend` must live for as long as the page does.
void RunFramesInBrowser(Runtime& runtime, IBackend& backend, std::function<void(long frame)> afterFrame);

// Makes RunFrames stop after the current frame. Safe to call from a signal handler, so
// Ctrl+C ends the game through its normal shutdown (which writes the player's records).
void RequestStop();

}  // namespace Engine
