#pragma once
#include <string>

#include "framework/ui/IListViewItem.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::UI {

// One entry of a ListView, on an object that also carries a button: a tap on the button
// raises Click while the item is enabled. The text and the selection image are optional;
// the operations on a missing one do nothing.
class ListViewItem : public UIBaseBehaviour, public IListViewItem {
 public:
  // Raised with the item itself as sender.
  Engine::Event<Engine::Object*> Click;

  ListenerToken AddClick(ClickHandler handler) override { return Click.Add(std::move(handler)); }
  void RemoveClick(ListenerToken token) override { Click.Remove(token); }

  // Set when the item is built.
  void SetTextField(Engine::UI::Text* text);
  void SetSelectedImage(Engine::UI::Image* image);
  Engine::UI::Text* TextField() const { return _textField.Get(); }

  Engine::UI::Image* Image() const { return _selectedImage.Get(); }
  Engine::UI::Button* Button() const { return _button.Get(); }

  // The label's text, or "" without a label.
  std::string Text() const;
  void SetText(const std::string& text);
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value);
  // The label's colour, or opaque white without a label.
  Engine::Color Color() const;
  void SetColor(Engine::Color color);

  // What a tap on the button does while the item is enabled.
  virtual void OnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void OnTextChanged(const std::string& text);
  virtual void OnEnableChanged(bool value);
  virtual void OnColorChanged(Engine::Color color);

 private:
  void OnButtonClick();

  Engine::Ref<Engine::UI::Text> _textField;
  Engine::Ref<Engine::UI::Image> _selectedImage;
  Engine::Ref<Engine::UI::Button> _button;
  bool _enabled = true;
};

}  // namespace Korvo::UI
