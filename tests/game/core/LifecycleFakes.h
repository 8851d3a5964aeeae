/*
 * Supplies the scene, game mode and collaborators with which tests run the level controller
 * without real roads, trucks or popups. LifecycleScene puts the pieces together in one
 * construction and hands the track builder and slow motion to TestGameManager, which overrides two
 * creation methods to plug in ScriptedGameMode and FakeBoosterManager. From there the controller
 * calls the fakes through their interfaces, and they answer with fixed values or ones a test has
 * set. The call log is static and so outlives a scene; the LifecycleScene constructor empties it.
 */
#pragma once
// Scene stand-ins for the lifecycle tests: every one records what the level controller and
// the game mode ask of it into one shared call log, in order.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/services/IAlertService.h"
#include "game/core/DefaultGameMode.h"
#include "game/level/ITrackBuilder.h"
#include "game/core/GameManager.h"
#include "game/core/IBoosterManager.h"
#include "game/shared/IVehicle.h"
#include "game/level/ILevelItemManagers.h"
#include "game/core/ITreasureCreator.h"
#include "game/items/CoinInventory.h"
#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/level/DataSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace LifecycleTesting {

using namespace Korvo::Blockhaul;

// A static inside an inline function is one object for all source files that include this header,
// made at first use. It is returned by reference so a test can also clear it midway.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
inline void Call(std::string line) { Calls().push_back(std::move(line)); }

inline std::string FixturesDir() { return Testing::FixtureFolder("game/core/fixtures"); }

// A road builder that lays nothing but keeps the road's timing: ready one frame plus 1.0 s
// of game time after the request, when it hands over no track. A new request replaces
// the one in progress.
class TimedTrackBuilder : public Korvo::BaseBehaviour, public ITrackBuilder {
 public:
  void Create(int32_t id, const std::vector<RoadData>&, Callback callback, int32_t seed) override {
    Call("track Create " + std::to_string(id) + " seed " + std::to_string(seed));
    // Without this stop, a second request would leave the first routine running, and its callback
    // would report a road for an attempt already replaced.
    StopCoroutine(_building);
    _building = StartCoroutine(Build(std::move(callback)));
  }

 private:
  // The callback is taken by value, so the coroutine owns it across both waits; Create has long
  // returned when it is called.
  Engine::Routine Build(Callback callback) {
    co_await Engine::Wait::NextFrame();
    co_await Engine::Wait::Seconds(1.0f);
    if (callback) callback(nullptr);
  }
  Engine::RoutineHandle _building;
};

// A default game mode whose completions the test starts, and that can be told to refuse
// to begin (no game mode of the game does; the controller must still cope).
class ScriptedGameMode : public DefaultGameMode {
 public:
  bool refuseBegin = false;
  // Succeed and Fail start the completion coroutine and return; the completion goes on while the
  // test steps frames.
  void Succeed() { StartCoroutine(GameSucceed(1.0f)); }
  void Fail() { StartCoroutine(GameFailed(1.0f)); }
  bool Begin() override {
    // Logged ahead of the refusal, so a refused start shows in the log as well. When refusing, the
    // base Begin is not run at all.
    Call("mode Begin");
    return refuseBegin ? false : DefaultGameMode::Begin();
  }
  void Pause(bool value) override {
    // Logs first and then passes the call on, so the default mode's own pausing still takes place.
    Call(std::string("mode Pause ") + (value ? "true" : "false"));
    DefaultGameMode::Pause(value);
  }
  void End() override {
    Call("mode End");
    DefaultGameMode::End();
  }
};

class FakeBoosterManager : public IBoosterManager {
 public:
  Engine::Event<BoosterExecutedEventArgs&> executed;
  // Nothing in this class raises it; a test invokes it to play a booster that has finished.
  Engine::Event<Booster*> completed;
  bool locked = false;
  GameMode* gameMode = nullptr;
  // The count and success that ExecuteBooster reports until a test changes them.
  std::pair<int32_t, bool> answer{2, true};

  Engine::Event<BoosterExecutedEventArgs&>& BoosterExecuted() override { return executed; }
  Engine::Event<Booster*>& BoosterCompleted() override { return completed; }
  void Initialize(GameMode* mode) override {
    gameMode = mode;
    Call("booster Initialize");
  }
  std::pair<int32_t, bool> ExecuteBooster(Korvo::Type type, const std::vector<std::any>& parameters) override {
    Call("booster Execute " + std::string(type.Name()) + " " + std::to_string(parameters.size()));
    // The event goes out before the method returns, and the result is read from the arguments
    // afterwards, so a handler that changes Count or IsExecuted changes the answer too.
    BoosterExecutedEventArgs args{type, answer.first, answer.second};
    executed.Invoke(args);
    return {args.Count, args.IsExecuted};
  }
  // Leaves no line in the log, so stepping frames cannot crowd the exact call lists that tests
  // compare.
  void Update() override {}
  void Destruct() override { Call("booster Destruct"); }
  bool Locked() const override { return locked; }
  void SetLocked(bool value) override {
    locked = value;
    Call(std::string("booster Locked ") + (value ? "true" : "false"));
  }
};

// The game's controller with the test game mode and the fake booster runner.
class TestGameManager : public GameManager {
 public:
  // Points at the object the controller owns, so it must not be deleted here. Null until
  // CreateBoosterManager has run.
  FakeBoosterManager* boosters = nullptr;
  // Runs on each new game mode before the controller receives it. The mode made while the scene is
  // built comes too early for a hook set afterwards; such a test has to call Prepare again.
  std::function<void(ScriptedGameMode&)> onCreated;
  // Null when there is no current mode, as after NextLevelLoad has let a finished one go.
  ScriptedGameMode* Mode() const { return dynamic_cast<ScriptedGameMode*>(CurrentGameMode()); }
  void RaiseInteractionPause(bool value) { InteractionPause(value); }

 protected:
  std::unique_ptr<IBoosterManager> CreateBoosterManager() override {
    auto made = std::make_unique<FakeBoosterManager>();
    // The plain pointer has to be taken before the return moves ownership out of made.
    boosters = made.get();
    return made;
  }
  GameMode* CreateGameMode() override {
    auto* mode = Engine::GameObject::Create("ScriptedGameMode")->AddComponent<ScriptedGameMode>();
    if (onCreated) onCreated(*mode);
    return mode;
  }
};

class FakeSlowMotion : public Korvo::BaseBehaviour, public ISlowMotionManager {
 public:
  bool slow = false;
  // StartMotion and StopMotion change neither this value nor the engine's time scale; a test that
  // needs slowed time sets both.
  float scale = 1.0f;
  std::function<void()> pending;
  bool IsSlow() const override { return slow; }
  float TimeScale() const override { return scale; }
  void StartMotion(float duration, std::function<void()> callback) override {
    // std::to_string prints 0.5 as 0.500000, and three characters of that keep the line readable.
    // Further digits are cut, not rounded: 0.25 would read 0.2.
    Call("slow Start " + std::to_string(duration).substr(0, 3));
    // A second start while slow is logged but changes nothing: its callback is dropped and the
    // first one stays pending until Arrive.
    if (slow) return;
    slow = true;
    pending = std::move(callback);
  }
  void StopMotion(float duration, std::function<void()> callback) override {
    Call("slow Stop " + std::to_string(duration).substr(0, 3));
    // A stop while not slow is logged and returns without running the callback. Otherwise the
    // callback runs inside the call, with no Arrive needed.
    if (!slow) return;
    slow = false;
    if (callback) callback();
  }
  // What the eased time scale does once it has arrived.
  void Arrive() {
    // pending is emptied before the call, so a callback that starts a new motion does not lose its
    // own callback, and a second Arrive does nothing.
    if (auto cb = std::exchange(pending, nullptr)) cb();
  }
};

class RecordingAlerts : public Korvo::BaseBehaviour, public Korvo::IAlertService {
 public:
  std::vector<std::pair<std::string, Korvo::AlertType>> shown;
  void Show(std::string_view message, Korvo::AlertType type) override { shown.emplace_back(std::string(message), type); }
  // This overload carries no type, so the entry is filed as Info and the sprite is ignored.
  void Show(std::string_view message, const Engine::UI::Sprite*) override {
    shown.emplace_back(std::string(message), Korvo::AlertType::Info);
  }
};

// Reward objects are scene objects, which the controller holds only weakly.
class FakeTreasure : public Korvo::BaseBehaviour, public ITreasureCreator {
 public:
  std::string name;
  explicit FakeTreasure(std::string n) : name(std::move(n)) {}
  static FakeTreasure* Make(const std::string& n) {
    return Engine::GameObject::Create(n)->AddComponent<FakeTreasure>(n);
  }
  Engine::Transform* CreateObject(Engine::Transform* parent) override {
    // The parent's name tells a test which container the controller chose; a null parent reads
    // "none".
    Call(name + " CreateObject " + (parent ? parent->GetGameObject()->Name() : std::string("none")));
    return nullptr;
  }
  void Claim() override { Call(name + " Claim"); }
  void Lost() override { Call(name + " Lost"); }
  void Destruct() override { Call(name + " Destruct"); }
};

class FakeTreasures : public Korvo::BaseBehaviour, public IDeserveTreasures {
 public:
  void ResetTreasure() override { Call("treasures Reset"); }
};

// --- item managers and the truck ---

class FakeStone : public Korvo::BaseBehaviour, public IStonePickup {
 public:
  bool enabled = true;
  void SetEnabled(bool value) override { enabled = value; }
};

class FakeObstacles : public Korvo::BaseBehaviour, public IObstacleManager {
 public:
  void Initialize(ObstacleTable datas, Track*, int32_t seed) override {
    // The number is that of the table's entries, not a sum over what each entry holds, as
    // FakePickups logs it.
    Call("obstacles Initialize " + std::to_string(datas.size()) + " seed " + std::to_string(seed));
  }
  void Clear() override { Call("obstacles Clear"); }
  Engine::Transform* first = nullptr;
  Engine::Transform* FirstPlacedItem() const override { return first; }
};

class FakeGates : public Korvo::BaseBehaviour, public IGateManager {
 public:
  GameMode* owner = nullptr;
  void Initialize(GateTable, Track*, GameMode* gameMode) override {
    owner = gameMode;
    Call("gates Initialize");
  }
  void Clear() override { Call("gates Clear"); }
};

class FakePickups : public Korvo::BaseBehaviour, public IPickupManager {
 public:
  // One class stands for several kinds of pickup. The kind opens each log line, so it has to be
  // set before the calls that are to be told apart.
  std::string kind;
  size_t placed = 0;
  void Initialize(DistanceTable datas, Track*) override {
    // Counts anew on each call: lanes with 2 and 3 entries give 5, however many were placed
    // before.
    placed = 0;
    for (const auto& lane : datas) placed += lane.second.size();
    Call(kind + " Initialize " + std::to_string(placed));
  }
  void Clear() override { Call(kind + " Clear"); }
  Engine::Transform* first = nullptr;
  Engine::Transform* FirstPlacedItem() const override { return first; }
};

class FakeStones : public Korvo::BaseBehaviour, public IStonePickupManager {
 public:
  std::vector<Engine::Vector3> madeAt;
  void Initialize(DistanceTable, Track*) override { Call("stones Initialize"); }
  void Clear() override { Call("stones Clear"); }
  IStonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion&) override {
    // Kept here and not in the call log, so a test can check where stones were asked for, in
    // order.
    madeAt.push_back(position);
    return Engine::GameObject::Create("stone")->AddComponent<FakeStone>();
  }
  // The name is ignored, and passing the call on keeps both overloads recording into madeAt.
  IStonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation, std::string_view) override {
    return GetItem(position, rotation);
  }
};

class FakeEnvironment : public Korvo::BaseBehaviour, public IEnvironmentManager {
 public:
  void Initialize(Track*) override { Call("environment Initialize"); }
  void Clear() override { Call("environment Clear"); }
};

class FakeBuildings : public Korvo::BaseBehaviour, public IBuildingsManager {
 public:
  size_t stonesGiven = 0;
  void Initialize(Track*) override { Call("buildings Initialize"); }
  void Clear() override { Call("buildings Clear"); }
  // Both parameters are taken by value, so the stack and the callback outlive the 0.5 s wait. The
  // callback is called without a check and must not be empty.
  Engine::Routine Build(std::shared_ptr<IStoneStack> items, std::function<void()> callback) override {
    // Counting ends when the stack is empty or a pop gives null. It takes the stones out of the
    // caller's stack, since both share it.
    stonesGiven = 0;
    while (!items->Empty() && items->Pop()) ++stonesGiven;
    Call("buildings Build " + std::to_string(stonesGiven));
    co_await Engine::Wait::Seconds(0.5f);
    callback();
  }
};

// A truck that keeps the stones it is given and counts what it is told.
class FakeVehicle : public Korvo::BaseBehaviour, public IVehicle {
 public:
  Engine::Event<> finished;
  Engine::Event<IVehicle*> dead;
  Engine::Event<IDamageable*, IDamaging*> damageTaken;
  // The bottom stone comes first and the top one last; PopItem takes from the end.
  std::vector<IStonePickup*> items;
  float health = 1.0f;
  // Stays at -1 until SetAbsolutePosition is called.
  float absolutePosition = -1;
  // Stones said to be still flying onto the truck.
  int incoming = 0;

  Engine::Event<>& Finished() override { return finished; }
  Engine::Event<IVehicle*>& Dead() override { return dead; }
  Engine::Event<IDamageable*, IDamaging*>& DamageTaken() override { return damageTaken; }
  float Health() const override { return health; }
  Engine::Transform* FollowTarget() const override { return GetTransform(); }
  Engine::Vector3 Up() const override { return Engine::Vector3(0, 1, 0); }
  void SetAbsolutePosition(float value) override { absolutePosition = value; }
  Engine::Vector3 GetNextItemPosition() const override {
    // Each stone carried raises the next place by 0.25: with 3 on the truck it is 1.0 + 0.75 =
    // 1.75 high.
    return Engine::Vector3(0, 1.0f + 0.25f * static_cast<float>(items.size()), 0);
  }
  void AddItem(IStonePickup* item, float duration) override {
    // The stone counts as carried at once; the duration is logged but not waited for.
    items.push_back(item);
    Call("vehicle AddItem " + std::to_string(duration).substr(0, 3));
  }
  // A reversed copy: the top stone comes first, in the order in which PopItem would hand them out.
  std::vector<IStonePickup*> GetItems() const override { return {items.rbegin(), items.rend()}; }
  int IncomingItems() const override { return incoming; }
  IStonePickup* PopItem() override {
    if (items.empty()) return nullptr;
    IStonePickup* top = items.back();
    items.pop_back();
    return top;
  }
  void Run(float smooth) override { Call("vehicle Run " + std::to_string(smooth).substr(0, 3)); }
  void Pause(bool paused) override { Call(std::string("vehicle Pause ") + (paused ? "true" : "false")); }
  void UnscaledTimeEnabled(bool value) override {
    Call(std::string("vehicle Unscaled ") + (value ? "true" : "false"));
  }
  float slid = 0.0f;
  // Summed up instead of logged, so a test reads the total and not a line per call.
  void Slide(float delta) override { slid += delta; }
  MovementController* GetMovementController() const override { return nullptr; }
  void Victory() override { Call("vehicle Victory"); }
  void Destruct() override {
    Call("vehicle Destruct");
    // The base still has to run, as the fake replaces only what is logged and not the component's
    // own teardown.
    BaseBehaviour::Destruct();
  }
};

// Builds a FakeVehicle per request and attaches a counter to the stone inventory, as the
// truck's floating counter does when a truck is made.
class FakeVehicleFactory : public Korvo::BaseBehaviour, public IVehicleFactory {
 public:
  std::string id = "Sedan";
  std::vector<FakeVehicle*> made;
  // Null by default, which leaves the inventory without a listener. When set, it is attached again
  // for each truck made, provided a StoneInventory is registered.
  IInventoryNotify<StoneData>* counter = nullptr;
  IVehicle* CreateBySelectedID(Engine::Transform* parent) override {
    auto* v = Engine::GameObject::Create("vehicle", parent)->AddComponent<FakeVehicle>();
    made.push_back(v);
    Call("factory Create");
    if (counter)
      if (StoneInventory* stones = InventorySystem::Instance()->Get<StoneInventory>()) stones->Attach(counter);
    return v;
  }
  const std::string& VehicleID() const override { return id; }
};

template <class T>
struct InventoryRecorder : IInventoryNotify<T> {
  std::vector<std::string> lines;
  void OnUpdatedInventory(int count, const std::vector<T>& datas) override {
    // "update 7 [1]" means a count of 7 with a list of one entry passed along.
    lines.push_back("update " + std::to_string(count) + " [" + std::to_string(datas.size()) + "]");
  }
  void OnAttachedInventory(int count, const std::vector<T>&) override { lines.push_back("attach " + std::to_string(count)); }
  void OnDetachedInventory() override { lines.push_back("detach"); }
};

// The pieces of a game scene the lifecycle needs, built as one construction.
struct LifecycleScene {
  InventorySystem* inventories = nullptr;
  StoneInventory* stones = nullptr;
  CoinInventory* coins = nullptr;
  TimedTrackBuilder* track = nullptr;
  FakeSlowMotion* slowMotion = nullptr;
  RecordingAlerts* alerts = nullptr;
  TestGameManager* game = nullptr;

  // `extra` runs inside the construction, before the controller is given its references.
  explicit LifecycleScene(std::function<void(GameManager::SceneReferences&)> extra = nullptr) {
    // Emptied before anything is built, so the log includes the calls of the first Prepare, such
    // as "booster Destruct" and "track Create 1 seed 1".
    Calls().clear();
    Engine::Resources::SetDataDirectory(FixturesDir());
    Engine::Runtime& rt = Engine::Runtime::Current();
    // The objects are put together between this call and EndConstruction. The controller gets its
    // references in that span, and level 1 has been prepared by the time the constructor returns.
    rt.BeginConstruction();
    auto* inv = Engine::GameObject::Create("Inventories");
    inventories = inv->AddComponent<InventorySystem>();
    stones = inv->AddComponent<StoneInventory>();
    coins = inv->AddComponent<CoinInventory>();
    auto* health = inv->AddComponent<HealthInventory>();
    inventories->SetItems({stones, coins, health});
    alerts = Engine::GameObject::Create("Alerts")->AddComponent<RecordingAlerts>();
    track = Engine::GameObject::Create("Track")->AddComponent<TimedTrackBuilder>();
    slowMotion = Engine::GameObject::Create("SlowMotion")->AddComponent<FakeSlowMotion>();
    auto* go = Engine::GameObject::Create("GameManager");
    go->AddComponent<DataSource>();
    game = go->AddComponent<TestGameManager>();
    GameManager::SceneReferences refs;
    refs.trackManager = track;
    refs.slowMotionManager = slowMotion;
    // Runs after the defaults are filled in, so it can replace the track builder or slow motion as
    // well as add further references.
    if (extra) extra(refs);
    game->SetSceneReferences(refs);
    rt.EndConstruction();
  }
};

// For LifecycleScene: a truck factory and a stone maker, so the game mode's starting stones
// are really loaded onto a truck.
inline void WithTruck(GameManager::SceneReferences& refs) {
  refs.stonePickupManager = Engine::GameObject::Create("Stones")->AddComponent<FakeStones>();
  // Unlike the stone maker, the factory is not put among the references; being in the scene is
  // enough for a truck to be made.
  Engine::GameObject::Create("VehicleFactory")->AddComponent<FakeVehicleFactory>();
}

}  // namespace LifecycleTesting
