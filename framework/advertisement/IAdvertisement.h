#pragma once
#include "framework/advertisement/RewardRequest.h"
#include "framework/advertisement/RewardedResult.h"
#include "platform/core/Event.h"

namespace Korvo::Advertisement {

// The rewarded-video service: keeps videos loaded, says whether one is ready, shows one
// on request and reports how it ended.
class IAdvertisement {
 public:
  virtual ~IAdvertisement() = default;

  // Raised once the service is initialised, with the service.
  virtual Engine::Event<IAdvertisement*>& Initialized() = 0;
  // Raised when a video starts showing for a request.
  virtual Engine::Event<RewardRequestPtr>& RewardedVideoAdShowed() = 0;
  // Raised when a video ended; the request is null for failures outside a show.
  virtual Engine::Event<RewardedResult, RewardRequestPtr>& RewardedVideoAdResult() = 0;

  virtual bool IsRewardedVideoReady() = 0;
  virtual void Init() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo(RewardRequestPtr reward) = 0;
};

}  // namespace Korvo::Advertisement
