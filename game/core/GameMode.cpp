/*
 * Runs one attempt at a level, from placing its items to reporting the result. Initialize places
 * the items and the truck, Begin starts the run, and Update passes the player's drag to the truck
 * until completion starts. After that the truck's events lead: Finished goes through the
 * building's assembly to GameSucceed, Dead goes to GameFailed, and both pass through
 * GameCompleting and then GameCompleted. The stone inventory follows the truck's cargo, filled in
 * AddStones and emptied in RemoveVehicle. Managers and truck are held by references that can be
 * empty, so each is tested before it is called.
 */
#include "game/core/GameMode.h"

#include <vector>

#include "framework/audio/AudioService.h"
#include "framework/timers/CoroutineUtil.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/level/DataSource.h"
#include "game/truck/InputManager.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/Track.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {
// Looked up on each call, and null without an inventory system, so callers must test the result.
StoneInventory* Stones() {
  InventorySystem* system = InventorySystem::Instance();
  return system ? system->Get<StoneInventory>() : nullptr;
}

void SetMusicVolume(float volume) {
  if (auto master = Media::AudioService::GetMaster()) master->SetVolume(volume);
}

void SetInputEnabled(bool enabled) {
  if (InputManager* input = InputManager::Instance()) input->SetEnabled(enabled);
}

// The truck's cargo handed to the building site, top first; a truck removed meanwhile
// has nothing more to give.
class VehicleCargo : public IStoneStack {
 public:
  explicit VehicleCargo(IVehicle* vehicle) : _vehicle(vehicle) {}
  bool Empty() const override {
    // The reference is read anew on each call, so a truck destroyed between two calls makes the
    // cargo count as empty instead of leaving a stale pointer.
    IVehicle* vehicle = _vehicle.Get();
    return !vehicle || vehicle->ItemCount() == 0;
  }
  IStonePickup* Pop() override {
    IVehicle* vehicle = _vehicle.Get();
    return vehicle ? vehicle->PopItem() : nullptr;
  }

 private:
  Engine::Ref<IVehicle> _vehicle;
};
}  // namespace

void GameMode::SetTrack(Blockhaul::Track* track) { _track = track; }

void GameMode::SetInteractable(bool value) {
  // Setting the current value raises no event: from the initial true, SetInteractable(true) does
  // nothing and SetInteractable(false) reports once.
  if (value == _interactable) return;
  _interactable = value;
  OnIntractableChanged(value);
}

// The event is raised here, so an override that leaves this version out also silences
// InteractableChanged.
void GameMode::OnIntractableChanged(bool value) { InteractableChanged.Invoke(value); }

int32_t GameMode::LevelSeed() const {
  const LevelData* data = PlayerData::Level().Data();
  return data ? data->Seed() : LevelData::kNoSeed;
}

void GameMode::Initialize(Blockhaul::DataSource* source) {
  // A truck that reached the finish left the music at 0.4, so the next attempt has to bring it
  // back to full.
  SetMusicVolume(1.0f);
  if (InputManager* input = InputManager::Instance()) {
    input->SetEnabled(true);
    input->SetMode(InputManager::InputMode::Running);
  }
  _dataSource = source;
  // A new level starts with an empty cargo; the old observers go with the old truck.
  if (StoneInventory* stones = Stones()) stones->Clear();
  // The inventory must be cleared before CreateVehicle, which enqueues the starting stones;
  // clearing it later would drop their records. Initializing is raised once both the items and the
  // truck have been dealt with.
  CreateProps();
  CreateVehicle();
  OnInitializing();
  // The wait is a routine on this object, so an attempt destroyed within the delay does not raise
  // Initialized.
  StartCoroutine(Utilities::CoroutineUtil::WaitAndDo(kInitializedDelay, [this] { OnInitialized(); }));
}

void GameMode::CreateProps() {
  Blockhaul::DataSource* source = _dataSource.Get();
  // Without a layout source nothing is placed and the camera is not framed, yet Initialize still
  // goes on to build the truck.
  if (!source) return;
  if (IObstacleManager* m = ObstacleManager()) m->Initialize(source->ObstacleTypes(), _track.Get(), LevelSeed());
  if (IGateManager* m = GateManager()) m->Initialize(source->Gates(), _track.Get(), this);
  if (IStonePickupManager* m = StonePickupManager()) m->Initialize(source->Stones(), _track.Get());
  if (IPickupManager* m = CoinPickupManager()) m->Initialize(source->Coins(), _track.Get());
  if (IPickupManager* m = GoldPickupManager()) m->Initialize(source->Golds(), _track.Get());
  if (IPickupManager* m = KeyPickupManager()) m->Initialize(source->Keys(), _track.Get());
  if (IEnvironmentManager* m = EnvironmentManager()) m->Initialize(_track.Get());
  // Framed before the building site is placed, which may refine the framing.
  VirtualCameraManager* cameras = VirtualCameraManager::Instance();
  if (cameras && _track) cameras->FrameFinish(_track->Spline(), _track->FinishStartDistance());
  if (IBuildingsManager* m = BuildingsManager()) m->Initialize(_track.Get());
}

void GameMode::OnInitialized() { Initialized.Invoke(); }

void GameMode::OnInitializing() { Initializing.Invoke(); }

void GameMode::CreateVehicle() {
  if (auto* factory = Engine::FindObjectOfType<IVehicleFactory>()) {
    if (IVehicle* vehicle = factory->CreateBySelectedID(GetTransform())) {
      // Stored before AddStones is called below, because that method reaches the truck through
      // _vehicle.
      _vehicle = vehicle;
      if (VirtualCameraManager* cameras = VirtualCameraManager::Instance())
        cameras->FollowVehicle(vehicle->FollowTarget());
      vehicle->SetAbsolutePosition(kStartPosition);
      // Each handler added here is taken off in RemoveVehicle; a new subscription needs its
      // counterpart there.
      vehicle->Dead().Add(this, &GameMode::OnVehicleDead);
      vehicle->Finished().Add(this, &GameMode::OnVehicleFinished);
      vehicle->DamageTaken().Add(this, &GameMode::OnVehicleDamageTaken);
    }
  }
  AddStones(_initialStones, 0.5f);
}

void GameMode::RemoveVehicle() {
  IVehicle* vehicle = _vehicle.Get();
  // Returning here makes a repeated call, such as End after an earlier removal, leave the
  // inventory alone.
  if (!vehicle) return;
  // The handlers come off before Destruct, so nothing the truck raises while it is torn down can
  // start a completion here.
  vehicle->Dead().Remove(this, &GameMode::OnVehicleDead);
  vehicle->Finished().Remove(this, &GameMode::OnVehicleFinished);
  vehicle->DamageTaken().Remove(this, &GameMode::OnVehicleDamageTaken);
  vehicle->Destruct();
  _vehicle.Reset();
  // The stones go with the truck: the inventory counts what a truck carries, and a truck
  // built next starts from its own starting stones.
  if (StoneInventory* stones = Stones()) stones->DequeueAll();
}

void GameMode::AddStones(int count, float duration) {
  // One record per stone that is really on its way into the grid: without a truck, or a
  // stone that cannot be made, there is nothing for the counters to count.
  std::vector<StoneData> datas;
  IVehicle* vehicle = _vehicle.Get();
  IStonePickupManager* stoneManager = StonePickupManager();
  // With a count of 3 and one GetCargoItem call returning null, two stones join the cargo and two
  // records are enqueued, so both sides still agree.
  for (int i = 0; i < count && vehicle && stoneManager; ++i) {
    Engine::Vector3 position = vehicle->GetNextItemPosition() + vehicle->Up() * 0.5f;
    if (IStonePickup* stone = stoneManager->GetCargoItem(position, Engine::Quaternion::Identity())) {
      stone->SetEnabled(false);
      vehicle->AddItem(stone, duration);
      datas.push_back(StoneData{});
    }
  }
  if (StoneInventory* stones = Stones()) stones->Enqueue(datas);
}

void GameMode::Update() {
  BaseBehaviour::Update();
  // The drag is ignored before Begin and from the moment GameCompleting sets the flag; Continue
  // clears the flag and so gives steering back.
  if (!_isStarted || _isGameCompleted) return;
  IVehicle* vehicle = _vehicle.Get();
  InputManager* input = InputManager::Instance();
  if (vehicle && input) vehicle->Slide(input->DeltaPosition());
}

void GameMode::Pause(bool value) {
  if (IVehicle* vehicle = _vehicle.Get()) {
    vehicle->UnscaledTimeEnabled(!value);
    vehicle->Pause(value);
  }
  // Done with or without a truck, so the input follows the pause state either way.
  SetInputEnabled(!value);
}

bool GameMode::Begin() {
  _isStarted = true;
  _gameCompletedEventArgs = GameCompletedEventArgs{};
  _gameCompletingEventArgs = GameCompletingEventArgs{};
  if (IVehicle* vehicle = _vehicle.Get()) vehicle->Run(2.0f);
  if (VirtualCameraManager* cameras = VirtualCameraManager::Instance()) cameras->Follow();
  Began.Invoke();
  return true;
}

void GameMode::End() {
  // The truck goes first, which detaches its handlers before the road is emptied. Ended comes
  // last, so its listeners find the managers already cleared.
  RemoveVehicle();
  if (IObstacleManager* m = ObstacleManager()) m->Clear();
  if (IGateManager* m = GateManager()) m->Clear();
  if (IEnvironmentManager* m = EnvironmentManager()) m->Clear();
  if (IStonePickupManager* m = StonePickupManager()) m->Clear();
  if (IPickupManager* m = CoinPickupManager()) m->Clear();
  if (IPickupManager* m = GoldPickupManager()) m->Clear();
  if (IPickupManager* m = KeyPickupManager()) m->Clear();
  if (IBuildingsManager* m = BuildingsManager()) m->Clear();
  Ended.Invoke();
}

void GameMode::Continue() { _isGameCompleted = false; }

void GameMode::Destruct() {
  End();
  BaseBehaviour::Destruct();
}

void GameMode::OnVehicleDamageTaken(IDamageable* sender, IDamaging* damaging) {
  (void)sender;
  (void)damaging;
  IVehicle* vehicle = _vehicle.Get();
  DamageTaken.Invoke(vehicle ? vehicle->Health() : 0.0f);
  ISlowMotionManager* slow = SlowMotionManager();
  // A hit during slow motion is still reported above, but it does not start the effect again.
  if (!slow || slow->IsSlow()) return;
  // The callback runs later, so it holds a reference it can test; a manager destroyed in the
  // meantime is skipped.
  Engine::Ref<ISlowMotionManager> ref = slow;
  slow->StartMotion(0.1f, [ref] {
    if (ref) ref->StopMotion(0.3f);
  });
}

void GameMode::OnVehicleFinished() {
  SetMusicVolume(0.4f);
  IVehicle* vehicle = _vehicle.Get();
  if (vehicle && vehicle->IncomingItems() > 0) {
    // Stones picked up just before the stop are counted already; they land first and go
    // to the building with the rest.
    StartCoroutine(AssembleWhenLanded());
    return;
  }
  Assemble();
}

Engine::Routine GameMode::AssembleWhenLanded() {
  Engine::Ref<IVehicle> vehicle = _vehicle.Get();
  // A truck removed during the wait ends it too. Assemble then wraps a null truck, whose cargo
  // counts as empty.
  co_await Engine::Wait::Until([vehicle] { return !vehicle || vehicle->IncomingItems() == 0; });
  Assemble();
}

void GameMode::Assemble() {
  IBuildingsManager* buildings = BuildingsManager();
  IVehicle* vehicle = _vehicle.Get();
  StoneInventory* stones = Stones();
  // Recorded before Build starts taking stones. Without an inventory it becomes 0, which differs
  // from the -1 that stands until assembly begins.
  _stonesAtFinish = stones ? stones->Count() : 0;
  if (!buildings) {
    // No building site in the scene: nothing to assemble, the attempt succeeds at once.
    StartCoroutine(GameSucceed(1.0f));
    return;
  }
  Engine::Ref<GameMode> self(this);
  StartCoroutine(buildings->Build(std::make_shared<VehicleCargo>(vehicle), [self] {
    // An attempt replaced meanwhile completes no more.
    if (self && !self->IsDestroyPending()) self->StartCoroutine(self->GameSucceed(1.0f));
  }));
}

void GameMode::OnVehicleDead(IVehicle* vehicle) {
  (void)vehicle;
  // Both routines run side by side, so the slow-motion effect does not hold up the failure report.
  StartCoroutine(GameFailed(1.0f));
  StartCoroutine(PlayerDead());
}

Engine::Routine GameMode::GameSucceed(float completingDelay) {
  co_await GameCompleting(true, completingDelay);
  co_await GameCompleted(true);
}

Engine::Routine GameMode::GameFailed(float completingDelay) {
  co_await GameCompleting(false, completingDelay);
  co_await GameCompleted(false);
}

Engine::Routine GameMode::GameCompleting(bool succeed, float delay) {
  // Set before the first wait, so steering stops at once, although Completing is raised only after
  // the OnGameCompleting hook has ended.
  _isGameCompleted = true;
  _gameCompletingEventArgs.Succeed = succeed;
  co_await OnGameCompleting(succeed);
  Completing.Invoke(_gameCompletingEventArgs);
  co_await Engine::Wait::Seconds(delay);
}

Engine::Routine GameMode::GameCompleted(bool succeed) {
  _gameCompletedEventArgs.Succeed = succeed;
  co_await OnGameCompleted(succeed);
  // Success is reported later than failure: 1.0 s in GameCompleting plus 2.0 s here gives at least
  // 3.0 s before Completed, against 1.0 s for a failed attempt.
  if (succeed) co_await Engine::Wait::Seconds(COMPLETED_INTERVAL);
  Completed.Invoke(_gameCompletedEventArgs);
}

Engine::Routine GameMode::PlayerDead() {
  Engine::Ref<ISlowMotionManager> slow = SlowMotionManager();
  if (slow) slow->StartMotion(1.0f);
  co_await Engine::Wait::Seconds(0.3f);
  // Tested again because the manager may have gone during the wait.
  if (slow) slow->StopMotion(1.0f);
  co_await Engine::Wait::Seconds(0.3f);
}

}  // namespace Korvo::Blockhaul
