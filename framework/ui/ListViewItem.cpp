/*
 * Turns a tap on the object's button into the item's Click event and passes text and colour on to
 * an optional label. SetText, SetEnabled and SetColor compare with the current value first and
 * call the matching changed method when it differs, so an override there is not run for repeated
 * values. Disabling sets a flag on the item and leaves the button itself as it is.
 */
#include "framework/ui/ListViewItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::UI {

void ListViewItem::SetTextField(Engine::UI::Text* text) { _textField = text; }

void ListViewItem::SetSelectedImage(Engine::UI::Image* image) { _selectedImage = image; }

void ListViewItem::Awake() {
  UIBaseBehaviour::Awake();
  _button = GetComponent<Engine::UI::Button>();
  if (Engine::UI::Button* button = _button.Get()) button->Click.Add(this, &ListViewItem::OnButtonClick);
}

void ListViewItem::OnDestroy() {
  // Empties the button's whole click event, not just this item's handler.
  if (Engine::UI::Button* button = _button.Get()) button->Click.Clear();
  UIBaseBehaviour::OnDestroy();
}

void ListViewItem::OnButtonClick() {
  if (_enabled) OnClick();
}

// The enabled check sits in OnButtonClick, so a direct call raises Click on a disabled item too.
void ListViewItem::OnClick() { Click.Invoke(this); }

std::string ListViewItem::Text() const {
  Engine::UI::Text* text = _textField.Get();
  return text ? text->GetText() : std::string();
}

void ListViewItem::SetText(const std::string& text) {
  Engine::UI::Text* field = _textField.Get();
  if (field && field->GetText() != text) OnTextChanged(text);
}

void ListViewItem::OnTextChanged(const std::string& text) {
  if (Engine::UI::Text* field = _textField.Get()) field->SetText(text);
}

void ListViewItem::SetEnabled(bool value) {
  if (value != _enabled) OnEnableChanged(value);
}

void ListViewItem::OnEnableChanged(bool value) { _enabled = value; }

Engine::Color ListViewItem::Color() const {
  Engine::UI::Text* text = _textField.Get();
  return text ? text->GetColor() : Engine::Color::White();
}

void ListViewItem::SetColor(Engine::Color color) {
  Engine::UI::Text* field = _textField.Get();
  if (!field) return;
  if (!(field->GetColor() == color)) OnColorChanged(color);
}

void ListViewItem::OnColorChanged(Engine::Color color) {
  if (Engine::UI::Text* field = _textField.Get()) field->SetColor(color);
}

}  // namespace Korvo::UI
