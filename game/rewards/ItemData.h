#pragma once
#include <string>

#include "platform/core/Templates.h"

namespace Korvo::Blockhaul {

// One item of a customization catalogue: its tile icon and mask by name in the
// catalogue's atlases, the model shown in the preview, and whether the player owns it.
// The owned flag lives in memory only; the player's record is the persisted truth and
// sets it after every start.
class ItemData {
 public:
  virtual ~ItemData() = default;

  // The name of the tile icon in the catalogue's sprite atlas.
  std::string Sprite;
  // The name of the mask image in the catalogue's mask atlas.
  std::string Mask;
  // The template of the preview model.
  Engine::Template prefab;

  virtual const std::string& ID() const = 0;
  virtual void SetID(std::string id) = 0;
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value) { _enabled = value; }

 protected:
  ItemData() = default;
  ItemData(const ItemData&) = default;
  ItemData& operator=(const ItemData&) = default;

  bool _enabled = false;
};

// A vehicle of the catalogue; its id is the name of its vehicle type ("Truck", "Van", ...).
class VehicleItemData : public ItemData {
 public:
  const std::string& ID() const override { return _id; }
  void SetID(std::string id) override { _id = std::move(id); }

 private:
  std::string _id;
};

}  // namespace Korvo::Blockhaul
