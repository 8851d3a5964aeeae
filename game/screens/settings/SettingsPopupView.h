#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "game/screens/popups/ClosedPopupView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

class SwitchButton;
class UIButton;

// An invisible tap target for whoever looks after the game: ten taps within three
// seconds of the first ask for the opposite of the mode it believes is on.
class AdminButton : public UI::UIBaseBehaviour {
 public:
  static constexpr int kTaps = 10;
  static constexpr float kInterval = 3.0f;

  // Raised with the mode asked for.
  Engine::Event<bool> ModeActivated;

  bool IsAdminModeActivated() const { return _isAdminModeActivated; }
  void SetIsAdminModeActivated(bool value) { _isAdminModeActivated = value; }
  int Count() const { return _count; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnClick() { ++_count; }
  void ResetCount();

  Engine::Ref<Engine::UI::Button> _button;
  int _count = 0;
  float _interval = kInterval;
  bool _isAdminModeActivated = false;
};

// The settings: music, sound and haptics switches, the game's version, the hidden admin
// tap target and, while the admin mode is on, the way to the admin panel. The menu
// state wires it; the popup only holds its elements.
class SettingsPopupView : public ClosedPopupView {
 public:
  struct Elements {
    SwitchButton* soundSwitch = nullptr;
    SwitchButton* musicSwitch = nullptr;
    SwitchButton* hapticSwitch = nullptr;
    Engine::UI::Text* version = nullptr;
    AdminButton* adminButton = nullptr;
    UIButton* adminPanelButton = nullptr;
    // Active only in admin mode.
    Engine::GameObject* adminPanelGroup = nullptr;
  };
  void SetElements(const Elements& elements);

  SwitchButton* SoundSwitch() const { return _soundSwitch.Get(); }
  SwitchButton* MusicSwitch() const { return _musicSwitch.Get(); }
  SwitchButton* HapticSwicth() const { return _hapticSwitch.Get(); }
  AdminButton* GetAdminButton() const { return _adminButton.Get(); }
  UIButton* AdminPanelButton() const { return _adminPanelButton.Get(); }
  Engine::UI::Text* VersionText() const { return _version.Get(); }
  void ShowAdminPanelButton(bool shown);

 protected:
  void Awake() override;

 private:
  Engine::Ref<SwitchButton> _soundSwitch;
  Engine::Ref<SwitchButton> _musicSwitch;
  Engine::Ref<SwitchButton> _hapticSwitch;
  Engine::Ref<Engine::UI::Text> _version;
  Engine::Ref<AdminButton> _adminButton;
  Engine::Ref<UIButton> _adminPanelButton;
  Engine::Ref<Engine::GameObject> _adminPanelGroup;
};

}  // namespace Korvo::Blockhaul
