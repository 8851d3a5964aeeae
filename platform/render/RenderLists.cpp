/*
 * Keeps the enabled drawables in one function-local struct whose vectors are handed out by
 * reference, so components add and remove their own raw, unowned pointers in place, and a static
 * reset hook empties them together.
 */
#include "platform/render/RenderLists.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

namespace Engine::RenderLists {

namespace {
struct Lists {
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<ParticleSystem*> particles;
  std::vector<TextMesh*> texts;
  std::vector<Billboard*> billboards;
  std::vector<Light*> lights;
};
Lists& L() {
  static Lists l;
  return l;
}
const bool g_reset = [] {
  Runtime::RegisterStaticReset([] { L() = Lists{}; });
  return true;
}();
}  // namespace

std::vector<MeshRenderer*>& MeshRenderers() { return L().meshRenderers; }
std::vector<ParticleSystem*>& ParticleSystems() { return L().particles; }
std::vector<TextMesh*>& TextMeshes() { return L().texts; }
std::vector<Billboard*>& Billboards() { return L().billboards; }
std::vector<Light*>& Lights() { return L().lights; }

void EnsureRenderSystem() {
  (void)g_reset;
  // Asking for the system by type is the whole effect, and without a current runtime nothing
  // happens.
  if (Runtime* rt = Runtime::TryCurrent()) rt->System<RenderSystem>();
}

}  // namespace Engine::RenderLists
