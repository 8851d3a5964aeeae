/*
 * Turns the state of mouse button 0 into press, drag, click and selection callbacks on widgets. At
 * each frame start OnFrameBegin feeds Down, Move and Up. Down raycasts once and stores the event
 * data and handlers, which Move and Up keep using until Up clears them, so a press stays with the
 * widgets it began on wherever the pointer goes. PointerOverUI is separate and keeps its own
 * cached raycast.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

EventSystem* EventSystem::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->FindSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
  EventSystem* es = Current();
  return es && es->PointerOverUI();
}

// Gives 10 pixels at a height of 1920 and 5 at 960; at 600 the result, 3.1, is raised to 4.
float EventSystem::DragThreshold() { return std::max(4.0f, 10.0f * static_cast<float>(UIScreen::Height()) / 1920.0f); }

template <class I>
EventSystem::Handler EventSystem::Find(GameObject* from) {
  for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent())
    for (auto& c : t->GetGameObject()->Components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || b->IsDestroyPending() || !b->IsActiveAndEnabled()) continue;
      // The interface pointer is kept as void*, so As must be called with the same interface type
      // as this Find.
      if (auto* i = dynamic_cast<I*>(b)) return Handler{Ref<Behaviour>(b), i};
    }
  return {};
}

void EventSystem::SetSelected(GameObject* go) {
  if (selected_.Get() == go) return;
  GameObject* old = selected_.Get();
  // Stored before the callbacks, so a handler that asks for Selected() already sees the new
  // object.
  selected_ = go;
  if (old)
    for (auto& c : old->Components())
      if (auto* d = dynamic_cast<IDeselectHandler*>(c.get())) d->OnDeselect();
  if (go)
    for (auto& c : go->Components())
      if (auto* s = dynamic_cast<ISelectHandler*>(c.get())) s->OnSelect();
}

bool EventSystem::PointerOverUI() {
  Runtime& rt = Runtime::Current();
  InputSystem* in = rt.FindSystem<InputSystem>();
  UISystem* ui = UISystem::Find();
  if (!in || !ui) return false;
  Vector2 p = in->MousePosition();
  // One raycast serves repeated calls in a frame while the pointer stays put.
  if (overFrame_ != rt.FrameCount() || !(overPosition_ == p)) {
    overFrame_ = rt.FrameCount();
    overPosition_ = p;
    over_ = ui->Raycast(p) != nullptr;
  }
  return over_;
}

void EventSystem::OnFrameBegin() {
  Runtime& rt = Runtime::Current();
  InputSystem* in = rt.FindSystem<InputSystem>();
  UISystem* ui = UISystem::Find();
  if (!in || !ui) return;
  bool down = in->GetMouseButtonDown(0), up = in->GetMouseButtonUp(0);
  Vector2 pos = in->MousePosition();
  if (down) {
    if (pressing_) Up(last_);  // a release we never saw
    Down(pos);
    if (Graphic* g = data_.hit.Get(); g) in->SetPointerCapturedByUI(true);
  } else if (pressing_ && !(pos == last_)) {
    // Runs before Up below, so on a draggable widget a release that has travelled past the
    // threshold ends a drag and raises no click.
    Move(pos);
  }
  if (up && pressing_) Up(pos);
}

void EventSystem::Down(Vector2 pos) {
  UISystem& ui = *UISystem::Find();
  Graphic* hit = ui.Raycast(pos);
  GameObject* go = hit ? hit->GetGameObject() : nullptr;
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = pos;
  data_.hit = hit;
  pressing_ = true;
  dragging_ = false;
  last_ = pos;

  Handler select = Find<ISelectHandler>(go);
  // A press where nothing is selectable clears the selection.
  SetSelected(select ? select.behaviour->GetGameObject() : nullptr);

  // Each kind is searched separately, so a button can take the click while a scrolling parent
  // takes the drag.
  down_ = Find<IPointerDownHandler>(go);
  up_ = Find<IPointerUpHandler>(go);
  click_ = Find<IPointerClickHandler>(go);
  drag_ = Find<IDragHandler>(go);
  pressObject_ = down_ ? down_.behaviour->GetGameObject() : click_ ? click_.behaviour->GetGameObject() : go;
  data_.pressTarget = pressObject_;
  if (auto* h = As<IPointerDownHandler>(down_)) h->OnPointerDown(data_);
  if (drag_)
    if (auto* p = dynamic_cast<IInitializePotentialDragHandler*>(drag_.behaviour.Get())) p->OnInitializePotentialDrag(data_);
}

void EventSystem::Move(Vector2 pos) {
  data_.delta = pos - last_;
  data_.position = pos;
  last_ = pos;
  if (!dragging_ && drag_ && (pos - data_.pressPosition).Magnitude() >= DragThreshold()) {
    dragging_ = true;
    data_.dragging = true;
    if (auto* b = dynamic_cast<IBeginDragHandler*>(drag_.behaviour.Get())) b->OnBeginDrag(data_);
  }
  if (dragging_)
    if (auto* d = As<IDragHandler>(drag_)) d->OnDrag(data_);
}

void EventSystem::Up(Vector2 pos) {
  if (!(pos == last_)) Move(pos);
  data_.position = pos;
  data_.delta = {};
  pressing_ = false;
  if (auto* h = As<IPointerUpHandler>(up_)) h->OnPointerUp(data_);
  if (!dragging_ && click_) {
    Graphic* hit = UISystem::Find()->Raycast(pos);
    Handler over = Find<IPointerClickHandler>(hit ? hit->GetGameObject() : nullptr);
    // Compares handlers, not graphics: pressing on a button's icon and releasing on its label
    // still clicks.
    if (over && over.behaviour.Get() == click_.behaviour.Get())
      if (auto* c = As<IPointerClickHandler>(click_)) c->OnPointerClick(data_);
  }
  if (dragging_ && drag_)
    if (auto* e = dynamic_cast<IEndDragHandler*>(drag_.behaviour.Get())) e->OnEndDrag(data_);
  // Cleared after the callbacks, so IsDragging() still holds in the OnPointerUp and OnEndDrag of a
  // drag.
  dragging_ = false;
  down_ = up_ = click_ = drag_ = Handler{};
  pressObject_.Reset();
}

}  // namespace Engine::UI
