/*
 * Keeps the game's clocks in one static record that all the methods share without locking.
 * BeginFrame advances the unscaled and scaled clocks; the loop then calls BeginFixedStep until it
 * returns false, with EndFixedStep after each true, so that the fixed clock follows the scaled
 * one. Between those two calls the delta getters and GameTime answer with fixed-step values.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

namespace {
struct TimeState {
  float delta = 0, unscaledDelta = 0, scale = 1, fixedDelta = 0.02f;
  double gameTime = 0, unscaledTime = 0, fixedTime = 0;
  uint64_t frames = 0;
  bool inFixed = false;
  bool systemClock = false;
  int64_t virtualEpochMs = Time::kVirtualEpochMs;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
TimeState& S() {
  static TimeState s;
  return s;
}
}  // namespace

float Time::DeltaTime() { return S().inFixed ? S().fixedDelta : S().delta; }
float Time::UnscaledDeltaTime() { return S().inFixed ? S().fixedDelta : S().unscaledDelta; }
float Time::TimeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDelta = std::max(0.0f, seconds); }
double Time::GameTime() { return S().inFixed ? S().fixedTime : S().gameTime; }
double Time::UnscaledTime() { return S().unscaledTime; }
double Time::FixedTime() { return S().fixedTime; }
uint64_t Time::FrameCount() { return S().frames; }
bool Time::InFixedStep() { return S().inFixed; }

double Time::RealtimeSinceStartup() {
  if (S().systemClock)
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - S().start).count();
  return S().unscaledTime;
}

int64_t Time::WallClockMilliseconds() {
  if (S().systemClock)
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  return S().virtualEpochMs + static_cast<int64_t>(S().unscaledTime * 1000.0);
}

void Time::Reset() {
  // Only the choice of clock survives; scale, fixed step and virtual epoch return to their
  // defaults, and a new start point is taken.
  bool clock = S().systemClock;
  S() = TimeState{};
  S().systemClock = clock;
}

void Time::UseSystemClock(bool enabled) { S().systemClock = enabled; }
bool Time::UsesSystemClock() { return S().systemClock; }
void Time::SetVirtualEpochMilliseconds(int64_t ms) { S().virtualEpochMs = ms; }

void Time::BeginFrame(float unscaledDelta) {
  auto& s = S();
  unscaledDelta = std::max(0.0f, unscaledDelta);
  s.unscaledDelta = unscaledDelta;
  // Scaled first, then cut: a 0.5 s hitch advances 1/3 s at scale 1 but the full 0.25 s at scale
  // 0.5. The unscaled clock is not cut.
  s.delta = std::min(unscaledDelta * s.scale, kMaximumDeltaTime);
  s.unscaledTime += unscaledDelta;
  s.gameTime += s.delta;
  ++s.frames;
}

bool Time::BeginFixedStep() {
  auto& s = S();
  // A vanishing step (time scale 0) would never catch up; nothing moves then anyway.
  if (s.fixedDelta < 1e-5f) {
    // Follows the scaled clock, so that no backlog of steps is due when a usable step is set
    // again.
    s.fixedTime = s.gameTime;
    return false;
  }
  // A small tolerance keeps a 0.02 s step from drifting a frame late through rounding.
  if (s.fixedTime + s.fixedDelta > s.gameTime + 1e-7) return false;
  // With 0.02 s steps, a first frame of 0.05 s gives two steps; the remaining 0.01 s counts toward
  // the next frame.
  s.fixedTime += s.fixedDelta;
  s.inFixed = true;
  return true;
}

void Time::EndFixedStep() { S().inFixed = false; }

}  // namespace Engine
