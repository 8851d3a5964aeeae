#include "game/autoplay/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/core/Wrapper.h"
#include "game/trackitems/gates/Gate.h"
#include "game/trackitems/pickups/CoinPickup.h"
#include "game/trackitems/pickups/GoldPickup.h"
#include "game/trackitems/pickups/KeyPickup.h"
#include "game/trackitems/stones/StonePickup.h"
#include "game/level/StoryProblems.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::Blockhaul {

namespace {
// A slide of one world unit's impulse takes this many pixels of drag (the truck's input
// divides the finger's movement by 800), and an impulse adds about nine times itself to
// the lateral offset while it dies away.
constexpr float kPixelsPerImpulse = 800.0f;
constexpr float kImpulseReach = 9.0f;
constexpr float kMaxPixelsPerFrame = 40.0f;  // a quick but human finger
constexpr float kEdge = 30.0f;               // the finger is lifted and put back before the screen's edge
constexpr float kRoadHalfWidth = 2.0f;
constexpr int kDecisionFrames = 6;  // the player rethinks ten times a second

float HalfWidthAcross(Engine::GameObject& object, const Engine::Vector3& right, float fallback) {
  auto* collider = object.GetComponentInChildren<Engine::Collider>();
  if (!collider) return fallback;
  const Engine::Vector3 e = collider->GetBounds().extents;
  return std::abs(e.x * right.x) + std::abs(e.y * right.y) + std::abs(e.z * right.z);
}
}  // namespace

ScriptedPlayer::ScriptedPlayer(float skill, uint32_t seed, bool pressesPlay)
    : _skill(std::clamp(skill, 0.0f, 1.0f)),
      _pressesPlay(pressesPlay),
      _random(seed),
      _reactionDelay(0.05f + 0.45f * (1.0f - _skill)),
      _aimError(0.5f * (1.0f - _skill)),
      _gainError(0.4f * (1.0f - _skill)) {}

float ScriptedPlayer::Gaussian() {
  // Drawn from the generator's raw output (the standard distributions may differ between
  // libraries; this is the same everywhere).
  const double u1 = (static_cast<double>(_random()) + 0.5) / 4294967296.0;
  const double u2 = (static_cast<double>(_random()) + 0.5) / 4294967296.0;
  return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2));
}

void ScriptedPlayer::Touch(int phase, Engine::Vector2 at) {
  Engine::Input::Inject({0, static_cast<Engine::PointerPhase>(phase), at});
}

void ScriptedPlayer::BeforeFrame() {
  switch (_phase) {
    case Phase::Menu:
      if (_pressesPlay) PressPlayButton();
      else if (RunStarted()) _phase = Phase::Driving;
      break;
    case Phase::Released: {
      if (RunStarted()) _phase = Phase::Driving;
      else if (--_releaseIn < -30) _phase = Phase::Menu;  // the press did not take: look again
      break;
    }
    case Phase::Driving: Drive(); break;
  }
}

Wrapper* ScriptedPlayer::FindWrapper() {
  Wrapper* wrapper = _wrapper.Get();
  // The one the look-up would find: a live, active one (there is only ever one).
  if (wrapper && !wrapper->IsDestroyPending() && wrapper->GetGameObject()->ActiveInHierarchy()) return wrapper;
  wrapper = Engine::FindObjectOfType<Wrapper>();
  _wrapper = wrapper;
  return wrapper;
}

bool ScriptedPlayer::RunStarted() {
  auto* wrapper = FindWrapper();
  GameMode* mode = wrapper && wrapper->Game() ? wrapper->Game()->CurrentGameMode() : nullptr;
  return mode && mode->IsStarted();
}

void ScriptedPlayer::PressPlayButton() {
  if (_releaseIn > 0) {
    if (--_releaseIn == 0) {
      Touch(static_cast<int>(Engine::PointerPhase::Ended), _buttonAt);
      _phase = Phase::Released;
    }
    return;
  }
  auto* wrapper = FindWrapper();
  if (!wrapper || !wrapper->HUD() || !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State())) return;
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  if (!menu || !menu->PlayButton()) return;
  _buttonAt = Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(menu->PlayButton()->GetTransform()));
  Touch(static_cast<int>(Engine::PointerPhase::Began), _buttonAt);
  _releaseIn = 2;  // a tap: down, held a frame, up
}

bool ScriptedPlayer::StillThere(const Item& item) const {
  Engine::GameObject* object = item.object.Get();
  if (!object || !object->ActiveInHierarchy()) return false;
  if (item.kind == Kind::Gate) return item.gate && !item.gate->IsExecuted();
  if (item.kind == Kind::Obstacle) return true;
  return item.pickup && item.pickup->Enabled() && !item.pickup->IsExecuted();
}

void ScriptedPlayer::ReadRoad(Engine::Spline& spline) {
  _items.clear();
  _behind = 0;
  auto add = [&](Engine::GameObject* object, Kind kind, Pickup* pickup, Gate* gate, float fallbackHalfWidth) {
    const Engine::Vector3 at = object->GetTransform()->Position();
    const Engine::SplineSample s = spline.Project(at);
    const Engine::Vector3 right = s.Right();
    Item item;
    item.object = object;
    item.pickup = pickup;
    item.gate = gate;
    item.kind = kind;
    item.distance = static_cast<float>(s.distance);
    item.lateral = Engine::Vector3::Dot(at - s.position, right);
    item.roadPoint = s.position;
    item.right = right;
    item.halfWidth = HalfWidthAcross(*object, right, fallbackHalfWidth);
    if (gate) item.label = gate->Text() ? gate->Text()->GetText() : gate->Data().text;
    _items.push_back(std::move(item));
  };
  for (StonePickup* s : Engine::FindObjectsOfType<StonePickup>())
    if (s->Enabled() && !s->IsExecuted()) add(s->GetGameObject(), Kind::Stone, s, nullptr, 0.3f);
  for (CoinPickup* c : Engine::FindObjectsOfType<CoinPickup>()) add(c->GetGameObject(), Kind::Coin, c, nullptr, 0.4f);
  for (GoldPickup* g : Engine::FindObjectsOfType<GoldPickup>()) add(g->GetGameObject(), Kind::Gold, g, nullptr, 0.4f);
  for (KeyPickup* k : Engine::FindObjectsOfType<KeyPickup>()) add(k->GetGameObject(), Kind::Key, k, nullptr, 0.4f);
  for (Gate* g : Engine::FindObjectsOfType<Gate>())
    if (!g->IsExecuted()) add(g->GetGameObject(), Kind::Gate, nullptr, g, 0.75f);
  // Whatever stands on the obstacle layer is in the way, whatever it is made of.
  const int obstacleLayer = Engine::PhysicsLayers::kObstacle;
  for (Engine::Collider* c : Engine::FindObjectsOfType<Engine::Collider>()) {
    Engine::GameObject* object = c->GetGameObject();
    if (object->Layer() == obstacleLayer) add(object, Kind::Obstacle, nullptr, nullptr, 0.7f);
  }
  std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
}

float ScriptedPlayer::Value(const Item& item, int stones) const {
  switch (item.kind) {
    case Kind::Stone: return 1.0f;
    case Kind::Coin: return kCoinValue;
    case Kind::Gold: return kGoldValue;
    case Kind::Key: return kKeyValue;
    case Kind::Gate: {
      auto after = StoryProblems::Apply(item.label, stones);
      return after ? static_cast<float>(*after - stones) : 0.0f;
    }
    case Kind::Obstacle: return -(static_cast<float>(stones) / 4.0f + kObstaclePenalty);
  }
  return 0.0f;
}

float ScriptedPlayer::ChooseTarget(float truckDistance, float lateral, float truckHalfWidth, int stones) {
  // The road ahead cut into short slices, each with a row of lines across it; the best
  // route through them, where the truck can move only so far sideways from one slice to
  // the next, tells where to be soon. Nearer items count more: the far road may still
  // change (and the player's reading of it is less sure).
  constexpr int kLines = 17;
  constexpr float kSlice = 2.0f;
  constexpr int kSlices = static_cast<int>(kLookAhead / kSlice);
  constexpr int kReach = 3;
  constexpr float kOverlap = 0.2f;  // lines a truck can move across within one slice
  constexpr float kStep = 2.0f * kRoadHalfWidth / (kLines - 1);
  float gain[kSlices][kLines] = {};
  float gate[kSlices][kLines];
  bool hasGate[kSlices][kLines] = {};
  for (size_t k = _behind; k < _items.size(); ++k) {
    const Item& item = _items[k];
    const float ahead = item.distance - truckDistance;
    if (ahead >= kLookAhead) break;
    if (ahead < 0.3f || !StillThere(item)) continue;
    const int slice = std::min(kSlices - 1, static_cast<int>(ahead / kSlice));
    // Obstacles may slide across the road: where it stands now, as the player sees it.
    const float lateral = item.kind == Kind::Obstacle
                              ? Engine::Vector3::Dot(item.object->GetTransform()->Position() - item.roadPoint, item.right)
                              : item.lateral;
    const float value = Value(item, stones);
    for (int i = 0; i < kLines; ++i) {
      const float c = -kRoadHalfWidth + static_cast<float>(i) * kStep;
      // Only a solid overlap counts: grazing an edge is too easily missed.
      if (std::abs(lateral - c) >= item.halfWidth + truckHalfWidth - kOverlap) continue;
      if (item.kind == Kind::Gate) {
        // Between two gates the truck may take either: count the worse one.
        gate[slice][i] = hasGate[slice][i] ? std::min(gate[slice][i], value) : value;
        hasGate[slice][i] = true;
      } else {
        gain[slice][i] += value;
      }
    }
  }
  float best[kSlices + 1][kLines] = {};
  int next[kSlices][kLines] = {};
  for (int s = kSlices - 1; s >= 0; --s) {
    const float weight = 1.0f / (1.0f + static_cast<float>(s) * kSlice / 12.0f);
    for (int i = 0; i < kLines; ++i) {
      float follow = -1e30f;
      for (int j = std::max(0, i - kReach); j <= std::min(kLines - 1, i + kReach); ++j) {
        // A little against needless swerves.
        const float v = best[s + 1][j] - 0.02f * static_cast<float>(std::abs(i - j));
        if (v > follow) {
          follow = v;
          next[s][i] = j;
        }
      }
      best[s][i] = weight * (gain[s][i] + (hasGate[s][i] ? gate[s][i] : 0.0f)) + follow;
    }
  }
  const int here =
      std::clamp(static_cast<int>(std::lround((lateral + kRoadHalfWidth) / kStep)), 0, kLines - 1);
  int line = here;
  float first = -1e30f;
  for (int j = std::max(0, here - kReach); j <= std::min(kLines - 1, here + kReach); ++j) {
    const float v = best[0][j] - 0.02f * static_cast<float>(std::abs(here - j));
    if (v > first) {
      first = v;
      line = j;
    }
  }
  // Aim where the route is a slice on, so the truck is there in time.
  line = next[0][line];
  return -kRoadHalfWidth + static_cast<float>(line) * kStep;
}

void ScriptedPlayer::Steer(float lateral, float momentum, float target) {
  const double now = Engine::Time::UnscaledTime();
  if (now >= _nextWobble || std::abs(target - _target) > 1e-3f) {
    _aim = std::clamp(target + _aimError * Gaussian(), -kRoadHalfWidth, kRoadHalfWidth);
    _nextWobble = now + 0.8;
  }
  _target = target;
  const float error = _aim - (lateral + kImpulseReach * momentum);
  const float gain = 0.5f * std::max(0.2f, 1.0f + _gainError * Gaussian());
  float pixels = std::clamp(error / kImpulseReach * gain * kPixelsPerImpulse, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
  if (std::abs(pixels) < 0.5f) return;
  const float width = static_cast<float>(Engine::Screen::Width());
  if (_finger.x + pixels < kEdge || _finger.x + pixels > width - kEdge) {
    // Out of room on the glass: lift the finger and put it back in the middle.
    Touch(static_cast<int>(Engine::PointerPhase::Ended), _finger);
    _down = false;
    ++_regrips;
    return;
  }
  _finger.x += pixels;
  Touch(static_cast<int>(Engine::PointerPhase::Moved), _finger);
}

void ScriptedPlayer::Drive() {
  Vehicle* truck = _truck.Get();
  if (!truck) {
    truck = Engine::FindObjectOfType<Vehicle>();
    if (!truck) return;
    _truck = truck;
    _roadRead = false;
    _decisions.clear();
  }
  MovementController* movement = truck->GetMovementController();
  Engine::Spline* spline = movement ? movement->Spline() : nullptr;
  if (!movement || !spline || !movement->Controller()) return;
  if (!_roadRead) {
    ReadRoad(*spline);
    _roadRead = true;
  }
  if (movement->State() != MovementController::MovementState::Run) {
    if (_down) {
      Touch(static_cast<int>(Engine::PointerPhase::Ended), _finger);
      _down = false;
    }
    return;
  }
  if (!_down) {
    _finger = {static_cast<float>(Engine::Screen::Width()) * 0.5f, static_cast<float>(Engine::Screen::Height()) * 0.3f};
    Touch(static_cast<int>(Engine::PointerPhase::Began), _finger);
    _down = true;
    return;
  }
  const float distance = static_cast<float>(movement->Controller()->Distance());
  while (_behind < _items.size() && _items[_behind].distance < distance - 1.0f) ++_behind;
  const double now = Engine::Time::UnscaledTime();
  if (Engine::Time::FrameCount() % kDecisionFrames == 0) {
    // The truck's own trigger box (not the stones stacked on it), across its width.
    const auto* box = truck->GetGameObject()->GetComponent<Engine::BoxCollider>();
    const float truckHalfWidth = box ? box->Size().x * 0.5f : 0.5f;
    const int stones = static_cast<int>(truck->GetItems().size());
    const float chosen = ChooseTarget(distance, movement->Distance(), truckHalfWidth, stones);
    if (_decisions.empty() || std::abs(_decisions.back().target - chosen) > 1e-3f)
      _decisions.push_back({now + _reactionDelay, chosen});
  }
  // The hand follows what the eyes decided a moment ago.
  float target = _target;
  while (!_decisions.empty() && _decisions.front().at <= now) {
    target = _decisions.front().target;
    _decisions.pop_front();
  }
  Steer(movement->Distance(), movement->X(), target);
}

}  // namespace Korvo::Blockhaul
