/*
 * Places the tutorial's hints once the props exist, moves the hand after its target each frame and
 * removes all three hints when the attempt ends. Hints are held through weak references, so each
 * use looks the object up again and tolerates an empty one.
 */
#include "game/core/TutorialGameMode.h"

#include "framework/utilities/InstantiateUtil.h"
#include "game/world/Gesture.h"
#include "game/world/Track.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

template <class T>
BaseBehaviour* TutorialGameMode::PlaceHint(Engine::Transform* item) {
  if (!item) return nullptr;
  T* hint = InstantiateUtil::Instatiate<T>();
  if (!hint) return nullptr;
  Engine::Vector3 at = item->Position();
  const Blockhaul::Track* track = GetTrack();
  const Engine::Spline* spline = track ? track->Spline() : nullptr;
  // A curve needs at least two points; with fewer, or with no track, the hint stays at the item's
  // own position.
  if (spline && spline->PointCount() >= 2) at = spline->Project(at).position;
  Engine::Transform* t = hint->GetTransform();
  t->SetPosition(at + t->Up() * 1.5f);
  t->SetParent(GetTransform(), true);
  return hint;
}

void TutorialGameMode::CreateProps() {
  // The base step goes first because the hints are positioned from items already placed. A manager
  // without one hands over null, which PlaceHint turns into no hint.
  GameMode::CreateProps();
  RegisterGestureTemplates();
  if (IObstacleManager* obstacles = ObstacleManager()) _crashGesture = PlaceHint<Blockhaul::CrashGesture>(obstacles->FirstPlacedItem());
  if (IPickupManager* coins = CoinPickupManager()) _collectGesture = PlaceHint<Blockhaul::CollectGesture>(coins->FirstPlacedItem());
}

void TutorialGameMode::Update() {
  GameMode::Update();
  BaseBehaviour* hand = _handGesture.Get();
  Engine::Transform* target = _trans.Get();
  if (!hand || !target) return;
  hand->SetIsActive(true);
  Engine::Transform* handTransform = hand->GetTransform();
  // With the target at (0, 0, 10) and the hand facing (0, 0, 1), the hand lands at (0, 0, 9).
  handTransform->SetPosition(target->Position() - handTransform->Forward());
}

void TutorialGameMode::End() {
  for (Engine::Ref<BaseBehaviour>* hint : {&_handGesture, &_crashGesture, &_collectGesture}) {
    if (BaseBehaviour* b = hint->Get()) b->Destruct();
    hint->Reset();
  }
  GameMode::End();
}

Engine::Routine TutorialGameMode::OnGameCompleted(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

Engine::Routine TutorialGameMode::OnGameCompleting(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

}  // namespace Korvo::Blockhaul
