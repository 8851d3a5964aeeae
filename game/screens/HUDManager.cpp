/*
 * Logs the start-up, then walks the direct children of this object and turns off the visibility of
 * each one that carries a UIBaseBehaviour.
 */
#include "game/screens/HUDManager.h"

#include "framework/ui/UIBaseBehaviour.h"
#include "game/shared/StartupLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void HUDManager::Awake() {
  BaseBehaviour::Awake();
  StartupLog::Report(*this, "HUDManager");
  for (Engine::Transform* child : GetTransform()->Children())
    if (auto* view = child->GetGameObject()->GetComponent<UI::UIBaseBehaviour>()) view->SetVisibility(false);
}

}  // namespace Korvo::Blockhaul
