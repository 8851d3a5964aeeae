/*
 * Turns text typed into the admin forms into checked numbers and acts on them. Each panel field
 * goes through FieldText and AdminNumber::Parse, whose kind decides between using the value, a
 * fallback and an error line under the form. A good level number leaves through the Loaded event,
 * while coins and speed are written here, and only after both have passed. The password popup just
 * hands out its text and shows a rejection; the comparison is made by its user.
 */
#include "game/screens/settings/AdminPopups.h"

#include <cmath>
#include <limits>

#include "framework/services/PopupService.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/level/LevelData.h"
#include "game/screens/widgets/UIButton.h"
#include "game/shared/GameConfiguration.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {

// Held as 64-bit values so that Parse can compare before anything is narrowed; a number that
// passes these bounds fits the int32_t casts below.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

Engine::Color ErrorColor() { return Engine::Color::FromBytes(0xD0, 0x30, 0x30); }
Engine::Color DoneColor() { return Engine::Color::FromBytes(0x1E, 0x8C, 0x3A); }

}  // namespace

// Both bounds are inclusive. With a range from 1 to 100, " 42 " gives Number 42, "-42" gives
// OutOfRange, and "4 2" gives NotANumber because only outer blanks are dropped.
AdminNumber AdminNumber::Parse(std::string_view text, int64_t min, int64_t max) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {Kind::Empty, 0};
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone sign is a typing mistake, unlike a blank field, which callers may accept as nothing
  // entered.
  if (text.empty()) return {Kind::NotANumber, 0};
  // Anything past this many digits is out of every field's range; stop adding there so
  // that no length of input overflows.
  constexpr int64_t kCeiling = 1'000'000'000'000'000LL;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return {Kind::NotANumber, 0};
    // The last step allowed starts below 10^15 and so ends below 10^16, far inside int64_t. The
    // loop still runs to the end, so a letter after a very long number is reported as NotANumber.
    if (magnitude < kCeiling) magnitude = magnitude * 10 + (c - '0');
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // The ceiling is tested on its own because digits may have been dropped by then, and the value
  // is no longer the number typed.
  if (magnitude >= kCeiling || value < min || value > max) return {Kind::OutOfRange, value};
  return {Kind::Number, value};
}

// --- Escape ---

void AdminClosedPopupView::LateUpdate() {
  ClosedPopupView::LateUpdate();
  if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
  // Only the popup on top answers, and only when nothing else took this Escape (the popup
  // manager closes glass-closable popups in its Update, before this runs).
  const std::vector<IPopupView*> popups = PopupService::GetPopups();
  // The empty check must come first, since front() on an empty vector is undefined. The cast gives
  // the pointer the type the list holds.
  if (popups.empty() || popups.front() != static_cast<IPopupView*>(this)) return;
  PopupService::Close();
}

// --- password ---

void AdminPasswordPopupView::SetElements(UIButton* okButton, Engine::UI::InputField* password,
                                         Engine::UI::Text* message) {
  _okButton = okButton;
  _password = password;
  _message = message;
}

std::string AdminPasswordPopupView::Password() const {
  Engine::UI::InputField* field = _password.Get();
  // A missing field reads as empty text.
  return field ? field->GetText() : std::string();
}

void AdminPasswordPopupView::Reject() {
  if (Engine::UI::InputField* field = _password.Get()) field->SetTextWithoutNotify("");
  if (Engine::UI::Text* message = _message.Get()) {
    message->SetText("Wrong code. Try again.");
    message->SetColor(ErrorColor());
  }
}

// --- panel ---

void AdminPanelPopupView::SetElements(const Elements& e) {
  _gameModeType = e.gameModeType;
  _levelID = e.levelID;
  _seed = e.seed;
  _coin = e.coin;
  _speed = e.speed;
  _loadButton = e.loadButton;
  _inGameSettingsButton = e.inGameSettingsButton;
  _message = e.message;
}

void AdminPanelPopupView::Awake() {
  AdminClosedPopupView::Awake();
  if (UIButton* load = _loadButton.Get()) load->Click.Add(this, &AdminPanelPopupView::OnLoadClick);
  if (UIButton* apply = _inGameSettingsButton.Get())
    apply->Click.Add(this, &AdminPanelPopupView::OnInGameSettingsClick);
  // Comes last in Awake, so the form opens with the level in play and the current coins already in
  // its fields.
  Fill();
}

void AdminPanelPopupView::OnDestroy() {
  if (UIButton* load = _loadButton.Get()) load->Click.RemoveAll(this);
  if (UIButton* apply = _inGameSettingsButton.Get()) apply->Click.RemoveAll(this);
  AdminClosedPopupView::OnDestroy();
}

std::string AdminPanelPopupView::FieldText(const Engine::Ref<Engine::UI::InputField>& field) {
  Engine::UI::InputField* f = field.Get();
  return f ? f->GetText() : std::string();
}

int32_t AdminPanelPopupView::LevelID() const {
  const AdminNumber n = AdminNumber::Parse(FieldText(_levelID), 1, LevelPrefsData::kMaxLevelNumber);
  return n.Ok() ? static_cast<int32_t>(n.value) : 1;
}

int32_t AdminPanelPopupView::GameModeType() const {
  const AdminNumber n = AdminNumber::Parse(FieldText(_gameModeType), kInt32Min, kInt32Max);
  return n.Ok() ? static_cast<int32_t>(n.value) : 0;
}

int32_t AdminPanelPopupView::Seed() const {
  const AdminNumber n = AdminNumber::Parse(FieldText(_seed), kInt32Min, kInt32Max);
  return n.Ok() ? static_cast<int32_t>(n.value) : -1;
}

int32_t AdminPanelPopupView::Coin() const {
  const AdminNumber n = AdminNumber::Parse(FieldText(_coin), kInt32Min, CollectedPrefsData::kMaxCoin);
  // The low bound admits negatives as valid numbers, so 0 and -5 both mean "keep the present
  // balance" and are not reported as errors. Unreadable text falls back the same way.
  return n.Ok() && n.value > 0 ? static_cast<int32_t>(n.value) : PlayerData::Collected().Coin();
}

float AdminPanelPopupView::Speed() const {
  const AdminNumber n = AdminNumber::Parse(FieldText(_speed), kInt32Min,
                                           static_cast<int64_t>(GameConfigurationData::kMaxSpeed));
  // Follows the rule of Coin: "0", "-3" or an empty field gives kDefaultSpeed, and "15" gives 15.
  return n.Ok() && n.value > 0 ? static_cast<float>(n.value) : kDefaultSpeed;
}

void AdminPanelPopupView::Fill() {
  auto set = [](const Engine::Ref<Engine::UI::InputField>& field, int64_t value) {
    if (Engine::UI::InputField* f = field.Get()) f->SetTextWithoutNotify(std::to_string(value));
  };
  // With no level in play the three level fields keep their text, and only the coins are
  // refreshed.
  if (const LevelData* level = PlayerData::Level().Data()) {
    set(_levelID, level->ID);
    set(_gameModeType, static_cast<int32_t>(level->GameMode));
    set(_seed, level->Seed());
  }
  set(_coin, PlayerData::Collected().Coin());
}

void AdminPanelPopupView::ShowMessage(const std::string& text, bool isError) {
  if (Engine::UI::Text* message = _message.Get()) {
    message->SetText(text);
    message->SetColor(isError ? ErrorColor() : DoneColor());
  }
}

void AdminPanelPopupView::OnLoadClick() {
  // Parsed again here because LevelID() turns bad input into 1, which would load level 1 instead
  // of showing an error.
  const AdminNumber n = AdminNumber::Parse(FieldText(_levelID), 1, LevelPrefsData::kMaxLevelNumber);
  const std::string range = "from 1 to " + std::to_string(LevelPrefsData::kMaxLevelNumber);
  switch (n.kind) {
    case AdminNumber::Kind::Number:
      break;
    case AdminNumber::Kind::Empty:
      ShowMessage("Type a level number " + range + ".", true);
      return;
    case AdminNumber::Kind::NotANumber:
    case AdminNumber::Kind::OutOfRange:
      ShowMessage("Level must be a whole number " + range + ".", true);
      return;
  }
  // Clears an earlier error before the event is raised: a listener may write its own result line,
  // and clearing afterwards would wipe it.
  ShowMessage("", false);
  Loaded.Invoke(static_cast<int>(n.value));
}

void AdminPanelPopupView::OnInGameSettingsClick() {
  // Both fields are checked before either is applied, so a bad speed leaves the coins untouched.
  // An empty coin field passes, because Coin() then returns the present balance.
  const AdminNumber coin = AdminNumber::Parse(FieldText(_coin), kInt32Min, CollectedPrefsData::kMaxCoin);
  if (coin.kind == AdminNumber::Kind::NotANumber || coin.kind == AdminNumber::Kind::OutOfRange) {
    ShowMessage("Coins must be a whole number up to " + std::to_string(CollectedPrefsData::kMaxCoin) + ".", true);
    return;
  }
  // Only whole numbers can be typed, so the limits are rounded inward: a minimum of 2.5 would
  // become 3 and a maximum of 40.5 would become 40.
  const auto minSpeed = static_cast<int64_t>(std::ceil(GameConfigurationData::kMinSpeed));
  const auto maxSpeed = static_cast<int64_t>(GameConfigurationData::kMaxSpeed);
  const AdminNumber speed = AdminNumber::Parse(FieldText(_speed), kInt32Min, maxSpeed);
  // Nothing above 0 means the usual speed; a positive number must be one the truck can
  // drive at without passing through what it should hit.
  if (speed.kind == AdminNumber::Kind::NotANumber || speed.kind == AdminNumber::Kind::OutOfRange ||
      (speed.Ok() && speed.value > 0 && speed.value < minSpeed)) {
    ShowMessage("Speed must be a whole number from " + std::to_string(minSpeed) + " to " + std::to_string(maxSpeed) +
                    ".",
                true);
    return;
  }
  // After the checks only empty fields and values of 0 or less reach the fallbacks. An empty coin
  // field and a speed of "0" keep the balance and set the speed to 10.
  const int32_t coins = Coin();
  const float truckSpeed = Speed();
  PlayerData::Collected().SetCoin(coins);
  GameConfiguration::Instance().SetSpeed(truckSpeed);
  // Reports the values really applied, fallbacks included, so the user sees what an empty field
  // turned into.
  ShowMessage("Coins " + std::to_string(coins) + ", speed " + std::to_string(static_cast<int>(truckSpeed)) + ".",
              false);
}

}  // namespace Korvo::Blockhaul
