#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Engine {

// One instanced draw: `instanceCount` copies of a mesh with one material, their
// matrices at [firstInstance, firstInstance + instanceCount) of RenderFrame::instances.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

// A vertex of the quads made each frame for particles, world text and billboards, in
// world space. Colour is RGBA8 packed little-endian (r in the lowest byte).
struct DynamicVertex {
  Vector3 position;
  Vector2 uv;  // v = 0 at the texture image's top row
  uint32_t color = 0xFFFFFFFFu;
};

enum class DynamicShading : uint8_t { Plain, Texture, DistanceField };

struct DynamicBatch {
  const Image* texture = nullptr;
  DynamicShading shading = DynamicShading::Plain;
  BlendMode blend = BlendMode::Alpha;
  bool fogged = true;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;  // of the distance range, 0..1
};

// A blended draw, sorted far to near: either a mesh batch or a dynamic batch.
struct BlendedItem {
  float depth = 0;
  bool dynamic = false;
  uint32_t index = 0;
};

inline uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<uint32_t>(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Everything the GPU needs for one frame, worked out on the CPU: what the camera sees,
// grouped into instanced batches, the shadow casters, the blended draws in order, and the
// scene's light and atmosphere. Built by the RenderSystem; a device only executes it.
struct RenderFrame {
  int width = 0, height = 0;
  bool hasCamera = false;
  Matrix4x4 view, projection, viewProjection;
  Vector3 cameraPosition;
  Vector3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
  CameraClear clear = CameraClear::SolidColor;
  Color clearColor = Color::Black();
  Color skyTop, skyBottom;

  bool hasLight = false;
  Vector3 lightDirection{0, -1, 0};  // the way light travels
  Color lightColor = Color::Black();  // colour × intensity
  Color ambientSky, ambientGround;
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;

  bool shadows = false;
  Matrix4x4 lightViewProjection;
  float shadowStrength = 0;
  int shadowMapSize = 2048;

  std::vector<Matrix4x4> instances;
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> shadowCasters;
  std::vector<DrawBatch> blendedMeshes;
  std::vector<DynamicVertex> dynamicVertices;
  std::vector<uint32_t> dynamicIndices;
  std::vector<DynamicBatch> dynamic;
  std::vector<BlendedItem> blended;

  // Empties the lists but keeps their memory, so steady frames do not allocate.
  void Reset() {
    hasCamera = hasLight = fog = shadows = false;
    instances.clear();
    opaque.clear();
    shadowCasters.clear();
    blendedMeshes.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    dynamic.clear();
    blended.clear();
  }
};

}  // namespace Engine
