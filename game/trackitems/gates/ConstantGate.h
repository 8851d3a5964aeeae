#pragma once
#include "game/trackitems/gates/Gate.h"

namespace Korvo::Blockhaul {

// A gate that stands still.
class ConstantGate : public Gate {
 protected:
  void OnExecute(Vehicle& vehicle, std::function<void()> callback) override {
    (void)vehicle;
    if (callback) callback();
  }
  void OnInitialized(Track* track) override { (void)track; }
};

}  // namespace Korvo::Blockhaul
