#pragma once
#include <cstdint>
#include <functional>

#include "framework/BaseBehaviour.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "framework/ui/accessory/CounterText.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace Korvo::Blockhaul {

class UIButton;

// One flying icon of a payout: it pops up, drifts a little aside, then flies to its
// counter and, on arrival, reports the share of the amount it carries.
class CollectedBehaviour : public BaseBehaviour {
 public:
  Engine::Event<CollectedBehaviour*> Collected;
  Engine::Event<CollectedBehaviour*> Created;

  virtual int32_t Amount() const = 0;
  virtual void SetAmount(int32_t value) = 0;
  virtual float ScaleDuration() const = 0;
  virtual float MoveDuration() const = 0;

  void Initialize();
  // The flight to the world point `end`.
  void Run(Engine::Vector3 end);
  bool IsFlying() const { return _move.IsActive(); }

  // Where a finished icon goes: without a recycler it is destroyed; a pooled icon is
  // handed to its recycler instead.
  void SetRecycler(std::function<void(CollectedBehaviour*)> recycler) { _recycler = std::move(recycler); }
  // Stops the flight without an arrival and lets the icon go (see SetRecycler).
  void Release();

 protected:
  // Where the icon drifts to before it heads for the counter.
  virtual Engine::Vector3 GetCreatedPosition() const;
  virtual void OnCollected();
  void OnDestroy() override;

 private:
  Engine::Tween _scale;
  Engine::Tween _move;
  std::function<void(CollectedBehaviour*)> _recycler;
};

// An icon that drifts to a random point within `_radius` of where it popped up.
class RandomPositionCollectedBehaviour : public CollectedBehaviour {
 public:
  void SetRadius(float radius) { _radius = radius; }

 protected:
  Engine::Vector3 GetCreatedPosition() const override;

 private:
  float _radius = 0.5f;
};

class CoinCollectedBehaviour : public RandomPositionCollectedBehaviour {
 public:
  int32_t Amount() const override { return _amount; }
  void SetAmount(int32_t value) override { _amount = value; }
  float ScaleDuration() const override { return 0.7f; }
  float MoveDuration() const override { return 0.8f; }

 private:
  int32_t _amount = 1;
};

class StoneCollectedBehaviour : public RandomPositionCollectedBehaviour {
 public:
  int32_t Amount() const override { return _amount; }
  void SetAmount(int32_t value) override { _amount = value; }
  float ScaleDuration() const override { return 0.7f; }
  float MoveDuration() const override { return 0.8f; }

 private:
  int32_t _amount = 1;
};

// Streams of icons for one owner: an amount split into at most ten icons, launched
// 0.02 s apart, each arrival reported to the caller.
class CollectManager {
 public:
  static constexpr int32_t kMaxIcons = 10;
  static constexpr float kLaunchInterval = 0.02f;

  struct CollectedData {
    int32_t amount = 0;      // what each icon but the last carries
    int32_t count = 0;       // how many icons fly
    int32_t lastAmount = 0;  // what the last icon carries
    bool operator==(const CollectedData&) const = default;
  };
  using Callback = std::function<void(CollectedBehaviour*)>;

  // `count` shared out over icons that each carry `templateAmount`, ten icons at most.
  static CollectedData Split(int32_t templateAmount, int32_t count);

  // The stream, as a routine the caller runs on itself: icons made by `make` (which
  // parents them under the screen they fly over) fly from `start` to `end` (world points).
  Engine::Routine Collect(std::function<CollectedBehaviour*()> make, Engine::Vector3 start, Engine::Vector3 end,
                          int32_t count, Callback collected = {}, Callback created = {});
};

// A counter that shakes each time its number moves; a tap on it (when it has a button)
// raises Click.
class UICollector : public UI::UIBaseBehaviour {
 public:
  Engine::Event<UICollector*> Click;

  void SetText(UI::Accessory::CounterText* text) { _text = text; }
  UI::Accessory::CounterText* Text() const { return _text.Get(); }
  void SetValue(int32_t value, bool animated = true);
  bool IsShaking() const { return _tweener.IsActive(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTextChanged();

  Engine::Ref<UI::Accessory::CounterText> _text;
  Engine::Ref<UIButton> _button;
  Engine::Tween _tweener;
  bool _listening = false;
};

// Where coin streams end and stone streams start: the counters on the screens.
class CoinCollectorTarget : public BaseBehaviour {};
class StoneCollectorTarget : public BaseBehaviour {};

}  // namespace Korvo::Blockhaul
