#pragma once
#include <cstdint>
#include <functional>

namespace Korvo::UI {

// A list of selectable items, as callers see it: subscribe to the selection change, then
// read SelectedIndex in the handler.
class IListView {
 public:
  using SelectionHandler = std::function<void(IListView*)>;
  using ListenerToken = uint64_t;

  virtual ~IListView() = default;
  virtual ListenerToken AddSelectedIndexChanged(SelectionHandler handler) = 0;
  virtual void RemoveSelectedIndexChanged(ListenerToken token) = 0;
  virtual int32_t SelectedIndex() const = 0;
  virtual void SetSelectedIndex(int32_t value) = 0;
  virtual void Remove(int index) = 0;
  virtual void Clear() = 0;
};

// The same with its item class.
template <class TViewItem>
class IListViewOf : public IListView {
 public:
  using IListView::Remove;
  virtual TViewItem* SelectedItem() const = 0;
  virtual void Add(TViewItem* item) = 0;
  virtual void Remove(TViewItem* item) = 0;
};

}  // namespace Korvo::UI
