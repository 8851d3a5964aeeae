#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "game/items/effects/Confetti.h"
#include "platform/core/Templates.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Transform;
}

namespace Korvo {

// Plays the confetti of a kind: a new copy of that kind's template, which bursts when it
// is made and removes itself when its paper has settled.
class ConfettiManager : public SingletonBehaviour<ConfettiManager> {
 public:
  // Editor values: the templates, indexed by kind.
  void SetItems(std::vector<Engine::Template> items) { _items = std::move(items); }
  const std::vector<Engine::Template>& Items() const { return _items; }

  // None when there is no template of that index.
  Confetti* Play(int index);
  Confetti* Play(int index, const Engine::Vector3& position);
  Confetti* Play(int index, const Engine::Vector3& position, const Engine::Quaternion& rotation);
  Confetti* Play(ConfettiType type, const Engine::Vector3& position) { return Play(static_cast<int>(type), position); }

  static ConfettiManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  // A manager made on first use takes the game's four kinds.
  void Awake() override;

 private:
  std::vector<Engine::Template> _items;
};

}  // namespace Korvo
