/*
 * Supplies the two panel materials gates share. Awake fills whichever of the two was not set with
 * a default, and each default is built once by Panel, on first use.
 */
#include "game/trackitems/gates/GateMaterialManager.h"

#include "platform/render/Material.h"

namespace Korvo::Blockhaul {

namespace {
std::shared_ptr<Engine::Material> Panel(const char* name, Engine::Color color, Engine::Color glow) {
  auto m = Engine::Material::Transparent(color, false);
  m->SetName(name);
  m->SetEmission(glow);
  m->SetDoubleSided(true);
  m->SetReceiveShadows(false);
  return m;
}
}  // namespace

std::shared_ptr<Engine::Material> GateMaterialManager::DefaultCorrect() {
  // The static local hands every caller the same material, so changing it changes all panels that
  // use it.
  static auto m = Panel("GateCorrect", Engine::Color(0.10f, 0.62f, 1.0f, 0.62f), Engine::Color(0.05f, 0.30f, 0.45f));
  return m;
}

std::shared_ptr<Engine::Material> GateMaterialManager::DefaultWrong() {
  static auto m = Panel("GateWrong", Engine::Color(1.0f, 0.16f, 0.20f, 0.62f), Engine::Color(0.45f, 0.05f, 0.06f));
  return m;
}

void GateMaterialManager::SetMaterials(std::shared_ptr<Engine::Material> wrong, std::shared_ptr<Engine::Material> correct) {
  // Both are replaced, nulls included; after Awake has run, a null stays, since the defaults are
  // filled in only there.
  _wrong = std::move(wrong);
  _correct = std::move(correct);
}

void GateMaterialManager::Awake() {
  SingletonBehaviour<GateMaterialManager>::Awake();
  if (!_wrong) _wrong = DefaultWrong();
  if (!_correct) _correct = DefaultCorrect();
}

}  // namespace Korvo::Blockhaul
