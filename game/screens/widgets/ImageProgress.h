#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// A picture that fills up (the treasure bar): a mask over the picture shrinks as the
// progress grows, and a label shows the percentage.
class ImageProgress : public UI::UIBaseBehaviour {
 public:
  // Set when the bar is built.
  void SetElements(Engine::UI::Image* picture, Engine::UI::Image* mask, Engine::UI::Text* text);

  void SetSprite(const Engine::UI::Sprite& sprite, const Engine::UI::Sprite& mask);
  // The same from a catalogue, which may have no picture or no mask: what is missing
  // keeps the bar's own.
  void SetSprite(const Engine::UI::Sprite* sprite, const Engine::UI::Sprite* mask);
  // `amount` from 0 (empty) to 1 (full).
  void Fill(float amount);

 private:
  Engine::Ref<Engine::UI::Image> _picture;
  Engine::Ref<Engine::UI::Image> _mask;
  Engine::Ref<Engine::UI::Text> _text;
};

}  // namespace Korvo::Blockhaul
