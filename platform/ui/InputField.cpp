/*
 * Keeps a UTF-8 string that obeys the content type and character limit, and mirrors it into a text
 * widget and a placeholder. Text set from code goes through Filter, typed characters through the
 * same Accepts check in Update. Activation and deactivation keep the focus flag in step with the
 * event system's selection, and Update does nothing without focus. Show pushes text, caret and
 * placeholder state to the widgets, so it has to follow a change of any of them.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace Engine::UI {

namespace {
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
constexpr double kBlink = 0.53;
}  // namespace

// `current` is the text that c would be appended to, so a minus passes only while it is empty.
// Control characters, surrogates and values above U+10FFFF fail for every content type.
bool InputField::Accepts(uint32_t c, const std::string& current) const {
  if (c < 32 || c == 127 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    case ContentType::Pin: return IsDigit(c);
  }
  return false;
}

// Rules are checked against the output so far, so rejected characters use up no limit: an integer
// field with limit 3 turns "a-12-34" into "-12".
std::string InputField::Filter(const std::string& text) const {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t c = DecodeUtf8(text, i);
    if (limit_ > 0 && count >= static_cast<size_t>(limit_)) break;
    if (!Accepts(c, out)) continue;
    AppendUtf8(out, c);
    ++count;
  }
  return out;
}

void InputField::SetText(std::string text) {
  std::string filtered = Filter(text);
  if (filtered == text_) return;
  text_ = std::move(filtered);
  Show();
  ValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Filter(text);
  Show();
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  // Typed angle brackets are text, not tags.
  if (t) t->SetRichText(false);
  Show();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  Show();
}

void InputField::SetCharacterLimit(int n) {
  limit_ = n < 0 ? 0 : n;
  SetText(text_);
}

void InputField::SetContentType(ContentType t) {
  contentType_ = t;
  // Cuts or refilters the present text. SetText returns early when nothing is removed, but the
  // masking may still differ, hence the extra Show.
  SetText(text_);
  Show();
}

std::string InputField::DisplayedText() const {
  if (contentType_ != ContentType::Password && contentType_ != ContentType::Pin) return text_;
  std::string masked;
  size_t n = Utf8Length(text_);
  for (size_t i = 0; i < n; ++i) AppendUtf8(masked, asterisk_);
  return masked;
}

void InputField::Show() {
  if (Text* t = textComponent_.Get()) {
    t->SetText(DisplayedText());
    // The caret is on for the first half of each 1.06 s period since focus: on at 0.3 s, off at
    // 0.7 s, on again at 1.2 s.
    bool caret = focused_ && std::fmod(Time::RealtimeSinceStartup() - focusTime_, 2 * kBlink) < kBlink;
    t->SetCaret(caret, t->GetColor());
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before SetSelected, so an OnSelect raised by that call stops at the guard above.
  focused_ = true;
  focusTime_ = Time::RealtimeSinceStartup();
  if (EventSystem* es = EventSystem::Current(); es && es->Selected() != GetGameObject()) es->SetSelected(GetGameObject());
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (EventSystem* es = EventSystem::Current(); es && es->Selected() == GetGameObject()) es->SetSelected(nullptr);
  Show();
  EndEdit.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  InputSystem& in = Input::System();
  std::string next = text_;
  size_t count = Utf8Length(next);
  for (uint32_t c : in.TextInput()) {
    if (limit_ > 0 && count >= static_cast<size_t>(limit_)) break;
    if (!Accepts(c, next)) continue;
    AppendUtf8(next, c);
    ++count;
  }
  if (in.GetKeyDown(Key::Backspace) && !next.empty()) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole character: for C3 A9,
    // cut goes from 1 to 0.
    size_t cut = next.size() - 1;
    while (cut > 0 && (static_cast<uint8_t>(next[cut]) & 0xC0) == 0x80) --cut;
    next.erase(cut);
  }
  if (next != text_) {
    text_ = std::move(next);
    ValueChanged.Invoke(text_);
  }
  Show();
  // Comes last, so EndEdit includes characters typed in the same frame.
  if (in.GetKeyDown(Key::Enter)) DeactivateInputField();
}

}  // namespace Engine::UI
