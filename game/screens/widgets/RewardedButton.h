#pragma once
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// A button that pays a reward for watching a video. It is locked (not pressable, padlock
// shown) until a video is ready (or the admin mode or the first-submission build lets it
// through); while locked a countdown of whole seconds runs round and round on its time
// label. Every press locks it again.
class RewardedButton : public UIButton {
 public:
  // Set when the button is built.
  void SetTimeText(Engine::UI::Text* text);
  void SetLockImage(Engine::UI::Image* image);

  bool IsLocked() const { return _isLocked; }
  float Countdown() const { return _countdown; }
  float Interval() const { return _interval; }
  // No effect while locked.
  void SetEnabled(bool value) override;

  void Lock();
  void Unlock();

 protected:
  void Awake() override;
  void Update() override;
  void OnButtonClick() override;

 private:
  void ShowTime();

  Engine::Ref<Engine::UI::Text> _timeText;
  Engine::Ref<Engine::UI::Image> _lockImage;
  float _interval = 0;
  float _countdown = 0;
  bool _isLocked = false;
};

}  // namespace Korvo::Blockhaul
