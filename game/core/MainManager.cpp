/*
 * Picks the text language in the first scene, then loads the scene that follows it.
 */
#include "game/core/MainManager.h"

#include <string>

#include "framework/localization/LocalizationManager.h"
#include "game/shared/GameConfiguration.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

void MainManager::Awake() {
  BaseBehaviour::Awake();
  Engine::Runtime& runtime = Engine::Runtime::Current();
  // Must come before LoadScene, which would otherwise take this object away with the old scene.
  runtime.DontDestroyOnLoad(GetGameObject());

  Localization::LocalizationManager& terms = Localization::LocalizationManager::Terms();
  // Set before the load, so the next scene starts with the language already chosen.
  terms.SetCurrentLanguage(GameConfiguration::Instance().isLocalizationEnabled() ? Localization::DeviceLanguage()
                                                                                 : Localization::SystemLanguage::English);
  // From build index 0 this loads scene 1.
  int next = runtime.ActiveScene().buildIndex + 1;
  Engine::Log::Info("Start-up: language " + std::string(Localization::ToString(terms.CurrentLanguage())) +
                    ", loading scene " + std::to_string(next));
  runtime.LoadScene(next);
}

}  // namespace Korvo::Blockhaul
