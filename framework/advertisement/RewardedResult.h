#pragma once
#include <cstdint>
#include <string_view>

namespace Korvo::Advertisement {

// How a rewarded video ended.
enum class RewardedResult : int32_t {
  Closed = 0,      // closed before the reward was earned
  Rewarded = 1,
  ShowFailed = 2,
  LoadFailed = 3,
  NoVideos = 4,
};

constexpr std::string_view ToString(RewardedResult result) {
  switch (result) {
    case RewardedResult::Closed: return "Closed";
    case RewardedResult::Rewarded: return "Rewarded";
    case RewardedResult::ShowFailed: return "ShowFailed";
    case RewardedResult::LoadFailed: return "LoadFailed";
    case RewardedResult::NoVideos: return "NoVideos";
  }
  return "Unknown";
}

}  // namespace Korvo::Advertisement
