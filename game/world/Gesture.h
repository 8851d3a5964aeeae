#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Camera;
namespace UI {
class Canvas;
}
}  // namespace Engine

namespace Korvo::Blockhaul {

// A hint shown in the 3D world on its own small canvas, always turned to read flat
// towards the player's camera.
class Gesture : public BaseBehaviour {
 public:
  Engine::UI::Canvas* GetCanvas() const { return _canvas.Get(); }

 protected:
  void Awake() override;
  // After everything has moved: face the camera.
  void LateUpdate() override;

 private:
  // Where the hint stands in the world. Its own turns do not move it, so the place found
  // after its last move holds until it or its parent moves again, and the turn written
  // each frame needs no new world matrix to read it.
  Engine::Vector3 Place();

  Engine::Ref<Engine::UI::Canvas> _canvas;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Vector3 _place;
  Engine::Vector3 _placeLocal;
  const Engine::Transform* _placeParent = nullptr;
  uint64_t _placeParentVersion = 0;
};

// A pointing hand that pulses and rocks without pause, also while the game is slowed or
// paused.
class HandGesture : public Gesture {
 public:
  // Stops the pulse and the rocking, then removes the hand.
  void Destruct() override;

 protected:
  void Start() override;

 private:
  Engine::Tween _scale;
  Engine::Tween _rotate;
};

// The hint at the first coin: drive through to collect.
class CollectGesture : public Gesture {};

// The hint at the first obstacle: a crash costs stones.
class CrashGesture : public Gesture {};

// The hint templates, named after their classes.
void RegisterGestureTemplates();

}  // namespace Korvo::Blockhaul
