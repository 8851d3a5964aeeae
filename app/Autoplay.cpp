/*
 * Wraps a backend and forwards its calls, stepping in at two points: the frame time it reports and
 * the moment after a frame is presented. Present counts the frame and, with autoplay on, runs a
 * check that hooks onto the truck and tries to start a run. The check repeats after each frame
 * until a press has really started a level.
 */
#include "app/Autoplay.h"

#include <cstdio>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Blockhaul {

namespace {

using namespace Korvo::Blockhaul;

class DeveloperBackend final : public Engine::IBackend {
 public:
  DeveloperBackend(std::unique_ptr<Engine::IBackend> inner, bool autoplay, bool fixedStep)
      : inner_(std::move(inner)), autoplay_(autoplay), fixedStep_(fixedStep) {}

  const char* Name() const override { return inner_->Name(); }
  bool Initialize(const Engine::BackendOptions& options, std::string& error) override {
    return inner_->Initialize(options, error);
  }
  void Attach(Engine::Runtime& runtime) override { inner_->Attach(runtime); }
  bool PumpEvents() override { return inner_->PumpEvents(); }
  float FrameDelta() override {
    // The inner backend is asked even when its answer is dropped, so whatever that call does still
    // happens each frame.
    const float measured = inner_->FrameDelta();
    return fixedStep_ ? 1.0f / 60.0f : measured;
  }
  void Present() override {
    inner_->Present();
    ++frame_;
    if (autoplay_) AfterFrame();
  }
  bool SaveScreenshot(const std::string& path, std::string& error) override {
    return inner_->SaveScreenshot(path, error);
  }
  bool HasDisplay() const override { return inner_->HasDisplay(); }
  void SetQualitySetting(Engine::QualitySetting setting) override { inner_->SetQualitySetting(setting); }

 private:
  void AfterFrame() {
    if (!watched_) {
      if (auto* vehicle = Engine::FindObjectOfType<Vehicle>()) {
        watched_ = vehicle;
        // frame_ counts presented frames, so an event during the third frame sees 2 and prints 3.
        // The handler captures this, so the backend must outlive the truck's events.
        vehicle->Finished().Add([this] { std::printf("autoplay: the truck finished at frame %ld\n", frame_ + 1); });
      }
    }
    // Comes after the truck lookup, because a truck may appear only once the run has started.
    if (pressed_) return;
    auto* wrapper = Engine::FindObjectOfType<Wrapper>();
    if (!wrapper || !wrapper->HUD() || !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State())) return;
    auto* menu = Engine::FindObjectOfType<MenuHUD>();
    if (!menu || !menu->PlayButton()) return;
    GameManager* game = wrapper->Game();
    if (!game) return;
    bool started = false;
    // The listener writes to a local variable, so it must be removed before this method returns. A
    // press that starts nothing leaves pressed_ false and is tried again after the next frame.
    auto token = game->LevelStarted.Add([&started] { started = true; });
    menu->PlayButton()->Press();
    game->LevelStarted.Remove(token);
    if (!started) return;
    pressed_ = true;
    // The press lands in the frame after this one.
    std::printf("autoplay: the run started at frame %ld\n", frame_ + 1);
    std::fflush(stdout);
  }

  std::unique_ptr<Engine::IBackend> inner_;
  bool autoplay_;
  bool fixedStep_;
  long frame_ = 0;
  bool pressed_ = false;
  Engine::Ref<Vehicle> watched_;
};

}  // namespace

std::unique_ptr<Engine::IBackend> MakeDeveloperBackend(std::unique_ptr<Engine::IBackend> inner, bool autoplay,
                                                       bool fixedStep) {
  if (!autoplay && !fixedStep) return inner;
  return std::make_unique<DeveloperBackend>(std::move(inner), autoplay, fixedStep);
}

}  // namespace Blockhaul
