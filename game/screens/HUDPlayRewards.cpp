// The play screen's rewards around the success popup: the chests opened with a full set
// of keys, and the treasure offered when its bar fills.
#include <memory>

#include "framework/advertisement/AdvertService.h"
#include "framework/advertisement/RewardRequest.h"
#include "framework/services/PopupService.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/data/ICollected.h"
#include "game/rewards/RewardData.h"
#include "game/screens/HUDPlayState.h"
#include "game/screens/chests/ChestsPopupView.h"
#include "game/screens/collect/CollectFlights.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/UIButton.h"
#include "game/treasures/TreasureCreator.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
// The coin counter is drawn above the popups, so the chests' coins land visibly.
constexpr int32_t kCounterOverPopups = 121;
}  // namespace

void HUDPlayState::OpenChests() {
  if (ICollected* collected = Manager->Collected()) collected->ResetKey();
  if (PlayHUD* view = _hud.Get())
    if (UI::Accessory::CounterText* coins = view->CoinCollector(); coins && coins->GetTransform()->Parent())
      // The whole pill, icon and number, as for the success popup.
      if (auto* pill = coins->GetTransform()->Parent()->GetGameObject()->GetComponent<UICollector>())
        pill->SetSortingOrder(kCounterOverPopups);
  auto* popup = PopupService::Show<ChestsPopupView>(false);
  if (!popup) {
    OpenSuccess();
    return;
  }
  _chestsPopup = popup;
  if (UIButton* loseIt = popup->LoseItButton()) loseIt->Click.Add([] { PopupService::Close(); });
  popup->Closed.Add([this](IPopupView*) { OnChestsClosed(); });
}

void HUDPlayState::OnChestsClosed() {
  if (!_chestsPopup) return;
  _chestsPopup.Reset();
  if (!_registered || _leaving) return;
  // The same level's figures: the chests pay into the balance, not into the level.
  OpenSuccess();
}

void HUDPlayState::ConnectTreasure(SuccessPopupView* popup) {
  popup->FillCompleted.Add([this](TreasureCreator* creator) { OnFillCompleted(creator); });
  popup->TreasureTaken.Add([this] { OnTreasureTaken(); });
  if (UIButton* lostIt = popup->LostItButton()) lostIt->Click.Add([this] { OnLostIt(); });
}

void HUDPlayState::OnFillCompleted(TreasureCreator* creator) {
  _treasureID = creator ? creator->CurrentID() : std::string();
  if (GameManager* game = Manager->Game()) game->DeserveTreasureActivate(creator);
}

void HUDPlayState::OnTreasureTaken() {
  // The treasure is granted only for a watched video; "no videos" leaves the offer.
  Engine::Ref<SuccessPopupView> popup = _successPopup;
  auto request = std::make_shared<Advertisement::RewardRequest>(
      std::make_shared<TreasureRewardData>(_treasureID),
      [this, popup] {
        // A closed popup means this screen has moved on.
        if (!popup) return;
        if (GameManager* game = Manager->Game()) game->ClaimDeserveTreasure();
        _treasureID.clear();
        // Last: leaving the level ends this screen state.
        GoToNextLevel();
      },
      [popup](Advertisement::RewardedResult result) {
        if (result == Advertisement::RewardedResult::NoVideos) return;
        if (SuccessPopupView* view = popup.Get()) view->CancelTreasure();
      });
  AdvertService::Current().ShowRewardedVideo(request);
}

void HUDPlayState::OnLostIt() {
  if (SuccessPopupView* popup = _successPopup.Get())
    if (ChanceBar* chance = popup->GetChanceBar()) chance->Lost();
  if (GameManager* game = Manager->Game()) game->LostDeserveTreasure();
  _treasureID.clear();
  GoToNextLevel();
}

}  // namespace Korvo::Blockhaul
