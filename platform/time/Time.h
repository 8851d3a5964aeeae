#pragma once
#include <cstdint>

namespace Engine {

// The game's clocks. The frame loop sets them; game code only reads them (and sets the
// time scale and the fixed step). Nothing else in the program reads an OS clock, so a
// headless run with a fixed frame is reproducible bit for bit.
class Time {
 public:
  // Scaled frame time (the fixed step inside FixedUpdate and physics).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // Scaled seconds since start-up (the clock that seconds-waits use).
  static double GameTime();
  static double UnscaledTime();
  static double FixedTime();
  // Monotonic seconds since start-up: the real clock on a device, the sum of unscaled
  // frame times when the loop runs on the virtual clock (headless).
  static double RealtimeSinceStartup();
  // Milliseconds since the Unix epoch: the system clock on a device, a fixed virtual
  // epoch plus the unscaled time on the virtual clock.
  static int64_t WallClockMilliseconds();
  static uint64_t FrameCount();
  static bool InFixedStep();

  // Largest scaled time one frame may advance; longer hitches are cut.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  static constexpr int64_t kVirtualEpochMs = 1798761600000;  // 2027-01-01T00:00:00Z

  // --- used by the frame loop and backends ---
  static void Reset();
  static void UseSystemClock(bool enabled);
  static bool UsesSystemClock();
  static void SetVirtualEpochMilliseconds(int64_t ms);
  static void BeginFrame(float unscaledDelta);
  // Advances to the next fixed step if one is due this frame; false when caught up.
  static bool BeginFixedStep();
  static void EndFixedStep();
};

}  // namespace Engine
