/*
 * Answers advertisement calls on the spot with log lines and events, without playing a video.
 */
#include "framework/advertisement/DummyAdvertisementManager.h"

#include "framework/Logger.h"

namespace Korvo {

void DummyAdvertisementManager::Init() {
  Logger::Log("DummyAdvertisementManager - Init");
  _initialized.Invoke(this);
}

void DummyAdvertisementManager::LoadRewardedVideo() { Logger::Log("DummyAdvertisementManager - LoadRewardedVideo"); }

void DummyAdvertisementManager::ShowRewardedVideo(Advertisement::RewardRequestPtr reward) {
  Logger::Log("DummyAdvertisementManager - ShowRewardedVideo");
  _showed.Invoke(reward);
  _result.Invoke(Advertisement::RewardedResult::Rewarded, reward);
  // A null request still raises both events above; an empty action is skipped because calling an
  // empty std::function throws.
  if (reward && reward->Succeed()) reward->Succeed()();
}

}  // namespace Korvo
