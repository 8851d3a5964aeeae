/*
 * Keeps the list of enabled cameras and converts between world, viewport and pixel coordinates.
 * World points pass through the view matrix and then a perspective divide; the viewport functions
 * run the same steps backwards. The pixel overloads divide or multiply by the surface size and
 * leave the rest to the viewport versions.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"

namespace Engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> list;
  return list;
}
// Registered during static initialisation, so a runtime reset empties the list and leaves no
// pointers from an earlier run.
const bool g_reset = [] {
  Runtime::RegisterStaticReset([] { EnabledCameras().clear(); });
  return true;
}();
}  // namespace

void Camera::OnEnable() {
  (void)g_reset;
  EnabledCameras().push_back(this);
}
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

const std::vector<Camera*>& Camera::AllCameras() { return EnabledCameras(); }

// Both passes go in enabling order, so re-enabling a camera moves it to the back. Cameras awaiting
// destruction are skipped; null when none is left.
Camera* Camera::Main() {
  for (Camera* c : EnabledCameras())
    if (c->GetGameObject()->Tag() == kMainCameraTag && !c->IsDestroyPending()) return c;
  for (Camera* c : EnabledCameras())
    if (!c->IsDestroyPending()) return c;
  return nullptr;
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform* t = GetTransform();
  // Rigid inverse: the camera's scale never distorts the view.
  Quaternion inv = Quaternion::Inverse(t->Rotation().Normalized());
  // Undoing "rotate, then move by p" means rotating by the inverse and moving by the
  // inverse-rotated -p.
  return Matrix4x4::TRS(inv * -t->Position(), inv, Vector3::One());
}

Matrix4x4 Camera::ProjectionMatrix(float surfaceAspect) const {
  return Matrix4x4::Perspective(fov_, EffectiveAspect(surfaceAspect), near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float surfaceAspect) const {
  Vector3 v = ViewMatrix().MultiplyPoint3x4(world);
  float k = 1.0f / std::tan(fov_ * Mathf::Deg2Rad * 0.5f);
  float aspect = EffectiveAspect(surfaceAspect);
  // Keeps the divide finite for a point in the camera's plane. Behind the camera w is negative and
  // mirrors x and y, so check the returned z first.
  float w = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
  float x = v.x * k / aspect / w;
  float y = v.y * k / w;
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 size) const {
  Vector3 vp = WorldToViewportPoint(world, size.x / size.y);
  return {vp.x * size.x, vp.y * size.y, vp.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return WorldToScreenPoint(world, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Ray Camera::ViewportPointToRay(Vector2 viewport, float surfaceAspect) const {
  float k = std::tan(fov_ * Mathf::Deg2Rad * 0.5f);
  float aspect = EffectiveAspect(surfaceAspect);
  // A point on the plane one unit ahead. With a 60 degree field of view k is about 0.577, so
  // viewport (0.5, 1) gives (0, 0.577, 1), 30 degrees above forward.
  Vector3 local{(viewport.x * 2.0f - 1.0f) * k * aspect, (viewport.y * 2.0f - 1.0f) * k, 1.0f};
  const Transform* t = GetTransform();
  Vector3 dir = (t->Rotation() * local).Normalized();
  return {t->Position(), dir};
}

Ray Camera::ScreenPointToRay(Vector2 pixel, Vector2 size) const {
  return ViewportPointToRay({pixel.x / size.x, pixel.y / size.y}, size.x / size.y);
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
  return ScreenPointToRay(pixel, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport, float surfaceAspect) const {
  float k = std::tan(fov_ * Mathf::Deg2Rad * 0.5f);
  float aspect = EffectiveAspect(surfaceAspect);
  // Scaled by z without normalising, so viewport.z is depth along the forward axis, matching the z
  // from WorldToViewportPoint.
  Vector3 local{(viewport.x * 2.0f - 1.0f) * k * aspect * viewport.z, (viewport.y * 2.0f - 1.0f) * k * viewport.z,
                viewport.z};
  const Transform* t = GetTransform();
  return t->Position() + t->Rotation() * local;
}

}  // namespace Engine
