#pragma once
#include <memory>
#include <string>

#include "framework/timers/ICountdown.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Text;
}

namespace Korvo::UI {

// Shows the remaining time of a count-down in a text widget, refreshed every frame.
// The view does not own the count-down: it watches it and shows nothing once it is gone.
class CountdownView : public UIBaseBehaviour {
 public:
  static constexpr const char* kDefaultFormat = "hh\\:mm\\:ss";

  std::shared_ptr<const ICountdown> Countdown() const { return _countdown.lock(); }
  void SetCountdown(std::shared_ptr<const ICountdown> countdown) { _countdown = countdown; }

  Engine::UI::Text* GetText() const { return _text.Get(); }
  void SetText(Engine::UI::Text* text) { _text = text; }
  const std::string& Format() const { return _format; }
  void SetFormat(std::string format) { _format = std::move(format); }

  // What the view shows now: the formatted remaining time, or "" without a count-down.
  std::string FormattedTime() const;

 protected:
  void Update() override;

 private:
  Engine::Ref<Engine::UI::Text> _text;
  std::string _format = kDefaultFormat;
  std::weak_ptr<const ICountdown> _countdown;
};

}  // namespace Korvo::UI
