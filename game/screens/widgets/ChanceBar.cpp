/*
 * Swings a needle over a bar and turns its distance from the centre mark into a coin multiplier.
 * Start places the needle and launches an endless tween; each Update then reads the position back,
 * picks the multiplier and rewrites the claim button. A claim stops the needle and reports the
 * multiplier, after which Completed or Lost sets the final look.
 */
#include "game/screens/widgets/ChanceBar.h"

#include <cmath>
#include <string>

#include "game/screens/widgets/RewardedButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

int32_t ChanceBar::MultiplierFor(float distance) {
  // A needle exactly on a border gets the lower multiplier. With a zone unit of 100, 50 canvas
  // units give 0.5 and so 4, while 70 give 0.7 and so 3.
  if (distance >= 1.2f) return 2;
  if (distance >= 0.7f) return 3;
  if (distance >= 0.3f) return 4;
  return 5;
}

void ChanceBar::SetElements(Engine::Transform* handle, Engine::Transform* origin, Engine::Transform* first,
                            RewardedButton* claim, Engine::UI::Text* winText, Engine::UI::Image* winImage) {
  _handleRect = handle;
  _originRect = origin;
  _firstRect = first;
  _button = claim;
  _winText = winText;
  _winImage = winImage;
}

void ChanceBar::Start() {
  UIBaseBehaviour::Start();
  Engine::Transform* handle = _handleRect.Get();
  // The needle must be moved before its position is read below, since _x0 sets both ends of the
  // swing, _x0 and -_x0.
  if (Engine::Transform* first = _firstRect.Get(); handle && first) handle->SetLocalPosition(first->LocalPosition());
  if (handle) {
    _x0 = handle->LocalPosition().x;
    _y0 = handle->LocalPosition().y;
  }
  StartNeedle();
  if (RewardedButton* button = _button.Get()) button->Click.Add(this, &ChanceBar::OnClaimClick);
  if (Engine::UI::Image* win = _winImage.Get()) win->GetGameObject()->SetActive(false);
  Refresh();
}

void ChanceBar::StartNeedle() {
  if (!_handleRect) return;
  _needleX = _x0;
  PlaceNeedle(_x0);
  _tween = Engine::Tweens::To<float>([this] { return _needleX; }, [this](float v) { PlaceNeedle(v); }, -_x0,
                                     kSwingSeconds)
               .SetEase(Engine::Ease::Linear)
               .SetLoops(-1, Engine::LoopType::Yoyo)
               .SetTarget(_handleRect.Get());
}

void ChanceBar::PlaceNeedle(float x) {
  _needleX = x;
  Engine::Transform* handle = _handleRect.Get();
  if (!handle) return;
  // An arc: lowest at both ends of the swing, `_amplitude` higher in the middle.
  const float ratio = _x0 != 0 ? std::fabs(x / _x0) : 0.0f;
  constexpr float kRadians = 3.14159265358979f / 180.0f;
  // At either end the ratio is 1 and the sine 0; at x = 0 it is 1, the full amplitude; halfway,
  // sin 45° lifts an amplitude of 40 by about 28.
  const float y = _y0 + std::sin(std::fabs(ratio - 1) * 90.0f * kRadians) * _amplitude;
  Engine::Vector3 p = handle->LocalPosition();
  handle->SetLocalPosition({x, y, p.z});
}

void ChanceBar::Update() { Refresh(); }

void ChanceBar::Refresh() {
  Engine::Transform* handle = _handleRect.Get();
  Engine::Transform* origin = _originRect.Get();
  if (handle && origin) {
    const float distance = std::fabs(handle->LocalPosition().x - origin->LocalPosition().x) / _zoneUnit;
    _multiplier = MultiplierFor(distance);
  }
  if (RewardedButton* button = _button.Get())
    button->SetText(std::to_string(static_cast<int64_t>(_multiplier) * _amount) + "<sprite index=0>");
}

void ChanceBar::OnClaimClick() {
  // The multiplier reported is the one from the last Refresh, matching the text on the button.
  Stop();
  Click.Invoke(_multiplier);
}

void ChanceBar::Completed() {
  Stop();
  RewardedButton* button = _button.Get();
  if (button) button->GetGameObject()->SetActive(false);
  if (Engine::UI::Image* win = _winImage.Get()) win->GetGameObject()->SetActive(true);
  if (Engine::UI::Text* text = _winText.Get()) text->SetText(button ? button->Text() : std::string());
}

void ChanceBar::Lost() {
  Stop();
  if (RewardedButton* button = _button.Get()) button->GetGameObject()->SetActive(false);
}

void ChanceBar::Stop() { _tween.Kill(); }

void ChanceBar::OnDestroy() {
  // The tween's callbacks hold this object's pointer and it loops forever, so it must end before
  // the object does.
  _tween.Kill();
  if (RewardedButton* button = _button.Get()) button->Click.RemoveAll(this);
  UIBaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
