/*
 * Assembles gates from code-built meshes and offers them as named templates and pool entries. One
 * routine builds each kind of gate, taking the gate component as its type argument and adding a
 * tweener only for the two sliding kinds. The frame mesh, panel mesh and frame material are made
 * on first use and then shared by the gates. Asking for the pool entries registers the templates
 * first, so the entries name templates that exist.
 */
#include "game/trackitems/gates/GateModels.h"

#include <memory>

#include "framework/tweener/PositionTweener.h"
#include "game/trackitems/gates/AnimGates.h"
#include "game/trackitems/gates/ConstantGate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::Vector3;

// Thickness of the posts and the beam. The panel's size and height are derived from it, so the
// parts keep fitting together when it changes.
constexpr float kPost = 0.12f;

const std::shared_ptr<Engine::Mesh>& FrameMesh() {
  static std::shared_ptr<Engine::Mesh> mesh = [] {
    Engine::MeshBuilder b;
    // The posts are centred on the gate's edges, at x = -0.75 and 0.75, so the frame measures 1.5
    // + 0.12 = 1.62 across its outer faces, which is the length given to the beam below.
    const float x = GateModels::kWidth * 0.5f;
    const float h = GateModels::kHeight;
    for (float side : {-1.0f, 1.0f})
      b.Add(*Engine::MeshBuilders::RoundedBox({kPost, h, kPost}, 0.04f, 1), Vector3(side * x, h * 0.5f, 0));
    b.Add(*Engine::MeshBuilders::RoundedBox({GateModels::kWidth + kPost, kPost, kPost}, 0.04f, 1), Vector3(0, h, 0));
    return b.Build("GateFrame");
  }();
  return mesh;
}

const std::shared_ptr<Engine::Mesh>& PanelMesh() {
  // The width, 1.5 - 0.12 = 1.38, fills the space between the posts' inner faces at x = -0.69 and
  // 0.69. The height is 1.8 - 0.18 = 1.62.
  static std::shared_ptr<Engine::Mesh> mesh =
      Engine::MeshBuilders::Quad(GateModels::kWidth - kPost, GateModels::kHeight - kPost * 1.5f);
  return mesh;
}

const std::shared_ptr<Engine::Material>& FrameMaterial() {
  static std::shared_ptr<Engine::Material> m = [] {
    auto mat = Engine::Material::Lit(Engine::Color::FromBytes(245, 245, 250));
    mat->SetName("GateFrame");
    return mat;
  }();
  return m;
}

template <class G>
Engine::GameObject* BuildGate(const char* name, bool slides) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  go->SetLayer(Engine::PhysicsLayers::kGate);
  // The object's origin lies at the foot of the gate, so the box is raised by half its height to
  // run from y = 0 to 1.8.
  auto* collider = go->AddComponent<Engine::BoxCollider>(Vector3(GateModels::kWidth, GateModels::kHeight, 0.4f),
                                                         Vector3(0, GateModels::kHeight * 0.5f, 0));
  collider->SetIsTrigger(true);

  Engine::GameObject* frame = Engine::GameObject::Create("Frame", go->GetTransform());
  frame->AddComponent<Engine::MeshRenderer>(FrameMesh(), FrameMaterial());

  Engine::GameObject* panel = Engine::GameObject::Create("Panel", go->GetTransform());
  // The centre is at 0.9 - 0.03 = 0.87, so the panel runs from y = 0.06 to 1.68 and leaves the
  // same 0.06 gap at the foot and under the beam, whose lower face is at 1.74.
  panel->GetTransform()->SetLocalPosition({0, GateModels::kHeight * 0.5f - kPost * 0.25f, 0});
  auto* renderer = panel->AddComponent<Engine::MeshRenderer>(PanelMesh(), nullptr);
  renderer->SetCastShadows(false);

  // On the side the truck comes from, big enough to read a few lanes away.
  Engine::GameObject* label = Engine::GameObject::Create("Label", go->GetTransform());
  label->GetTransform()->SetLocalPosition({0, GateModels::kHeight * 0.5f, -0.03f});
  auto* text = label->AddComponent<Engine::TextMesh>();
  text->SetCharacterSize(0.95f);
  text->SetColor(Engine::Color::White());
  text->SetOutline(Engine::Color(0.05f, 0.07f, 0.16f, 1.0f), 0.45f);

  // The tweener goes on before the gate component, so it is already on the object when that one is
  // added.
  if (slides) {
    auto* tweener = go->AddComponent<Tweener::PositionTweener>();
    tweener->SetDuration(1.6f);
    tweener->SetEase(Engine::Ease::InOutSine);
    tweener->SetLoop(-1);
    tweener->SetLoopType(Engine::LoopType::Yoyo);
    tweener->SetPlayOnAwake(false);
  }
  auto* gate = go->AddComponent<G>();
  gate->SetText(text);
  gate->SetRenderer(renderer);
  return go;
}
}  // namespace

void GateModels::RegisterTemplates() {
  if (!Engine::Templates::Has("ConstantGate"))
    Engine::Templates::Register("ConstantGate", [] { return BuildGate<ConstantGate>("ConstantGate", false); });
  if (!Engine::Templates::Has("AnimLRGate"))
    Engine::Templates::Register("AnimLRGate", [] { return BuildGate<AnimLRGate>("AnimLRGate", true); });
  if (!Engine::Templates::Has("AnimRLGate"))
    Engine::Templates::Register("AnimRLGate", [] { return BuildGate<AnimRLGate>("AnimRLGate", true); });
}

std::vector<PooledItemData> GateModels::PoolEntries() {
  RegisterTemplates();
  // The constant gate's entry is called "Constant" while its template is "ConstantGate"; the
  // sliding gates use one name for both.
  return {
      {"Constant", 6, Engine::Template{"ConstantGate"}, true, false},
      {"AnimLRGate", 2, Engine::Template{"AnimLRGate"}, true, false},
      {"AnimRLGate", 2, Engine::Template{"AnimRLGate"}, true, false},
  };
}

}  // namespace Korvo::Blockhaul
