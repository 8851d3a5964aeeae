#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/popups/ClosedPopupView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

class UIButton;

// A whole number typed into one of the admin forms. Typed text is never trusted: it is
// read without overflow, and a value outside the field's range is reported, not used.
struct AdminNumber {
  enum class Kind { Empty, Number, NotANumber, OutOfRange };
  Kind kind = Kind::Empty;
  int64_t value = 0;

  // Surrounding spaces are ignored; an optional sign, then digits only.
  static AdminNumber Parse(std::string_view text, int64_t min, int64_t max);
  bool Ok() const { return kind == Kind::Number; }
};

// The two admin popups close on Escape like the glass-closable ones do, though a tap
// beside them does not (a stray tap must not throw away what was typed).
class AdminClosedPopupView : public ClosedPopupView {
 protected:
  void LateUpdate() override;
};

// Asks for the admin code before the admin mode goes on. What is typed is shown masked
// and is never logged.
class AdminPasswordPopupView : public AdminClosedPopupView {
 public:
  void SetElements(UIButton* okButton, Engine::UI::InputField* password, Engine::UI::Text* message);
  UIButton* OKButton() const { return _okButton.Get(); }
  Engine::UI::InputField* PasswordField() const { return _password.Get(); }
  std::string Password() const;
  // After a wrong code: says so and empties the field for the next try.
  void Reject();
  Engine::UI::Text* MessageText() const { return _message.Get(); }

 private:
  Engine::Ref<UIButton> _okButton;
  Engine::Ref<Engine::UI::InputField> _password;
  Engine::Ref<Engine::UI::Text> _message;
};

// The admin panel: jump to any level, set the player's coins and the truck's speed.
// Loading raises Loaded with a checked level number; the menu state loads it.
class AdminPanelPopupView : public AdminClosedPopupView {
 public:
  Engine::Event<int> Loaded;

  struct Elements {
    Engine::UI::InputField* gameModeType = nullptr;
    Engine::UI::InputField* levelID = nullptr;
    Engine::UI::InputField* seed = nullptr;
    Engine::UI::InputField* coin = nullptr;
    Engine::UI::InputField* speed = nullptr;
    UIButton* loadButton = nullptr;
    UIButton* inGameSettingsButton = nullptr;
    Engine::UI::Text* message = nullptr;
  };
  void SetElements(const Elements& elements);

  // What the fields hold now. The level is only ever loaded after a check (see
  // OnLoadClick); empty or unreadable fields read as the defaults below.
  int32_t LevelID() const;       // 1
  int32_t GameModeType() const;  // 0
  int32_t Seed() const;          // -1
  int32_t Coin() const;          // the player's coins unless above 0
  float Speed() const;           // 10 unless above 0

  // The fields from the level in play and the player's coins (the speed keeps its text).
  void Fill();
  // A line under the form: what happened, or what is wrong with the input.
  void ShowMessage(const std::string& text, bool isError);
  Engine::UI::Text* MessageText() const { return _message.Get(); }
  Engine::UI::InputField* LevelField() const { return _levelID.Get(); }
  Engine::UI::InputField* CoinField() const { return _coin.Get(); }
  Engine::UI::InputField* SpeedField() const { return _speed.Get(); }
  UIButton* LoadButton() const { return _loadButton.Get(); }
  UIButton* InGameSettingsButton() const { return _inGameSettingsButton.Get(); }

  static constexpr float kDefaultSpeed = 10.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLoadClick();
  void OnInGameSettingsClick();
  static std::string FieldText(const Engine::Ref<Engine::UI::InputField>& field);
  Engine::Ref<Engine::UI::InputField> _gameModeType, _levelID, _seed, _coin, _speed;
  Engine::Ref<UIButton> _loadButton, _inGameSettingsButton;
  Engine::Ref<Engine::UI::Text> _message;
};

}  // namespace Korvo::Blockhaul
