#pragma once
#include "framework/advertisement/RewardRequest.h"

namespace Korvo::Blockhaul {

// The level-end popup rules as the screens reach them: a rewarded video shown under the
// rules, and the news that a level was completed.
class ILevelPopupRules {
 public:
  virtual ~ILevelPopupRules() = default;
  virtual void ShowRewardedVideo(Advertisement::RewardRequestPtr reward) = 0;
  virtual void LevelCompleted() = 0;
};

}  // namespace Korvo::Blockhaul
