#pragma once
#include <memory>
#include <string_view>

namespace Engine {
class Mesh;
class Material;
}  // namespace Engine

namespace Korvo::Blockhaul {

// Toy-like procedural models of the twelve vehicles, registered as templates under their
// class names. Every model is one merged, vertex-coloured mesh over one shared material,
// so trucks batch with each other.
class VehicleModels {
 public:
  // Registers every model not yet registered; each mesh is built on its first use.
  static void RegisterTemplates();
  // The merged body mesh of a model, or null for an unknown class name.
  static std::shared_ptr<Engine::Mesh> MeshOf(std::string_view className);
  static const std::shared_ptr<Engine::Material>& SharedMaterial();
};

}  // namespace Korvo::Blockhaul
