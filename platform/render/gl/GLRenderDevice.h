#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace Engine {

// Draws planned frames with OpenGL ES 3.0 into the current context: the window's
// framebuffer, or an offscreen multisampled target whose pixels can be read back.
class GLRenderDevice final : public IRenderDevice {
 public:
  using SizeSource = std::function<void(int& width, int& height)>;

  // Needs a current GLES 3 context; null with the reason when the GPU cannot run our
  // shaders. `windowSize` reports the window's drawable size (none: offscreen only).
  static std::shared_ptr<GLRenderDevice> Create(std::string& error, SizeSource windowSize = {});
  ~GLRenderDevice() override;

  const char* Name() const override { return "OpenGL ES 3"; }
  void DrawableSize(int& width, int& height) const override;
  void Draw(const RenderFrame& frame, const UI::UIDrawList* ui, bool offscreen, RenderStats& issued) override;
  bool ReadOffscreen(Image& out, std::string& error) override;

  // Multisampling of the offscreen target (1 = off); clamped to what the GPU offers.
  void SetOffscreenSamples(int samples) { samples_ = samples < 1 ? 1 : samples; }
  // How frames into the window are drawn: multisampling and resolution of the scene
  // (drawn into a target of its own and copied to the window when either is not plain)
  // and the shadow filter.
  void SetQuality(const QualityProfile& profile) override;
  // "llvmpipe" and its kind: a rasteriser on the CPU.
  bool IsSoftwareRasteriser() const { return software_; }
  // Frees every GL object while the context is still current; the device draws nothing
  // afterwards. The window backend calls it before it destroys its context.
  void Shutdown();
  // GPU copies held, for tests of the caches.
  size_t CachedMeshCount() const { return meshes_.size(); }
  size_t CachedTextureCount() const { return textures_.size(); }

 private:
  // Uniforms by slot, looked up once when the program is linked.
  enum Uniform {
    kViewProj, kLightViewProj, kColor, kEmission, kTex, kLightDir, kLightColor, kAmbientSky, kAmbientGround,
    kFogColor, kFogRange, kCameraPos, kShadowMap, kShadowStrength, kShadowTexel, kLitAmount, kOutlineColor,
    kOutlineWidth, kFogAmount, kUniformCount
  };
  struct Program {
    unsigned id = 0;
    int loc[kUniformCount] = {};
    uint64_t frame = 0;  // the frame whose per-frame uniforms it holds
    bool failed = false;
  };
  // Mesh program variants by feature bits (light and fog are uniforms of every variant).
  enum : int { kTextured = 1, kShadowed = 2, kDoubleSided = 4, kVariantCount = 8 };
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t version = 0;
  };
  struct GpuTexture {
    unsigned id = 0;
    uint64_t version = 0;
    bool repeat = false;
    bool mipmapped = false;
    bool alpha8 = false;  // stored as one channel, swizzled to white with alpha
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;  // draw target (colour buffer only when multisampled)
    unsigned resolveFbo = 0, resolveColor = 0;  // readable picture; the draw target itself when not
    int width = 0, height = 0, samples = 0;
  };

  GLRenderDevice() = default;
  bool Init(std::string& error);
  bool Build(Program& p, const char* vs, const char* fs, const char* name, std::string& error);
  bool BuildMeshVariant(int bits, std::string& error);
  // Builds a program on first use; false (reported once) when it cannot be built.
  bool Lazy(Program& p, const char* vs, const char* fs, const char* name);
  Program* MeshVariant(int bits);
  // mode: DynamicShading (0 plain, 1 texture, 2 distance field).
  bool BuildSpriteVariant(int mode, bool fog, std::string& error);
  Program* SpriteVariant(int mode, bool fog, const RenderFrame* f);
  GpuMesh* MeshFor(const Mesh& mesh);
  unsigned TextureFor(const Image* image, bool repeat);
  void ReleaseDead();
  void EnsureTarget(Target& target, int width, int height, int samples);
  void ReleaseTarget(Target& target);
  void EnsureShadowMap(int size);
  void UploadInstances(const RenderFrame& f);
  void BindInstances(uint32_t first);
  void DrawShadows(const RenderFrame& f, RenderStats& issued);
  void DrawSky(const RenderFrame& f, RenderStats& issued);
  void SetMeshFrameUniforms(Program& p, const RenderFrame& f);
  void SetSpriteFrameUniforms(Program& p, const RenderFrame& f);
  void DrawMeshBatch(const RenderFrame& f, const DrawBatch& b, RenderStats& issued);
  void DrawDynamic(const RenderFrame& f, const DynamicBatch& b, RenderStats& issued);
  void DrawUI(const UI::UIDrawList& ui, int width, int height, RenderStats& issued);

  bool alive_ = false;
  SizeSource windowSize_;
  Program mesh_[kVariantCount], sprite_[6], depth_;
  uint64_t frame_ = 0;
  std::string variantHeader_ = "#version 300 es\n";
  unsigned instanceVbo_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0, skyVao_ = 0, skyVbo_ = 0;
  uint32_t skyTop_ = 0, skyBottom_ = 0;  // the colours the sky's corners hold
  unsigned whiteTexture_ = 0;
  unsigned shadowMap_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  // What the shadow map holds: while the light and every caster stay where they were (the
  // menu's scene), the map is kept instead of drawn again.
  struct ShadowKey {
    uint64_t mesh = 0, version = 0;
    uint32_t count = 0;
  };
  bool shadowValid_ = false;
  Matrix4x4 shadowLight_;
  std::vector<ShadowKey> shadowKeys_, shadowKeysNow_;
  std::vector<Matrix4x4> shadowMatrices_, shadowMatricesNow_;
  bool ShadowMapCurrent(const RenderFrame& f);
  Target target_;
  Target sceneTarget_;  // the window's scene when it is multisampled or scaled
  QualityProfile quality_;
  bool software_ = false;
  int samples_ = 4;
  int maxSamples_ = 1;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_set<uint64_t> badMeshes_;  // reported once
  std::vector<uint64_t> released_;
  std::vector<unsigned char> scratch_;
};

}  // namespace Engine
