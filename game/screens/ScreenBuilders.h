#pragma once

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// The canvas above every screen that carries the popup manager.
void BuildPopupLayer();
// The pause, game-over, success, free-coins and notice popups, as templates by their
// class names.
void RegisterResultPopups();

}  // namespace Korvo::Blockhaul
