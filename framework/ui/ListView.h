#pragma once
#include <cstdint>
#include <vector>

#include "framework/ui/IListView.h"
#include "framework/ui/ListViewItem.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace Korvo::UI {

// A list of clickable items with single or multiple selection. Selected items are painted
// with the selected colour (and their selection image shown), the others with the default
// colour; subclasses paint their own way through OnSelectionItemChanged and OnAdd.
//
// Single selection: clicking an item selects it (clicking it again changes nothing);
// writing -1 clears the selection quietly. Multiple selection: a click toggles the item;
// SelectedIndex is the lowest selected position. Every list starts with nothing selected.
class ListView : public UIBaseBehaviour, public IListViewOf<ListViewItem> {
 public:
  Engine::Event<IListView*> SelectedIndexChanged;

  ListenerToken AddSelectedIndexChanged(SelectionHandler handler) override {
    return SelectedIndexChanged.Add(std::move(handler));
  }
  void RemoveSelectedIndexChanged(ListenerToken token) override { SelectedIndexChanged.Remove(token); }

  // Set when the list is built, before it is created.
  void SetColors(Engine::Color selected, Engine::Color normal) {
    _selectedColor = selected;
    _defaultColor = normal;
  }
  void SetMultiSelect(bool value) { _multiSelect = value; }
  void SetInitialItems(std::vector<ListViewItem*> items);

  Engine::Color SelectedColor() const { return _selectedColor; }
  Engine::Color DefaultColor() const { return _defaultColor; }
  bool MultiSelect() const { return _multiSelect; }
  // The live items, in list order.
  std::vector<ListViewItem*> Items() const;
  int Count() const { return static_cast<int>(_items.size()); }

  ListViewItem* SelectedItem() const override { return _selectedItem.Get(); }
  void SetSelectedItem(ListViewItem* item) { _selectedItem = item; }
  int32_t SelectedIndex() const override { return _selectedIndex; }
  // Below -1 is an error (std::out_of_range); anything else goes to OnSelectedIndexChanged.
  void SetSelectedIndex(int32_t value) override;
  const std::vector<int32_t>& SelectedIndices() const { return _selectedIndices; }
  void SetSelectedIndices(std::vector<int32_t> indices) { _selectedIndices = std::move(indices); }
  bool Selectable() const { return _selectable; }
  void SetSelectable(bool value) { _selectable = value; }

  void Add(ListViewItem* item) override { OnAdd(item); }
  void Remove(ListViewItem* item) override { OnRemove(item); }
  void Remove(int index) override { OnRemove(index); }
  // Destroys every item at once and clears the selection.
  void Clear() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void Initialize();
  virtual void OnSelectedIndexChanged(int index);
  virtual void ChangeSelectionItem(ListViewItem* item, bool isSelected);
  virtual void OnSelectionItemChanged(ListViewItem* item, bool isSelected);
  virtual void OnAdd(ListViewItem* item);
  virtual void OnRemove(ListViewItem* item);
  virtual void OnRemove(int index);
  virtual void OnItemClick(ListViewItem* sender);

  ListViewItem* ItemAt(int index) const;
  int IndexOf(const ListViewItem* item) const;

 private:
  void OnItemClicked(Engine::Object* sender);
  void Subscribe(ListViewItem* item);

  Engine::Color _selectedColor = Engine::Color::White();
  Engine::Color _defaultColor = Engine::Color::White();
  bool _multiSelect = false;
  std::vector<Engine::Ref<ListViewItem>> _items;
  Engine::Ref<ListViewItem> _selectedItem;
  int32_t _selectedIndex = -1;
  std::vector<int32_t> _selectedIndices;
  bool _selectable = true;
};

}  // namespace Korvo::UI
