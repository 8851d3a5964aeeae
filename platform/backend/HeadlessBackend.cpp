#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
class HeadlessBackend final : public IBackend {
 public:
  const char* Name() const override { return "headless"; }
  bool Initialize(const BackendOptions&, std::string&) override {
    Time::UseSystemClock(false);
    Application::SetHasDisplay(false);
    return true;
  }
  bool PumpEvents() override { return true; }
  float FrameDelta() override { return 1.0f / 60.0f; }
  void Present() override {}
};
}  // namespace

std::unique_ptr<IBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

#ifndef BLOCKHAUL_HAS_DEVICES
std::unique_ptr<IBackend> MakeDesktopBackend() { return nullptr; }
#endif

long RunFrames(Runtime& runtime, IBackend& backend, long maxFrames) {
  long frames = 0;
  while (maxFrames <= 0 || frames < maxFrames) {
    if (!backend.PumpEvents() || runtime.QuitRequested()) break;
    runtime.Step(backend.FrameDelta());
    backend.Present();
    ++frames;
  }
  return frames;
}

}  // namespace Engine
