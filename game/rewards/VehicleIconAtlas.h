#pragma once
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/ISpriteAtlas.h"
#include "platform/render/Image.h"
#include "platform/ui/Sprite.h"

namespace Korvo::Blockhaul {

// The tile icons of the vehicle catalogue, painted in code: a side view of each model in
// its colours, named "vehicle-" and the id in lower case ("vehicle-truck", "vehicle-van",
// ...). The atlas is laid out at once and painted beside the game (on a thread of its
// own where there are threads, else on first use); asking for a sprite or the texture
// waits for the paint.
class VehicleIconAtlas : public ISpriteAtlas {
 public:
  static constexpr int kIconSize = 128;

  static const VehicleIconAtlas& Shared();
  // Whether an icon of that name exists (known without painting).
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
  static std::string NameOf(std::string_view vehicleID);

  const Engine::UI::Sprite* GetSprite(std::string_view name) const override;
  const Engine::Image& Texture() const;

 private:
  VehicleIconAtlas();
  void Paint();
  Engine::Image _image;
  std::vector<std::pair<std::string, Engine::UI::Sprite>> _sprites;
  std::shared_future<void> _painted;
};

}  // namespace Korvo::Blockhaul
