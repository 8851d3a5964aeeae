#pragma once
#include <string>

#include "framework/pool/PooledItem.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Camera;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Korvo {

namespace Blockhaul {
class CountdownBehaviour;
class RisingBehaviour;
}  // namespace Blockhaul

// A pooled floating text label: it pops in with an elastic scale, rises with the
// RisingBehaviour on its object, keeps its text turned toward the camera and goes back
// to its pool when the rise is over.
class LookAtBehaviour : public PooledItem {
 public:
  // The label's text.
  std::string Text() const;
  void SetText(std::string text);

  Engine::UI::Text* TextWidget() const { return _text.Get(); }
  void SetTextWidget(Engine::UI::Text* text) { _text = text; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  bool IgnoreTimeScale() const { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

  // Stops the rise and returns the label to its pool.
  void Destruct() override;

 protected:
  void Awake() override;
  // Every time the label is taken from its pool it pops in again.
  void OnEnable() override;
  void OnDisable() override;
  // After all movement of the frame.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnRiseCompleted(Blockhaul::CountdownBehaviour* sender);

  Engine::Ref<Engine::UI::Text> _text;
  float _duration = 1.2f;
  bool _ignoreTimeScale = false;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Blockhaul::RisingBehaviour> _rising;
  Engine::Tween _scaleTween;
};

}  // namespace Korvo
