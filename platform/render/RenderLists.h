#pragma once
#include <vector>

namespace Engine {

class MeshRenderer;
class ParticleSystem;
class TextMesh;
class Billboard;
class Light;

// The enabled drawables of the running scene, kept up to date by their components'
// OnEnable/OnDisable so that the renderer never searches the object tree. Emptied for
// every new runtime. Internal to the renderer.
namespace RenderLists {
std::vector<MeshRenderer*>& MeshRenderers();
std::vector<ParticleSystem*>& ParticleSystems();
std::vector<TextMesh*>& TextMeshes();
std::vector<Billboard*>& Billboards();
std::vector<Light*>& Lights();
// Makes sure the current runtime has a renderer (so a headless run still counts draws).
void EnsureRenderSystem();
}  // namespace RenderLists

}  // namespace Engine
