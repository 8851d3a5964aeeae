/*
 * Declares a health display that listens to an inventory and redraws only when the count differs
 * from the last one.
 */
#pragma once
#include <vector>

#include "framework/ui/UIBaseBehaviour.h"
#include "game/items/IInventoryNotify.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Image;
}

namespace Korvo::Blockhaul {

// Shows the health inventory's count: one image per point and a bar filled to match.
class HealthBar : public UI::UIBaseBehaviour, public IInventoryNotify<int> {
 public:
  void SetParts(Engine::UI::Image* bar, std::vector<Engine::UI::Image*> items);
  int Count() const { return _count; }
  void SetCount(int count);

  void OnUpdatedInventory(int count, const std::vector<int>& datas) override;
  void OnAttachedInventory(int count, const std::vector<int>& datas) override;
  void OnDetachedInventory() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnCountChanged(int value);

 private:
  // Optional; without it only the images follow the count.
  Engine::Ref<Engine::UI::Image> _bar;
  // Ordered by point: image i is active while i is below the count, so 2 lights images 0 and 1.
  std::vector<Engine::Ref<Engine::UI::Image>> _items;
  int _count = 0;
};

}  // namespace Korvo::Blockhaul
