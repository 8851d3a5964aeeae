#pragma once
#include <functional>
#include <memory>

#include "framework/advertisement/RewardedResult.h"

namespace Korvo::Advertisement {

// What a rewarded video pays for. The game's reward records derive from this; readers
// such as analytics look at the concrete kind with RewardRequest::DataAs<T>().
class IRewardData {
 public:
  virtual ~IRewardData() = default;
};

// One request for a rewarded video: what it is for, what to do when the reward was
// earned, and what to do otherwise. Both actions may be empty.
class RewardRequest {
 public:
  using SucceedAction = std::function<void()>;
  using FailedAction = std::function<void(RewardedResult)>;

  explicit RewardRequest(std::shared_ptr<IRewardData> data, SucceedAction succeed = {}, FailedAction failed = {})
      : _data(std::move(data)), _succeed(std::move(succeed)), _failed(std::move(failed)) {}

  const std::shared_ptr<IRewardData>& Data() const { return _data; }
  template <class T>
  const T* DataAs() const {
    return dynamic_cast<const T*>(_data.get());
  }
  const SucceedAction& Succeed() const { return _succeed; }
  const FailedAction& Failed() const { return _failed; }

 private:
  std::shared_ptr<IRewardData> _data;
  SucceedAction _succeed;
  FailedAction _failed;
};

// Requests are shared: the service keeps the one being shown while the caller may let go.
using RewardRequestPtr = std::shared_ptr<RewardRequest>;

}  // namespace Korvo::Advertisement
