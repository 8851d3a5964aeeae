#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Korvo::Blockhaul {

// The stone templates: one small rounded cube per colour ("StonePickup_RRGGBB"), all
// sharing one mesh, each colour one shared material, so the stones of a colour are drawn
// as one instanced batch.
class StoneModels {
 public:
  StoneModels() = delete;

  // Edge length of a stone on the road (in the cargo grid it is scaled down).
  static constexpr float kSize = 0.2f;

  // A template for every colour any building of the packed "BuildingsData.json" uses
  // (upper case, in first-use order); registering again does no harm.
  static std::vector<Engine::Template> RegisterTemplates();
  // Templates for the given colours (RRGGBB, either case).
  static std::vector<Engine::Template> RegisterTemplates(const std::vector<std::string>& colors);
  // Every colour of the packed buildings, upper case, each once, in first-use order.
  static std::vector<std::string> CatalogueColors();

  static const std::shared_ptr<Engine::Mesh>& SharedMesh();
  static std::shared_ptr<Engine::Material> MaterialOf(const std::string& hex);
};

}  // namespace Korvo::Blockhaul
