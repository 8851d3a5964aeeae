#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace Engine::UI {

class Graphic;
class Text;

// What an input field accepts and how it shows it.
enum class ContentType {
  Standard,
  IntegerNumber,  // digits, a leading minus
  DecimalNumber,  // digits, a leading minus, one point
  Alphanumeric,   // ASCII letters and digits
  Password,       // anything, shown as asterisks
  Pin,            // digits, shown as asterisks
};

// A one-line text entry. A press on it takes the keyboard focus; typed characters (the
// input system's text input) are appended when the content type allows them and the
// character limit is not reached, Backspace removes the last character, Enter or a press
// elsewhere ends the edit (EndEdit with the text). The text widget shows the text, masked
// with asterisks for passwords and pins; the placeholder shows while it is empty.
class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
 public:
  InputField() : Selectable(true) {}

  Event<const std::string&> ValueChanged;
  Event<const std::string&> EndEdit;

  const std::string& GetText() const { return text_; }
  // Filtered by the content type and cut to the character limit; raises ValueChanged when
  // the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* t);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g);
  // Maximum number of characters (0: no limit).
  int CharacterLimit() const { return limit_; }
  void SetCharacterLimit(int n);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType t);
  uint32_t AsteriskChar() const { return asterisk_; }
  void SetAsteriskChar(uint32_t c) { asterisk_ = c; Show(); }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the text widget shows (masked for passwords and pins).
  std::string DisplayedText() const;

  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(uint32_t c, const std::string& current) const;
  std::string Filter(const std::string& text) const;
  void Show();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  int limit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  uint32_t asterisk_ = '*';
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace Engine::UI
