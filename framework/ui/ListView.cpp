/*
 * Holds a list of items, listens to their clicks and turns those into selection changes. A click
 * travels from the item's Click event through OnItemClicked and OnItemClick to SetSelectedIndex,
 * and from there to OnSelectedIndexChanged, which updates the selection, repaints items and raises
 * SelectedIndexChanged. A slot can outlive its item and then reads as null, which the loops allow
 * for. Initial items must be set before Awake, where they get their click handler.
 */
#include "framework/ui/ListView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvo::UI {

void ListView::SetInitialItems(std::vector<ListViewItem*> items) {
  _items.assign(items.begin(), items.end());
}

// Slots that read null are left out, so a position in the result can differ from the index used by
// ItemAt and SelectedIndex.
std::vector<ListViewItem*> ListView::Items() const {
  std::vector<ListViewItem*> items;
  items.reserve(_items.size());
  for (const auto& item : _items)
    if (ListViewItem* live = item.Get()) items.push_back(live);
  return items;
}

ListViewItem* ListView::ItemAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return _items[static_cast<size_t>(index)].Get();
}

int ListView::IndexOf(const ListViewItem* item) const {
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i].Get() == item) return static_cast<int>(i);
  return -1;
}

void ListView::Awake() {
  UIBaseBehaviour::Awake();
  Initialize();
}

void ListView::Initialize() {
  _selectedIndices.clear();
  for (int i = 0; i < Count(); ++i) {
    ListViewItem* item = ItemAt(i);
    if (!item) continue;
    if (i != _selectedIndex) ChangeSelectionItem(item, false);
    Subscribe(item);
  }
}

void ListView::Subscribe(ListViewItem* item) { item->Click.Add(this, &ListView::OnItemClicked); }

void ListView::OnDestroy() {
  for (const auto& ref : _items)
    if (ListViewItem* item = ref.Get()) item->Click.RemoveAll(this);
  UIBaseBehaviour::OnDestroy();
}

void ListView::SetSelectedIndex(int32_t value) {
  if (value < -1) {
    std::string message = "InvalidArgument=Value of '" + std::to_string(value) + "' is not valid for 'SelectedIndex'";
    throw std::out_of_range(message);
  }
  OnSelectedIndexChanged(value);
}

// The repaints in this class pass through here, so a list that is not selectable leaves its items'
// look alone, also in Initialize and OnAdd.
void ListView::ChangeSelectionItem(ListViewItem* item, bool isSelected) {
  if (_selectable) OnSelectionItemChanged(item, isSelected);
}

void ListView::OnSelectionItemChanged(ListViewItem* item, bool isSelected) {
  if (!item) return;
  if (Engine::UI::Image* image = item->Image()) image->SetEnabled(isSelected);
  item->SetColor(isSelected ? _selectedColor : _defaultColor);
}

void ListView::OnSelectedIndexChanged(int index) {
  if (!_selectable) return;
  // Tests the upper bound alone: -1 means no selection, and SetSelectedIndex has already refused
  // anything lower.
  const bool outOfRange = index >= Count();
  if (_multiSelect) {
    if (outOfRange) return;
    if (index == -1) {
      _selectedIndex = -1;
      for (int32_t i : _selectedIndices) ChangeSelectionItem(ItemAt(i), false);
      _selectedIndices.clear();
      SelectedIndexChanged.Invoke(this);
      return;
    }
    auto found = std::find(_selectedIndices.begin(), _selectedIndices.end(), index);
    if (found != _selectedIndices.end()) {
      // Unpaint all while the list still holds the index being dropped; those that remain are
      // painted again below. With 2 and 5 selected, a click on 5 leaves 2, and a click on 0 then
      // gives 0 and 2 with SelectedIndex 0.
      for (int32_t i : _selectedIndices) ChangeSelectionItem(ItemAt(i), false);
      _selectedIndices.erase(found);
    } else {
      _selectedIndices.push_back(index);
    }
    if (_selectedIndices.empty()) {
      _selectedItem.Reset();
      _selectedIndex = -1;
    } else {
      std::sort(_selectedIndices.begin(), _selectedIndices.end());
      _selectedIndex = _selectedIndices.front();
      _selectedItem = ItemAt(_selectedIndex);
    }
    for (int32_t i : _selectedIndices) ChangeSelectionItem(ItemAt(i), true);
    SelectedIndexChanged.Invoke(this);
    return;
  }

  if (outOfRange || index == _selectedIndex) return;
  ListViewItem* previous = _selectedItem.Get();
  _selectedIndex = index;
  if (previous) ChangeSelectionItem(previous, false);
  if (index >= 0) {
    _selectedItem = ItemAt(index);
    ChangeSelectionItem(_selectedItem.Get(), true);
    SelectedIndexChanged.Invoke(this);
    return;
  }
  // Cleared: quietly when something was selected, with the event when nothing was.
  if (previous) {
    _selectedItem.Reset();
    return;
  }
  // Asking for -1 when the index is already -1 returned earlier, so this is reached when an index
  // was set but its item reference reads null.
  SelectedIndexChanged.Invoke(this);
}

void ListView::OnAdd(ListViewItem* item) {
  if (!item) return;
  Subscribe(item);
  ChangeSelectionItem(item, false);
  _items.emplace_back(item);
}

void ListView::OnRemove(ListViewItem* item) {
  // A null item must not reach IndexOf, where it would match the first slot whose reference reads
  // null.
  int index = item ? IndexOf(item) : -1;
  if (index < 0) return;
  Engine::Object::DestroyImmediate(item->GetGameObject());
  _items.erase(_items.begin() + index);
}

// Unlike removal by item, this also drops a slot whose item is already gone.
void ListView::OnRemove(int index) {
  if (index < 0 || index >= Count()) return;
  if (ListViewItem* item = ItemAt(index)) Engine::Object::DestroyImmediate(item->GetGameObject());
  _items.erase(_items.begin() + index);
}

void ListView::Clear() {
  for (const auto& ref : _items)
    if (ListViewItem* item = ref.Get()) Engine::Object::DestroyImmediate(item->GetGameObject());
  _items.clear();
  _selectedItem.Reset();
  _selectedIndex = -1;
}

void ListView::OnItemClicked(Engine::Object* sender) { OnItemClick(dynamic_cast<ListViewItem*>(sender)); }

void ListView::OnItemClick(ListViewItem* sender) {
  if (!sender) return;
  // With multiple selection the click must go on, since it toggles the item off.
  if (sender == _selectedItem.Get() && !_multiSelect) return;
  SetSelectedIndex(IndexOf(sender));
}

}  // namespace Korvo::UI
