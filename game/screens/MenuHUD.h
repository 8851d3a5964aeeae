#pragma once
#include "framework/ui/UIBaseBehaviour.h"

namespace Korvo::Blockhaul {

// The menu screen between levels. Its buttons, counters and panels belong to the menu
// screen itself; the state machine only needs the view to show and hide.
class MenuHUD : public UI::UIBaseBehaviour {};

}  // namespace Korvo::Blockhaul
