#pragma once
#include <string>

#include "framework/BaseBehaviour.h"
#include "game/items/IInventoryNotify.h"
#include "game/items/StoneInventory.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

// The number of carried stones floating over the truck, turned toward the camera.
class VehicleCounter : public BaseBehaviour, public IInventoryNotify<StoneData> {
 public:
  void SetTextMesh(Engine::TextMesh* text) { _text = text; }
  std::string Text() const;
  void SetText(const std::string& value);
  bool FacesCamera() const { return _enabled; }
  void SetFacesCamera(bool enabled) { _enabled = enabled; }

  void OnUpdatedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnAttachedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnDetachedInventory() override;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::TextMesh> _text;
  bool _enabled = true;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<StoneInventory> _inventory;
};

}  // namespace Korvo::Blockhaul
