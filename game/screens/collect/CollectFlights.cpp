/*
 * Flies payout icons from a start point to a counter and reports each arrival. CollectManager
 * splits the amount and launches the icons one by one; each icon then runs on its own through two
 * chained tweens, lets itself go and raises Collected. UICollector works apart from this, shaking
 * a counter when its text reports a change.
 */
#include "game/screens/collect/CollectFlights.h"

#include <cmath>

#include "game/level/RandomGenerator.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

void CollectedBehaviour::Initialize() { Created.Invoke(this); }

Engine::Vector3 CollectedBehaviour::GetCreatedPosition() const { return GetTransform()->Position(); }

void CollectedBehaviour::Run(Engine::Vector3 end) {
  _scale.Kill();
  _move.Kill();
  Engine::Transform* t = GetTransform();
  t->SetLocalScale({0, 0, 0});
  _scale = Engine::Tweens::Scale(t, 1.0f, ScaleDuration()).SetEase(Engine::Ease::OutBack);
  _move = Engine::Tweens::Move(t, GetCreatedPosition(), MoveDuration())
              .SetEase(Engine::Ease::OutExpo)
              .OnComplete([this, end] {
                Engine::Transform* self = GetTransform();
                // Shrink and flight share one duration of 0.2 to 0.4 s, so they end together,
                // while icons launched at even intervals land unevenly.
                const float d = RandomGenerator::Next(0.1f, 0.3f) + 0.1f;
                _scale = Engine::Tweens::Scale(self, 0.3f, d);
                _move = Engine::Tweens::Move(self, end, d).OnComplete([this] { OnCollected(); });
              });
}

void CollectedBehaviour::OnCollected() {
  // The icon is let go first, so a pooled one is already with its recycler when the listeners run.
  Release();
  Collected.Invoke(this);
}

void CollectedBehaviour::Release() {
  _scale.Kill();
  _move.Kill();
  if (_recycler)
    _recycler(this);
  else
    Engine::Object::Destroy(GetGameObject());
}

void CollectedBehaviour::OnDestroy() {
  _scale.Kill();
  _move.Kill();
  BaseBehaviour::OnDestroy();
}

Engine::Vector3 RandomPositionCollectedBehaviour::GetCreatedPosition() const {
  // A uniform point of the unit disc, scaled to the spread.
  const float angle = RandomGenerator::Next(0.0f, 6.2831853f);
  // The square root keeps points from crowding the centre: a draw of 0.25 gives half the radius,
  // and that inner disc holds a quarter of the area.
  const float r = std::sqrt(RandomGenerator::Next(0.0f, 1.0f)) * _radius;
  Engine::Vector3 p = GetTransform()->Position();
  return {p.x + std::cos(angle) * r, p.y + std::sin(angle) * r, p.z};
}

CollectManager::CollectedData CollectManager::Split(int32_t templateAmount, int32_t count) {
  CollectedData data;
  data.amount = templateAmount;
  data.lastAmount = templateAmount;
  // 25 becomes nine icons of 2 and a last one of 25 - 9 * 2 = 7. Up to ten, one icon flies per
  // unit, so the shares add up to count only when templateAmount is 1.
  if (count > kMaxIcons) {
    data.amount = count / kMaxIcons;
    data.lastAmount = count - (kMaxIcons - 1) * data.amount;
    count = kMaxIcons;
  }
  data.count = count;
  return data;
}

Engine::Routine CollectManager::Collect(std::function<CollectedBehaviour*()> make, Engine::Vector3 start,
                                        Engine::Vector3 end, int32_t count, Callback collected, Callback created) {
  // Each icon reports to the stream that launched it: a popup that flies stones into its
  // bar and then coins to the counter must not pay coins for stones still in the air.
  if (count <= 0 || !make) co_return;
  // This icon never flies: it is made to read how much one icon carries, then released before the
  // first launch.
  CollectedBehaviour* probe = make();
  if (!probe) co_return;
  const CollectedData data = Split(probe->Amount(), count);
  probe->Release();
  for (int32_t i = 0; i < data.count; ++i) {
    CollectedBehaviour* item = make();
    if (!item) co_return;
    item->SetAmount(i == data.count - 1 ? data.lastAmount : data.amount);
    item->Created.Add([created](CollectedBehaviour* c) {
      if (created) created(c);
    });
    item->Collected.Add([collected](CollectedBehaviour* c) {
      if (collected) collected(c);
    });
    // Created is raised here, before the icon is placed at the start, so its listeners can't rely
    // on the position. Placing must still precede Run, which drifts from the current position.
    item->Initialize();
    item->GetTransform()->SetPosition(start);
    item->Run(end);
    // The routine ends one interval after the last launch, not when the last icon lands.
    co_await Engine::Wait::Seconds(kLaunchInterval);
  }
}

void UICollector::Awake() {
  UIBaseBehaviour::Awake();
  if (auto* button = GetComponent<UIButton>()) {
    _button = button;
    button->Click.Add([this] { Click.Invoke(this); });
  }
  if (_text && !_listening) {
    _listening = true;
    _text.Get()->Changed.Add(this, &UICollector::OnTextChanged);
  }
}

void UICollector::SetValue(int32_t value, bool animated) {
  UI::Accessory::CounterText* text = _text.Get();
  if (!text) return;
  text->SetValue(value, animated);
  // Hooks a text that was not there in Awake; the flag keeps it from being hooked twice.
  if (!_listening) {
    _listening = true;
    text->Changed.Add(this, &UICollector::OnTextChanged);
  }
}

void UICollector::OnTextChanged() {
  // Changes during a shake are ignored, so a number that counts up quickly does not restart it at
  // every step.
  if (_tweener.IsActive()) return;
  Engine::Transform* t = GetTransform();
  _tweener = Engine::Tweens::ShakeScale(t, 0.1f, {0.1f, 0.1f, 0}, 10, 90, true).OnComplete([this] {
    GetTransform()->SetLocalScale({1, 1, 1});
  });
}

void UICollector::OnDestroy() {
  _tweener.Kill();
  if (UI::Accessory::CounterText* text = _text.Get()) text->Changed.Remove(this, &UICollector::OnTextChanged);
  // The handler added in Awake captures this and must not outlive it; Clear drops every other
  // Click listener too.
  if (UIButton* button = _button.Get()) button->Click.Clear();
  UIBaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
