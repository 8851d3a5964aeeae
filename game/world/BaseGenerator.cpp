/*
 * Turns a path and a cross-section shape into road, finish and ground meshes, keeping one reusable
 * object per mesh. Refresh rebuilds all three and swaps them into those objects, then calls the
 * OnRefreshed hook, which also runs when there was nothing to build.
 */
#include "game/world/BaseGenerator.h"

#include "game/world/RoadMeshBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

namespace {
// The order must match the mesh array in Refresh, as one index picks the name, the mesh and the
// object's slot.
constexpr const char* kMeshNames[] = {"Road", "Finish", "Ground"};
}

std::vector<Engine::GameObject*> BaseGenerator::Meshes() const {
  std::vector<Engine::GameObject*> out;
  for (const auto& m : _meshes)
    if (m) out.push_back(m.Get());
  return out;
}

Engine::GameObject* BaseGenerator::MeshObject(size_t index, const char* name) {
  if (_meshes.size() <= index) _meshes.resize(index + 1);
  Engine::Transform* parent = _spline ? _spline->GetTransform() : GetTransform();
  Engine::GameObject* go = _meshes[index].Get();
  if (!go) {
    go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Mesh>(name), _material);
    _meshes[index] = go;
  } else if (go->GetTransform()->Parent() != parent) {
    go->GetTransform()->SetParent(parent, false);
  }
  go->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
  go->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
  go->GetTransform()->SetLocalScale(Engine::Vector3::One());
  return go;
}

void BaseGenerator::Refresh(float section) {
  Engine::Spline* spline = _spline.Get();
  if (!spline || !_shape) {
    ClearMeshes();
    OnRefreshed(section);
    return;
  }
  if (!spline->IsBuilt()) spline->Refresh();
  const double length = spline->Length();
  // On a path of 200, a start of 160 splits it into 0-160 and 160-200; a start of 250 or below 0
  // gives 200, leaving the finish stretch no length.
  const double finish = _finishFrom < 0 ? length : std::min(_finishFrom, length);
  std::shared_ptr<Engine::Mesh> meshes[] = {
      RoadMeshBuilder::BuildRoad(*spline, *_shape, 0.0, finish),
      RoadMeshBuilder::BuildFinish(*spline, *_shape, finish, length),
      RoadMeshBuilder::BuildGround(*spline, *_shape),
  };
  for (size_t i = 0; i < std::size(meshes); ++i) {
    Engine::GameObject* go = MeshObject(i, kMeshNames[i]);
    go->GetComponent<Engine::MeshRenderer>()->SetMesh(meshes[i]);
  }
  OnRefreshed(section);
}

void BaseGenerator::ClearMeshes() {
  for (const auto& m : _meshes)
    if (Engine::GameObject* go = m.Get())
      if (auto* r = go->GetComponent<Engine::MeshRenderer>(); r && r->GetMesh()) r->GetMesh()->Clear();
}

void BaseGenerator::Destruct() {
  _spline.Reset();
  _shape.reset();
  // With path and shape gone this only empties the meshes, but OnRefreshed still runs, so
  // overrides must accept a null Spline().
  Refresh(0.0f);
  BaseBehaviour::Destruct();
}

void BaseGenerator::OnDestroy() {
  // The mesh objects may hang under the path's object, so they would outlive the generator if not
  // destroyed here.
  for (const auto& m : _meshes)
    if (Engine::GameObject* go = m.Get()) Engine::Object::Destroy(go);
  _meshes.clear();
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
