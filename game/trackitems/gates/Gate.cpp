/*
 * Turns a gate's label into a change of the truck's stone count. Initialize splits the label into
 * operator and amount, picks the panel material and lets the subclass start its motion. Execute
 * computes the result, adds or drops the difference, raises Passed, then hands over to OnExecute,
 * whose callback releases the gate.
 */
#include "game/trackitems/gates/Gate.h"

#include <algorithm>

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/core/GameMode.h"
#include "game/trackitems/gates/GateMaterialManager.h"
#include "game/level/StoryProblems.h"
#include "game/truck/Vehicle.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

void Gate::SetText(Engine::TextMesh* text) { _text = text; }
void Gate::SetRenderer(Engine::MeshRenderer* renderer) { _renderer = renderer; }
Engine::TextMesh* Gate::Text() const { return _text.Get(); }
Engine::MeshRenderer* Gate::Renderer() const { return _renderer.Get(); }

void Gate::OnEnable() {
  PooledItem::OnEnable();
  // Pooled gates are reused, so each time out of the pool makes the gate passable again.
  _isExecuted = false;
}

void Gate::Initialize(const GateData& data, Track* track, GameMode* mode, int32_t seed) {
  _mode = mode;
  _data = data;
  _seed = seed;
  if (Engine::TextMesh* text = _text.Get()) text->SetText(data.text);
  // The layout hands over only labels that parse; anything else counts as 0.
  const std::optional<StoryProblems::Label> label = StoryProblems::ParseLabel(data.text);
  // Without a parsed label the first character still becomes the operator, so IsCorrect and the
  // material follow it. This must come before GetMaterial, which reads _operator.
  _operator = label ? label->oper : (data.text.empty() ? std::string() : data.text.substr(0, 1));
  _amount = label ? label->amount : 0;
  if (Engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetSharedMaterial(GetMaterial());
  OnInitialized(track);
}

std::shared_ptr<Engine::Material> Gate::GetMaterial() const {
  GateMaterialManager* materials = GateMaterialManager::Instance();
  if (!materials) return nullptr;
  return IsCorrect() ? materials->Correct() : materials->Wrong();
}

void Gate::PlayAudio() const {
  Media::AudioService::PlayOneShot(IsCorrect() ? AudioType::Treasure : AudioType::FailureGate, 1.0f);
}

void Gate::Execute(Vehicle& vehicle) {
  if (_isExecuted) return;
  _isExecuted = true;
  // Only stones already in the grid count; ones still flying in are not there yet.
  const int32_t n = vehicle.ItemCount();
  int32_t r = StoryProblems::Calc(_operator, n, _amount);
  // Only the gain is capped. With 100 stones and a result of 3000, the gain of 2900 exceeds 2000,
  // so r becomes 2100, and Passed reports that capped value.
  if (r - n > kMaxStones) {
    Engine::Log::Warning("Gate \"" + _data.text + "\": " + std::to_string(r - n) + " stones to add; adding " +
                         std::to_string(kMaxStones));
    r = n + kMaxStones;
  }
  if (r > n) {
    if (GameMode* mode = _mode.Get()) mode->AddStones(r - n, 0.5f);
  } else if (r < n) {
    vehicle.DropStones(n - r);
  }
  PlayAudio();
  Passed.Invoke(this, n, r);
  // The callback may run after the gate is gone, so it holds a Ref that then reads null. It may
  // also run at once, as ConstantGate's does, so nothing should use the gate after OnExecute.
  Engine::Ref<Gate> self(this);
  OnExecute(vehicle, [self] {
    if (Gate* gate = self.Get()) gate->Destruct();
  });
}

}  // namespace Korvo::Blockhaul
