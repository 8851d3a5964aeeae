#pragma once
#include "framework/tweener/TweenerBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::UI {
class RectTransform;
}

namespace Korvo::Tweener {

// Slides its screen rectangle's anchored position to Position on Play and back to where
// it was at creation on Back.
class AnchoredPositionTweener : public TweenerBehaviour {
 public:
  Engine::Vector2 Position() const { return _position; }
  void SetPosition(Engine::Vector2 position) { _position = position; }

  // The object's screen rectangle, looked up again whenever the kept one is gone; null on
  // an object without one (Play and Back then do nothing).
  Engine::UI::RectTransform* RectTransform();

 protected:
  void Awake() override;
  void OnPlay() override;
  void OnBack() override;

  Engine::Vector2 _position{1, 1};
  Engine::Vector3 _initializePosition{};
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;

 private:
  void SlideTo(Engine::Vector2 target);
};

}  // namespace Korvo::Tweener
