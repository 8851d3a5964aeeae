#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/ui/ListView.h"
#include "framework/ui/TabViewItem.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Korvo::UI {

// A tab control: a ListView of headers over a stack of pages, of which only the selected
// tab's page is active. A tap on a header switches the page; -1 hides every page.
class TabView : public UIBaseBehaviour {
 public:
  // Raised with the new index after every switch.
  Engine::Event<int32_t> SelectedIndexChanged;

  // Set when the tab view is built, before it starts.
  void SetContents(Engine::Transform* contents);
  void SetHeader(ListView* header) { _header = header; }
  void SetInitialItems(std::vector<TabViewItem> items) { _items = std::move(items); }

  const std::vector<TabViewItem>& Items() const { return _items; }
  std::vector<TabViewItem> GetItems() const { return _items; }
  int32_t SelectedIndex() const { return _selectedIndex; }
  // Writing the current index does nothing; there is no range check.
  void SetSelectedIndex(int32_t value);
  // The tab whose page is shown, if any.
  const TabViewItem* SelectedItem() const { return _selectedItem ? &*_selectedItem : nullptr; }
  void SetSelectedItem(const TabViewItem* item);
  bool Selectable() const;
  void SetSelectable(bool value);

  // Adds the header to the header list and the page, hidden, under the page container.
  virtual void Add(TabViewItem item);
  void AllItemsHide();
  void ChangeSelectionItem(int index);
  // Clears the header list, destroys every page at once and forgets the selection.
  void Clear();

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void OnSelectedIndexChanged(int index);

 private:
  void OnHeaderSelectedIndexChanged(IListView* header);

  Engine::Ref<Engine::Transform> _contents;
  Engine::Ref<ListView> _header;
  std::vector<TabViewItem> _items;
  int32_t _selectedIndex = -1;
  std::optional<TabViewItem> _selectedItem;
  Engine::Event<IListView*>::Token _headerToken = 0;
};

}  // namespace Korvo::UI
