#pragma once
#include <functional>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Transform;
}
namespace Engine::UI {
class CanvasGroup;
class Image;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// The loading screen: shown at full opacity at once, faded out when the level is ready,
// with a spinner that turns at a constant real-time rate (also while the game is slowed
// or paused).
class LoadingHUD : public UI::UIBaseBehaviour {
 public:
  // The loading screen under the HUD: the game's name in chunky letters, a stone block
  // turning below it and a quiet word under that, on a full-screen colour.
  static LoadingHUD* Build(Engine::Transform* hud);

  static constexpr float kFadeDuration = 0.3f;

  // Opacity 1, then the callback if one is given.
  void Begin(std::function<void()> callback = nullptr);
  // Opacity 1, any running fade stopped (its callback never runs), then a linear fade to
  // 0 over 0.3 s; the callback runs when the fade completes.
  void End(std::function<void()> callback = nullptr);

  float Opacity();
  bool IsFading() const { return _fade.IsActive(); }

  // Scene set-up.
  void SetContainer(Engine::UI::Image* container);
  void SetSpinner(Engine::Transform* spinner);
  float Speed() const { return _speed; }
  void SetSpeed(float degreesPerSecond) { _speed = degreesPerSecond; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // The canvas group of the container (or of this screen without one), added if missing.
  Engine::UI::CanvasGroup* CanvasGroup();
  void StopFade();

  Engine::Ref<Engine::UI::Image> _container;
  Engine::Ref<Engine::Transform> _spinner;
  float _speed = 20.0f;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Tween _fade;
};

}  // namespace Korvo::Blockhaul
