/*
 * Stores the copies of each prototype as packed matrices beside parallel entries, while callers
 * hold handles that name a slot. A slot points to its copy's present place in the packed arrays,
 * and a generation count tells old handles from new ones. Insert and EraseDense keep slots, arrays
 * and the object index in step, and a handle is checked by Contains before its slot is read.
 * Refresh runs at the start of ForEachPrototype, updates followed copies and drops those whose
 * object is gone.
 */
#include "platform/render/InstancingRegistry.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace Engine {

namespace {
// Turns the listed renderers back on, passing over those already destroyed or about to be, and
// empties the list so that a second call does nothing.
void Restore(std::vector<Ref<MeshRenderer>>& renderers) {
  for (auto& r : renderers)
    if (r && !r->IsDestroyPending() && !r->GetGameObject()->IsDestroyPending()) r->SetEnabled(true);
  renderers.clear();
}
}  // namespace

InstancingRegistry::Prototype* InstancingRegistry::Find(uint32_t id) {
  for (auto& p : prototypes_)
    if (p->id == id) return p.get();
  return nullptr;
}

const InstancingRegistry::Prototype* InstancingRegistry::Find(uint32_t id) const {
  for (auto& p : prototypes_)
    if (p->id == id) return p.get();
  return nullptr;
}

InstancePrototypeHandle InstancingRegistry::RegisterPrototype(std::shared_ptr<Mesh> mesh,
                                                              std::shared_ptr<Material> material,
                                                              InstancePrototypeOptions options) {
  if (!mesh || !material) return {};
  auto p = std::make_unique<Prototype>();
  p->id = nextId_++;
  p->mesh = std::move(mesh);
  p->material = std::move(material);
  p->options = options;
  InstancePrototypeHandle h{p->id};
  prototypes_.push_back(std::move(p));
  return h;
}

InstancePrototypeHandle InstancingRegistry::RegisterPrototype(const GameObject* prefab,
                                                              InstancePrototypeOptions options) {
  if (!prefab) return {};
  auto* r = prefab->GetComponentInChildren<MeshRenderer>(true);
  if (!r) return {};
  // The renderer can only take shadows away: castShadows stays false if the caller asked for
  // false.
  options.castShadows = options.castShadows && r->CastShadows();
  return RegisterPrototype(r->GetMesh(), r->SharedMaterial(), options);
}

bool InstancingRegistry::UnregisterPrototype(InstancePrototypeHandle h) {
  auto it = std::find_if(prototypes_.begin(), prototypes_.end(), [&](auto& p) { return p->id == h.id; });
  if (it == prototypes_.end()) return false;
  for (auto& e : (*it)->entries) {
    Unindex(**it, e);
    Restore(e.disabled);
  }
  prototypes_.erase(it);
  return true;
}

bool InstancingRegistry::HasPrototype(InstancePrototypeHandle h) const { return Find(h.id) != nullptr; }

InstanceHandle InstancingRegistry::Insert(Prototype& p, const Matrix4x4& m, GameObject* object) {
  uint32_t slot;
  // Freed slots are reused before new ones are made; a reused slot keeps the generation that
  // EraseDense raised.
  if (!p.freeSlots.empty()) {
    slot = p.freeSlots.back();
    p.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(p.slots.size());
    p.slots.push_back({});
  }
  auto& s = p.slots[slot];
  s.used = true;
  s.dense = static_cast<uint32_t>(p.matrices.size());
  p.matrices.push_back(m);
  Entry e;
  e.slot = slot;
  if (object) {
    e.followsObject = true;
    e.followed = Ref<Transform>(object->GetTransform());
    e.key = object->GetTransform();
    byObject_.emplace(e.key, InstanceHandle{p.id, slot, s.generation});
    for (MeshRenderer* r : object->GetComponentsInChildren<MeshRenderer>(true))
      if (r->Enabled()) {
        // Only renderers that were on are recorded, so one that was already off stays off when the
        // copy is removed.
        r->SetEnabled(false);
        e.disabled.emplace_back(r);
      }
  }
  p.entries.push_back(std::move(e));
  return {p.id, slot, s.generation};
}

InstanceHandle InstancingRegistry::AddInstance(InstancePrototypeHandle h, const Matrix4x4& matrix) {
  Prototype* p = Find(h.id);
  return p ? Insert(*p, matrix, nullptr) : InstanceHandle{};
}

InstanceHandle InstancingRegistry::AddInstance(InstancePrototypeHandle h, GameObject* object) {
  Prototype* p = Find(h.id);
  if (!p || !IsAlive(object)) return {};
  // One object is one copy: adding it again hands back the copy it already has.
  auto [first, last] = byObject_.equal_range(object->GetTransform());
  for (auto it = first; it != last; ++it)
    if (it->second.prototype == h.id && Contains(it->second) &&
        p->entries[p->slots[it->second.slot].dense].followed.Get() == object->GetTransform())
      return it->second;
  return Insert(*p, object->GetTransform()->LocalToWorldMatrix(), object);
}

// Removes one copy's line from byObject_. An object may have copies under several prototypes,
// hence the match on prototype and slot. The key is only compared, never followed, because its
// transform may already be destroyed.
void InstancingRegistry::Unindex(const Prototype& p, const Entry& e) {
  if (!e.key) return;
  auto [first, last] = byObject_.equal_range(e.key);
  for (auto it = first; it != last; ++it)
    if (it->second.prototype == p.id && it->second.slot == e.slot) {
      byObject_.erase(it);
      return;
    }
}

// Removes a copy by moving the last one into its place, so the arrays stay packed but their order
// changes. With copies at 0, 1 and 2, removing 0 puts copy 2 at 0 and sets its slot's dense to 0.
// The removed entry's index line, renderers and slot are dealt with first, since the move
// overwrites it.
void InstancingRegistry::EraseDense(Prototype& p, uint32_t dense) {
  Unindex(p, p.entries[dense]);
  Restore(p.entries[dense].disabled);
  auto& s = p.slots[p.entries[dense].slot];
  s.used = false;
  // A new generation makes every handle to the old copy stale.
  ++s.generation;
  // Zero marks an empty handle, so a count that wraps round skips it.
  if (s.generation == 0) s.generation = 1;
  p.freeSlots.push_back(p.entries[dense].slot);
  uint32_t last = static_cast<uint32_t>(p.matrices.size() - 1);
  if (dense != last) {
    p.matrices[dense] = p.matrices[last];
    p.entries[dense] = std::move(p.entries[last]);
    p.slots[p.entries[dense].slot].dense = dense;
  }
  p.matrices.pop_back();
  p.entries.pop_back();
}

bool InstancingRegistry::RemoveInstance(InstanceHandle h) {
  if (!Contains(h)) return false;
  Prototype* p = Find(h.prototype);
  EraseDense(*p, p->slots[h.slot].dense);
  return true;
}

InstanceHandle InstancingRegistry::FindInstance(const GameObject* object) const {
  if (!object) return {};
  const Transform* t = object->GetTransform();
  auto [first, last] = byObject_.equal_range(t);
  for (auto it = first; it != last; ++it) {
    if (!Contains(it->second)) continue;
    // A transform made where a destroyed one stood is not that one's copy.
    const Prototype* p = Find(it->second.prototype);
    if (p->entries[p->slots[it->second.slot].dense].followed.Get() == t) return it->second;
  }
  return {};
}

bool InstancingRegistry::RemoveInstance(const GameObject* object) { return RemoveInstance(FindInstance(object)); }

bool InstancingRegistry::SetInstanceMatrix(InstanceHandle h, const Matrix4x4& matrix) {
  if (!Contains(h)) return false;
  Prototype* p = Find(h.prototype);
  p->matrices[p->slots[h.slot].dense] = matrix;
  return true;
}

bool InstancingRegistry::UpdateInstance(InstanceHandle h) {
  if (!Contains(h)) return false;
  Prototype* p = Find(h.prototype);
  uint32_t d = p->slots[h.slot].dense;
  if (Transform* t = p->entries[d].followed.Get()) p->matrices[d] = t->LocalToWorldMatrix();
  return true;
}

bool InstancingRegistry::Contains(InstanceHandle h) const {
  const Prototype* p = h ? Find(h.prototype) : nullptr;
  // A slot in range and in use is not enough: after removal the slot may hold another copy, and
  // only the generation shows that the handle is old.
  return p && h.slot < p->slots.size() && p->slots[h.slot].used && p->slots[h.slot].generation == h.generation;
}

int InstancingRegistry::InstanceCount(InstancePrototypeHandle h) const {
  const Prototype* p = Find(h.id);
  return p ? static_cast<int>(p->matrices.size()) : 0;
}

int InstancingRegistry::PrototypeCount() const { return static_cast<int>(prototypes_.size()); }

void InstancingRegistry::Refresh() {
  for (auto& pp : prototypes_) {
    Prototype& p = *pp;
    // d moves on only when a copy is kept, because EraseDense may put another one at d that still
    // has to be looked at.
    for (uint32_t d = 0; d < p.matrices.size();) {
      Entry& e = p.entries[d];
      if (e.followsObject) {
        Transform* t = e.followed.Get();
        // The followed object is gone: its copy goes with it.
        if (!t || t->IsDestroyPending() || t->GetGameObject()->IsDestroyPending()) {
          EraseDense(p, d);
          continue;
        }
        e.hidden = !t->GetGameObject()->ActiveInHierarchy();
        // A hidden copy keeps its old matrix; once its object is active again, this same pass
        // brings it up to date.
        if (p.options.autoUpdateTransforms && !e.hidden) p.matrices[d] = t->LocalToWorldMatrix();
      }
      ++d;
    }
  }
}

}  // namespace Engine
