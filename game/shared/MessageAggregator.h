#pragma once
#include "game/shared/BaseAggregator.h"

namespace Korvo::Blockhaul {

// The game's one message bus: every publisher and subscriber goes through
// MessageAggregator::Instance().
class MessageAggregator : public BaseAggregator<MessageAggregator> {
 public:
  MessageAggregator() = default;
};

}  // namespace Korvo::Blockhaul
