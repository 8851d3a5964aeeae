/*
 * Drives a password-style input field through simulated taps, characters and keys, then reads back
 * its text, its label and the events it raised. The fixture builds a field with a text label, a
 * placeholder and a second widget to tap on, and its handlers append to two lists the tests
 * compare. Input is queued first and takes effect when the world steps a frame, so the helpers
 * step after injecting. A tap has to give the field focus before typed characters count, while
 * SetText works without it.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace UITest;

namespace {

class InputFieldFixture : public UIFixture {
 protected:
  InputFieldFixture() {
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeBox("Field", canvas, {0, 0}, {500, 100});
    rt->GetGameObject()->AddComponent<UI::Image>();
    field = rt->GetGameObject()->AddComponent<InputField>();
    text = MakeBox("Text", rt, {0, 0}, {480, 90})->GetGameObject()->AddComponent<Text>();
    placeholder = MakeBox("Placeholder", rt, {0, 0}, {480, 90})->GetGameObject()->AddComponent<Text>();
    placeholder->SetText("Password");
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->EndEdit.Add([this](const std::string& s) { ended.push_back(s); });
    field->ValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
    elsewhere = MakeBox("Elsewhere", canvas, {0, 600}, {300, 100});
    elsewhere->GetGameObject()->AddComponent<UI::Image>();
  }
  // A field that still has the focus ends its edit when it goes; that must happen while
  // the lists its handlers write to are still here, not in the world's teardown after them.
  ~InputFieldFixture() override { Engine::Object::DestroyImmediate(field->GetGameObject()); }
  void Type(const std::string& s) {
    // DecodeUtf8 moves i past the character it reads, which is why the loop has no increment. The
    // whole string is queued before a single frame runs, so the field must take several characters
    // in one frame.
    for (size_t i = 0; i < s.size();) Input::System().InjectText(DecodeUtf8(s, i));
    world.StepFrames(1);
  }
  void Key(Engine::Key k) {
    // Press and release go into separate frames, so the field sees the key held for one frame and
    // let go in the next.
    Input::System().InjectKey(k, true);
    world.StepFrames(1);
    Input::System().InjectKey(k, false);
    world.StepFrames(1);
  }
  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  RectTransform* elsewhere = nullptr;
  std::vector<std::string> ended, changes;
};

TEST_F(InputFieldFixture, TypingNeedsFocusAndEndsWithEnter) {
  Type("ignored");
  EXPECT_EQ(field->GetText(), "");
  Tap(ScreenCenterOf(static_cast<RectTransform*>(field->GetTransform())));
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(EventSystem::Current()->Selected(), field->GetGameObject());
  Type("ab<c>");
  EXPECT_EQ(field->GetText(), "ab<c>");
  EXPECT_EQ(text->GetText(), "ab<c>");  // angle brackets are text here
  EXPECT_EQ(text->LineTexts().front(), "ab<c>");
  EXPECT_FALSE(placeholder->Enabled());
  Key(Engine::Key::Backspace);
  EXPECT_EQ(field->GetText(), "ab<c");
  Key(Engine::Key::Enter);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"ab<c"}));
  EXPECT_EQ(changes.back(), "ab<c");
  // Enter took the focus away, so these characters must leave the committed text alone.
  Type("zz");
  EXPECT_EQ(field->GetText(), "ab<c");
}

TEST_F(InputFieldFixture, PressingElsewhereEndsTheEdit) {
  Tap(ScreenCenterOf(static_cast<RectTransform*>(field->GetTransform())));
  Type("42");
  // This widget has an image to hit but nothing that handles a press, so the selection ends up
  // null instead of moving to it.
  Tap(ScreenCenterOf(elsewhere));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"42"}));
  EXPECT_EQ(EventSystem::Current()->Selected(), nullptr);
}

TEST_F(InputFieldFixture, PasswordsAreMaskedAndTheLimitHolds) {
  field->SetContentType(ContentType::Password);
  field->SetCharacterLimit(6);
  EXPECT_TRUE(placeholder->Enabled());
  Tap(ScreenCenterOf(static_cast<RectTransform*>(field->GetTransform())));
  Type("s3cr\xC3\xA9t!!");  // the é counts as one character
  // Six characters fit: s, 3, c, r, é and t. They fill seven bytes, the mask shows six asterisks,
  // and both exclamation marks are dropped.
  EXPECT_EQ(field->GetText(), "s3cr\xC3\xA9t");
  EXPECT_EQ(text->GetText(), "******");
  EXPECT_EQ(field->DisplayedText(), "******");
  Key(Engine::Key::Backspace);
  Key(Engine::Key::Backspace);
  EXPECT_EQ(field->GetText(), "s3cr");  // the two-byte character went whole
  EXPECT_EQ(text->GetText(), "****");
  field->SetAsteriskChar(0x2022);
  // U+2022 takes three bytes in UTF-8, so four masked characters give twelve. No frame runs in
  // between: the label is rewritten by the setter itself.
  EXPECT_EQ(text->GetText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(InputFieldFixture, ContentTypesFilterTypingAndAssignedText) {
  struct Case {
    ContentType type;
    const char* input;
    const char* kept;
  };
  // A minus survives only in front and a decimal number keeps only its first point, so "-1.2.5x"
  // loses the second point and the x and becomes "-1.25".
  const Case cases[] = {
      {ContentType::IntegerNumber, "-12a-3.5", "-1235"},
      {ContentType::DecimalNumber, "-1.2.5x", "-1.25"},
      {ContentType::Alphanumeric, "a b_C9!", "abC9"},
      {ContentType::Pin, "12-34", "1234"},
      {ContentType::Standard, "a\tb\x01" "c", "abc"},  // control characters never enter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Emptied before the type changes, so what the previous case left behind plays no part in this
    // one.
    field->SetText("");
    field->SetContentType(c.type);
    field->SetText(c.input);
    EXPECT_EQ(field->GetText(), c.kept);
  }
  field->SetContentType(ContentType::IntegerNumber);
  field->SetText("");
  Tap(ScreenCenterOf(static_cast<RectTransform*>(field->GetTransform())));
  // The same filter applied to typing: the minus comes after the 1, so it is refused and the 0
  // still goes in.
  Type("1-0");
  EXPECT_EQ(field->GetText(), "10");
}

TEST_F(InputFieldFixture, ANonInteractableFieldTakesNoFocus) {
  field->SetInteractable(false);
  Tap(ScreenCenterOf(static_cast<RectTransform*>(field->GetTransform())));
  EXPECT_FALSE(field->IsFocused());
  Type("x");
  EXPECT_EQ(field->GetText(), "");
  // No edit ever began, so none may be reported as ended.
  EXPECT_TRUE(ended.empty());
}

}  // namespace
