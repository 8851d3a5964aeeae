#pragma once
#include <memory>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/world/RoadShape.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

// Builds the road's meshes along a path: the ordinary road, the finish stretch and the
// grass beside them, each on a mesh object of its own under the path's object (the
// vertices are in the path's own coordinates).
class BaseGenerator : public BaseBehaviour {
 public:
  Engine::Spline* Spline() const { return _spline.Get(); }
  void SetSpline(Engine::Spline* spline) { _spline = spline; }
  const std::shared_ptr<const RoadShape>& Shape() const { return _shape; }
  void SetShape(std::shared_ptr<const RoadShape> shape) { _shape = std::move(shape); }
  // Where the finish stretch begins along the path; below 0 there is none.
  double FinishFrom() const { return _finishFrom; }
  void SetFinishFrom(double distance) { _finishFrom = distance; }

  // The mesh objects made so far, in order: road, finish, ground.
  std::vector<Engine::GameObject*> Meshes() const;

  // Rebuilds the meshes from the path as it is (refreshed), then OnRefreshed(section).
  // Without a path or shape, the meshes are emptied.
  void Refresh(float section);
  // Empties the meshes (the road is gone until the next Refresh).
  void ClearMeshes();
  // Lets go of the path and shape, empties the meshes, then removes the generator with
  // its mesh objects.
  void Destruct() override;

  const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }

 protected:
  virtual void OnRefreshed(float section) { (void)section; }
  void OnDestroy() override;

 private:
  Engine::GameObject* MeshObject(size_t index, const char* name);

  Engine::Ref<Engine::Spline> _spline;
  std::shared_ptr<const RoadShape> _shape;
  double _finishFrom = -1.0;
  std::vector<Engine::Ref<Engine::GameObject>> _meshes;
  // Road and ground lie under everything else: drawn after the scenery, their hidden part
  // is rejected by the depth test instead of being shaded and then covered.
  std::shared_ptr<Engine::Material> _material = [] {
    auto m = Engine::Material::Lit(Engine::Color::White());
    m->SetRenderQueue(Engine::Material::kQueueBackdrop);
    return m;
  }();
};

}  // namespace Korvo::Blockhaul
