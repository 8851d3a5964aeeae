#pragma once
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/services/IPopupService.h"
#include "framework/ui/PopupModel.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace Korvo::UI {

class PopupView;

// Opens popups by class over the current screen. Popups stack: only the top one is shown,
// the ones below wait hidden and come back when it closes. Behind them a glass layer
// dims the screen and, when the top popup allows it, closes that popup when tapped.
// Escape does what a tap on the glass does (the desktop's "back").
//
// The popup of class `PopupX` is a copy of the template registered as "PopupX", and its
// object must carry a PopupView. Put the manager on a full-screen rectangle of a canvas
// drawn above the screens; it makes its two layers ("Glass" below, "Container" above) when
// it is created.
class PopupManager : public BaseBehaviour, public IPopupService {
 public:
  // Ahead of the screens, so that a screen reading Escape can ask TookEscapeThisFrame().
  static constexpr int kExecutionOrder = -100;

  // One stack entry.
  class PopupViewData {
   public:
    PopupViewData(PopupView* view, bool isClosedOutside) : _view(view), _isClosedOutside(isClosedOutside) {}
    PopupView* View() const { return _view.Get(); }
    bool IsClosedOutside() const { return _isClosedOutside; }

   private:
    Engine::Ref<PopupView> _view;
    bool _isClosedOutside;
  };

  // Raised after every successful Show, with the new popup.
  Engine::Event<PopupView*> Showed;

  using IPopupService::Show;
  // The new popup of class `type` on top of the stack, or null (nothing changes) when no
  // template has the class's name. A template without a PopupView is a programming error.
  IPopupView* Show(Type type, bool isClosedOutside = true) override;
  // Closes the top popup; with none open it does nothing.
  void Close() override;
  // The open popups, top first.
  std::vector<IPopupView*> GetPopups() override;

  const PopupModel& Model() const { return _model; }
  // Applies to the glass at once.
  void SetModel(const PopupModel& model);

  Engine::UI::Image* Glass() const { return _glassImage.Get(); }
  Engine::UI::Button* GlassButton() const { return _glassButton.Get(); }
  Engine::UI::RectTransform* Container() const { return _container.Get(); }
  // How many times the glass's tap handler is attached now.
  size_t GlassAttachments() const;
  // Whether this frame's Escape press was used to close a popup (so that a screen
  // listening for Escape itself leaves it alone).
  bool TookEscapeThisFrame() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Popup_Closed(IPopupView* popup);
  void OnGlassButtonClick();
  void ShowEntry(const PopupViewData& entry);
  void ShowNext();
  void AttachGlass();
  void DetachGlass();
  // Drops entries whose popup object was destroyed behind the manager's back.
  void Prune();
  Engine::GameObject* MakeLayer(const char* name);

  PopupModel _model;
  std::vector<PopupViewData> _stack;  // back = top
  Engine::Ref<Engine::UI::Image> _glassImage;
  Engine::Ref<Engine::UI::Button> _glassButton;
  Engine::Ref<Engine::UI::RectTransform> _glass;
  Engine::Ref<Engine::UI::RectTransform> _container;
  uint64_t _escapeFrame = 0;
  bool _tookEscape = false;
};

}  // namespace Korvo::UI
