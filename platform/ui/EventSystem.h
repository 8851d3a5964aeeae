#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/ui/PointerEvents.h"

namespace Engine::UI {

class Graphic;

// Routes the pointer to the screen widgets, at the start of every frame right after the
// input system. A press is hit-tested against the raycast-target graphics (topmost first:
// sorting order, then hierarchy order); the first handler of each kind found from the hit
// graphic upwards gets down, up, click and drag events. A press that lands on any widget is
// marked as taken by the UI (InputSystem::SetPointerCapturedByUI), so gameplay never turns
// it into a drag of its own. Only the first pointer (mouse or first finger) is routed.
class EventSystem final : public RuntimeSystem {
 public:
  static constexpr int kPriority = -900;

  // The current runtime's event system, or null when no UI exists.
  static EventSystem* Current();
  // Whether the pointer is over a widget that takes presses.
  static bool IsPointerOverUI();

  int Priority() const override { return kPriority; }
  void OnFrameBegin() override;

  bool PointerOverUI();
  // The object that took the running press, if any.
  GameObject* PressTarget() const { return pressObject_.Get(); }
  bool IsDragging() const { return dragging_; }
  // Keyboard focus (an input field); null for none.
  GameObject* Selected() const { return selected_.Get(); }
  void SetSelected(GameObject* go);
  // Window pixels the pointer must move before a press becomes a drag.
  static float DragThreshold();

 private:
  struct Handler {
    Ref<Behaviour> behaviour;
    void* iface = nullptr;
    explicit operator bool() const { return static_cast<bool>(behaviour); }
  };
  template <class I>
  static Handler Find(GameObject* from);
  template <class I>
  static I* As(const Handler& h) {
    return h ? static_cast<I*>(h.iface) : nullptr;
  }
  void Down(Vector2 position);
  void Move(Vector2 position);
  void Up(Vector2 position);

  bool pressing_ = false;
  bool dragging_ = false;
  Vector2 last_{};
  PointerEventData data_;
  Ref<GameObject> pressObject_;
  Handler down_, up_, click_, drag_;
  Ref<GameObject> selected_;
  uint64_t overFrame_ = ~0ull;
  Vector2 overPosition_{};
  bool over_ = false;
};

}  // namespace Engine::UI
