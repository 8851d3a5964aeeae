#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Engine {

// The scene's directional light (sun). Light travels along its transform's forward
// vector; the first enabled light is the one the renderer uses.
class Light : public Behaviour {
 public:
  Light() : Behaviour(false) {}

  static Light* Main();

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float v) { intensity_ = v; }
  bool Shadows() const { return shadows_; }
  void SetShadows(bool v) { shadows_ = v; }
  // 0: shadows invisible, 1: shadowed areas get no direct light at all.
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float v) { shadowStrength_ = v; }
  // The direction light travels (unit length).
  Vector3 Direction() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1};
  float intensity_ = 0.65f;
  bool shadows_ = true;
  float shadowStrength_ = 0.7f;
};

}  // namespace Engine
