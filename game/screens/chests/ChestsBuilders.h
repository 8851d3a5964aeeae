#pragma once

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

class KeyCollector;

// The chests popup and its two prize kinds, as templates by their class names.
void RegisterChestsTemplates();
// The play screen's row of keys, under the counters in the top right corner.
KeyCollector* BuildKeyRow(Engine::Transform* screen);

}  // namespace Korvo::Blockhaul
