#pragma once
#include <cstdint>
#include <string>

// The messages of the game's bus. Each is plain data, filled before Publish with the
// values of that moment; subscribers implement Messaging::ISubscriber<...> for the
// ones they care about and subscribe through MessageAggregator::Instance().

namespace Korvo::Blockhaul {

// Admin mode was switched on (true) or off (false); the flag is already set.
struct AdminModeMessage {
  bool Activated = false;
};

// The coin and gem balances after a change or after the record was read.
struct CurrencyMessage {
  int32_t Coin = 0;
  int32_t Gem = 0;
};

// The selected vehicle changed from one id to another and was saved.
struct CustomizationMessage {
  std::string VehicleID;
};

// A stone or coin multiplier changed and was saved; both current values.
struct GameDataMessage {
  int32_t StoneMultiplier = 0;
  int32_t CoinMultiplier = 0;
};

// A random vehicle pick started (true) or finished (false).
class CustomizationRandomEnabledMessage {
 public:
  explicit CustomizationRandomEnabledMessage(bool enabled) : enabled_(enabled) {}
  bool Enabled() const { return enabled_; }

 private:
  bool enabled_;
};

// A key pickup raised the stored key count.
struct KeyMessage {};

// A booster count changed and was saved.
struct BoosterUpdatedMessage {};

}  // namespace Korvo::Blockhaul
