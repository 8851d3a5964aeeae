#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/ISpriteAtlas.h"
#include "game/rewards/ItemData.h"

namespace Korvo::Blockhaul {

template <class T = void>
class BaseCustomizationData;

// A customization catalogue: its items, in tile order, and the atlases their icons and
// masks come from. BaseCustomizationData<> is the catalogue seen without its item type;
// BaseCustomizationData<T> holds items of type T.
template <>
class BaseCustomizationData<void> {
 public:
  using Predicate = std::function<bool(const ItemData&)>;

  virtual ~BaseCustomizationData() = default;

  virtual std::vector<ItemData*> GetItems() = 0;
  // The first item whose id equals `id` exactly, or null.
  virtual ItemData* GetItem(std::string_view id) = 0;
  // The position of that item, or -1.
  virtual int GetIndex(std::string_view id) const = 0;
  virtual std::vector<ItemData*> GetItems(const Predicate& predicate) = 0;

  // The item's icon, or null without an atlas or without a picture of that name.
  const Engine::UI::Sprite* GetSprite(const ItemData& data) const {
    return _spriteAtlas ? _spriteAtlas->GetSprite(data.Sprite) : nullptr;
  }
  const Engine::UI::Sprite* GetMask(const ItemData& data) const {
    return _maskAtlas ? _maskAtlas->GetSprite(data.Mask) : nullptr;
  }
  void SetAtlases(const ISpriteAtlas* sprites, const ISpriteAtlas* masks) {
    _spriteAtlas = sprites;
    _maskAtlas = masks;
  }

 protected:
  BaseCustomizationData() = default;

 private:
  const ISpriteAtlas* _spriteAtlas = nullptr;
  const ISpriteAtlas* _maskAtlas = nullptr;
};

template <class T>
class BaseCustomizationData : public BaseCustomizationData<void> {
 public:
  using BaseCustomizationData<void>::GetItems;

  // The items, in tile order.
  std::vector<T> Items;

  std::vector<ItemData*> GetItems() override {
    std::vector<ItemData*> out;
    out.reserve(Items.size());
    for (T& item : Items) out.push_back(&item);
    return out;
  }
  ItemData* GetItem(std::string_view id) override { return Find(id); }
  int GetIndex(std::string_view id) const override {
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i].ID() == id) return static_cast<int>(i);
    return -1;
  }
  std::vector<ItemData*> GetItems(const Predicate& predicate) override {
    std::vector<ItemData*> out;
    for (T& item : Items)
      if (predicate(item)) out.push_back(&item);
    return out;
  }
  // The same lookup, typed.
  T* Find(std::string_view id) {
    for (T& item : Items)
      if (item.ID() == id) return &item;
    return nullptr;
  }
};

}  // namespace Korvo::Blockhaul
