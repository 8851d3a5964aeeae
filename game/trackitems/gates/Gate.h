#pragma once
#include <cstdint>
#include <string>

#include "framework/pool/PooledItem.h"
#include "game/level/GateData.h"
#include "game/truck/VehicleParts.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace Engine

namespace Korvo::Blockhaul {

class GameMode;
class Track;

// An arithmetic gate: a glowing panel with a label such as "+5", "x2" or "-3". Driving
// through it makes the number of stones in the truck's cargo grid the label's result:
// stones are added above the truck or thrown off it. Pooled; a passed gate goes back to
// its pool at once.
class Gate : public PooledItem, public IGate {
 public:
  // The most stones a gate gives the truck in one pass: a big multiplier on a full bed
  // would otherwise make thousands of stones in one frame.
  static constexpr int32_t kMaxStones = 2000;

  // Raised on a pass with the gate, the stones in the grid before and the result.
  Engine::Event<Gate*, int32_t, int32_t> Passed;

  // Editor values of the template.
  void SetText(Engine::TextMesh* text);
  void SetRenderer(Engine::MeshRenderer* renderer);
  Engine::TextMesh* Text() const;
  Engine::MeshRenderer* Renderer() const;

  const GateData& Data() const { return _data; }
  const std::string& Operator() const { return _operator; }
  int32_t GateAmount() const { return _amount; }
  bool IsExecuted() const { return _isExecuted; }
  // Whether the label adds or multiplies: such a gate looks and sounds "correct".
  bool IsCorrect() const { return _operator == "+" || _operator == "x"; }

  using PooledItem::Initialize;
  // Shows the label, takes the material of its kind, then OnInitialized.
  void Initialize(const GateData& data, Track* track, GameMode* mode, int32_t seed = -1);
  std::shared_ptr<Engine::Material> GetMaterial() const;
  void PlayAudio() const;
  // Once per time out of the pool: rewrites the truck's stone count.
  void Execute(Vehicle& vehicle) override;

 protected:
  Gate() = default;

  void OnEnable() override;
  // Calls `callback` when the gate's own motion is settled.
  virtual void OnExecute(Vehicle& vehicle, std::function<void()> callback) = 0;
  virtual void OnInitialized(Track* track) = 0;

 private:
  Engine::Ref<Engine::TextMesh> _text;
  Engine::Ref<Engine::MeshRenderer> _renderer;
  Engine::Ref<GameMode> _mode;
  GateData _data;
  int32_t _seed = -1;
  bool _isExecuted = false;
  int32_t _amount = 0;
  std::string _operator;
};

}  // namespace Korvo::Blockhaul
