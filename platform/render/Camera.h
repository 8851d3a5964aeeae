#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, SkyGradient };

// A perspective view from its object's transform, looking along its forward (+z). The
// renderer draws the scene from the main camera: the first enabled camera tagged
// "MainCamera", else the first enabled camera.
class Camera : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() : Behaviour(false) {}

  static Camera* Main();
  static const std::vector<Camera*>& AllCameras();

  float FieldOfView() const { return fov_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fov_ = degrees; }
  // 0 means "the aspect of the surface drawn on".
  float Aspect() const { return aspect_; }
  void SetAspect(float aspect) { aspect_ = aspect; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }

  CameraClear ClearMode() const { return clear_; }
  void SetClearMode(CameraClear mode) { clear_ = mode; }
  const Color& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  // The vertical sky gradient: top of the screen to its bottom.
  const Color& SkyTopColor() const { return skyTop_; }
  const Color& SkyBottomColor() const { return skyBottom_; }
  void SetSkyGradient(const Color& top, const Color& bottom) {
    skyTop_ = top;
    skyBottom_ = bottom;
    clear_ = CameraClear::SkyGradient;
  }

  // World to camera space (camera at the origin looking along +z, y up).
  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float surfaceAspect) const;
  float EffectiveAspect(float surfaceAspect) const { return aspect_ > 0 ? aspect_ : surfaceAspect; }

  // Viewport space: (0, 0) bottom left to (1, 1) top right; z is the distance in front of
  // the camera along its forward axis (negative behind it).
  Vector3 WorldToViewportPoint(const Vector3& world, float surfaceAspect) const;
  // Pixels of a surface of the given size, origin bottom left; z as above.
  Vector3 WorldToScreenPoint(const Vector3& world, Vector2 surfaceSize) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;  // on the Screen
  Ray ViewportPointToRay(Vector2 viewport, float surfaceAspect) const;
  Ray ScreenPointToRay(Vector2 pixel, Vector2 surfaceSize) const;
  Ray ScreenPointToRay(Vector2 pixel) const;  // on the Screen
  // The world point at `distance` along the ray through a viewport point.
  Vector3 ViewportToWorldPoint(const Vector3& viewport, float surfaceAspect) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fov_ = 60.0f;
  float aspect_ = 0.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  CameraClear clear_ = CameraClear::SolidColor;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  Color skyTop_{0.42f, 0.66f, 0.93f, 1};
  Color skyBottom_{0.85f, 0.92f, 0.98f, 1};
};

}  // namespace Engine
