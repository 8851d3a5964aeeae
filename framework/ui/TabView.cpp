/*
 * Keeps three things in step: the index, the header list's selection and the one active page. A
 * switch can start from SetSelectedIndex() or from a tap on a header. Both paths meet in
 * OnSelectedIndexChanged(), which stores the index, moves the header list, swaps the pages and
 * then tells the listeners. The header list may be missing, and so may any tab's page; those steps
 * are then skipped.
 */
#include "framework/ui/TabView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Korvo::UI {

void TabView::SetContents(Engine::Transform* contents) { _contents = contents; }

void TabView::Start() {
  UIBaseBehaviour::Start();
  if (ListView* header = _header.Get())
    _headerToken = header->SelectedIndexChanged.Add([this](IListView* list) { OnHeaderSelectedIndexChanged(list); });
  // Every page goes off first, because ChangeSelectionItem() hides only the page of _selectedItem.
  // An index chosen earlier is then applied directly, without raising SelectedIndexChanged.
  AllItemsHide();
  if (_selectedIndex >= 0) {
    if (ListView* header = _header.Get()) header->SetSelectedIndex(_selectedIndex);
    ChangeSelectionItem(_selectedIndex);
  }
}

void TabView::OnDestroy() {
  if (ListView* header = _header.Get()) header->SelectedIndexChanged.Remove(_headerToken);
  UIBaseBehaviour::OnDestroy();
}

void TabView::SetSelectedIndex(int32_t value) {
  if (value == _selectedIndex) return;
  OnSelectedIndexChanged(value);
}

void TabView::SetSelectedItem(const TabViewItem* item) {
  if (item) {
    _selectedItem = *item;
  } else {
    _selectedItem.reset();
  }
}

bool TabView::Selectable() const {
  ListView* header = _header.Get();
  return header && header->Selectable();
}

void TabView::SetSelectable(bool value) {
  if (ListView* header = _header.Get()) header->SetSelectable(value);
}

void TabView::OnSelectedIndexChanged(int index) {
  // The index is stored first, so that the header's own event coming back finds nothing to do.
  _selectedIndex = index;
  if (ListView* header = _header.Get()) header->SetSelectedIndex(index);
  ChangeSelectionItem(index);
  SelectedIndexChanged.Invoke(index);
}

void TabView::OnHeaderSelectedIndexChanged(IListView* header) {
  if (header && header->SelectedIndex() != _selectedIndex) OnSelectedIndexChanged(header->SelectedIndex());
}

void TabView::ChangeSelectionItem(int index) {
  // The old page is hidden before the new one is shown, so choosing the same tab again leaves its
  // page active.
  if (_selectedItem)
    if (TabViewContent* shown = _selectedItem->Content()) shown->SetIsActive(false);
  if (index < 0) {
    _selectedItem.reset();
  } else if (index < static_cast<int>(_items.size())) {
    _selectedItem = _items[static_cast<size_t>(index)];
    if (TabViewContent* page = _selectedItem->Content()) page->SetIsActive(true);
  }
}

void TabView::Add(TabViewItem item) {
  if (ListView* header = _header.Get()) header->Add(item.HeaderItem());
  if (TabViewContent* page = item.Content()) {
    page->GetTransform()->SetParent(_contents.Get(), false);
    page->GetTransform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    page->SetIsActive(false);
  }
  // The item is moved from here, so this comes after the last use of its header and page.
  _items.push_back(std::move(item));
}

void TabView::AllItemsHide() {
  for (const TabViewItem& item : _items)
    if (TabViewContent* page = item.Content()) page->SetIsActive(false);
}

void TabView::Clear() {
  if (ListView* header = _header.Get()) header->Clear();
  // The pages are reached through _items, so they are destroyed before the list is emptied.
  for (const TabViewItem& item : _items)
    if (TabViewContent* page = item.Content()) Engine::Object::DestroyImmediate(page->GetGameObject());
  _items.clear();
  _selectedItem.reset();
  _selectedIndex = -1;
}

}  // namespace Korvo::UI
