/*
 * Builds one frame in stages that hand data on through scratch lists. The view comes first, since
 * the light's shadow volume, culling and depths are all measured from the camera. Collecting then
 * sorts mesh copies into opaque, blended, shadow-casting and blob lists, and the emit steps copy
 * their matrices into one shared instance array, where batches are stored as ranges. Particles,
 * text, billboards and blobs become quads in shared vertex and index arrays. The statistics are
 * counted last, from the finished frame.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancingRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLists.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"

namespace Engine {

namespace {
// Takes the length of the longest basis column, which a rotation leaves unchanged: a scale of (2,
// 1, 3) gives 3. Comparing squares leaves one square root to take.
float MaxScale(const Matrix4x4& m) {
  float sx = m.At(0, 0) * m.At(0, 0) + m.At(1, 0) * m.At(1, 0) + m.At(2, 0) * m.At(2, 0);
  float sy = m.At(0, 1) * m.At(0, 1) + m.At(1, 1) * m.At(1, 1) + m.At(2, 1) * m.At(2, 1);
  float sz = m.At(0, 2) * m.At(0, 2) + m.At(1, 2) * m.At(1, 2) + m.At(2, 2) * m.At(2, 2);
  return std::sqrt(std::max({sx, sy, sz}));
}

// A point x goes to inv * (x - position), so the translation is inv * -position. With no rotation
// and position (0, 0, 5), the point (0, 0, 7) lands at (0, 0, 2). Scale is left out on purpose:
// this suits poses only.
Matrix4x4 RigidInverse(const Vector3& position, const Quaternion& rotation) {
  Quaternion inv = Quaternion::Inverse(rotation.Normalized());
  return Matrix4x4::TRS(inv * -position, inv, Vector3::One());
}

// The index range is not compared, because batches that could be joined differ in it anyway.
bool SameDynamicState(const DynamicBatch& a, const DynamicBatch& b) {
  return a.texture == b.texture && a.shading == b.shading && a.blend == b.blend && a.fogged == b.fogged &&
         a.outlineColor == b.outlineColor && a.outlineWidth == b.outlineWidth;
}
}  // namespace

void FrameBuilder::Build(RenderFrame& f, int width, int height, InstancingRegistry* registry, RenderStats& stats) {
  f.Reset();
  stats = RenderStats{};
  // At least one pixel each way, so the aspect ratio never divides by zero for a minimised window.
  f.width = std::max(1, width);
  f.height = std::max(1, height);
  opaque_.clear();
  casters_.clear();
  blobs_.clear();
  // SetUpLight sets this only on its blob path, so last frame's value would otherwise live on.
  blobStrength_ = 0;
  blendedItems_.clear();
  blended_.clear();

  Camera* cam = Camera::Main();
  if (!cam) {
    // Nothing to look through: the frame is just cleared.
    if (registry) registry->ForEachPrototype([](InstancingRegistry::Prototype&) {});
    CountDraws(f, stats);
    return;
  }
  // The order matters: SetUpLight reads the camera position and forward axis stored here, and
  // Collect needs both culling volumes.
  SetUpView(f, *cam);
  SetUpLight(f, *cam);
  Collect(f, registry, stats);
  EmitBatches(f, opaque_, f.opaque, true);
  if (f.shadows) EmitBatches(f, casters_, f.shadowCasters, false);
  EmitBlended(f, stats);
  CountDraws(f, stats);
}

void FrameBuilder::SetUpView(RenderFrame& f, Camera& cam) {
  float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
  const Transform* t = cam.GetTransform();
  f.hasCamera = true;
  f.view = cam.ViewMatrix();
  f.projection = cam.ProjectionMatrix(aspect);
  f.viewProjection = f.projection * f.view;
  f.cameraPosition = t->Position();
  Quaternion q = t->Rotation().Normalized();
  f.cameraRight = q * Vector3::Right();
  f.cameraUp = q * Vector3::Up();
  f.cameraForward = q * Vector3::Forward();
  f.clear = cam.ClearMode();
  f.clearColor = cam.BackgroundColor();
  f.skyTop = cam.SkyTopColor();
  f.skyBottom = cam.SkyBottomColor();
  // Kept in members too, since DepthOf and AddBlob work without the frame.
  cameraPosition_ = f.cameraPosition;
  // The part of the picture's height that one unit at one unit's distance covers.
  screenPerUnitAtOne_ = std::fabs(f.projection.At(1, 1)) * 0.5f;
  cameraForward_ = f.cameraForward;
  // Built from the world-to-clip matrix, so its planes are in world space and world bounds can be
  // tested directly.
  view_ = Frustum::FromMatrix(f.viewProjection);
}

// Ambient light and fog are filled in before the first early return, so they hold without a light
// as well. Each later return leaves shadow mapping off.
void FrameBuilder::SetUpLight(RenderFrame& f, const Camera& cam) {
  const RenderSettings& rs = RenderSettings::Current();
  f.ambientSky = rs.ambientSkyColor;
  f.ambientGround = rs.ambientGroundColor;
  f.fog = rs.fog;
  f.fogColor = rs.fogColor;
  f.fogStart = rs.fogStart;
  // Keeps the fog range from being empty or reversed when the scene sets the end at or before the
  // start.
  f.fogEnd = std::max(rs.fogEnd, rs.fogStart + 1e-3f);
  // The smaller request wins, then the limits apply: 8192 in the scene with 2048 in the profile
  // gives 2048, while 100 in the scene gives 256.
  f.shadowMapSize = std::clamp(std::min(rs.shadowMapSize, profile_.shadowMapSize), 256, 4096);
  float shadowDistance = std::min(rs.shadowDistance, profile_.shadowDistance);
  Light* light = Light::Main();
  if (!light) return;
  f.hasLight = true;
  f.lightDirection = light->Direction();
  f.lightColor = light->GetColor() * light->Intensity();
  f.lightColor.a = 1;
  if (!light->Shadows() || light->ShadowStrength() <= 0 || shadowDistance <= 0) return;
  // Blobs stand in for the shadow map only where the profile has none, so one call never turns on
  // both.
  if (!profile_.shadows) {
    if (profile_.blobShadows) blobStrength_ = Mathf::Clamp01(light->ShadowStrength());
    return;
  }
  f.shadows = true;
  f.shadowStrength = Mathf::Clamp01(light->ShadowStrength());

  // A sphere around the part of the view that gets shadows, so the shadow volume keeps
  // its size as the camera turns (no swimming edges).
  float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
  float n = cam.NearClipPlane();
  // Stays 0.1 beyond the near plane even if the shadow distance is shorter than that, so the slice
  // has some depth.
  float far = std::max(n + 0.1f, std::min(cam.FarClipPlane(), shadowDistance));
  float ty = std::tan(cam.FieldOfView() * Mathf::Deg2Rad * 0.5f);
  float tx = ty * cam.EffectiveAspect(aspect);
  // The squared slope of a corner ray: at depth d a corner of the view lies d * sqrt(k2) off the
  // axis.
  float k2 = tx * tx + ty * ty;
  // The centre depth at which near and far corners are equally distant, but never beyond the far
  // plane. With n = 1, far = 49 and k2 = 0.5 it is 37.5, and both kinds of corner lie about 36.5
  // away. With k2 = 1 the formula gives 50, so 49 is used.
  float zc = std::min(far, (far + n) * (1.0f + k2) * 0.5f);
  float radius = std::sqrt(far * far * k2 + (far - zc) * (far - zc));
  Vector3 centre = f.cameraPosition + f.cameraForward * zc;

  Vector3 L = f.lightDirection;
  // The up vector must not be parallel to the light. Within about 8 degrees of vertical the
  // world's up is too close, so forward replaces it.
  Vector3 up = std::fabs(L.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  Quaternion q = Quaternion::LookRotation(L, up);
  // Move the centre in whole shadow-map texels, for the same reason.
  Quaternion inv = Quaternion::Inverse(q);
  Vector3 local = inv * centre;
  // World size of one texel: a radius of 32 on a 2048 map gives 0.03125. A local x of 0.1 then
  // snaps down to 3 texels, 0.09375. The z axis needs no snapping, as it runs along the light and
  // does not shift the texel grid.
  float texel = 2.0f * radius / static_cast<float>(f.shadowMapSize);
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = q * local;
  constexpr float kBehind = 60.0f;  // casters this far towards the light still count
  // The eye sits radius + kBehind before the centre, so the depth range of 2 * radius + kBehind
  // below ends exactly at the sphere's far side.
  Vector3 eye = centre - L * (radius + kBehind);
  Matrix4x4 lightView = RigidInverse(eye, q);
  Matrix4x4 proj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kBehind);
  f.lightViewProjection = proj * lightView;
  // Written only on this path, so shadow_ may be used only when f.shadows is set; otherwise it
  // holds an older volume.
  shadow_ = Frustum::FromMatrix(f.lightViewProjection);
}

// The passed bounds serve only for the distance check. For instanced copies they are a cube around
// a sphere, too wide for a footprint, so the real box is measured again from the mesh.
void FrameBuilder::AddBlob(const Mesh* mesh, const Matrix4x4& m, const Bounds& sphereOrBox) {
  if ((sphereOrBox.center - cameraPosition_).Magnitude() > profile_.shadowDistance) return;
  Bounds b = mesh->GetBounds().Transformed(m);
  // Half the wider ground side plus a 15% soft margin: extents of 1 by 0.5 give 1.15. With the 4
  // unit limit below, casters reaching more than about 3.5 units from their middle get no blob.
  float radius = std::max(b.extents.x, b.extents.z) * 1.15f;
  // Roads, ground and gates are what shade falls on, not what casts it here.
  if (radius > kMaxBlobRadius || b.extents.y < 0.05f) return;
  blobs_.push_back({{b.center.x, b.center.y - b.extents.y, b.center.z}, radius, 2.0f * b.extents.y});
}

// Items point at matrices owned by transforms and the registry, so those must neither move nor
// change until the emit steps have copied them.
void FrameBuilder::Collect(RenderFrame& f, InstancingRegistry* registry, RenderStats& stats) {
  // Shared by single renderers and instanced copies. The visible flag arrives from the view test
  // and may still be cleared by fog, which stops the drawing but not the casting into the shadow
  // map.
  auto add = [&](const Mesh* mesh, const Material* mat, const Matrix4x4* m, const Bounds& wb, bool visible,
                 bool casts) {
    // Wholly past the fog's end, a fogged copy is the fog colour over the fog colour:
    // drawing it would change no pixel.
    float distance = (wb.center - f.cameraPosition).Magnitude();
    // Half the box's diagonal, so the sphere encloses the box. For instanced copies, whose box is
    // a cube of half-edge r, this comes to about 1.73 r, which errs towards keeping them.
    float radius = wb.extents.Magnitude();
    // The nearest point has to be past the fog: with an end of 100 and a distance of 104, a radius
    // of 3 hides the copy, but a radius of 5 keeps it.
    if (visible && f.fog && mat->Fogged() && distance - radius > f.fogEnd) visible = false;
    // Too small to matter on screen: neither drawn nor shading anything.
    if (distance > radius && radius * screenPerUnitAtOne_ < profile_.minScreenRadius * distance) {
      if (visible) ++stats.culledObjects;
      return;
    }
    // Compares radius / distance without dividing. If screenPerUnitAtOne_ is 0.5 and FarBelow()
    // 0.02, a radius of 1 switches at distance 50 (0.5 < 1) but not at 20 (0.5 > 0.4). The swap
    // comes before the lists are filled, so drawing and shadow use the same mesh and coarse copies
    // batch apart from fine ones.
    if (const Mesh* coarse = mesh->FarVersion();
        coarse && !coarse->Empty() && distance > radius && radius * screenPerUnitAtOne_ < mesh->FarBelow() * distance)
      mesh = coarse;
    if (visible) {
      ++stats.visibleObjects;
      // Opaque copies sort by their nearest point, which may be negative around the camera;
      // blended ones use their centre instead.
      Item it{mesh->Id(), mat->Id(), mesh, mat, m, DepthOf(wb.center) - wb.extents.Magnitude()};
      if (mat->IsTransparent()) {
        it.depth = DepthOf(wb.center);
        blendedItems_.push_back(it);
        // Refers to the item by index, because blendedItems_ may reallocate while it grows. The
        // order field is filled in by EmitBlended.
        blended_.push_back({it.depth, 0, static_cast<uint32_t>(blendedItems_.size() - 1), nullptr, 0});
      } else {
        opaque_.push_back(it);
      }
    } else {
      ++stats.culledObjects;
    }
    // Tested against the light's volume and not the view, so something behind the camera can still
    // throw a shadow into the picture. The depth is unused, as caster batches are not ordered by
    // it.
    if (f.shadows && casts && !mat->IsTransparent() && shadow_.Intersects(wb))
      casters_.push_back({mesh->Id(), mat->Id(), mesh, mat, m, 0});
    if (blobStrength_ > 0 && casts && visible && !mat->IsTransparent()) AddBlob(mesh, *m, wb);
  };

  for (MeshRenderer* r : RenderLists::MeshRenderers()) {
    const Mesh* mesh = r->GetMesh().get();
    const Material* mat = r->SharedMaterial().get();
    if (!mesh || !mat || mesh->Empty() || r->IsDestroyPending()) continue;
    const Matrix4x4& m = r->GetTransform()->LocalToWorldMatrix();
    Bounds wb = mesh->GetBounds().Transformed(m);
    add(mesh, mat, &m, wb, view_.Intersects(wb), r->CastShadows());
  }

  if (!registry) return;
  registry->ForEachPrototype([&](InstancingRegistry::Prototype& p) {
    const Mesh* mesh = p.mesh.get();
    const Material* mat = p.material.get();
    if (mesh->Empty()) return;
    const Bounds& lb = mesh->GetBounds();
    float radius = mesh->BoundingRadius();
    // Entries and matrices run in parallel: entry i tells whether matrix i is hidden.
    for (size_t i = 0; i < p.matrices.size(); ++i) {
      if (p.entries[i].hidden) continue;
      const Matrix4x4& m = p.matrices[i];
      // A sphere test per copy is cheap enough for thousands of stones.
      Vector3 c = m.MultiplyPoint3x4(lb.center);
      // Scaling by the largest axis keeps the sphere big enough for an unevenly stretched copy.
      float r = radius * MaxScale(m);
      bool visible = view_.IntersectsSphere(c, r);
      Bounds wb{c, Vector3{r, r, r}};
      add(mesh, mat, &m, wb, visible, p.options.castShadows);
    }
  });
}

void FrameBuilder::EmitBatches(RenderFrame& f, std::vector<Item>& items, std::vector<DrawBatch>& out, bool order) {
  // Within a batch nearest first as well: the copies of a batch stand all along the view
  // (trees at both sides of the road), and near ones hide far ones.
  std::sort(items.begin(), items.end(), [order](const Item& a, const Item& b) {
    // Sorting by both ids puts equal pairs side by side, which the grouping loop relies on to make
    // one batch per pair.
    if (a.materialId != b.materialId) return a.materialId < b.materialId;
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    return order && a.depth < b.depth;
  });
  ordered_.clear();
  for (size_t i = 0; i < items.size();) {
    size_t j = i;
    // The batch starts at the current end of f.instances, and nothing else may append until its
    // run is done. From an empty array, two copies of one pair and one of another give the ranges
    // (0, 2) and (2, 1).
    DrawBatch b{items[i].mesh, items[i].material, static_cast<uint32_t>(f.instances.size()), 0};
    float nearest = items[i].depth;
    // The first item always matches itself, so each round takes at least one and the outer loop
    // ends.
    while (j < items.size() && items[j].meshId == items[i].meshId && items[j].materialId == items[i].materialId) {
      f.instances.push_back(*items[j].matrix);
      nearest = std::min(nearest, items[j].depth);
      ++j;
    }
    b.instanceCount = static_cast<uint32_t>(j - i);
    // The matrices are already in place; ordering later moves only the batch records, whose ranges
    // stay valid.
    if (order) ordered_.push_back({b.material->RenderQueue(), nearest, b});
    else out.push_back(b);
    i = j;
  }
  if (!order) return;
  // Queue first, then nearest first so the depth test rejects what is hidden behind.
  // (A plain sort with the material order as the last key: stable_sort would allocate
  // a buffer every frame.)
  std::sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.batch.firstInstance < b.batch.firstInstance;
  });
  for (const Ordered& o : ordered_) out.push_back(o.batch);
}

// All blended kinds share one sorted list, since blending gives the right picture only if far
// things are drawn before near ones, whatever they are. Each effect is sorted as a whole by its
// transform's position, not quad by quad.
void FrameBuilder::EmitBlended(RenderFrame& f, RenderStats& stats) {
  for (ParticleSystem* ps : RenderLists::ParticleSystems())
    if (ps->ParticleCount() > 0 && ps->SharedMaterial())
      blended_.push_back({DepthOf(ps->GetTransform()->Position()), 1, 0, ps, 0});
  for (TextMesh* t : RenderLists::TextMeshes())
    if (!t->GetText().empty()) blended_.push_back({DepthOf(t->GetTransform()->Position()), 2, 0, t, 0});
  for (Billboard* b : RenderLists::Billboards()) blended_.push_back({DepthOf(b->GetTransform()->Position()), 3, 0, b, 0});
  // The patches lie on the ground, below everything blended above it.
  if (!blobs_.empty()) blended_.push_back({std::numeric_limits<float>::max(), 4, 0, nullptr, 0});

  // Far to near; equal depths keep the order they were found in, so the picture does not
  // flicker between frames.
  for (uint32_t i = 0; i < blended_.size(); ++i) blended_[i].order = i;
  // Depths 5, 9, 5 come out as 9, then the first 5, then the second 5.
  std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Blended& e : blended_) {
    if (e.kind == 0) {
      const Item& it = blendedItems_[e.item];
      // Joins only the draw directly before, so nothing is drawn out of order. That batch's range
      // can simply grow, because dynamic draws add no instances and its matrices are still the
      // last ones.
      if (!f.blended.empty() && !f.blended.back().dynamic) {
        DrawBatch& last = f.blendedMeshes[f.blended.back().index];
        if (last.mesh == it.mesh && last.material == it.material) {
          f.instances.push_back(*it.matrix);
          ++last.instanceCount;
          continue;
        }
      }
      f.blendedMeshes.push_back({it.mesh, it.material, static_cast<uint32_t>(f.instances.size()), 1});
      f.instances.push_back(*it.matrix);
      // f.blended holds the drawing order; the flag tells whether the index points into
      // f.blendedMeshes or f.dynamic.
      f.blended.push_back({e.depth, false, static_cast<uint32_t>(f.blendedMeshes.size() - 1)});
    } else if (e.kind == 1) {
      AddParticles(f, *static_cast<const ParticleSystem*>(e.source), stats);
    } else if (e.kind == 2) {
      // The pointer was stored from a non-const TextMesh, so removing const is valid here. For
      // every kind the cast must name the type that was stored.
      AddText(f, *static_cast<TextMesh*>(const_cast<void*>(e.source)), stats);
    } else if (e.kind == 3) {
      AddBillboard(f, *static_cast<const Billboard*>(e.source));
    } else {
      AddBlobShadows(f);
    }
  }
}

namespace {
// White with a soft round falloff of alpha: the shape of every blob shadow.
const Image* BlobImage() {
  // Made on the first call and kept, so the texture pointer stays the same from frame to frame.
  static const Image image = [] {
    constexpr int kSize = 64;
    Image img(kSize, kSize);
    auto& px = img.MutablePixels();
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Maps texel centres to -1..1 symmetrically: column 0 gives about -0.984 and column 63
        // about 0.984.
        float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Fully opaque up to d = 0.45 and gone at 1, so the square's corners stay clear. Halfway,
        // at d = 0.725, a is 0.5 and the smoothed alpha about 128.
        float a = Mathf::Clamp01((1.0f - d) / 0.55f);
        size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.0f + 0.5f);
      }
    img.Touch();
    return img;
  }();
  return &image;
}
}  // namespace

void FrameBuilder::AddBlobShadows(RenderFrame& f) {
  DynamicBatch state;
  state.texture = BlobImage();
  state.shading = DynamicShading::Texture;
  state.blend = BlendMode::Alpha;
  state.fogged = true;
  BeginDynamic(f, state, std::numeric_limits<float>::max());
  // Away from the sun by half the caster's height, as its shadow's middle would fall.
  Vector3 L = f.lightDirection;
  // The floor of 0.25 keeps a low sun from pushing blobs far away from their casters.
  float down = std::max(0.25f, -L.y);
  Vector3 drift{L.x / down, 0, L.z / down};
  uint32_t color = PackColor(Color(0, 0, 0, 0.5f * blobStrength_));
  static constexpr Vector2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Blob& b : blobs_) {
    // For L = (0.8, -0.6, 0) the drift is 1.33 per unit; a height of 2 and radius of 1.15 give
    // 0.7, so the patch moves about 0.93. Capping by the radius keeps tall, thin casters near
    // their patch.
    Vector3 c = b.ground + drift * std::min(b.height * 0.35f, b.radius) + Vector3{0, kBlobLift, 0};
    float r = b.radius;
    const Vector3 p[4] = {c + Vector3{-r, 0, -r}, c + Vector3{r, 0, -r}, c + Vector3{r, 0, r}, c + Vector3{-r, 0, r}};
    Corners(f, p, kUv, color);
  }
}

// Must run before Corners, which adds to the batch last listed in f.blended. A mesh draw in
// between forces a new batch, and so does an index range that no longer ends at the array's end. A
// continued batch keeps its first depth.
void FrameBuilder::BeginDynamic(RenderFrame& f, const DynamicBatch& state, float depth) {
  if (!f.blended.empty() && f.blended.back().dynamic) {
    DynamicBatch& last = f.dynamic[f.blended.back().index];
    if (SameDynamicState(last, state) && last.firstIndex + last.indexCount == f.dynamicIndices.size()) return;
  }
  DynamicBatch b = state;
  b.firstIndex = static_cast<uint32_t>(f.dynamicIndices.size());
  b.indexCount = 0;
  f.dynamic.push_back(b);
  f.blended.push_back({depth, true, static_cast<uint32_t>(f.dynamic.size() - 1)});
}

// Corners must go round the quad in order, as the triangles share the diagonal from 0 to 2.
// Indices count from the start of the shared vertex array: with 8 vertices present they are 8, 9,
// 10 and 8, 10, 11.
void FrameBuilder::Corners(RenderFrame& f, const Vector3 (&p)[4], const Vector2 (&uv)[4], uint32_t color) {
  auto base = static_cast<uint32_t>(f.dynamicVertices.size());
  for (int i = 0; i < 4; ++i) f.dynamicVertices.push_back({p[i], uv[i], color});
  f.dynamicIndices.insert(f.dynamicIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  f.dynamic[f.blended.back().index].indexCount += 6;
}

void FrameBuilder::AddParticles(RenderFrame& f, const ParticleSystem& ps, RenderStats& stats) {
  const Material& mat = *ps.SharedMaterial();
  DynamicBatch state;
  state.texture = mat.Texture().get();
  state.shading = state.texture ? DynamicShading::Texture : DynamicShading::Plain;
  // Only two blend modes exist for these quads, so anything not additive is drawn as alpha.
  state.blend = mat.Blend() == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
  state.fogged = mat.Fogged();
  BeginDynamic(f, state, DepthOf(ps.GetTransform()->Position()));

  const ParticleSettings& s = ps.Settings();
  bool local = s.space == ParticleSpace::Local;
  const Matrix4x4& m = ps.GetTransform()->LocalToWorldMatrix();
  // Particles in world space ignore the transform, its scale included.
  float scale = local ? MaxScale(m) : 1.0f;
  // Starts at the lower left, where v is 1, because image rows run from the top.
  static constexpr Vector2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Particle& p : ps.Particles()) {
    float t = p.age / p.lifetime;
    // Half the height, since corners are measured from the centre; the width follows from the
    // aspect.
    float h = p.size * s.sizeOverLifetime.Evaluate(t) * scale * 0.5f;
    float w = h * s.aspect;
    float a = p.rotation * Mathf::Deg2Rad;
    // Narrows the quad to between 15% and 100% of its width to suggest turning over, without ever
    // vanishing edge-on.
    if (s.tumble) w *= 0.15f + 0.85f * std::fabs(std::cos(a * 1.7f));
    // Both axes turn together in the camera's plane and stay perpendicular: at 90 degrees right
    // becomes the camera's up, and up its left.
    Vector3 right = f.cameraRight * std::cos(a) + f.cameraUp * std::sin(a);
    Vector3 up = f.cameraUp * std::cos(a) - f.cameraRight * std::sin(a);
    Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
    Vector3 r = right * w, u = up * h;
    Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    Corners(f, corners, kUv, PackColor(mat.GetColor() * p.color * s.colorOverLifetime.Evaluate(t)));
  }
  stats.particles += ps.ParticleCount();
}

// Returns before BeginDynamic when there is no font or glyph, so such text starts no batch.
void FrameBuilder::AddText(RenderFrame& f, TextMesh& text, RenderStats& stats) {
  const auto& font = text.GetFont();
  if (!font) return;
  const std::vector<GlyphQuad>& quads = text.Quads();
  if (quads.empty()) return;
  const Transform* t = text.GetTransform();
  // Takes the camera's orientation, not the direction towards it, so the text stays parallel to
  // the screen even at its edges.
  Matrix4x4 m = text.FaceCamera()
                    ? Matrix4x4::TRS(t->Position(), Quaternion::LookRotation(f.cameraForward, f.cameraUp), t->LossyScale())
                    : t->LocalToWorldMatrix();
  DynamicBatch state;
  state.texture = font->Atlas().get();
  state.shading = font->Kind() == FontAtlasKind::DistanceField ? DynamicShading::DistanceField : DynamicShading::Texture;
  state.blend = BlendMode::Alpha;
  state.fogged = false;
  // Without an outline the colour is reset too; otherwise texts differing only in an unused colour
  // could not share a batch.
  state.outlineColor = text.OutlineWidth() > 0 ? text.OutlineColor() : Color::Clear();
  state.outlineWidth = text.OutlineWidth() > 0 ? Mathf::Clamp01(text.OutlineWidth()) : 0.0f;
  BeginDynamic(f, state, DepthOf(t->Position()));
  uint32_t color = PackColor(text.GetColor());
  for (const GlyphQuad& q : quads) {
    Vector3 corners[4] = {m.MultiplyPoint3x4({q.min.x, q.min.y, 0}), m.MultiplyPoint3x4({q.max.x, q.min.y, 0}),
                          m.MultiplyPoint3x4({q.max.x, q.max.y, 0}), m.MultiplyPoint3x4({q.min.x, q.max.y, 0})};
    Vector2 uv[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
    Corners(f, corners, uv, color);
  }
  stats.glyphs += static_cast<int>(quads.size());
}

void FrameBuilder::AddBillboard(RenderFrame& f, const Billboard& b) {
  DynamicBatch state;
  state.texture = b.Texture().get();
  state.shading = state.texture ? DynamicShading::Texture : DynamicShading::Plain;
  state.blend = b.Blend() == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
  const Transform* t = b.GetTransform();
  BeginDynamic(f, state, DepthOf(t->Position()));
  Vector3 up = f.cameraUp, right = f.cameraRight;
  if (b.GetMode() == Billboard::Mode::Upright) {
    up = Vector3::Up();
    // Stays horizontal however the camera tilts. Looking straight up or down the cross product
    // vanishes, hence the fallback to the camera's right.
    right = Vector3::Cross(up, f.cameraForward).Normalized();
    if (right == Vector3::Zero()) right = f.cameraRight;
  }
  Vector3 s = t->LossyScale();
  // Absolute scale, so a mirrored parent does not flip the picture: size 2 at scale -3 gives a
  // half-width of 3.
  Vector3 r = right * (b.Size().x * 0.5f * std::fabs(s.x)), u = up * (b.Size().y * 0.5f * std::fabs(s.y));
  Vector3 c = t->Position();
  Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
  static constexpr Vector2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Corners(f, corners, kUv, PackColor(b.GetColor()));
}

// Reads only the finished lists, so it has to run after all emitting. Culled objects, particles
// and glyphs were counted along the way.
void FrameBuilder::CountDraws(const RenderFrame& f, RenderStats& stats) const {
  if (f.hasCamera && f.clear == CameraClear::SkyGradient) {
    ++stats.drawCalls;
    stats.triangles += 2;  // the sky's quad
  }
  // Shadow batches add to draw calls and triangles, but not to the batch and instance counts.
  for (const DrawBatch& b : f.shadowCasters) {
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
    stats.triangles += b.mesh->TriangleCount() * static_cast<int>(b.instanceCount);
  }
  for (const auto* list : {&f.opaque, &f.blendedMeshes})
    for (const DrawBatch& b : *list) {
      ++stats.drawCalls;
      ++stats.batches;
      stats.instances += static_cast<int>(b.instanceCount);
      stats.triangles += b.mesh->TriangleCount() * static_cast<int>(b.instanceCount);
    }
  for (const DynamicBatch& d : f.dynamic)
    if (d.indexCount > 0) {
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(d.indexCount / 3);
    }
}

}  // namespace Engine
