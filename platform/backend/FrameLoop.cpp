/*
 * Runs the game frame by frame: both RunFrames overloads end in one loop over RunFrame, which
 * stops at the frame limit or the first false. A timeline, when given, gets a sample after each
 * completed frame. The stop flag is process-wide and never cleared here, so a run started after a
 * stop request returns 0.
 */
#include "platform/backend/FrameLoop.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/backend/Backend.h"
#include "platform/core/Runtime.h"

namespace Engine {

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

FrameTimeline::Sample Now() {
  FrameTimeline::Sample s;
  s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  rusage u{};
  // Seconds and microseconds are summed apart: 1.25 s user plus 0.5 s system gives 1 + 750000 *
  // 1e-6 = 1.75. On failure cpuSeconds stays 0.
  if (getrusage(RUSAGE_SELF, &u) == 0)
    s.cpuSeconds = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                   static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  return s;
}
}  // namespace

void RequestStop() { g_stopRequested = 1; }

bool RunFrame(Runtime& runtime, IBackend& backend) {
  // Events come before the quit check, so a quit raised while handling them ends the run before
  // another step.
  if (g_stopRequested || !backend.PumpEvents() || runtime.QuitRequested()) return false;
  runtime.Step(backend.FrameDelta());
  backend.Present();
  return true;
}

long RunFrames(Runtime& runtime, IBackend& backend, long maxFrames) {
  FrameLoopOptions options;
  options.maxFrames = maxFrames;
  return RunFrames(runtime, backend, options);
}

long RunFrames(Runtime& runtime, IBackend& backend, const FrameLoopOptions& options) {
  long frames = 0;
  if (options.timeline) options.timeline->frames.reserve(options.maxFrames > 0 ? options.maxFrames : 4096);
  while (options.maxFrames <= 0 || frames < options.maxFrames) {
    if (!RunFrame(runtime, backend)) break;
    if (options.timeline) options.timeline->frames.push_back(Now());
    ++frames;
  }
  return frames;
}

bool FrameTimeline::Write(const std::string& path, std::string& error) const {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = "cannot write '" + path + "'";
    return false;
  }
  std::fprintf(f, "first_present %.6f\n", frames.empty() ? 0.0 : frames.front().wallSeconds);
  for (const Sample& s : frames) std::fprintf(f, "frame %.6f %.6f\n", s.wallSeconds, s.cpuSeconds);
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot finish writing '" + path + "'";
  return ok;
}

}  // namespace Engine
