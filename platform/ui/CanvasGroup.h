#pragma once
#include "platform/core/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Settings shared by a whole branch of widgets: an alpha that multiplies everything drawn
// below, whether the widgets below can be used (interactable) and whether they take
// pointer presses at all (blocksRaycasts; off lets presses through to what lies beneath).
// Groups multiply down the tree unless a group ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() : Behaviour(false) {}
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The combined interactable flag of every enabled group on the object and above it.
  static bool AllowsInteraction(const Engine::GameObject* go);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
