/*
 * Keeps a tree of transforms whose local position, rotation and scale are the source data, with
 * world values cached and rebuilt on demand. Setters write local values and mark the subtree
 * dirty; UpdateWorld later cleans a transform after its ancestors. World-space setters convert
 * into the parent's space and then use the local ones. Two file-wide counters number changes and
 * reparentings, so that cached results can be compared against them.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Engine {

namespace {
uint64_t g_transformVersion = 1;
uint64_t g_hierarchyVersion = 1;
}

Transform::~Transform() = default;

void Transform::MarkDirty() {
  ++g_transformVersion;
  if (dirty_) return;  // descendants of a dirty transform are dirty already
  dirty_ = true;
  if (watcher_) watcher_->TransformChanged(watchTag_);
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    // The parent is brought up to date first, so a clean transform never sits under a dirty one.
    // MarkDirty's early return depends on this.
    parent_->UpdateWorld();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    localToWorld_ = parent_->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldPosition_ = {localToWorld_.At(0, 3), localToWorld_.At(1, 3), localToWorld_.At(2, 3)};
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  }
  // Stamps the cache with the global change count at the time of the rebuild, not with a count of
  // this transform's own changes.
  version_ = g_transformVersion;
  dirty_ = false;
}


uint64_t Transform::HierarchyVersion() { return g_hierarchyVersion; }

// Takes the newest stamp on the path to the root, so moving an ancestor shows up here too: own
// stamp 3 under a parent stamped 7 gives 7.
uint64_t Transform::ReparentedAt() const {
  uint64_t at = 0;
  for (const Transform* t = this; t; t = t->parent_) at = std::max(at, t->reparentedAt_);
  return at;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
  if (hearsPlacement_) LocalPlacementChanged();
}
void Transform::SetLocalRotation(const Quaternion& r) {
  localRotation_ = r.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetPosition(const Vector3& p) {
  if (parent_) SetLocalPosition(parent_->InverseTransformPoint(p));
  else SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& r) {
  if (parent_) SetLocalRotation(Quaternion::Inverse(parent_->Rotation()) * r);
  else SetLocalRotation(r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

// Multiplies scales axis by axis and ignores rotations between the levels.
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 local = Quaternion::Inverse(Rotation()) * (p - Position());
  Vector3 s = LossyScale();
  // An axis with zero scale can't be inverted and gives 0. With an unrotated transform at x = 10
  // and scale 2, world x = 14 becomes (14 - 10) / 2 = 2.
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World) SetPosition(Position() + delta);
  else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Quaternion& turn, Space space) {
  // A turn multiplied on the right acts about the transform's own axes; on the left, about the
  // world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * turn);
  else SetRotation(turn * Rotation());
}

void Transform::Rotate(const Vector3& euler, Space space) { Rotate(Quaternion::Euler(euler), space); }

void Transform::Rotate(const Vector3& axis, float degrees, Space space) { Rotate(Quaternion::AngleAxis(degrees, axis), space); }

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - Position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  // World values and the active state must be read before detaching, while they still reflect the
  // old parent.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  GameObject* go = GetGameObject();
  bool wasActive = go && go->ActiveInHierarchy();
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  }
  reparentedAt_ = ++g_hierarchyVersion;
  if (worldPositionStays) {
    if (parent_) {
      Vector3 ps = parent_->LossyScale();
      // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
      // is zero, the old world scale is kept to avoid dividing by zero.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
      localRotation_ = (Quaternion::Inverse(parent_->Rotation()) * wr).Normalized();
      localPosition_ = parent_->InverseTransformPoint(wp);
    } else {
      localScale_ = ws;
      localRotation_ = wr;
      localPosition_ = wp;
    }
  }
  // Clearing the flag gets MarkDirty past its early return, so the watcher and children hear of
  // the new parent.
  dirty_ = false;
  MarkDirty();
  if (hearsPlacement_) LocalPlacementChanged();
  // Comes last, so the runtime sees the finished hierarchy and can compare the active state with
  // the earlier one.
  if (go) Runtime::Current().OnParentChanged(*go, wasActive);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Walks one name per level: "a/b" looks for child "a", then "b" beneath it. An empty path returns
// this transform. The first sibling with a matching name is taken without backtracking, so a
// second "a" holding the "b" is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->GetGameObject() && c->GetGameObject()->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index refers to the list without this transform: among three
  // children the highest is 2. SetAsLastSibling passes 3 and relies on this.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace Engine
