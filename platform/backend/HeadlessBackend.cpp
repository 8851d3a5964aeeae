/*
 * Runs the game with no window or devices: each step is 1/60 s whatever the wall clock says, and
 * pacing only delays Present.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
class HeadlessBackend final : public IBackend {
 public:
  explicit HeadlessBackend(bool paced) : paced_(paced) {}
  const char* Name() const override { return "headless"; }
  bool Initialize(const BackendOptions&, std::string&) override {
    Time::UseSystemClock(false);
    Application::SetHasDisplay(false);
    return true;
  }
  bool PumpEvents() override { return true; }
  float FrameDelta() override { return 1.0f / 60.0f; }
  void Present() override {
    if (!paced_) return;
    using Clock = std::chrono::steady_clock;
    // Each deadline builds on the last, so small oversleeps do not add up. The lower bound limits
    // catching up: after a one-second stall the deadline is 100 ms ago, and about six frames run
    // unslept before pacing resumes.
    next_ = std::max(next_ + std::chrono::microseconds(16667), Clock::now() - std::chrono::milliseconds(100));
    std::this_thread::sleep_until(next_);
  }

 private:
  bool paced_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};
}  // namespace

std::unique_ptr<IBackend> MakeHeadlessBackend(bool realTimePacing) {
  return std::make_unique<HeadlessBackend>(realTimePacing);
}

#ifndef BLOCKHAUL_HAS_DEVICES
std::unique_ptr<IBackend> MakeDesktopBackend() { return nullptr; }
#endif

}  // namespace Engine
