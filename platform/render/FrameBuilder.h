#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Frustum.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderStats.h"

namespace Engine {

class InstancingRegistry;
class Camera;
class ParticleSystem;
class TextMesh;
class Billboard;

// Turns the scene into a RenderFrame: picks the camera and light, culls mesh copies
// against the view (and the shadow volume), groups equal (mesh, material) copies into
// instanced batches, sorts blended draws far to near and makes the quads of particles,
// world text and billboards. Its scratch lists are kept between frames.
class FrameBuilder {
 public:
  void Build(RenderFrame& frame, int width, int height, InstancingRegistry* registry, RenderStats& stats);
  // The shadow map size and distance are the scene's, capped by the quality level's.
  void SetProfile(const QualityProfile& profile) { profile_ = profile; }

 private:
  struct Item {
    uint64_t meshId, materialId;
    const Mesh* mesh;
    const Material* material;
    const Matrix4x4* matrix;
    float depth;
  };
  void SetUpView(RenderFrame& f, Camera& cam);
  void SetUpLight(RenderFrame& f, const Camera& cam);
  // A blended draw before sorting: a mesh copy or one effect's quads.
  struct Blended {
    float depth;
    int kind;  // 0 mesh item, 1 particles, 2 text, 3 billboard, 4 blob shadows
    uint32_t item;
    const void* source;
    uint32_t order;
  };
  void Collect(RenderFrame& f, InstancingRegistry* registry, RenderStats& stats);
  // Groups equal (mesh, material) items into batches; with `order`, batches then go by
  // render queue and nearest copy first.
  void EmitBatches(RenderFrame& f, std::vector<Item>& items, std::vector<DrawBatch>& out, bool order);
  void EmitBlended(RenderFrame& f, RenderStats& stats);
  void AddParticles(RenderFrame& f, const ParticleSystem& ps, RenderStats& stats);
  void AddText(RenderFrame& f, TextMesh& text, RenderStats& stats);
  void AddBillboard(RenderFrame& f, const Billboard& b);
  void AddBlobShadows(RenderFrame& f);
  void AddBlob(const Mesh* mesh, const Matrix4x4& m, const Bounds& bounds);
  static constexpr float kMaxBlobRadius = 4.0f;
  static constexpr float kBlobLift = 0.04f;  // above the ground, against depth fighting
  // Starts a dynamic batch, or continues the previous blended one when the state matches.
  void BeginDynamic(RenderFrame& f, const DynamicBatch& state, float depth);
  void Corners(RenderFrame& f, const Vector3 (&p)[4], const Vector2 (&uv)[4], uint32_t color);
  float DepthOf(const Vector3& p) const { return Vector3::Dot(p - cameraPosition_, cameraForward_); }
  void CountDraws(const RenderFrame& f, RenderStats& stats) const;

  QualityProfile profile_ = ProfileOf(RenderQuality::High);
  Frustum view_, shadow_;
  Vector3 cameraPosition_, cameraForward_{0, 0, 1};
  float screenPerUnitAtOne_ = 1;
  std::vector<Item> opaque_, casters_, blendedItems_;
  std::vector<Blended> blended_;
  struct Blob {
    Vector3 ground;  // under the caster's middle, at the bottom of its bounds
    float radius, height;
  };
  std::vector<Blob> blobs_;
  float blobStrength_ = 0;
  struct Ordered {
    int queue;
    float depth;
    DrawBatch batch;
  };
  std::vector<Ordered> ordered_;
};

}  // namespace Engine
