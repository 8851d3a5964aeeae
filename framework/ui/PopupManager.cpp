/*
 * Keeps popups on a stack and sets up the glass layer for whichever is on top. Show instantiates a
 * template, hides the former top and pushes the new entry. Close, reached from code, a glass tap
 * or Escape, removes the top itself, while a popup closing on its own comes in through its Closed
 * event and Popup_Closed. Once the top is gone, both go on to ShowNext, which brings back the next
 * popup or switches the glass off. Stack operations prune dead entries first, so the views they
 * then use are not null.
 */
#include "framework/ui/PopupManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/ui/PopupView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::UI {

Engine::GameObject* PopupManager::MakeLayer(const char* name) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name);
  go->GetTransform()->SetParent(GetTransform(), false);
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  // The layer copies the manager's own anchors and offsets; if the manager has no RectTransform,
  // the layer stretches over its parent instead.
  if (auto* own = dynamic_cast<Engine::UI::RectTransform*>(GetTransform())) {
    rect->SetAnchorMin(own->AnchorMin());
    rect->SetAnchorMax(own->AnchorMax());
    rect->SetAnchoredPosition(own->AnchoredPosition());
    rect->SetSizeDelta(own->SizeDelta());
  } else {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
  }
  return go;
}

void PopupManager::Awake() {
  BaseBehaviour::Awake();
  // The glass first, so that the container and its popups draw above it.
  Engine::GameObject* glass = MakeLayer("Glass");
  _glass = static_cast<Engine::UI::RectTransform*>(glass->GetTransform());
  auto* image = glass->AddComponent<Engine::UI::Image>();
  _glassImage = image;
  image->SetEnabled(false);
  auto* button = glass->AddComponent<Engine::UI::Button>();
  button->SetTransition(Engine::UI::Transition::None);
  _glassButton = button;
  // A model set before Awake was only stored, as there was no glass image yet; this applies it.
  SetModel(_model);

  _container = static_cast<Engine::UI::RectTransform*>(MakeLayer("Container")->GetTransform());
}

void PopupManager::SetModel(const PopupModel& model) {
  _model = model;
  if (Engine::UI::Image* image = _glassImage.Get()) {
    image->SetColor(_model.GlassColor);
    if (_model.GlassSprite.IsValid()) {
      image->SetSprite(_model.GlassSprite);
    } else {
      image->ClearSprite();
    }
  }
}

IPopupView* PopupManager::Show(Type type, bool isClosedOutside) {
  Prune();
  const std::string name(type.Name());
  if (!Engine::Templates::Has(name)) return nullptr;
  Engine::GameObject* copy = Engine::Resources::Instantiate(name, _container.Get(), false);
  if (!copy) return nullptr;
  auto* view = copy->GetComponent<PopupView>();
  if (!view) {
    // Destroyed before the throw so that no unusable copy stays in the container.
    Engine::Object::DestroyImmediate(copy);
    throw std::logic_error("The popup template " + name + " carries no PopupView.");
  }
  view->Closed.Add(this, &PopupManager::Popup_Closed);
  if (Engine::UI::Image* glass = _glassImage.Get()) glass->SetEnabled(true);

  PopupViewData entry(view, isClosedOutside);
  // Runs before the push, so back() below is still the former top, the one to hide.
  ShowEntry(entry);
  if (!_stack.empty())
    if (PopupView* top = _stack.back().View()) top->SetVisibility(false);
  _stack.push_back(entry);
  Showed.Invoke(view);
  return view;
}

void PopupManager::Close() {
  Prune();
  if (_stack.empty()) return;
  PopupView* popup = _stack.back().View();
  // Off the stack and unsubscribed before OnClose raises Closed: the event reaches other listeners
  // without coming back into Popup_Closed, and ShowNext is left to the call below.
  _stack.pop_back();
  popup->Closed.Remove(this, &PopupManager::Popup_Closed);
  popup->OnClose();
  popup->Destruct();
  ShowNext();
}

std::vector<IPopupView*> PopupManager::GetPopups() {
  Prune();
  std::vector<IPopupView*> popups;
  popups.reserve(_stack.size());
  for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) popups.push_back(it->View());
  return popups;
}

void PopupManager::Popup_Closed(IPopupView* popup) {
  auto it = std::find_if(_stack.begin(), _stack.end(),
                         [popup](const PopupViewData& e) { return static_cast<IPopupView*>(e.View()) == popup; });
  if (it == _stack.end()) return;
  // This and the view are read before erase invalidates the iterator. The popup is not destructed
  // here, because PopupView::Close does that after the event returns.
  const bool wasTop = std::next(it) == _stack.end();
  PopupView* view = it->View();
  _stack.erase(it);
  view->Closed.Remove(this, &PopupManager::Popup_Closed);
  // A popup below the top closing itself leaves the top one as it is.
  if (wasTop) ShowNext();
}

void PopupManager::OnGlassButtonClick() { Close(); }

void PopupManager::ShowEntry(const PopupViewData& entry) {
  if (PopupView* view = entry.View()) view->SetVisibility(true);
  if (entry.IsClosedOutside()) {
    AttachGlass();
  } else {
    DetachGlass();
  }
}

void PopupManager::ShowNext() {
  Prune();
  if (!_stack.empty()) {
    ShowEntry(_stack.back());
    return;
  }
  DetachGlass();
  if (Engine::UI::Image* glass = _glassImage.Get()) glass->SetEnabled(false);
}

void PopupManager::AttachGlass() {
  if (Engine::UI::Button* button = _glassButton.Get()) button->Click.Add(this, &PopupManager::OnGlassButtonClick);
}

// Repeats until Remove returns false, so that no attachment of the handler is left.
void PopupManager::DetachGlass() {
  if (Engine::UI::Button* button = _glassButton.Get())
    while (button->Click.Remove(this, &PopupManager::OnGlassButtonClick)) {
    }
}

size_t PopupManager::GlassAttachments() const {
  Engine::UI::Button* button = _glassButton.Get();
  return button ? button->Click.Count() : 0;
}

void PopupManager::Prune() {
  // A view marked for destruction can still be reached through its reference, so the null test
  // alone would keep it.
  std::erase_if(_stack, [](const PopupViewData& e) {
    PopupView* view = e.View();
    return view == nullptr || view->IsDestroyPending() || view->GetGameObject()->IsDestroyPending();
  });
}

// _tookEscape is not reset; the frame number makes it lapse. The flag is needed because
// _escapeFrame starts at 0, which could equal the current frame.
bool PopupManager::TookEscapeThisFrame() const { return _tookEscape && _escapeFrame == Engine::Time::FrameCount(); }

void PopupManager::Update() {
  if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
  Prune();
  // Escape is the glass's tap: popups that must be answered (results, pause) stay.
  if (_stack.empty() || !_stack.back().IsClosedOutside()) return;
  // Recorded before Close, so handlers it runs can already ask TookEscapeThisFrame.
  _tookEscape = true;
  _escapeFrame = Engine::Time::FrameCount();
  Close();
}

void PopupManager::OnDestroy() {
  // A popup that outlives the manager must not call back into it.
  for (const PopupViewData& e : _stack)
    if (PopupView* view = e.View()) view->Closed.Remove(this, &PopupManager::Popup_Closed);
  _stack.clear();
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::UI
