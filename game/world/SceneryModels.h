#pragma once
#include <memory>
#include <vector>

#include "platform/core/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Korvo::Blockhaul {

// The procedural trees and rocks beside the road. Every copy of a model shares one mesh
// and one material, so the renderer draws all copies of a model in one instanced batch.
class SceneryModels {
 public:
  SceneryModels() = delete;

  // Registers the templates ("Tree_Pine", "Tree_Round", "Tree_Poplar", "Tree_Bush",
  // "Rock_Boulder", "Rock_Slab", "Rock_Pebbles"); registering again does no harm.
  static void RegisterTemplates();
  static std::vector<Engine::Template> Trees();
  static std::vector<Engine::Template> Rocks();

  // The shared mesh of a model by template name; null for another name.
  static std::shared_ptr<Engine::Mesh> MeshOf(std::string_view templateName);
  static const std::shared_ptr<Engine::Material>& SharedMaterial();
};

}  // namespace Korvo::Blockhaul
