/*
 * Builds a chest's prize from a template name and a type-erased value, then pays it out through
 * PlayerData when executed. Create makes the instance, finds its KeyPrize and passes on the data,
 * so a prize is initialised before the caller gets it. Coins are paid share by share as their
 * icons land, and whatever is left is settled on destruction; a vehicle is selected at once.
 */
#include "game/screens/chests/KeyPrize.h"

#include <string>

#include "framework/audio/AudioService.h"
#include "framework/ui/PopupView.h"
#include "game/data/PlayerData.h"
#include "game/screens/ScreenConfetti.h"
#include "game/rewards/ItemData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/screens/ScreenKit.h"
#include "game/shared/AudioType.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
// How far the coins drift apart before they fly, in canvas units.
constexpr float kIconSpread = 110.0f;
}  // namespace

KeyPrize* KeyPrizeCreator::Create(Engine::Transform* parent) const {
  Engine::GameObject* go = Engine::Resources::Instantiate(Type, parent, false);
  if (!go) return nullptr;
  auto* prize = go->GetComponent<KeyPrize>();
  if (!prize) {
    // The instance already hangs under the parent, so it has to be destroyed before reporting
    // failure.
    Engine::Object::Destroy(go);
    return nullptr;
  }
  prize->Initialize(Data);
  return prize;
}

void CurrencyKeyPrizeItem::Initialize(const std::any& data) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must match
  // exactly: an amount stored as another integer type leaves _amount at 0.
  if (const auto* amount = std::any_cast<int32_t>(&data)) _amount = *amount;
  if (Engine::UI::Text* text = _amountText.Get()) text->SetText(std::to_string(_amount));
}

void CurrencyKeyPrizeItem::Execute() {
  // A second call would launch a second stream. The flag also tells OnDestroy that the payout was
  // due.
  if (_executed) return;
  _executed = true;
  StartCoroutine(Fly());
}

Engine::Routine CurrencyKeyPrizeItem::Fly() {
  Engine::Vector3 start = GetTransform()->Position();
  // With no counter found, the end stays at the start, so the icons still fly and still pay.
  Engine::Vector3 end = start;
  if (auto* target = Engine::FindObjectOfType<CoinCollectorTarget>()) end = target->GetTransform()->Position();
  // The coins fly over the whole popup, not just this chest, and go with it: a coin in
  // the air when the popup closes is paid by OnDestroy instead.
  Engine::Transform* over = GetTransform();
  for (Engine::Transform* t = over; t; t = t->Parent())
    if (t->GetGameObject()->GetComponent<UI::PopupView>()) {
      over = t;
      break;
    }
  const float spread = kIconSpread * over->LossyScale().x;
  auto make = [over, spread]() -> CollectedBehaviour* {
    Engine::GameObject* go = ScreenKit::Centred("CoinIcon", over, {0, 0}, {90, 90});
    ScreenKit::Icon(go, Engine::UI::SpriteId::Coin);
    auto* icon = go->AddComponent<CoinCollectedBehaviour>();
    icon->SetRadius(spread);
    return icon;
  };
  co_await _collect.Collect(make, start, end, _amount, [this](CollectedBehaviour* icon) {
    Pay(icon->Amount());
    Media::AudioService::PlayOneShot(AudioType::Coin);
  });
}

void CurrencyKeyPrizeItem::Pay(int32_t amount) {
  // Capped at what is still owed, so arrivals and the final settlement together cannot exceed
  // _amount: with 25 owed and 24 paid, a share of 7 adds only 1.
  amount = std::min(amount, _amount - _paid);
  if (amount <= 0) return;
  _paid += amount;
  PlayerData::Collected().AddCoin(amount);
}

void CurrencyKeyPrizeItem::OnDestroy() {
  // If 12 of 25 coins have landed, the other 13 are paid here. A prize that was never executed
  // pays nothing.
  if (_executed) Pay(_amount - _paid);
  KeyPrize::OnDestroy();
}

void BestKeyPrizeItem::Initialize(const std::any& data) {
  // Only the pointer is kept, so the item must outlive this prize. Without one, the picture is
  // hidden and Execute does nothing.
  if (const auto* item = std::any_cast<VehicleItemData*>(&data)) _data = *item;
  Engine::UI::Image* image = _image.Get();
  if (!image) return;
  const Engine::UI::Sprite* sprite = _data ? VehiclesDataManager::Instance().GetSprite(*_data) : nullptr;
  if (sprite) image->SetSprite(*sprite);
  image->SetEnabled(sprite != nullptr);
}

void BestKeyPrizeItem::Execute() {
  if (!_data) return;
  PlayerData::Customization().SetSelectedVehicleID(_data->ID());
  if (DeserveTreasureManager* treasures = DeserveTreasureManager::Instance())
    if (ItemData* treasure = treasures->GetTreasureData(); treasure && treasure->ID() == _data->ID())
      treasures->ResetTreasure();
  PlayScreenConfetti(static_cast<int>(ConfettiType::StarUI), kConfettiScale);
  Media::AudioService::PlayOneShot(AudioType::Treasure);
}

}  // namespace Korvo::Blockhaul
