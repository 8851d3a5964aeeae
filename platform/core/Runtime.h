#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/DispatchQueue.h"
#include "platform/routine/RoutineScheduler.h"

namespace Engine {

// An engine subsystem driven by the frame loop (input, physics, tweens, rendering…).
// Systems are made on first use through Runtime::System<S>() and live as long as the runtime.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // Before anything else in a frame (input).
  virtual void OnFrameBegin() {}
  // Each physics step, after the behaviours' FixedUpdate (physics, trigger callbacks).
  virtual void OnFixedStep(float fixedDelta) { (void)fixedDelta; }
  // After LateUpdate (tweens, cameras, layout).
  virtual void OnLateFrame() {}
  // Drawing.
  virtual void OnRender() {}
  // After end-of-frame routines, before deferred destroys.
  virtual void OnFrameEnd() {}
  // Lower runs first within a stage.
  virtual int Priority() const { return 0; }
};

struct SceneInfo {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
};

// The running engine: every object, the scenes, the tick lists, routines, the dispatch
// queue and the systems. One runtime is current at a time (tests make a fresh one each).
//
// Frame order: input → fixed steps (FixedUpdate, physics, trigger callbacks, fixed
// waits) → Update → routines → dispatch queue → LateUpdate → late systems (tweens) →
// render → end-of-frame routines → deferred destroys → scene load.
class Runtime {
 public:
  static constexpr int kDontDestroyOnLoadScene = -1;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  // Process-wide statics (singletons, service holders) register a reset here; every new
  // runtime runs them so that each test starts from a fresh process state.
  static void RegisterStaticReset(std::function<void()> reset);

  // --- frame ---
  void Step(float unscaledDelta);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- scenes ---
  void AddSceneToBuild(std::string name, std::function<void()> builder);
  int SceneCountInBuild() const { return static_cast<int>(buildScenes_.size()); }
  // At the end of the current frame, replacing the loaded scene(s).
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  // At once (start-up).
  void LoadSceneNow(int buildIndex);
  const SceneInfo& ActiveScene() const { return activeScene_; }
  void DontDestroyOnLoad(GameObject* go);
  bool IsDontDestroyOnLoad(const GameObject* go) const;

  // --- lookup (creation order) ---
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_)
      if (go && !go->IsDestroyPending() && (includeInactive || go->ActiveInHierarchy()))
        for (auto& c : go->Components())
          if (!c->IsDestroyPending())
            if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_)
      if (go && !go->IsDestroyPending() && (includeInactive || go->ActiveInHierarchy()))
        for (auto& c : go->Components())
          if (!c->IsDestroyPending())
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  GameObject* FindGameObject(std::string_view name) const;
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const;

  // Objects built between Begin and End awake together once the whole hierarchy exists,
  // in ascending execution rank (scene loads and template instantiation use this).
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // --- systems ---
  // Each system type has a slot number of its own, so that the lookups made every frame
  // index an array rather than hash a type name.
  template <class S>
  S& System() {
    const size_t slot = SystemSlot<S>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
    auto s = std::make_unique<S>();
    S& ref = *s;
    AddSystem(std::type_index(typeid(S)), slot, std::move(s), HooksOf<S>());
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    const size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
  }

  RoutineScheduler& Routines() { return routines_; }
  DispatchQueue& Dispatch() { return dispatch_; }
  uint64_t FrameCount() const { return frame_; }

  // --- used by GameObject, Transform, Behaviour and Object ---
  GameObject* NewGameObject(std::string name, std::unique_ptr<Transform> transform = nullptr);
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy);
  void OnParentChanged(GameObject& go, bool wasActiveInHierarchy);
  void OnBehaviourEnabledChanged(Behaviour& b);
  void OnUpdateIdleChanged(Behaviour& b);
  void QueueDestroy(Object& obj);
  void DestroyNow(Object& obj);

 private:
  struct BuildScene {
    std::string name;
    std::function<void()> builder;
  };

  static size_t NewSystemSlot();
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = NewSystemSlot();
    return slot;
  }
  // The stages a system takes part in: those whose hook its class overrides, so the
  // stages skip the systems that would do nothing in them.
  enum Hook { kFrameBeginHook, kFixedStepHook, kLateFrameHook, kRenderHook, kFrameEndHook, kHookCount };
  template <class S>
  static constexpr uint8_t HooksOf();
  void AddSystem(std::type_index key, size_t slot, std::unique_ptr<RuntimeSystem> s, uint8_t hooks);
  void MergeNewSystems();
  template <class F>
  void ForEachSystem(Hook hook, F&& call);
  void Activate(std::vector<Behaviour*>& list);
  void ActivateOne(Behaviour& b);
  void AwakeAndEnable(const Ref<Behaviour>& r);
  void Deactivate(std::vector<Behaviour*>& list);
  void CollectBehaviours(GameObject& go, std::vector<Behaviour*>& out, bool activeOnly) const;
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void Register(Behaviour& b);
  void Unregister(Behaviour& b);
  void MergeTicks();
  void RunPendingStarts();
  template <class F>
  void TickPass(int pass, F&& call);
  void ProcessDestroyQueue();
  void DestroyGameObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void UnloadScene(int handle);
  void ProcessSceneLoad();
  void SetSceneRecursive(GameObject& go, int scene);

  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t deadObjects_ = 0;
  std::vector<BuildScene> buildScenes_;
  SceneInfo activeScene_;
  int nextSceneHandle_ = 1;
  int pendingSceneLoad_ = -1;

  // One list per frame pass (FixedUpdate, Update, LateUpdate), each holding only the
  // behaviours that take part in it; the Update list leaves out the idle ones.
  struct TickList {
    std::vector<Behaviour*> ticking;  // sorted by (execution order, instance id); may hold nulls
    std::vector<Behaviour*> inserts;
    bool dirty = false;
  };
  static constexpr int kPassCount = 3;
  static constexpr int kUpdatePassIndex = 1;
  TickList tickLists_[kPassCount];
  static void DropTick(TickList& list, Behaviour& b);
  void InsertTick(int pass, Behaviour& b);
  int passDepth_ = 0;
  int tickingPass_ = -1;  // the pass being walked, and where the walk is
  size_t tickCursor_ = 0;
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> pendingAwake_;
  int constructionDepth_ = 0;

  std::vector<std::shared_ptr<LifeToken>> destroyQueue_;

  std::unordered_map<std::type_index, std::unique_ptr<RuntimeSystem>> systems_;
  std::vector<RuntimeSystem*> systemSlots_;  // by SystemSlot<S>(); null where none was made
  struct OrderedSystem {
    RuntimeSystem* system;
    uint8_t hooks;
  };
  std::vector<OrderedSystem> systemOrder_;  // by priority, then in order of making
  std::vector<OrderedSystem> newSystems_;
  std::vector<RuntimeSystem*> hookSystems_[kHookCount];  // systemOrder_ per hook
  int systemWalkDepth_ = 0;

  RoutineScheduler routines_;
  DispatchQueue dispatch_;
  uint64_t frame_ = 0;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  Runtime* previous_ = nullptr;
};

// Free-function shorthands for the current runtime.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* go) { Runtime::Current().DontDestroyOnLoad(go); }

template <class S>
constexpr uint8_t Runtime::HooksOf() {
  using Plain = void (RuntimeSystem::*)();
  using Fixed = void (RuntimeSystem::*)(float);
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&S::OnFrameBegin), Plain>; }) hooks |= 1u << kFrameBeginHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&S::OnFixedStep), Fixed>; }) hooks |= 1u << kFixedStepHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&S::OnLateFrame), Plain>; }) hooks |= 1u << kLateFrameHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&S::OnRender), Plain>; }) hooks |= 1u << kRenderHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&S::OnFrameEnd), Plain>; }) hooks |= 1u << kFrameEndHook;
  return hooks;
}

}  // namespace Engine
