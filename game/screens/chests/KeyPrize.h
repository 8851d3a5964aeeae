#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "framework/BaseBehaviour.h"
#include "game/screens/collect/CollectFlights.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

class VehicleItemData;

// What a chest holds: made when the chest opens, then paid out.
class KeyPrize : public BaseBehaviour {
 public:
  virtual void Execute() = 0;
  virtual void Initialize(const std::any& data) = 0;
};

// A chest's coins: the amount in plain digits, flown to the coin counter when paid, each
// arriving coin added to the player's coins. Coins still in the air when the prize goes
// (the popup closed) are added then, so none is lost.
class CurrencyKeyPrizeItem : public KeyPrize {
 public:
  static constexpr const char* kTemplateName = "CurrencyKeyPrizeItem";

  // The amount (int32_t).
  void Initialize(const std::any& data) override;
  void Execute() override;

  int32_t Amount() const { return _amount; }
  int32_t Paid() const { return _paid; }
  void SetAmountText(Engine::UI::Text* text) { _amountText = text; }

 protected:
  void OnDestroy() override;

 private:
  Engine::Routine Fly();
  void Pay(int32_t amount);

  int32_t _amount = 0;
  int32_t _paid = 0;
  bool _executed = false;
  Engine::Ref<Engine::UI::Text> _amountText;
  CollectManager _collect;
};

// The best chest's vehicle: its picture, and when paid the vehicle selected (and so
// owned) with a burst of paper and the treasure fanfare. Winning the treasure being
// earned chooses a new treasure.
class BestKeyPrizeItem : public KeyPrize {
 public:
  static constexpr const char* kTemplateName = "BestKeyPrizeItem";
  static constexpr float kConfettiScale = 0.3f;

  // The vehicle (VehicleItemData*).
  void Initialize(const std::any& data) override;
  void Execute() override;

  VehicleItemData* Data() const { return _data; }
  void SetImage(Engine::UI::Image* image) { _image = image; }

 private:
  VehicleItemData* _data = nullptr;
  Engine::Ref<Engine::UI::Image> _image;
};

// A prize to make: the prize class's template name and what it is initialised with.
struct KeyPrizeCreator {
  std::string Type;
  std::any Data;
  // The prize under `parent`, initialised; null when the template is missing or is no
  // KeyPrize.
  KeyPrize* Create(Engine::Transform* parent) const;
};

}  // namespace Korvo::Blockhaul
