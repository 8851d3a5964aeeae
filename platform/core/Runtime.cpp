/*
 * Owns the scene objects and systems and drives them frame by frame. Objects live in objects_,
 * where a destroyed one leaves a null slot until a later compaction; behaviours go through Awake,
 * OnEnable and Start, and sit in one list per tick pass while enabled. Step fixes the order of a
 * frame: starts, fixed steps, Update, routines, queued calls, LateUpdate, rendering, then
 * destruction and scene loading once the passes are over. Callbacks can create, disable or destroy
 * objects, so lists are walked by index, through Refs or with nulls in place of removed entries.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;

std::vector<std::function<void()>>& StaticResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

// Instance ids grow with creation, so equal orders run oldest first; being unique, they give the
// strict total order that the binary search and the merge rely on.
bool TickLess(const Behaviour* a, const Behaviour* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->InstanceId() < b->InstanceId();
}
}  // namespace

void Runtime::RegisterStaticReset(std::function<void()> reset) { StaticResets().push_back(std::move(reset)); }

Runtime::Runtime() {
  // Runtimes nest: the destructor puts the previous one back, so they must end in reverse order of
  // creation.
  previous_ = g_current;
  g_current = this;
  Time::Reset();
  for (auto& r : StaticResets()) r();
  activeScene_ = SceneInfo{nextSceneHandle_++, "Untitled", -1};
  routines_.SetErrorReporter([](const std::string& message) { Log::Error(message); });
  dispatch_.SetErrorReporter([](const std::string& message) { Log::Error(message); });
}

// The scheduler and the queue of the running runtime, which owns them.
RoutineScheduler* RoutineScheduler::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->Routines() : nullptr;
}

DispatchQueue* DispatchQueue::Main() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->Dispatch() : nullptr;
}

Runtime::~Runtime() {
  tearingDown_ = true;
  // Every object goes through its OnDisable/OnDestroy so that nothing dangles.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* go = objects_[i].get(); go && !go->GetTransform()->Parent()) DestroyGameObjectNow(*go);
  objects_.clear();
  // Systems go after the objects, whose OnDestroy callbacks may still use them.
  systemOrder_.clear();
  newSystems_.clear();
  for (auto& list : hookSystems_) list.clear();
  systemSlots_.clear();
  systems_.clear();
  for (auto& r : StaticResets()) r();
  g_current = previous_;
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("No engine runtime is running");
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

size_t Runtime::NewSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Runtime::AddSystem(std::type_index key, size_t slot, std::unique_ptr<RuntimeSystem> s, uint8_t hooks) {
  RuntimeSystem* raw = s.get();
  systems_.emplace(key, std::move(s));
  // Slot numbers are process-wide, so this runtime's table can have gaps, which stay null.
  if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
  systemSlots_[slot] = raw;
  // A system made inside another system's hook joins at the next stage, so the list
  // being walked never changes under the walk.
  newSystems_.push_back({raw, hooks});
  if (systemWalkDepth_ == 0) MergeNewSystems();
}

void Runtime::MergeNewSystems() {
  if (newSystems_.empty()) return;
  systemOrder_.insert(systemOrder_.end(), newSystems_.begin(), newSystems_.end());
  newSystems_.clear();
  // Lower values run first, and the stable sort keeps equal priorities in the order they were
  // added.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](const OrderedSystem& a, const OrderedSystem& b) { return a.system->Priority() < b.system->Priority(); });
  for (int hook = 0; hook < kHookCount; ++hook) {
    hookSystems_[hook].clear();
    for (const OrderedSystem& o : systemOrder_)
      if (o.hooks & (1u << hook)) hookSystems_[hook].push_back(o.system);
  }
}

template <class F>
void Runtime::ForEachSystem(Hook hook, F&& call) {
  // Only the outermost walk may rebuild the lists; a nested one runs over them as they are.
  if (systemWalkDepth_ == 0) MergeNewSystems();
  ++systemWalkDepth_;
  const std::vector<RuntimeSystem*>& list = hookSystems_[hook];
  for (size_t i = 0; i < list.size(); ++i) call(*list[i]);
  --systemWalkDepth_;
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::NewGameObject(std::string name, std::unique_ptr<Transform> transform) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  raw->scene_ = activeScene_.handle;
  raw->registryIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  raw->Attach(transform ? std::move(transform) : std::make_unique<Transform>());
  return raw;
}

GameObject* Runtime::FindGameObject(std::string_view name) const {
  for (auto& go : objects_)
    if (go && !go->IsDestroyPending() && go->ActiveInHierarchy() && go->Name() == name) return go.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go && !go->GetTransform()->Parent()) out.push_back(go.get());
  return out;
}

size_t Runtime::ObjectCount() const { return objects_.size() - deadObjects_; }

// Walks depth first, parents before children. With activeOnly a branch ends at an object that is
// switched off itself, since nothing below it can be active; the caller must already know that
// go's ancestors are on.
void Runtime::CollectBehaviours(GameObject& go, std::vector<Behaviour*>& out, bool activeOnly) const {
  if (activeOnly && !go.ActiveSelf()) return;
  for (auto& c : go.Components())
    if (auto* b = ComponentCast<Behaviour>(c.get())) out.push_back(b);
  for (Transform* child : go.GetTransform()->Children()) CollectBehaviours(*child->GetGameObject(), out, activeOnly);
}

void Runtime::OnComponentAttached(Component& c) {
  auto* b = ComponentCast<Behaviour>(&c);
  if (!b) return;
  if (b->GetGameObject()->ActiveInHierarchy()) ActivateOne(*b);
}

// Calls nest, and only the outermost one wakes the behaviours gathered in pendingAwake_, so Awake
// runs against a fully built tree. The list is swapped out first because callbacks may gather
// more. A call without a matching Begin is ignored.
void Runtime::EndConstruction() {
  if (constructionDepth_ == 0) return;
  if (--constructionDepth_ > 0) return;
  std::vector<Behaviour*> list;
  list.swap(pendingAwake_);
  std::erase_if(list, [](Behaviour* b) { return b->IsDestroyPending(); });
  Activate(list);
}

void Runtime::Activate(std::vector<Behaviour*>& list) {
  if (list.empty()) return;
  if (constructionDepth_ > 0) {
    pendingAwake_.insert(pendingAwake_.end(), list.begin(), list.end());
    return;
  }
  // Each behaviour gets Awake and OnEnable back to back, lower execution orders first; equal ones
  // keep their order in the list.
  std::stable_sort(list.begin(), list.end(), [](Behaviour* a, Behaviour* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  // Callbacks may destroy or deactivate what comes later in the list; hold weak refs.
  std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
  for (auto& r : refs) AwakeAndEnable(r);
  // Awake and OnEnable bind components to each other (a canvas to its rectangle).
  GameObject::NoteComponentsChanged();
}

// Activate for a list of one, without the lists (components are added one at a time).
void Runtime::ActivateOne(Behaviour& b) {
  if (constructionDepth_ > 0) {
    pendingAwake_.push_back(&b);
    return;
  }
  Ref<Behaviour> r(&b);
  AwakeAndEnable(r);
  GameObject::NoteComponentsChanged();
}

// Awake runs once in a lifetime, even for a disabled behaviour, and OnEnable at each switch to
// enabled. awoken_ is set before the call so that an activation from inside Awake does not run it
// again, and the state is tested afresh afterwards because Awake may have destroyed, disabled or
// switched off its own object.
void Runtime::AwakeAndEnable(const Ref<Behaviour>& r) {
  Behaviour* b = r.Get();
  if (!b || b->IsDestroyPending() || !b->GetGameObject()->ActiveInHierarchy()) return;
  if (!b->awoken_) {
    b->awoken_ = true;
    b->Awake();
  }
  if (r && b->enabled_ && !b->enableCalled_ && b->GetGameObject()->ActiveInHierarchy()) EnableBehaviour(*b);
}

void Runtime::Deactivate(std::vector<Behaviour*>& list) {
  if (list.empty()) return;
  std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
  for (auto& r : refs)
    if (Behaviour* b = r.Get())
      if (b->enableCalled_) DisableBehaviour(*b);
  for (auto& r : refs)
    if (Behaviour* b = r.Get()) routines_.StopAll(b);
  GameObject::NoteComponentsChanged();
}

void Runtime::EnableBehaviour(Behaviour& b) {
  // Flag and registration come first, so an OnEnable that disables its own behaviour finds both to
  // undo and leaves nothing registered.
  b.enableCalled_ = true;
  Register(b);
  b.OnEnable();
}

void Runtime::DisableBehaviour(Behaviour& b) {
  b.enableCalled_ = false;
  Unregister(b);
  b.OnDisable();
}

// The caller must read was before making its change. An object switched on under an inactive
// parent has now and was both false, so nothing happens.
void Runtime::OnActiveChanged(GameObject& go, bool was) {
  bool now = go.ActiveInHierarchy();
  if (now == was) return;
  std::vector<Behaviour*> list;
  // When switching off, go's own flag may already be false, and a search limited to active objects
  // would stop at once; Deactivate uses enableCalled_ to pick out those that need OnDisable.
  CollectBehaviours(go, list, now);
  if (now) Activate(list);
  else Deactivate(list);
}

void Runtime::OnParentChanged(GameObject& go, bool was) {
  if (Transform* p = go.GetTransform()->Parent()) SetSceneRecursive(go, p->GetGameObject()->scene_);
  OnActiveChanged(go, was);
}

void Runtime::SetSceneRecursive(GameObject& go, int scene) {
  go.scene_ = scene;
  for (Transform* c : go.GetTransform()->Children()) SetSceneRecursive(*c->GetGameObject(), scene);
}

void Runtime::OnBehaviourEnabledChanged(Behaviour& b) {
  GameObject::NoteComponentsChanged();
  if (!b.GetGameObject()->ActiveInHierarchy()) return;
  if (b.enabled_) {
    ActivateOne(b);
  } else if (b.enableCalled_) {
    DisableBehaviour(b);
  }
}

// ---------------------------------------------------------------- ticking

void Runtime::Register(Behaviour& b) {
  // A behaviour disabled before its Start left the queue, so it is queued again on the next
  // enable; a started one is not.
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.push_back(&b);
  }
  if (b.tickPasses_ == 0 || b.inTickList_) return;
  b.inTickList_ = true;
  // tickPasses_ has one bit per pass: the value 5 has bits 0 and 2 set, which gives FixedUpdate
  // and LateUpdate but not Update. New entries wait in inserts until MergeTicks, which leaves a
  // walk in progress undisturbed.
  for (int pass = 0; pass < kPassCount; ++pass) {
    if (!(b.tickPasses_ & (1u << pass))) continue;
    if (pass == kUpdatePassIndex) {
      if (b.updateIdle_) continue;  // joins when it gets busy
      b.inUpdateList_ = true;
    }
    tickLists_[pass].inserts.push_back(&b);
  }
}

void Runtime::DropTick(TickList& list, Behaviour& b) {
  auto it = std::find(list.inserts.begin(), list.inserts.end(), &b);
  if (it != list.inserts.end()) {
    list.inserts.erase(it);
    return;
  }
  auto pos = std::lower_bound(list.ticking.begin(), list.ticking.end(), &b,
                              [](Behaviour* x, Behaviour* y) { return x && TickLess(x, y); });
  // Nulls break the ordering, so fall back to a scan when the search misses. The entry
  // becomes null rather than going, so that a walk of the list in progress keeps its place.
  if (pos != list.ticking.end() && *pos == &b) *pos = nullptr;
  else std::replace(list.ticking.begin(), list.ticking.end(), &b, static_cast<Behaviour*>(nullptr));
  list.dirty = true;
}

void Runtime::Unregister(Behaviour& b) {
  if (b.startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
    b.startQueued_ = false;
  }
  if (!b.inTickList_) return;
  b.inTickList_ = false;
  for (int pass = 0; pass < kPassCount; ++pass) {
    if (!(b.tickPasses_ & (1u << pass))) continue;
    if (pass == kUpdatePassIndex) {
      if (!b.inUpdateList_) continue;
      b.inUpdateList_ = false;
    }
    DropTick(tickLists_[pass], b);
  }
}

// An idle behaviour is out of the Update list, so the hundreds of idle ones cost the pass
// nothing. One that gets busy goes straight to its place in the list, also in the middle
// of the pass: it is then called in this pass exactly when a walk over a list that had
// kept it would have reached it busy.
void Runtime::OnUpdateIdleChanged(Behaviour& b) {
  if (!b.inTickList_ || !(b.tickPasses_ & Behaviour::kUpdatePass)) return;
  if (b.updateIdle_ == !b.inUpdateList_) return;
  b.inUpdateList_ = !b.updateIdle_;
  if (b.updateIdle_) DropTick(tickLists_[kUpdatePassIndex], b);
  else InsertTick(kUpdatePassIndex, b);
}

void Runtime::InsertTick(int pass, Behaviour& b) {
  std::vector<Behaviour*>& ticking = tickLists_[pass].ticking;
  // A linear search, since nulls break the ordering; b goes before the first live entry that sorts
  // after it.
  size_t at = 0;
  while (at < ticking.size() && !(ticking[at] && TickLess(&b, ticking[at]))) ++at;
  ticking.insert(ticking.begin() + static_cast<std::ptrdiff_t>(at), &b);
  // Keeps the cursor on the behaviour being called. With the cursor at 3, an insert at 2 or 3
  // pushes that behaviour to 4 and the cursor follows; an insert at 4 leaves it alone and is
  // reached next.
  if (tickingPass_ == pass && at <= tickCursor_) ++tickCursor_;
}

void Runtime::MergeTicks() {
  // Rebuilding would move entries under a walk, so it waits until no pass is running.
  if (passDepth_ > 0) return;
  for (TickList& list : tickLists_) {
    if (list.dirty) {
      std::erase(list.ticking, nullptr);
      list.dirty = false;
    }
    if (list.inserts.empty()) continue;
    // Sorts only the newcomers and merges them in: [1, 4, 7] with inserts [5, 2] becomes [1, 4, 7,
    // 2, 5] with mid at 3, then [1, 2, 4, 5, 7].
    std::sort(list.inserts.begin(), list.inserts.end(), TickLess);
    size_t mid = list.ticking.size();
    list.ticking.insert(list.ticking.end(), list.inserts.begin(), list.inserts.end());
    list.inserts.clear();
    std::inplace_merge(list.ticking.begin(), list.ticking.begin() + static_cast<std::ptrdiff_t>(mid),
                       list.ticking.end(), TickLess);
  }
}

void Runtime::RunPendingStarts() {
  // A Start may enable more behaviours, which are to start in this same call, so batches are taken
  // until the queue stays empty.
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(startQueue_);
    std::erase(batch, nullptr);
    std::stable_sort(batch.begin(), batch.end(), TickLess);
    // From here on, a batch member that is disabled and enabled again joins the new queue as well;
    // the started_ test below keeps it from starting twice.
    for (Behaviour*& b : batch) b->startQueued_ = false;
    std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
      Behaviour* b = r.Get();
      if (!b || b->started_ || !b->IsActiveAndEnabled() || !b->enableCalled_) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

template <class F>
void Runtime::TickPass(int pass, F&& call) {
  MergeTicks();
  ++passDepth_;
  const int outerPass = tickingPass_;
  const size_t outerCursor = tickCursor_;
  tickingPass_ = pass;
  const std::vector<Behaviour*>& ticking = tickLists_[pass].ticking;
  // The cursor is a member because InsertTick adjusts it, and the size is read each time because
  // the list can grow during the walk.
  for (tickCursor_ = 0; tickCursor_ < ticking.size(); ++tickCursor_) {
    Behaviour* b = ticking[tickCursor_];
    // Null marks an entry dropped since the last merge. A behaviour first enabled during Update
    // can be merged before the LateUpdate pass without having started, so it is passed over until
    // RunPendingStarts has run.
    if (b && b->started_) call(*b);
  }
  tickingPass_ = outerPass;
  tickCursor_ = outerCursor;
  --passDepth_;
}

void Runtime::Step(float unscaledDelta) {
  ++frame_;
  Time::BeginFrame(unscaledDelta);
  ForEachSystem(kFrameBeginHook, [](RuntimeSystem& s) { s.OnFrameBegin(); });
  RunPendingStarts();

  while (Time::BeginFixedStep()) {
    RunPendingStarts();
    TickPass(0, [](Behaviour& b) { b.FixedUpdate(); });
    float fdt = Time::FixedDeltaTime();
    ForEachSystem(kFixedStepHook, [fdt](RuntimeSystem& s) { s.OnFixedStep(fdt); });
    routines_.ResumeFixed();
    Time::EndFixedStep();
  }

  RunPendingStarts();
  TickPass(1, [](Behaviour& b) {
    if (!b.updateIdle_) b.Update();
  });
  routines_.ResumeAfterUpdate();
  dispatch_.Drain();
  TickPass(2, [](Behaviour& b) { b.LateUpdate(); });
  ForEachSystem(kLateFrameHook, [](RuntimeSystem& s) { s.OnLateFrame(); });
  ForEachSystem(kRenderHook, [](RuntimeSystem& s) { s.OnRender(); });
  routines_.ResumeEndOfFrame();
  ForEachSystem(kFrameEndHook, [](RuntimeSystem& s) { s.OnFrameEnd(); });
  // Objects marked during the frame live through rendering and go here; a requested scene load
  // follows, so the new scene gets its first passes in the next frame.
  ProcessDestroyQueue();
  ProcessSceneLoad();
  MergeTicks();
}

// ---------------------------------------------------------------- destruction

void Runtime::QueueDestroy(Object& obj) {
  if (obj.destroyPending_) return;
  if (dynamic_cast<Transform*>(&obj)) {
    Log::Error("Destroying the transform component is not allowed; destroy its GameObject instead.");
    return;
  }
  obj.destroyPending_ = true;
  GameObject::NoteComponentsChanged();
  // The queue holds life tokens, not pointers, so an object already freed by other means, say with
  // its parent, is skipped.
  destroyQueue_.push_back(obj.Life());
}

void Runtime::ProcessDestroyQueue() {
  // Callbacks may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(destroyQueue_);
    for (auto& t : batch)
      if (t->object) DestroyNow(*t->object);
  }
  // Compacts when more than 64 slots are dead and they exceed a quarter of the list: 70 of 200
  // qualifies (280 > 200), 70 of 300 does not. The indexes must be rewritten along with it, as
  // destruction finds an object's slot by them.
  if (deadObjects_ > 64 && deadObjects_ * 4 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->registryIndex_ = i;
    deadObjects_ = 0;
  }
}

void Runtime::DestroyNow(Object& obj) {
  if (auto* go = dynamic_cast<GameObject*>(&obj)) DestroyGameObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(&obj)) DestroyComponentNow(*c);
}

void Runtime::DestroyGameObjectNow(GameObject& root) {
  root.destroyPending_ = true;
  GameObject::NoteComponentsChanged();
  // Holding the token shows, without touching root, whether a callback has already freed it.
  auto rootLife = root.Life();
  std::vector<Behaviour*> list;
  CollectBehaviours(root, list, false);
  // Marked up front so that GetComponent calls made in the callbacks no longer return them.
  for (Behaviour* b : list) b->destroyPending_ = true;
  std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
  for (auto& r : refs)
    if (Behaviour* b = r.Get(); b && b->enableCalled_) DisableBehaviour(*b);
  for (auto& r : refs)
    if (Behaviour* b = r.Get()) {
      routines_.StopAll(b);
      if (b->awoken_) b->OnDestroy();
    }
  if (!rootLife->object) return;  // destroyed from inside a callback
  // Collect the whole subtree, detach it and free it.
  std::vector<GameObject*> subtree;
  // Gathered after the callbacks, which may have changed the tree. A parent enters subtree before
  // its children, so the reverse walk below meets the children first.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (Transform* c : g->GetTransform()->Children()) stack.push_back(c->GetGameObject());
  }
  root.GetTransform()->DetachFromParent();
  // Children first, so no object is freed while a descendant still points at it.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    g->destroyPending_ = true;
    objects_[g->registryIndex_].reset();
    ++deadObjects_;
  }
  GameObject::NoteComponentsChanged();
}

void Runtime::DestroyComponentNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) return;
  GameObject* go = c.GetGameObject();
  c.destroyPending_ = true;
  GameObject::NoteComponentsChanged();
  auto life = c.Life();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->enableCalled_) DisableBehaviour(*b);
    routines_.StopAll(b);
    if (b->awoken_) b->OnDestroy();
  }
  if (!life->object || !go) return;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      // Frees c, so nothing may touch it from here on.
      comps.erase(it);
      go->NoteOwnComponentsChanged();
      break;
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::AddSceneToBuild(std::string name, std::function<void()> builder) {
  buildScenes_.push_back({std::move(name), std::move(builder)});
}

void Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build.");
    return;
  }
  // Only noted here; Step loads it at the end of the frame, and a later valid request before then
  // replaces this one.
  pendingSceneLoad_ = buildIndex;
}

void Runtime::LoadScene(std::string_view name) {
  for (int i = 0; i < SceneCountInBuild(); ++i)
    if (buildScenes_[static_cast<size_t>(i)].name == name) {
      LoadScene(i);
      return;
    }
  Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build.");
}

void Runtime::UnloadScene(int handle) {
  // Goes by index and reads the size afresh, as OnDestroy may append objects and move the vector's
  // storage; destroyed ones leave null slots, so positions hold.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* go = objects_[i].get(); go && go->scene_ == handle && !go->GetTransform()->Parent())
      DestroyGameObjectNow(*go);
}

void Runtime::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build.");
    return;
  }
  UnloadScene(activeScene_.handle);
  // Also finishes what the callbacks queued, so that it is gone before the new scene is built.
  ProcessDestroyQueue();
  auto& bs = buildScenes_[static_cast<size_t>(buildIndex)];
  activeScene_ = SceneInfo{nextSceneHandle_++, bs.name, buildIndex};
  BeginConstruction();
  bs.builder();
  EndConstruction();
}

void Runtime::ProcessSceneLoad() {
  if (pendingSceneLoad_ < 0) return;
  int idx = pendingSceneLoad_;
  // Cleared before loading, so a LoadScene call made from the new scene's Awake is kept for the
  // next frame.
  pendingSceneLoad_ = -1;
  LoadSceneNow(idx);
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The whole tree moves, since UnloadScene picks trees by the handle of their root.
  GameObject* root = go->GetTransform()->Root()->GetGameObject();
  SetSceneRecursive(*root, kDontDestroyOnLoadScene);
}

bool Runtime::IsDontDestroyOnLoad(const GameObject* go) const {
  return go && go->scene_ == kDontDestroyOnLoadScene;
}

}  // namespace Engine
