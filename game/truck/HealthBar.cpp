/*
 * Mirrors the health inventory on screen. Awake attaches the bar to the inventory, whose notices
 * all end in SetCount; a changed count then redraws the images and the bar.
 */
#include "game/truck/HealthBar.h"

#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

void HealthBar::SetParts(Engine::UI::Image* bar, std::vector<Engine::UI::Image*> items) {
  _bar = bar;
  // Nothing is redrawn here: the new parts first show a count at the next change.
  _items.assign(items.begin(), items.end());
}

void HealthBar::Awake() {
  UI::UIBaseBehaviour::Awake();
  if (InventorySystem* system = InventorySystem::Instance())
    if (auto* health = system->Get<HealthInventory>()) health->Attach(this);
}

void HealthBar::OnDestroy() {
  // The inventory system may already be gone at this point, and only a bar still attached is
  // detached.
  if (InventorySystem* system = InventorySystem::Instance())
    if (auto* health = system->Get<HealthInventory>(); health && health->IsAttached(this)) health->Detach(this);
  UI::UIBaseBehaviour::OnDestroy();
}

void HealthBar::SetCount(int count) {
  if (count == _count) return;
  _count = count;
  OnCountChanged(count);
}

void HealthBar::OnUpdatedInventory(int count, const std::vector<int>&) { SetCount(count); }
void HealthBar::OnAttachedInventory(int count, const std::vector<int>&) { SetCount(count); }
void HealthBar::OnDetachedInventory() { SetCount(0); }

void HealthBar::OnCountChanged(int value) {
  for (size_t i = 0; i < _items.size(); ++i)
    if (auto* image = _items[i].Get()) image->GetGameObject()->SetActive(static_cast<int>(i) < value);
  // The first point counts as an empty bar: with 5 images, a count of 3 fills (3 - 1) / (5 - 1) =
  // 0.5. A single image would make the divisor 0.
  if (auto* bar = _bar.Get(); bar && _items.size() > 1)
    bar->SetFillAmount(static_cast<float>(value - 1) / static_cast<float>(_items.size() - 1));
}

}  // namespace Korvo::Blockhaul
