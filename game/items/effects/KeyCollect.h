#pragma once
#include <string>

#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

// The floating "+1" with a key that a counted key pickup leaves behind: it grows in with
// an elastic overshoot, rises, keeps its face to the camera and goes after a moment.
class KeyCollect : public BaseBehaviour {
 public:
  static constexpr const char* kTemplateName = "KeyCollect";
  static constexpr float kStartScale = 0.1f;
  static constexpr float kGrowTime = 1.2f;
  static constexpr float kRiseSpeed = 1.5f;
  static constexpr float kLifetime = 1.5f;

  // Writes the value followed by the key icon.
  void SetText(const std::string& value);
  std::string Text() const;
  void SetTextWidget(Engine::UI::Text* text) { _text = text; }

  // A new label at a world point; null without its template.
  static KeyCollect* Spawn(const Engine::Vector3& position, const std::string& value);
  static void RegisterTemplate();

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Engine::Routine Expire();

  Engine::Ref<Engine::UI::Text> _text;
  Engine::Tween _grow;
};

}  // namespace Korvo::Blockhaul
