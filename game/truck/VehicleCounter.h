#pragma once
#include <string>

#include "framework/BaseBehaviour.h"
#include "framework/ui/accessory/CountAnimation.h"
#include "game/items/IInventoryNotify.h"
#include "game/items/StoneInventory.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

// The number of carried stones floating over the truck, turned toward the camera. It counts
// to each new number exactly as the screen's stone counter does, and holds back the stones
// whose icons are still flying to that counter, so the two always read the same.
class VehicleCounter : public BaseBehaviour, public IInventoryNotify<StoneData> {
 public:
  void SetTextMesh(Engine::TextMesh* text) { _text = text; }
  std::string Text() const;
  void SetText(const std::string& value);
  // The count the number is heading for, and the one on show now.
  int Value() const { return _count.Target(); }
  int DisplayedValue() const { return _count.Shown(); }
  bool FacesCamera() const { return _enabled; }
  void SetFacesCamera(bool enabled) { _enabled = enabled; }

  void OnUpdatedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnAttachedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnDetachedInventory() override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::TextMesh> _text;
  bool _enabled = true;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<StoneInventory> _inventory;
  Korvo::UI::Accessory::CountAnimation _count;
  void Show(int count, bool animated);
  void OnStonesOnTheirWay(int32_t count);
};

}  // namespace Korvo::Blockhaul
