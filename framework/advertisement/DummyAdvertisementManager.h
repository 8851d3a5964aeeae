#pragma once
#include "framework/advertisement/IAdvertisement.h"

namespace Korvo {

// Stands in for the advertisement manager when the scene has none. It never has a video
// ready, and grants every request at once: it reports the video as shown and rewarded,
// then runs the request's success action.
class DummyAdvertisementManager : public Advertisement::IAdvertisement {
 public:
  Engine::Event<IAdvertisement*>& Initialized() override { return _initialized; }
  Engine::Event<Advertisement::RewardRequestPtr>& RewardedVideoAdShowed() override { return _showed; }
  Engine::Event<Advertisement::RewardedResult, Advertisement::RewardRequestPtr>& RewardedVideoAdResult() override {
    return _result;
  }

  bool IsRewardedVideoReady() override { return false; }
  void Init() override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(Advertisement::RewardRequestPtr reward) override;

 private:
  Engine::Event<IAdvertisement*> _initialized;
  Engine::Event<Advertisement::RewardRequestPtr> _showed;
  Engine::Event<Advertisement::RewardedResult, Advertisement::RewardRequestPtr> _result;
};

}  // namespace Korvo
