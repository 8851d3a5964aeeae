/*
 * Builds the settings popup, the admin code popup and the admin panel entirely in code. Each
 * builder makes a panel of a fixed size, fills it through the shared helpers for rows, fields and
 * buttons, then adds the popup's view to the root and hands it the close button and the elements
 * it works with. No click or input handlers are attached here. The builders are registered under
 * the same names their root objects carry.
 */
#include "game/screens/settings/SettingsScreens.h"

#include "game/screens/ScreenKit.h"
#include "game/screens/settings/AdminPopups.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/screens/widgets/SwitchButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Templates.h"
#include "platform/ui/InputField.h"

namespace Korvo::Blockhaul {

using namespace ScreenKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::UI::SpriteId;
using Engine::UI::TextAnchor;

namespace {

// Dark text on the popups' cream panels.
Engine::UI::Text* InkLabel(GameObject* go, const char* text, float size, TextAnchor align = TextAnchor::MiddleCenter,
                           Color color = Palette::Ink()) {
  Engine::UI::Text* label = Label(go, text, size, align, color);
  label->SetOutline(Color::Black(), 0);
  return label;
}

// A rounded cream panel with a coloured title bar, the size of the other popups.
GameObject* Panel(const char* name, Vector2 size, const char* title, Color titleColor) {
  // The strip and its text are separate children of the root, so each has its own width: on the
  // 860 wide settings panel the strip gets 780 and the text 520, which leaves room for the close
  // button in the corner.
  GameObject* root = Widget(name, nullptr, {0.5f, 0.5f}, {0, 0}, size);
  ScreenKit::Panel(root, Palette::Cream());
  Transform* t = root->GetTransform();
  ScreenKit::Panel(Widget("Title", t, {0.5f, 1.0f}, {0, -40}, {size.x - 80, 160}), titleColor);
  Engine::UI::Text* text = Label(Widget("TitleText", t, {0.5f, 1.0f}, {0, -45}, {size.x - 340, 150}), title, 84);
  text->SetBold(true);
  // With wrapping off, a long title shrinks from 84 towards 48 instead of breaking into a second
  // line.
  text->SetWordWrap(false);
  text->SetBestFit(true);
  text->SetBestFitRange(48, 84);
  return root;
}

UIButton* Button(const char* name, Transform* parent, Vector2 offset, Vector2 size, Color color, const char* text,
                 float fontSize = 72) {
  // ChunkyButton already puts an Engine::UI::Button on the object, as CloseButton relies on too;
  // this adds the game's UIButton beside it and returns that one.
  return ChunkyButton(name, parent, {0.5f, 0.5f}, offset, size, color, text, fontSize)->AddComponent<UIButton>();
}

// The red X on the panel's top right corner, clear of the title.
Engine::UI::Button* CloseButton(Transform* parent, Vector2 size) {
  // The offset is taken from the panel's centre, so the size passed in must be the panel's own:
  // 860 by 1240 puts the button at (385, 575).
  GameObject* close = ChunkyButton("CloseButton", parent, {0.5f, 0.5f}, {size.x / 2 - 45, size.y / 2 - 45},
                                   {130, 130}, Palette::Red(), "X", 76);
  return close->GetComponent<Engine::UI::Button>();
}

// A row that switches one setting: its symbol, its name and the switch. The whole row
// takes the tap.
SwitchButton* SwitchRow(const char* name, Transform* parent, float y, SpriteId symbol, const char* title) {
  GameObject* row = Centred(name, parent, {0, y}, {720, 160});
  Engine::UI::Image* face = ScreenKit::Panel(row, Color::FromBytes(0xF3, 0xE2, 0xBE));
  // The button sits on the row itself with the row's background as its graphic, not on the small
  // toggle picture, which is why a tap anywhere on the row counts.
  row->AddComponent<Engine::UI::Button>()->SetTargetGraphic(face);
  Transform* t = row->GetTransform();
  Engine::UI::Image* icon = Icon(Widget("Icon", t, {0.0f, 0.5f}, {25, 0}, {110, 110}), symbol);
  Engine::UI::Text* text = InkLabel(Widget("Title", t, {0.0f, 0.5f}, {150, 0}, {340, 110}), title, 60,
                                    TextAnchor::MiddleLeft);
  text->SetBold(true);
  text->SetWordWrap(false);
  text->SetBestFit(true);
  text->SetBestFitRange(40, 60);
  Engine::UI::Image* toggle = Icon(Widget("Toggle", t, {1.0f, 0.5f}, {-25, 0}, {190, 95}), SpriteId::SwitchOff);
  auto* button = row->AddComponent<SwitchButton>();
  const auto& atlas = Engine::UI::SpriteAtlas::Default();
  // The view gets both switch pictures and both colours up front, because the row is built showing
  // the off picture whatever the setting is.
  button->SetLook(atlas.Get(SpriteId::SwitchOn), atlas.Get(SpriteId::SwitchOff), Palette::DeepBlue(),
                  Color::FromBytes(0x9A, 0xA3, 0xB0));
  button->SetElements(icon, toggle, text);
  return button;
}

// A one-line entry box: white, dark text, a grey hint while empty.
Engine::UI::InputField* Field(const char* name, Transform* parent, Vector2 offset, Vector2 size,
                              Engine::UI::ContentType type, const char* hint) {
  GameObject* go = Centred(name, parent, offset, size);
  ScreenKit::Panel(go, Color::White());
  auto* field = go->AddComponent<Engine::UI::InputField>();
  // The typed text and the hint get the same rectangle, 20 units in from the left and right edges
  // and 5 from top and bottom, so the hint stands where the entry will appear. A 440 by 110 box
  // leaves 400 by 100.
  GameObject* textGo = Widget("Text", go->GetTransform(), {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 10});
  Engine::UI::Text* text = InkLabel(textGo, "", 56, TextAnchor::MiddleLeft);
  text->SetWordWrap(false);
  GameObject* hintGo = Widget("Placeholder", go->GetTransform(), {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 10});
  Engine::UI::Text* placeholder = InkLabel(hintGo, hint, 52, TextAnchor::MiddleLeft, Color::FromBytes(0xA8, 0xAE, 0xBA));
  placeholder->SetWordWrap(false);
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  field->SetContentType(type);
  // Long enough for any number a field takes, short enough to stay on one line.
  field->SetCharacterLimit(type == Engine::UI::ContentType::Password ? 32 : 11);
  return field;
}

// A named field of the admin panel: the name on the left, the box on the right.
Engine::UI::InputField* FormRow(const char* name, Transform* parent, float y, const char* title, const char* hint,
                                bool editable = true) {
  // The temporary string lives until the end of this statement, so the pointer from c_str() stays
  // valid while the label is made.
  InkLabel(Centred((std::string(name) + "Title").c_str(), parent, {-235, y}, {330, 110}), title, 54,
           TextAnchor::MiddleLeft)
      ->SetBold(true);
  Engine::UI::InputField* field =
      Field(name, parent, {165, y}, {440, 110}, Engine::UI::ContentType::IntegerNumber, hint);
  // A read-only row is the same field with input switched off and a duller box. The tint goes to
  // the Image that Field put on the field's own object; without that Image the lookup below would
  // have nothing to colour.
  field->SetInteractable(editable);
  if (!editable)
    field->GetGameObject()->GetComponent<Engine::UI::Image>()->SetColor(Color::FromBytes(0xEC, 0xE6, 0xDA));
  return field;
}

// Each popup's size is a constant because the panel and its close button must be given the same
// one, or the X leaves the corner.
constexpr Vector2 kSettingsSize{860, 1240};

GameObject* BuildSettingsPopup() {
  GameObject* root = Panel("SettingsPopupView", kSettingsSize, "SETTINGS", Palette::DeepBlue());
  Transform* t = root->GetTransform();
  SettingsPopupView::Elements e;
  // Rows are 160 tall and 190 apart, which leaves a gap of 30 between them; a further row has to
  // keep that step and push the lower elements down.
  e.musicSwitch = SwitchRow("MusicSwitch", t, 300, SpriteId::Music, "MUSIC");
  e.soundSwitch = SwitchRow("SoundSwitch", t, 110, SpriteId::Speaker, "SOUND");
  e.hapticSwitch = SwitchRow("HapticSwitch", t, -80, SpriteId::Vibration, "VIBRATION");

  // The admin button is a child of this group, so SettingsPopupView::ShowAdminPanelButton can
  // switch the group and take the button with it.
  GameObject* group = Centred("AdminPanelGroup", t, {0, -290}, {600, 150});
  e.adminPanelGroup = group;
  e.adminPanelButton = Button("AdminPanelButton", group->GetTransform(), {0, 0}, {560, 140}, Palette::Orange(),
                              "ADMIN PANEL", 60);

  // The bare "v" lasts only until the view's Awake writes the full version into this label.
  e.version = InkLabel(Centred("Version", t, {0, -510}, {600, 80}), "v", 44, TextAnchor::MiddleCenter,
                       Color::FromBytes(0x8A, 0x90, 0xA0));
  // The hidden tap target lies over the version line and draws nothing.
  GameObject* adminGo = Centred("AdminButton", t, {0, -510}, {420, 130});
  auto* target = adminGo->AddComponent<Engine::UI::Image>();
  target->SetSprite(SpriteId::White);
  target->SetColor(Color(1, 1, 1, 0));
  // AdminButton looks up the Button on its own object when it awakes, so the Button has to be
  // added first.
  adminGo->AddComponent<Engine::UI::Button>()->SetTargetGraphic(target);
  e.adminButton = adminGo->AddComponent<AdminButton>();

  auto* view = root->AddComponent<SettingsPopupView>();
  view->SetCloseButton(CloseButton(t, kSettingsSize));
  view->SetElements(e);
  return root;
}

constexpr Vector2 kPasswordSize{860, 860};

// The password field is the one place that passes the Password content type, and so gets the limit
// of 32 characters instead of 11. The message line starts empty, with its space already kept
// between the field and the button.
GameObject* BuildAdminPasswordPopup() {
  GameObject* root = Panel("AdminPasswordPopupView", kPasswordSize, "ADMIN", Palette::Orange());
  Transform* t = root->GetTransform();
  InkLabel(Centred("Prompt", t, {0, 170}, {760, 100}), "Enter the admin code", 56);
  Engine::UI::InputField* password =
      Field("Password", t, {0, 40}, {640, 120}, Engine::UI::ContentType::Password, "code");
  Engine::UI::Text* message = InkLabel(Centred("Message", t, {0, -80}, {760, 90}), "", 48);
  UIButton* ok = Button("OKButton", t, {0, -240}, {480, 160}, Palette::Green(), "OK", 80);
  auto* view = root->AddComponent<AdminPasswordPopupView>();
  view->SetCloseButton(CloseButton(t, kPasswordSize));
  view->SetElements(ok, password, message);
  return root;
}

constexpr Vector2 kPanelSize{940, 1560};

// The numbers passed to FormRow are hints and not values: an untouched field holds empty text,
// even though it shows 1 or 10. Rows within a block are 130 apart, with the button that acts on
// the block below it.
GameObject* BuildAdminPanelPopup() {
  GameObject* root = Panel("AdminPanelPopupView", kPanelSize, "ADMIN PANEL", Palette::Orange());
  Transform* t = root->GetTransform();
  AdminPanelPopupView::Elements e;
  e.levelID = FormRow("LevelField", t, 480, "LEVEL", "1");
  // The level's mode and seed are shown for reference; loading takes only the number.
  e.gameModeType = FormRow("GameModeField", t, 350, "MODE", "0", false);
  e.seed = FormRow("SeedField", t, 220, "SEED", "-1", false);
  e.loadButton = Button("LoadButton", t, {0, 70}, {600, 140}, Palette::Green(), "LOAD LEVEL", 64);
  e.coin = FormRow("CoinField", t, -110, "COINS", "0");
  e.speed = FormRow("SpeedField", t, -240, "SPEED", "10");
  e.inGameSettingsButton = Button("InGameSettingsButton", t, {0, -390}, {600, 140}, Palette::Blue(), "APPLY", 64);
  Engine::UI::Text* message = InkLabel(Centred("Message", t, {0, -600}, {840, 180}), "", 46);
  // Messages here may run over several lines, so wrapping is on and the box is 180 tall, against
  // 90 in the code popup.
  message->SetWordWrap(true);
  e.message = message;
  auto* view = root->AddComponent<AdminPanelPopupView>();
  view->SetCloseButton(CloseButton(t, kPanelSize));
  view->SetElements(e);
  return root;
}

}  // namespace

// Hands over the builder functions, not finished popups. Each name must match what callers ask the
// templates for.
void RegisterSettingsPopups() {
  Engine::Templates::Register("SettingsPopupView", BuildSettingsPopup);
  Engine::Templates::Register("AdminPasswordPopupView", BuildAdminPasswordPopup);
  Engine::Templates::Register("AdminPanelPopupView", BuildAdminPanelPopup);
}

}  // namespace Korvo::Blockhaul
