#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace Engine::UI {

// A line or block of text on a widget (rich-text tags <color=...>, <b> and
// <sprite index=N> are honoured when drawn).
class Text : public Behaviour {
 public:
  Text() : Behaviour(false) {}
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float s) { fontSize_ = s; }

 private:
  std::string text_;
  Color color_ = Color::White();
  float fontSize_ = 48;
};

}  // namespace Engine::UI
