#pragma once
#include <cstdint>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

class RewardedButton;

// The multiplier needle of the success popup: the needle swings along an arc over a bar of
// zones, and where it stands when the player claims picks the coin multiplier, ×5 in the
// middle down to ×2 at the ends. The claim button always shows what a claim pays now.
//
// Zone widths are measured in needle units: `ZoneUnit` canvas units of the bar make one,
// so the template's bar width and this scale together set how wide each zone looks.
class ChanceBar : public UI::UIBaseBehaviour {
 public:
  static constexpr float kSwingSeconds = 0.7f;

  Engine::Event<int32_t> Click;

  // The multiplier for a needle `distance` needle units from the centre mark.
  static int32_t MultiplierFor(float distance);

  // Set when the bar is built: the needle, the centre mark, the starting mark (one end of
  // the swing; the needle and both marks share one parent), the claim button, and the
  // win label with its picture.
  void SetElements(Engine::Transform* handle, Engine::Transform* origin, Engine::Transform* first,
                   RewardedButton* claim, Engine::UI::Text* winText, Engine::UI::Image* winImage);
  void SetAmplitude(float amplitude) { _amplitude = amplitude; }
  void SetZoneUnit(float canvasUnits) { _zoneUnit = canvasUnits > 0 ? canvasUnits : 1; }

  // The coins the multiplier applies to.
  void Initialize(int32_t amount) { _amount = amount; }
  int32_t Amount() const { return _amount; }
  int32_t Multiplier() const { return _multiplier; }
  RewardedButton* ClaimButton() const { return _button.Get(); }
  bool IsRunning() const { return _tween.IsActive(); }

  // The claim paid: the win label shows what the claim button showed.
  void Completed();
  void Lost();
  void Stop();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartNeedle();
  void PlaceNeedle(float x);
  void OnClaimClick();
  void Refresh();

  float _amplitude = 40;
  float _zoneUnit = 100;
  Engine::Ref<Engine::Transform> _handleRect;
  Engine::Ref<Engine::Transform> _originRect;
  Engine::Ref<Engine::Transform> _firstRect;
  Engine::Ref<RewardedButton> _button;
  Engine::Ref<Engine::UI::Text> _winText;
  Engine::Ref<Engine::UI::Image> _winImage;
  float _x0 = 0, _y0 = 0;
  float _needleX = 0;
  Engine::Tween _tween;
  int32_t _amount = 0;
  int32_t _multiplier = 1;
};

}  // namespace Korvo::Blockhaul
