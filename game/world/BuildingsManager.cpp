/*
 * Runs the building site at the finish, from laying out the markers to the confetti. Initialize
 * clears the old site, copies the current building, places the site on the road, frames the camera
 * and creates one marker per filled cell. Build then takes stones off the truck's stack and
 * launches them at those markers in list order, and moves the player's record on when the last one
 * is filled. Clear and Build share a layout counter, which lets a waiting assembly notice that its
 * site has been replaced. The preview at the end reuses the same marker layout without any stones.
 */
#include "game/world/BuildingsManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "framework/audio/AudioService.h"
#include "framework/timers/CoroutineUtil.h"
#include "game/shared/AudioType.h"
#include "game/items/InventorySystem.h"
#include "game/items/effects/ConfettiManager.h"
#include "game/items/StoneInventory.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/BuildingsDataManager.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

namespace Korvo::Blockhaul {

// --- the cell marker ---

void BuildingEmptyItem::RegisterTemplate() {
  // Both CreateDefault and the preview call this, so a second registration has to do nothing.
  if (Engine::Templates::Has(kTemplateName)) return;
  Engine::Templates::Register(kTemplateName, [] {
    // Mesh and material are static so that all tiles share them; a full 64 by 64 building would
    // otherwise need 4096 of each.
    static std::shared_ptr<Engine::Mesh> mesh = Engine::MeshBuilders::RoundedBox({0.86f, 0.86f, 0.1f}, 0.06f, 1);
    static std::shared_ptr<Engine::Material> material = [] {
      auto m = Engine::Material::Lit(Engine::Color::FromBytes(0xE4, 0xEA, 0xF2));
      m->SetName("BuildingEmptyItem");
      return m;
    }();
    Engine::GameObject* go = Engine::GameObject::Create(kTemplateName);
    // A little behind the cell's centre: the settled stone covers it completely.
    Engine::GameObject* tile = Engine::GameObject::Create("Tile", go->GetTransform());
    tile->GetTransform()->SetLocalPosition({0, 0, 0.3f});
    tile->AddComponent<Engine::MeshRenderer>(mesh, material);
    go->AddComponent<BuildingEmptyItem>();
    return go;
  });
}

// --- layout ---

namespace {
// The faint colour an empty cell shows: its stone's colour washed toward a cool grey, so
// the outline reads as the picture to come and a settled stone, even a white one, stands
// out from it.
std::shared_ptr<Engine::Material> GhostMaterial(const std::string& hex) {
  static std::map<std::string, std::shared_ptr<Engine::Material>> materials;
  std::string key = hex;
  // The upper-case key lets "ff8800" and "FF8800" share one cached material.
  for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto& material = materials[key];
  if (!material) {
    const Engine::Color grey = Engine::Color::FromBytes(0xB4, 0xBE, 0xCC);
    // A colour that can't be parsed falls back to the grey itself, so the tile still shows.
    const Engine::Color cell = Engine::Color::FromHex(key).value_or(grey);
    // Three tenths of the stone's colour remain and seven tenths are grey.
    material = Engine::Material::Lit(Engine::Color::Lerp(cell, grey, 0.7f));
    material->SetName("BuildingEmptyItem_" + key);
  }
  return material;
}
}  // namespace

float BuildingsManager::CameraDistance(int32_t columns, float aspect) {
  // Written as a negation so that NaN is replaced too, along with zero and negative aspects.
  if (!(aspect > 0.0f)) aspect = 1.0f;
  // 40 columns at aspect 0.5 give 40 × 0.46182266 × 2 / 0.5, about 73.9. At aspect 1 the minimum
  // of 30 holds for up to 32 columns.
  return std::max(static_cast<float>(columns) * ASPECT * 2.0f / aspect, kMinCameraDistance);
}

std::vector<BuildingsManager::EmptyItemData> BuildingsManager::CreateItems(const BuildingData& building,
                                                                           Engine::Transform* parent,
                                                                           const Engine::Template& prefab) {
  std::vector<EmptyItemData> items;
  const int32_t columns = building.Column;
  if (columns < 1) return items;
  // Rows rounds down, so an incomplete last row is ignored and the index below can't pass the end
  // of Cells: 11 cells in 4 columns lay out as 2 rows, 8 cells.
  const int32_t rows = building.Rows();
  const int32_t count = rows * columns;
  items.reserve(static_cast<size_t>(count));
  // Counting down makes the list start at the bottom right, and Build fills it in that order.
  // Empty cells are skipped, so a position in the list is not a cell index.
  for (int32_t k = count - 1; k >= 0; --k) {
    const int32_t v = building.Cells[static_cast<size_t>(k)];
    if (v == 0) continue;
    if (v < 1 || v > static_cast<int32_t>(building.Colors.size())) continue;  // refused when packaged
    const int32_t r = k / columns;
    const int32_t c = k - r * columns;
    Engine::GameObject* marker = Engine::Resources::Instantiate(prefab);
    if (!marker) {
      Engine::Log::Error("Buildings: no cell template \"" + prefab.name + "\"");
      // The markers made so far are still returned, so the caller can remove them later.
      return items;
    }
    Engine::Transform* t = marker->GetTransform();
    t->SetParent(parent, false);
    // Columns are centred on the parent and the bottom row sits at height 1. For 4 columns and 3
    // rows, cell 11 is row 2, column 3 and lands at (1.5, 1), while cell 0 lands at (-1.5, 3).
    t->SetLocalPosition({static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f, static_cast<float>(rows - r), 0.0f});
    t->SetLocalRotation(Engine::Quaternion::Identity());
    const std::string& hex = building.Colors[static_cast<size_t>(v - 1)];
    if (auto* tile = marker->GetComponentInChildren<Engine::MeshRenderer>(true)) tile->SetSharedMaterial(GhostMaterial(hex));
    // Colour and row are stored with the marker, so Build doesn't have to look at the building's
    // cells again.
    items.push_back({Engine::Ref<Engine::GameObject>(marker), hex, r});
  }
  return items;
}

// --- the site ---

void BuildingsManager::Awake() {
  BaseBehaviour::Awake();
  // Without an inventory system the reference stays empty, and Build then skips the inventory.
  if (InventorySystem* system = InventorySystem::Instance()) _inventory = system->Get<StoneInventory>();
}

void BuildingsManager::OnDestroy() {
  StopFlights();
  BaseBehaviour::OnDestroy();
}

// This asks the catalogue and not the copy on the site, so once a building is completed it already
// gives the next building's colours while the finished one is still standing.
std::vector<std::string> BuildingsManager::GetBuildingColors() {
  const BuildingData* building = BuildingsDataManager::GetBuildingData();
  return building ? building->Colors : std::vector<std::string>{};
}

Engine::Transform* BuildingsManager::Target(Engine::Ref<Engine::Transform>& slot, const char* name) {
  // Created once as a child of the site and then reused, so laying out level after level doesn't
  // pile up targets.
  if (!slot) slot = Engine::GameObject::Create(name, GetTransform())->GetTransform();
  return slot.Get();
}

void BuildingsManager::Initialize(Track* track) {
  // Has to come first: it ends an assembly still waiting on the old layout and puts the site back
  // at the origin, where it stays if the track has no usable spline.
  Clear();
  const BuildingData* building = BuildingsDataManager::GetBuildingData();
  // A copy, because Build moves the record on to the next building while this one is still shown.
  if (building) _building = *building;
  else _building.reset();

  const Engine::Spline* spline = track ? track->Spline() : nullptr;
  if (spline && spline->PointCount() >= 2) {
    const float distance = static_cast<float>(track->FinishStartDistance()) + kSiteDistance;
    const PositionAndRotation site = SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, distance);
    GetTransform()->SetPositionAndRotation(site.position, site.rotation);
  }

  // Without a building the camera is still framed, as if for one column and no rows.
  const int32_t columns = _building ? _building->Column : 1;
  const int32_t rows = _building ? _building->Rows() : 0;
  FrameCamera(columns, rows);
  if (_building) _items = CreateItems(*_building, GetTransform(), _prefab);

  // True when the scene gave no burst points, and also on later layouts once the site has made its
  // own. Those are created only once and then moved to fit each building; points given by the
  // scene stay where they are.
  if (_confettiDatas.empty() || !_ownConfetti.empty()) {
    // Bursts from both foot corners and over the roof.
    const float half = static_cast<float>(columns) * 0.5f + 0.5f;
    const float top = static_cast<float>(rows) + 1.5f;
    const struct {
      ConfettiType type;
      Engine::Vector3 at;
    } points[] = {{ConfettiType::Star, {-half, 0.5f, 0}}, {ConfettiType::Star, {half, 0.5f, 0}}, {ConfettiType::Ember, {0, top, 0}}};
    if (_ownConfetti.empty()) {
      for (const auto& p : points) {
        Engine::GameObject* go = Engine::GameObject::Create("Confetti", GetTransform());
        _ownConfetti.emplace_back(go);
        _confettiDatas.push_back({p.type, Engine::Ref<Engine::Transform>(go->GetTransform())});
      }
    }
    for (size_t i = 0; i < _ownConfetti.size() && i < std::size(points); ++i)
      if (Engine::GameObject* go = _ownConfetti[i].Get()) go->GetTransform()->SetLocalPosition(points[i].at);
  }
}

void BuildingsManager::FrameCamera(int32_t columns, int32_t rows) {
  const float c = static_cast<float>(columns);
  // One more than the row count, because the centre of the bottom row is at height 1. With 7 rows
  // the height is 8: the third target goes to 2, the camera to 4 and its look-at offset to 2.
  const float height = static_cast<float>(rows + 1);
  Target(_target1, "Target1")->SetLocalPosition({-c * 0.5f, 0, 0});
  Target(_target2, "Target2")->SetLocalPosition({c * 0.5f, 0, 0});
  Target(_target3, "Target3")->SetLocalPosition({0, height * 0.25f, 0});

  VirtualCameraManager* cameras = VirtualCameraManager::Instance();
  if (!cameras) return;
  // The camera follows the site itself when there is no target group.
  Engine::Transform* tracked = GetTransform();
  if (Engine::TargetGroup* group = cameras->TargetGroup()) {
    // The old members must go first, or each new layout would add the same three targets again.
    group->Clear();
    for (Engine::Transform* t : {_target1.Get(), _target2.Get(), _target3.Get()}) group->AddMember(t);
    group->GetTransform()->SetRotation(GetTransform()->Rotation());
    group->UpdateCentre();
    tracked = group->GetTransform();
  }
  Engine::VirtualCamera* success = cameras->SuccessCamera();
  if (!success) return;
  const Engine::Camera* main = Engine::Camera::Main();
  const float aspect = main ? main->EffectiveAspect(Engine::Screen::Aspect()) : Engine::Screen::Aspect();
  // Read, changed and written back, so the offset's x stays as the scene set it.
  Engine::Vector3 follow = success->FollowOffset();
  follow.y = height * 0.5f;
  follow.z = -CameraDistance(columns, aspect);
  success->SetFollowOffset(follow);
  Engine::Vector3 look = success->LookAtOffset();
  look.y = height * 0.25f;
  success->SetLookAtOffset(look);
  success->SetFollow(tracked);
  success->SetLookAt(tracked);
  success->ResetDamping();
}

void BuildingsManager::Launch(Engine::Transform* stone, const Engine::Transform* cell) {
  // Time follows distance so that stones fly at the same speed: 30 units take 0.5 seconds. Scaling
  // takes its own fixed time, however long the flight is.
  const float duration = Engine::Vector3::Distance(stone->Position(), cell->Position()) / kFlightSpeed;
  PoseEasings::Goal goal;
  goal.position = cell->Position();
  goal.rotation = cell->Rotation();
  goal.scale = {kStoneScale, kStoneScale, kStoneScale};
  goal.moveSeconds = goal.rotateSeconds = duration;
  goal.scaleSeconds = kScaleDuration;
  // The goal is the cell's world pose at launch, because the stone is not a child of the marker.
  goal.local = false;
  _flights.Start(stone, goal);
}

// Spends one cargo stone per cell until the cells or the stones run out. Both arguments are taken
// by value, so the routine's frame owns them across its waits.
Engine::Routine BuildingsManager::Build(std::shared_ptr<IStoneStack> items, std::function<void()> callback) {
  // The site as it stands now; a Clear or a new layout while stones are being launched
  // ends this assembly without a word.
  const Engine::Ref<BuildingsManager> self(this);
  // Raising the counter also makes an earlier Build that is still waiting give up, so two
  // assemblies never go on filling the same site.
  const uint64_t layout = ++_layout;
  float pitch = 1.0f;
  // Starting from the first marker's own row means the bottom row brings no sound and no pause.
  int32_t row = _items.empty() ? 0 : _items.front().row;
  size_t i = 0;
  while (i < _items.size() && items && !items->Empty()) {
    const EmptyItemData cell = _items[i];
    IStonePickup* cargo = items->Pop();
    if (!cargo) break;
    // The inventory gives up a stone for each one popped, which keeps the two in step.
    if (StoneInventory* inventory = _inventory.Get()) inventory->Dequeue();

    Engine::Component* cargoComponent = cargo->StoneComponent();
    const Engine::Transform* from = cargoComponent ? cargoComponent->GetTransform() : GetTransform();
    // The pose is read now because the cargo may be reused or destroyed just below.
    const Engine::Vector3 position = from->Position();
    const Engine::Quaternion rotation = from->Rotation();
    // The cargo stone leaves play and a stone of the cell's colour takes its place: where
    // the factory can, the same object, made new.
    IStonePickupManager* stones = _pickupManager.Get();
    IStonePickup* stone = stones ? stones->Reissue(cargo, position, rotation, cell.hex) : nullptr;
    // No reuse was possible, so the cargo is disposed of here and a new stone is requested at the
    // same pose.
    if (!stone) {
      if (auto* destructible = dynamic_cast<IDestructible*>(cargo)) destructible->Destruct();
      else if (cargoComponent) Engine::Object::Destroy(cargoComponent->GetGameObject());
      stone = stones ? stones->GetItem(position, rotation, cell.hex) : nullptr;
    }
    if (stone) {
      stone->SetEnabled(false);
      Engine::Component* component = stone->StoneComponent();
      _stones.emplace_back(component);
      Engine::GameObject* marker = cell.item.Get();
      if (component && marker) Launch(component->GetTransform(), marker->GetTransform());
    }
    // Counted before the pause, so CellsFilled is right while the routine waits. The cargo is
    // spent either way, so the cell counts even if no stone could be made.
    _filled = static_cast<int>(i) + 1;

    // True for the first stone of each further row. The sound plays at pitch 1.0, then 1.05, 1.1
    // and so on up to 2.0.
    if (cell.row != row) {
      row = cell.row;
      Media::AudioService::PlayOneShot(AudioType::Stone, pitch);
      pitch = std::min(std::max(pitch + kPitchStep, 1.0f), 2.0f);
      co_await Engine::Wait::Seconds(kRowInterval);
      // The site may have been destroyed or laid out again during the wait, so self is tested
      // before any member is touched. Leaving here skips the confetti and the callback.
      if (!self || self->_layout != layout || self->IsDestroyPending()) co_return;
    }
    ++i;
  }

  // The delayed action holds a checked reference, as the site may be gone when it runs. The
  // confetti plays even if the stones ran out early; the handle lets Clear cancel it.
  _confetti = StartCoroutine(Utilities::CoroutineUtil::WaitAndDo(kConfettiDelay, [self] {
    if (self) self->PlayConfetti();
  }));
  // i reaches the size only when every cell was served; a site without cells never counts as
  // completed.
  if (!_items.empty() && i == _items.size()) {
    _completed = true;
    BuildingsDataManager::Next();
  }
  // Runs straight away, so the last stones may still be flying and the confetti is yet to come.
  if (callback) callback();
}

void BuildingsManager::PlayConfetti() {
  ConfettiManager* confetti = ConfettiManager::Instance();
  if (!confetti) return;
  // Positions are read when the bursts play, and points whose transform is gone are skipped.
  for (const ConfettiData& data : _confettiDatas)
    if (Engine::Transform* t = data.transform.Get()) confetti->Play(static_cast<int>(data.type), t->Position(), t->Rotation());
}

void BuildingsManager::StopFlights() { _flights.StopAll(); }

void BuildingsManager::RemoveItems() {
  for (EmptyItemData& item : _items)
    if (Engine::GameObject* go = item.item.Get()) Engine::Object::Destroy(go);
  _items.clear();
}

void BuildingsManager::Clear() {
  // A Build that is waiting compares this number when it wakes and stops.
  ++_layout;
  StopCoroutine(_confetti);
  // Flights end before the stones they move are removed.
  StopFlights();
  RemoveItems();
  for (Engine::Ref<Engine::Component>& stone : _stones) {
    Engine::Component* c = stone.Get();
    if (!c) continue;
    // A stone that knows how to dispose of itself does so; otherwise its whole object is
    // destroyed.
    if (auto* destructible = dynamic_cast<IDestructible*>(c)) destructible->Destruct();
    else Engine::Object::Destroy(c->GetGameObject());
  }
  _stones.clear();
  _filled = 0;
  _completed = false;
  // The copied building, camera targets and burst points are kept, so Building() still returns the
  // last layout until the next Initialize.
  GetTransform()->SetPositionAndRotation(Engine::Vector3::Zero(), Engine::Quaternion::Identity());
}

BuildingsManager* BuildingsManager::CreateDefault(IStonePickupManager* stones) {
  // The manager's default prefab refers to this template by name, so it has to be registered
  // before cells are laid out.
  BuildingEmptyItem::RegisterTemplate();
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  auto* manager = Engine::GameObject::Create("BuildingsManager")->AddComponent<BuildingsManager>();
  manager->SetPickupManager(stones);
  runtime.EndConstruction();
  return manager;
}

// --- the preview ---

void BuildingsManagerGenerator::Update() {
  BaseBehaviour::Update();
  // The shown ID starts at 0 and id at 1, so the first update already builds the preview; after
  // that, work is done only when id changes.
  if (id == _id) return;
  for (Engine::Ref<Engine::Transform>& item : _items)
    if (Engine::Transform* t = item.Get()) Engine::Object::Destroy(t->GetGameObject());
  _items.clear();
  BuildingEmptyItem::RegisterTemplate();
  const BuildingData* building = BuildingsDataManager::GetBuildingData(id);
  if (!building) {
    building = BuildingsDataManager::GetBuildingData(1);
    // Writing the fallback back to id makes both numbers agree, so an unknown ID is not looked up
    // again every frame. If building 1 is missing too, the preview stays empty until id changes.
    id = 1;
  }
  _id = id;
  if (!building) return;
  for (const BuildingsManager::EmptyItemData& cell : BuildingsManager::CreateItems(*building, GetTransform(), _prefab))
    if (Engine::GameObject* go = cell.item.Get()) _items.emplace_back(go->GetTransform());
}

}  // namespace Korvo::Blockhaul
