// Trigger overlaps: which pairs overlap now, and the enter/exit callbacks.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

// The one place that calls the trigger callbacks of behaviours.
class PhysicsDispatch {
 public:
  static void Enter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
  static void Exit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
};

namespace {

// Destroyed, or on its way out with its object or an ancestor.
bool Doomed(const Component* c) {
  if (!c || c->IsDestroyPending()) return true;
  for (const Transform* t = c->GetTransform(); t; t = t->Parent())
    if (t->GetGameObject()->IsDestroyPending()) return true;
  return false;
}

void CollectBehaviours(GameObject* go, std::vector<Ref<Behaviour>>& out) {
  for (auto& c : go->Components())
    if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->IsDestroyPending()) out.emplace_back(b);
}

}  // namespace

bool PhysicsWorld::TriggerEligible(const ColliderSlot& a, const ColliderSlot& b) const {
  if (!a.trigger && !b.trigger) return false;
  // Something has to move for an overlap to be news: at least one side needs a body.
  if (!a.body && !b.body) return false;
  if (a.body && a.body == b.body) return false;  // parts of one body
  return PhysicsLayers::Collides(a.layer, b.layer);
}

void PhysicsWorld::AddPair(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  const uint32_t pid = TakeSlot(pairs_, freePairs_);
  TriggerPair& p = pairs_[pid];
  p.a = a;
  p.b = b;
  p.serial = ++pairSerial_;
  p.alive = true;
  p.announced = false;
  colliders_[a].pairs.push_back(pid);
  colliders_[b].pairs.push_back(pid);
  events_.push_back({true, pid, p.serial, Ref<Collider>(colliders_[a].collider), Ref<Collider>(colliders_[b].collider)});
}

void PhysicsWorld::RemovePair(uint32_t pid) {
  TriggerPair& p = pairs_[pid];
  for (uint32_t side : {p.a, p.b}) {
    auto& list = colliders_[side].pairs;
    auto it = std::find(list.begin(), list.end(), pid);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  p.alive = false;
  freePairs_.push_back(pid);
}

void PhysicsWorld::UpdateTriggerPairs() {
  // Slot order, whatever order the changes came in.
  std::sort(pairChecks_.begin(), pairChecks_.end());
  for (uint32_t i : pairChecks_) {
    ColliderSlot& s = colliders_[i];
    if (!s.collider) continue;
    // Pairs checked from a lower moved slot are already up to date.
    auto doneBefore = [&](uint32_t other) { return other < i && colliders_[other].needsPairCheck; };

    // Existing overlaps: still overlapping?
    for (size_t k = s.pairs.size(); k-- > 0;) {
      if (k >= s.pairs.size()) continue;
      uint32_t pid = s.pairs[k];
      TriggerPair& p = pairs_[pid];
      uint32_t other = p.a == i ? p.b : p.a;
      if (doneBefore(other)) continue;
      const ColliderSlot& o = colliders_[other];
      if (TriggerEligible(s, o) && s.shape.bounds.Intersects(o.shape.bounds) && Geometry::Overlaps(s.shape, o.shape))
        continue;
      if (p.announced)
        events_.push_back({false, pid, p.serial, Ref<Collider>(colliders_[p.a].collider),
                           Ref<Collider>(colliders_[p.b].collider)});
      RemovePair(pid);
    }
    // New overlaps, announced in slot order whatever order the grid gives. The partners
    // it already has are marked, so telling old from new costs nothing.
    if (partnerStamps_.size() < colliders_.size()) partnerStamps_.resize(colliders_.size(), 0u);
    if (++partnerStamp_ == 0) {
      std::fill(partnerStamps_.begin(), partnerStamps_.end(), 0u);
      partnerStamp_ = 1;
    }
    for (uint32_t pid : s.pairs) partnerStamps_[pairs_[pid].a == i ? pairs_[pid].b : pairs_[pid].a] = partnerStamp_;
    hits_.clear();
    // The grid holds every slot's current box, so only boxes that meet come back; a solid
    // collider's partners can only be triggers.
    (s.trigger ? grid_ : triggerGrid_).QueryOverlapping(s.shape.bounds, [&](uint32_t id) {
      if (id == i || doneBefore(id)) return;
      const ColliderSlot& o = colliders_[id];
      if (!o.collider || !TriggerEligible(s, o)) return;
      if (partnerStamps_[id] == partnerStamp_) return;
      if (Geometry::Overlaps(s.shape, o.shape)) hits_.push_back(id);
    });
    if (hits_.size() > 1) std::sort(hits_.begin(), hits_.end());
    for (uint32_t id : hits_) AddPair(i, id);
  }
  for (uint32_t i : pairChecks_) colliders_[i].needsPairCheck = false;
  pairChecks_.clear();
}

void PhysicsWorld::DispatchTriggerEvents() {
  if (events_.empty()) return;
  // Events are used up even when a callback throws, so none is delivered twice.
  struct Clear {
    std::vector<TriggerEvent>& events;
    ~Clear() { events.clear(); }
  } clear{events_};
  for (size_t i = 0; i < events_.size(); ++i) {
    // Copied: callbacks must not see a reference into a vector that may grow.
    TriggerEvent e = events_[i];
    if (!e.a || !e.b) continue;
    if (e.enter) {
      const TriggerPair& p = pairs_[e.pair];
      if (!p.alive || p.serial != e.pairSerial) continue;  // ended before anyone heard of it
      if (Doomed(e.a.Get()) || Doomed(e.b.Get())) continue;
      pairs_[e.pair].announced = true;
      Deliver(*e.a, e.b, true, static_cast<int>(e.pair), e.pairSerial);
      if (Collider* b = e.b.Get()) Deliver(*b, e.a, true, static_cast<int>(e.pair), e.pairSerial);
    } else {
      Deliver(*e.a, e.b, false, -1, 0);
      if (Collider* b = e.b.Get()) Deliver(*b, e.a, false, -1, 0);
    }
  }
}

void PhysicsWorld::Deliver(Collider& self, const Ref<Collider>& other, bool enter, int pairId, uint32_t serial) {
  if (!other) return;
  // One receiver list per nesting depth: a callback may cause more deliveries (an exit
  // when it disables a collider) while this list is being walked.
  const size_t depth = static_cast<size_t>(dispatchDepth_);
  if (depth >= receivers_.size()) receivers_.resize(depth + 1);
  receivers_[depth].clear();
  GameObject* go = self.GetGameObject();
  CollectBehaviours(go, receivers_[depth]);
  if (Rigidbody* rb = self.AttachedRigidbody(); rb && rb->GetGameObject() != go)
    CollectBehaviours(rb->GetGameObject(), receivers_[depth]);

  struct Depth {
    int& depth;
    Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } nesting{dispatchDepth_};
  for (size_t i = 0; i < receivers_[depth].size(); ++i) {
    Behaviour* b = receivers_[depth][i].Get();
    if (!b || Doomed(b) || !b->IsActiveAndEnabled()) continue;
    Collider* o = other.Get();
    if (!o) break;
    if (enter) {
      const TriggerPair& p = pairs_[static_cast<size_t>(pairId)];
      if (!p.alive || p.serial != serial) break;  // ended inside a callback
      PhysicsDispatch::Enter(*b, *o);
    } else {
      PhysicsDispatch::Exit(*b, *o);
    }
  }
}

}  // namespace Engine
