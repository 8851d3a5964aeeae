/*
 * Ties a tab's header item to its page. TabView stores and copies these by value, and a copy
 * refers to the same two objects rather than duplicating them.
 */
#pragma once
#include "framework/ui/ListViewItem.h"
#include "framework/ui/TabViewContent.h"
#include "platform/core/Ref.h"

namespace Korvo::UI {

// One tab: its header item and its page.
class TabViewItem {
 public:
  TabViewItem() = default;
  TabViewItem(ListViewItem* headerItem, TabViewContent* content) : _headerItem(headerItem), _content(content) {}

  ListViewItem* HeaderItem() const { return _headerItem.Get(); }
  TabViewContent* Content() const { return _content.Get(); }

 private:
  Engine::Ref<ListViewItem> _headerItem;
  Engine::Ref<TabViewContent> _content;
};

}  // namespace Korvo::UI
