#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

enum class Space { World, Self };

class Transform;

// Hears when a transform it watches goes out of date: the transform was written, or one of
// its ancestors was (or got a new parent). It is told once per change from up to date to
// out of date, so it must bring the transform up to date (read Version()) whenever it
// handles the news, or it will not hear of the next change.
class TransformWatcher {
 public:
  virtual void TransformChanged(uint32_t tag) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of a GameObject, relative to its parent.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& r);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // The world pose is cached and brought up to date when read after a change.
  Vector3 Position() const {
    if (dirty_) UpdateWorld();
    return worldPosition_;
  }
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const {
    if (dirty_) UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // Approximate world scale (exact without rotated non-uniform parents).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  const Matrix4x4& LocalToWorldMatrix() const {
    if (dirty_) UpdateWorld();
    return localToWorld_;
  }
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  // Turns by `turn`: after the local rotation (Self) or before the world rotation (World).
  void Rotate(const Quaternion& turn, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

  Transform* Parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose; otherwise its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Incremented on every change of this transform or any ancestor.
  uint64_t Version() const {
    if (dirty_) UpdateWorld();
    return version_;
  }
  // Incremented whenever any transform gets a new parent, so what depends on the
  // hierarchy (which body moves a collider) is worked out again only then.
  static uint64_t HierarchyVersion();
  // The HierarchyVersion() at which this transform or one of its ancestors last got a
  // new parent (0 if none ever did).
  uint64_t ReparentedAt() const;
  // Whether this transform derives its local position from other values (see below).
  bool HearsPlacement() const { return hearsPlacement_; }

  // One watcher per transform (null to stop); `tag` comes back with every change.
  void SetWatcher(TransformWatcher* watcher, uint32_t tag) {
    watcher_ = watcher;
    watchTag_ = tag;
  }
  TransformWatcher* Watcher() const { return watcher_; }
  uint32_t WatchTag() const { return watchTag_; }

 protected:
  // Transforms that derive their local position from other values (screen widgets) hear
  // of every write of it from outside and of every new parent, so that they can be
  // brought back in line without looking at all of them each frame.
  virtual void LocalPlacementChanged() {}
  bool hearsPlacement_ = false;

 private:
  friend class GameObject;
  friend class Runtime;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Matrix4x4 localToWorld_{};
  mutable uint64_t version_ = 1;
  uint64_t reparentedAt_ = 0;  // HierarchyVersion() of this transform's last SetParent
  TransformWatcher* watcher_ = nullptr;
  uint32_t watchTag_ = 0;
};

}  // namespace Engine
