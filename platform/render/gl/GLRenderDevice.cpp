/*
 * Draws a prepared RenderFrame, and a UI list if there is one, through OpenGL ES 3 into the window
 * or an offscreen target. Draw runs the passes in a fixed order: free dead GPU copies, upload
 * instance matrices, refresh the shadow map, then opaque meshes, sky, blended items and UI, with
 * resolves and blits where a target needs them. Shader programs are variants kept once built, and
 * each remembers the frame whose uniforms it holds, so camera, light and fog values are not sent
 * again for every batch. Create hands out a device only after Init has succeeded. The GL calls
 * need the context to be current.
 */
#include "platform/render/gl/GLRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/gl/GLShaders.h"
#include "platform/render/UIDrawList.h"

namespace Engine {

namespace {
// First of four attribute locations, 4 to 7, for the columns of the instance matrix. MeshFor
// enables the same locations with a divisor of 1 from its own constant in GLDeviceResources.cpp,
// so the two values must change together.
constexpr int kInstanceLocation = 4;

// GL ignores a location of -1, which a uniform gets when the variant does not use it, so callers
// need no check.
void SetVec3(int loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetRgb(int loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

// Build stores the location of entry u in p.loc[u], so the order must match the constants that
// index loc, such as kTex and kShadowMap. A name inserted in the middle without its constant would
// send values to the wrong uniforms.
constexpr const char* kUniformNames[] = {
    "uViewProj", "uLightViewProj", "uColor", "uEmission", "uTex", "uLightDir", "uLightColor", "uAmbientSky",
    "uAmbientGround", "uFogColor", "uFogRange", "uCameraPos", "uShadowMap", "uShadowStrength", "uShadowTexel",
    "uLit", "uOutlineColor", "uOutlineWidth", "uFogged"};
static_assert(sizeof(kUniformNames) / sizeof(kUniformNames[0]) == 19);
// The attribute layouts below assume these sizes.
static_assert(sizeof(DynamicVertex) == 24);
static_assert(sizeof(UI::UIVertex) == 32);
}  // namespace

// On failure the error text is filled in and null comes back. Shutdown frees whatever Init had
// made; the destructor then calls it again and it returns early.
std::shared_ptr<GLRenderDevice> GLRenderDevice::Create(std::string& error, SizeSource windowSize) {
  std::shared_ptr<GLRenderDevice> d(new GLRenderDevice());
  d->windowSize_ = std::move(windowSize);
  if (!d->Init(error)) {
    d->Shutdown();
    return nullptr;
  }
  return d;
}

GLRenderDevice::~GLRenderDevice() { Shutdown(); }

// Compiles both stages, links them and looks up the uniforms. variantHeader_ must be set
// beforehand for sources without a version line. A failed link leaves p.id set, so an id alone
// does not mean the program is usable: callers must also record p.failed.
bool GLRenderDevice::Build(Program& p, const char* vs, const char* fs, const char* name, std::string& error) {
  auto compile = [&](GLenum type, const char* src) -> GLuint {
    GLuint s = glCreateShader(type);
    // Variant sources come without a version line; the device puts it and the defines in front.
    std::string text = std::strncmp(src, "#version", 8) == 0 ? std::string(src) : variantHeader_ + src;
    const char* t = text.c_str();
    glShaderSource(s, 1, &t, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
              " shader does not compile: " + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = compile(GL_VERTEX_SHADER, vs);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The linked program keeps its attached shaders alive; deleting them here only means they go
  // when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("the ") + name + " program does not link: " + log;
    return false;
  }
  for (int u = 0; u < kUniformCount; ++u) p.loc[u] = glGetUniformLocation(p.id, kUniformNames[u]);
  // A sampler's texture unit is program state, so it is set once here: unit 0 for the picture,
  // unit 1 for the shadow map. Draw binds the shadow map to unit 1 to match.
  glUseProgram(p.id);
  if (p.loc[kTex] >= 0) glUniform1i(p.loc[kTex], 0);
  if (p.loc[kShadowMap] >= 0) glUniform1i(p.loc[kShadowMap], 1);
  glUseProgram(0);
  return true;
}

// Bits select both the defines and the slot in mesh_. Shadow taps are not part of the bits but are
// compiled in from quality_, which is why SetQuality must discard the shadowed variants when the
// tap count crosses between one and more.
bool GLRenderDevice::BuildMeshVariant(int bits, std::string& error) {
  variantHeader_ = std::string("#version 300 es\n") + "#define TEXTURED " + ((bits & kTextured) ? "1" : "0") + "\n" +
                   "#define SHADOWS " + ((bits & kShadowed) ? "1" : "0") + "\n" + "#define DOUBLE_SIDED " +
                   ((bits & kDoubleSided) ? "1" : "0") + "\n" + "#define SHADOW_TAPS " +
                   (quality_.shadowTaps <= 1 ? "1" : "4") + "\n";
  Program& p = mesh_[bits];
  bool ok = Build(p, GLShaders::kMeshVertex, GLShaders::kMeshFragment, "mesh", error);
  p.failed = !ok;
  return ok;
}

// Each mode takes two neighbouring slots, without and with fog: mode 1 with fog is slot 1 * 2 + 1
// = 3. SpriteVariant uses the same formula, so both must agree.
bool GLRenderDevice::BuildSpriteVariant(int mode, bool fog, std::string& error) {
  variantHeader_ = "#version 300 es\n#define MODE " + std::to_string(mode) + "\n#define FOG " + (fog ? "1" : "0") + "\n";
  Program& p = sprite_[mode * 2 + (fog ? 1 : 0)];
  bool ok = Build(p, GLShaders::kSpriteVertex, GLShaders::kSpriteFragment, "sprite", error);
  p.failed = !ok;
  return ok;
}

// Returns the program already bound, building it on first use, or null if it failed. A failed
// variant is not retried, so its error is logged once rather than every frame. With a null frame
// the world uniforms are left alone, and the caller sets its own matrix.
GLRenderDevice::Program* GLRenderDevice::SpriteVariant(int mode, bool fog, const RenderFrame* f) {
  Program& p = sprite_[mode * 2 + (fog ? 1 : 0)];
  if (p.failed) return nullptr;
  if (!p.id) {
    std::string error;
    if (!BuildSpriteVariant(mode, fog, error)) {
      Log::Error("a sprite shader variant cannot be used: " + error);
      return nullptr;
    }
  }
  glUseProgram(p.id);
  // DrawSky and DrawUI overwrite the matrix of variants they share with world sprites and set
  // p.frame to 0. This test then sends the world values again before the next sprite batch.
  if (f && p.frame != frame_) SetSpriteFrameUniforms(p, *f);
  return &p;
}

// Unlike SpriteVariant this does not bind the program; DrawMeshBatch does that itself.
GLRenderDevice::Program* GLRenderDevice::MeshVariant(int bits) {
  Program& p = mesh_[bits];
  if (p.id && !p.failed) return &p;
  if (p.failed) return nullptr;
  std::string error;
  if (!BuildMeshVariant(bits, error)) {
    Log::Error("a mesh shader variant cannot be used: " + error);
    return nullptr;
  }
  return &p;
}

// Creates the objects that live as long as the device. alive_ is raised only at the very end, so a
// failure part way leaves it false and Create cleans up.
bool GLRenderDevice::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no current OpenGL ES context";
    return false;
  }
  if (std::strncmp(version, "OpenGL ES 3", 11) != 0) {
    error = std::string("OpenGL ES 3 is needed, the context is '") + version + "'";
    return false;
  }
  // Only what the first frame (the loading screen's widgets) needs, and the plain lit
  // mesh as proof that the mesh shader works here; every other program is compiled on
  // first use, so start-up does not wait for programs a run may never draw with.
  if (!BuildMeshVariant(0, error) || !BuildSpriteVariant(0, false, error) || !BuildSpriteVariant(1, false, error))
    return false;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // These names belong to software rasterisers, which draw on the CPU.
  if (const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
    software_ = std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "SwiftShader");
  // EnsureTarget clamps its sample count to this, so it must be at least one even if the driver
  // reports nought.
  maxSamples_ = std::max(1, maxSamples_);

  glGenBuffers(1, &instanceVbo_);
  // The sky: a screen-filling quad at the far plane, its corners coloured by the gradient.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  // Room for four corners, 4 * 24 = 96 bytes, without contents. DrawSky fills it with
  // glBufferSubData, which needs the store to exist and cannot enlarge it.
  glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(DynamicVertex), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicIbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // The index buffer binding is recorded in the bound vertex array, so Draw later only has to bind
  // dynamicVao_ to reach dynamicIbo_. The array buffer binding is not recorded and must be made
  // again before an upload.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  // UI positions have two components and GL fills in z = 0 and w = 1, so the sprite vertex shader
  // can take them like three-component ones. UI colours are four floats, not packed bytes.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UI::UIVertex), reinterpret_cast<void*>(offsetof(UI::UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UI::UIVertex), reinterpret_cast<void*>(offsetof(UI::UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UI::UIVertex), reinterpret_cast<void*>(offsetof(UI::UIVertex, color)));
  // Without this, a later index buffer binding would replace the one stored in uiVao_.
  glBindVertexArray(0);

  // Sampling white multiplies a colour by one. Plain sprites and untextured UI bind this texture,
  // and TextureFor returns it for an image it cannot draw.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Draw binds the shadow map in any frame with a camera, shadows or not, so a one-pixel map
  // exists from the start. DrawShadows enlarges it when needed.
  EnsureShadowMap(1);

  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL ES error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  alive_ = true;
  // Added together with alive_, so that Shutdown can use that flag to decide whether there are
  // listeners to remove.
  Mesh::Released().AddListener();
  RenderResources::ReleasedImages().AddListener();
  return true;
}

// Frees the GL objects and resets the handles, after a full run or a failed Init.
void GLRenderDevice::Shutdown() {
  // Whoever answered the window's size may be gone once the device is shut down.
  windowSize_ = nullptr;
  // Nothing was built, or everything is already gone. This also keeps GL from being called when
  // Init failed for want of a context.
  if (!alive_ && !depth_.id && !mesh_[0].id) return;
  if (alive_) {
    Mesh::Released().RemoveListener();
    RenderResources::ReleasedImages().RemoveListener();
  }
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
  for (Program& p : mesh_)
    if (p.id) {
      glDeleteProgram(p.id);
      p = Program{};
    }
  for (Program& p : sprite_)
    if (p.id) {
      glDeleteProgram(p.id);
      p = Program{};
    }
  if (depth_.id) {
    glDeleteProgram(depth_.id);
    depth_ = Program{};
  }
  unsigned buffers[] = {instanceVbo_, dynamicVbo_, dynamicIbo_, uiVbo_, uiIbo_, skyVbo_};
  // GL ignores names that are zero, so objects that a failed Init never reached need no test.
  glDeleteBuffers(6, buffers);
  unsigned vaos[] = {dynamicVao_, uiVao_, skyVao_};
  glDeleteVertexArrays(3, vaos);
  unsigned textures[] = {whiteTexture_, shadowMap_, target_.resolveColor};
  glDeleteTextures(3, textures);
  unsigned fbos[] = {shadowFbo_, target_.fbo, target_.resolveFbo};
  glDeleteFramebuffers(3, fbos);
  unsigned rbs[] = {target_.color, target_.depth};
  glDeleteRenderbuffers(2, rbs);
  instanceVbo_ = dynamicVbo_ = dynamicIbo_ = uiVbo_ = uiIbo_ = skyVbo_ = dynamicVao_ = uiVao_ = skyVao_ = 0;
  // DrawSky forces the top byte of its packed colours to 255, so zero matches no sky and the
  // corners would be uploaded again.
  skyTop_ = skyBottom_ = 0;
  whiteTexture_ = shadowMap_ = shadowFbo_ = 0;
  shadowSize_ = 0;
  shadowValid_ = false;
  target_ = {};
  ReleaseTarget(sceneTarget_);
  alive_ = false;
}

// Zero names are ignored, so a target that was never made may be passed. Clearing the struct makes
// EnsureTarget generate new objects next time.
void GLRenderDevice::ReleaseTarget(Target& t) {
  unsigned fbos[] = {t.fbo, t.resolveFbo};
  glDeleteFramebuffers(2, fbos);
  unsigned rbs[] = {t.color, t.depth};
  glDeleteRenderbuffers(2, rbs);
  glDeleteTextures(1, &t.resolveColor);
  t = {};
}

// Takes over a quality level, adjusts its scale and frees what the level does not use. While the
// device is not alive only the settings change.
void GLRenderDevice::SetQuality(const QualityProfile& profile) {
  // The shader knows just two cases, 1 tap or 4, so going from 4 to 8 rebuilds nothing while going
  // from 4 to 1 does.
  bool tapsChanged = (profile.shadowTaps <= 1) != (quality_.shadowTaps <= 1);
  quality_ = profile;
  // A multisampled scene is resolved at the window's size: no scaling with it.
  if (quality_.samples > 1) quality_.renderScale = 1;
  quality_.renderScale = std::clamp(quality_.renderScale, 0.25f, 1.0f);
  // A level without a shadow map gives back the map and the programs that draw into and
  // from it: a software rasteriser keeps each program's compiled code in memory (about
  // 2 MB apiece). They are made again on first use should a later level draw shadows.
  const bool dropShadows = !quality_.shadows;
  if ((tapsChanged || dropShadows) && alive_)
    for (int bits = 0; bits < kVariantCount; ++bits)
      if ((bits & kShadowed) && mesh_[bits].id) {
        glDeleteProgram(mesh_[bits].id);
        mesh_[bits] = Program{};
      }
  if (dropShadows && alive_) {
    if (depth_.id) glDeleteProgram(depth_.id);
    depth_ = Program{};
    // Shrinking also changes shadowSize_, so ShadowMapCurrent sees a different size when a larger
    // map is wanted again and has it redrawn.
    if (shadowSize_ > 1) EnsureShadowMap(1);
  }
  // Targets that the new level does not use give their memory back.
  if (alive_ && quality_.samples <= 1 && quality_.renderScale >= 1.0f) ReleaseTarget(sceneTarget_);
}

// Without a usable window size it falls back to the last offscreen target, and to 1 by 1 before
// anything was drawn, so callers never get zero to divide by.
void GLRenderDevice::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (windowSize_) windowSize_(width, height);
  if (width <= 0 || height <= 0) {
    width = std::max(1, target_.width);
    height = std::max(1, target_.height);
  }
}

// All batches of the frame, shadow casters included, share this one buffer and find their matrices
// through firstInstance.
void GLRenderDevice::UploadInstances(const RenderFrame& f) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // A fresh store each frame lets the driver keep drawing from the old one meanwhile.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(Matrix4x4)),
               f.instances.empty() ? nullptr : f.instances.data(), GL_STREAM_DRAW);
}

// The mesh's vertex array must already be bound, as the pointers are stored in it. With 64-byte
// matrices and first = 3, column 2 starts at 3 * 64 + 2 * 16 = 224. The array is shared by every
// batch of that mesh, so this must run before each draw.
void GLRenderDevice::BindInstances(uint32_t first) {
  // GLES 3.0 has no base-instance draw, so the matrix attributes move to the batch's range.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(Matrix4x4) + c * 16u));
}

// Builds a program outside the variant tables once and remembers a failure. It sets no variant
// header, so sources without a version line would get the header of whichever variant was built
// last.
bool GLRenderDevice::Lazy(Program& p, const char* vs, const char* fs, const char* name) {
  if (p.id && !p.failed) return true;
  if (p.failed) return false;
  std::string error;
  if (!Build(p, vs, fs, name, error)) {
    p.failed = true;
    Log::Error("the " + std::string(name) + " program cannot be used: " + error);
    return false;
  }
  return true;
}

// Tells whether the map already shows this frame's casters, comparing light matrix, map size,
// meshes and instance matrices with those last stored. If not, it stores the new state as a side
// effect, so the caller must then redraw the map.
bool GLRenderDevice::ShadowMapCurrent(const RenderFrame& f) {
  shadowKeysNow_.clear();
  shadowMatricesNow_.clear();
  for (const DrawBatch& b : f.shadowCasters) {
    // The version catches a mesh edited in place. The count catches a regrouping: batches of 1 and
    // 3 instances hold the same four matrices as batches of 2 and 2.
    shadowKeysNow_.push_back({b.mesh->Id(), b.mesh->Version(), b.instanceCount});
    // A batch reaching past the instance list adds no matrices, which keeps the iterators within
    // the vector.
    if (b.firstInstance + b.instanceCount <= f.instances.size())
      shadowMatricesNow_.insert(shadowMatricesNow_.end(), f.instances.begin() + b.firstInstance,
                                f.instances.begin() + b.firstInstance + b.instanceCount);
  }
  auto sameKeys = [](const std::vector<ShadowKey>& a, const std::vector<ShadowKey>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const ShadowKey& x, const ShadowKey& y) {
             return x.mesh == y.mesh && x.version == y.version && x.count == y.count;
           });
  };
  // Matrices are compared byte for byte, so a caster that moves by the smallest step causes a
  // redraw. The sizes are compared first because memcmp reads as many bytes as the stored list
  // has.
  bool same = shadowValid_ && shadowSize_ == f.shadowMapSize &&
              std::memcmp(shadowLight_.m, f.lightViewProjection.m, sizeof shadowLight_.m) == 0 &&
              sameKeys(shadowKeys_, shadowKeysNow_) && shadowMatrices_.size() == shadowMatricesNow_.size() &&
              (shadowMatrices_.empty() || std::memcmp(shadowMatrices_.data(), shadowMatricesNow_.data(),
                                                      shadowMatrices_.size() * sizeof(Matrix4x4)) == 0);
  if (same) return true;
  // Swapping hands the old storage to the scratch vectors, which are cleared and reused next time
  // without allocating.
  shadowKeys_.swap(shadowKeysNow_);
  shadowMatrices_.swap(shadowMatricesNow_);
  shadowLight_ = f.lightViewProjection;
  return false;
}

void GLRenderDevice::DrawShadows(const RenderFrame& f, RenderStats& issued) {
  if (!Lazy(depth_, GLShaders::kDepthVertex, GLShaders::kDepthFragment, "shadow")) return;
  if (ShadowMapCurrent(f)) return;
  // ShadowMapCurrent has already stored the new state as the map's, so the flag stays down until
  // the map has really been drawn.
  shadowValid_ = false;
  EnsureShadowMap(f.shadowMapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // glClear obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.loc[kLightViewProj], 1, GL_FALSE, f.lightViewProjection.m);
  for (const DrawBatch& b : f.shadowCasters) {
    GpuMesh* g = MeshFor(*b.mesh);
    if (!g) continue;
    glBindVertexArray(g->vao);
    BindInstances(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
    ++issued.drawCalls;
    ++issued.shadowDrawCalls;
    issued.triangles += g->indexCount / 3 * static_cast<int>(b.instanceCount);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowValid_ = true;
}

void GLRenderDevice::DrawSky(const RenderFrame& f, RenderStats& issued) {
  // The plain sprite program with the corners' colours: the gradient is linear from the
  // bottom row to the top, and no program of its own has to be compiled for it.
  Program* p = SpriteVariant(0, false, nullptr);
  if (!p) return;
  const Matrix4x4 identity;
  glUniformMatrix4fv(p->loc[kViewProj], 1, GL_FALSE, identity.m);
  p->frame = 0;  // it holds no world frame's uniforms now
  // The top byte is alpha; the sky is opaque whatever alpha its colours carry.
  uint32_t top = PackColor(f.skyTop) | 0xFF000000u, bottom = PackColor(f.skyBottom) | 0xFF000000u;
  glBindVertexArray(skyVao_);
  // The corners are uploaded only when a colour changes; a steady sky costs just the draw.
  if (top != skyTop_ || bottom != skyBottom_) {
    const DynamicVertex corners[4] = {
        {{-1, -1, 1}, {0, 0}, bottom}, {{1, -1, 1}, {0, 0}, bottom}, {{-1, 1, 1}, {0, 0}, top}, {{1, 1, 1}, {0, 0}, top}};
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corners, corners);
    skyTop_ = top;
    skyBottom_ = bottom;
  }
  // At the far plane, after the opaque scene: only the pixels nothing covers pay for it.
  glEnable(GL_DEPTH_TEST);
  // The corners lie at z = 1, the same depth the clear leaves behind, so a strict less-than test
  // would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++issued.drawCalls;
  issued.triangles += 2;
}

void GLRenderDevice::SetMeshFrameUniforms(Program& p, const RenderFrame& f) {
  glUniformMatrix4fv(p.loc[kViewProj], 1, GL_FALSE, f.viewProjection.m);
  if (p.loc[kLightViewProj] >= 0) glUniformMatrix4fv(p.loc[kLightViewProj], 1, GL_FALSE, f.lightViewProjection.m);
  SetVec3(p.loc[kLightDir], f.lightDirection);
  // Without a light, black leaves the ambient and emission terms to light the mesh.
  SetRgb(p.loc[kLightColor], f.hasLight ? f.lightColor : Color::Black());
  SetRgb(p.loc[kAmbientSky], f.ambientSky);
  SetRgb(p.loc[kAmbientGround], f.ambientGround);
  SetRgb(p.loc[kFogColor], f.fogColor);
  // An empty fog range would divide by nought for every vertex, fogged or not.
  glUniform2f(p.loc[kFogRange], f.fogStart, std::max(f.fogEnd, f.fogStart + 1e-3f));
  SetVec3(p.loc[kCameraPos], f.cameraPosition);
  glUniform1f(p.loc[kShadowStrength], f.shadowStrength);
  // One texel's width in map coordinates, 1 / 2048 for a map of 2048. DrawShadows has run by now,
  // so shadowSize_ is this frame's size.
  glUniform1f(p.loc[kShadowTexel], 1.0f / static_cast<float>(std::max(1, shadowSize_)));
  p.frame = frame_;
}

void GLRenderDevice::SetSpriteFrameUniforms(Program& p, const RenderFrame& f) {
  glUniformMatrix4fv(p.loc[kViewProj], 1, GL_FALSE, f.viewProjection.m);
  SetRgb(p.loc[kFogColor], f.fogColor);
  glUniform2f(p.loc[kFogRange], f.fogStart, f.fogEnd);
  SetVec3(p.loc[kCameraPos], f.cameraPosition);
  p.frame = frame_;
}

// Picks the variant from the material, sets frame uniforms if the program lacks them, then
// material state and the instanced draw. Each batch sets culling, blending and depth writes in
// full and so depends on nothing left by the batch before.
void GLRenderDevice::DrawMeshBatch(const RenderFrame& f, const DrawBatch& b, RenderStats& issued) {
  const Material& m = *b.material;
  // An unlit material gets neither the shadowed nor the double-sided variant, though culling below
  // is still turned off when it is double-sided.
  int bits = (m.Texture() ? kTextured : 0) | (f.shadows && m.ReceiveShadows() && m.IsLit() ? kShadowed : 0) |
             (m.DoubleSided() && m.IsLit() ? kDoubleSided : 0);
  Program* p = MeshVariant(bits);
  GpuMesh* g = MeshFor(*b.mesh);
  if (!g || !p) return;
  glUseProgram(p->id);
  if (p->frame != frame_) SetMeshFrameUniforms(*p, f);
  const Color& c = m.GetColor();
  glUniform4f(p->loc[kColor], c.r, c.g, c.b, c.a);
  SetRgb(p->loc[kEmission], m.Emission());
  glUniform1f(p->loc[kLitAmount], m.IsLit() ? 1.0f : 0.0f);
  glUniform1f(p->loc[kFogAmount], f.fog && m.Fogged() ? 1.0f : 0.0f);
  if (m.Texture()) {
    // TextureFor may bind and upload on the active unit, so unit 0 must be chosen first or the
    // shadow map on unit 1 would be displaced.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.Texture().get(), true));
  }
  if (m.DoubleSided()) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  if (m.IsTransparent()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque. Over alpha 1, a source alpha of
    // 0.5 gives 0.5 + 1 * 0.5 = 1; the colour factors would give 0.25 + 0.5 = 0.75. Additive
    // blending leaves the target's alpha as it was.
    if (m.Blend() == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against depth but do not write it, so they cannot hide
    // blended items drawn later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(g->vao);
  BindInstances(b.firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
  ++issued.drawCalls;
  issued.triangles += g->indexCount / 3 * static_cast<int>(b.instanceCount);
}

// Draws one range of the dynamic buffers, which Draw has filled before the blended loop.
void GLRenderDevice::DrawDynamic(const RenderFrame& f, const DynamicBatch& b, RenderStats& issued) {
  if (b.indexCount == 0) return;
  // The shading's number is passed to the shader as MODE, so the enum's values and the shader's
  // modes must stay in step.
  Program* p = SpriteVariant(static_cast<int>(b.shading), f.fog && b.fogged, &f);
  if (!p) return;
  if (b.shading == DynamicShading::DistanceField) {
    // These differ between batches, so they are set on every draw rather than with the frame
    // uniforms. SpriteVariant has just bound the program they go to.
    glUniform4f(p->loc[kOutlineColor], b.outlineColor.r, b.outlineColor.g, b.outlineColor.b, b.outlineColor.a);
    glUniform1f(p->loc[kOutlineWidth], b.outlineWidth);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, b.shading == DynamicShading::Plain ? whiteTexture_ : TextureFor(b.texture, false));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (b.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(dynamicVao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  ++issued.drawCalls;
  issued.triangles += static_cast<int>(b.indexCount / 3);
}

// Draws the commands in list order, since without a depth test the later ones must cover the
// earlier. It expects texture unit 0 to be active and the viewport to span width by height.
void GLRenderDevice::DrawUI(const UI::UIDrawList& ui, int width, int height, RenderStats& issued) {
  if (ui.commands.empty() || ui.vertices.empty() || ui.indices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A list laid out for another size (a screenshot of a resized window) is scaled to fit.
  float layoutW = ui.width > 0 ? static_cast<float>(ui.width) : static_cast<float>(width);
  float layoutH = ui.height > 0 ? static_cast<float>(ui.height) : static_cast<float>(height);
  // The matrix already stretches the vertices to fit, but scissor rectangles are in target pixels
  // and need these factors. A 1280 by 720 layout drawn at 1920 by 1080 gives 1.5 for both.
  float sx = static_cast<float>(width) / layoutW, sy = static_cast<float>(height) / layoutH;
  Matrix4x4 ortho = Matrix4x4::Orthographic(0, layoutW, 0, layoutH, -1, 1);
  // The screen's matrix goes into both variants; they then hold no world frame's uniforms.
  Program* variants[2] = {SpriteVariant(0, false, nullptr), SpriteVariant(1, false, nullptr)};
  for (Program* p : variants)
    if (p) {
      glUseProgram(p->id);
      glUniformMatrix4fv(p->loc[kViewProj], 1, GL_FALSE, ortho.m);
      p->frame = 0;
    }
  if (!variants[0] || !variants[1]) return;
  int current = -1;
  // Must come before the index upload below, which goes to the index buffer recorded in this
  // vertex array.
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UI::UIVertex)), ui.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
               GL_STREAM_DRAW);
  bool scissor = false;
  for (const auto& c : ui.commands) {
    // An empty command, or one reaching past the index list, is skipped so that GL never reads
    // beyond the buffer.
    if (c.indexCount == 0 || static_cast<size_t>(c.firstIndex) + c.indexCount > ui.indices.size()) continue;
    bool clip = c.clip[2] > 0 && c.clip[3] > 0;
    if (clip) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      // Edges are rounded rather than the width, so touching rectangles still touch after scaling.
      // At 1.5, x 1 to 2 becomes 2 to 3 and x 2 to 3 becomes 3 to 5; both share edge 3.
      auto x0 = static_cast<GLint>(std::lround(static_cast<float>(c.clip[0]) * sx));
      auto y0 = static_cast<GLint>(std::lround(static_cast<float>(c.clip[1]) * sy));
      auto x1 = static_cast<GLint>(std::lround(static_cast<float>(c.clip[0] + c.clip[2]) * sx));
      auto y1 = static_cast<GLint>(std::lround(static_cast<float>(c.clip[1] + c.clip[3]) * sy));
      glScissor(x0, y0, x1 - x0, y1 - y0);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
    }
    scissor = clip;
    int mode = c.texture ? 1 : 0;
    // current starts at -1, so the first command drawn always binds its program.
    if (mode != current) {
      glUseProgram(variants[mode]->id);
      current = mode;
    }
    glBindTexture(GL_TEXTURE_2D, c.texture ? TextureFor(c.texture, false) : whiteTexture_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++issued.drawCalls;
    ++issued.uiDrawCalls;
    issued.triangles += static_cast<int>(c.indexCount / 3);
  }
  // The next frame's shadow pass clears its map before Draw switches the scissor off, so one left
  // on would limit that clear.
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GLRenderDevice::Draw(const RenderFrame& f, const UI::UIDrawList* ui, bool offscreen, RenderStats& issued) {
  if (!alive_) return;
  // Without a window there is nowhere else to draw.
  if (!windowSize_) offscreen = true;
  // The new number makes the uniforms held by every program out of date, so each gets fresh ones
  // on its first world draw.
  ++frame_;
  ReleaseDead();
  // Front faces wind clockwise here, the opposite of GL's default.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (!f.instances.empty()) UploadInstances(f);
  // Also with no casters: a map left from an earlier frame would shade the ground.
  if (f.shadows) DrawShadows(f, issued);

  // The window's scene goes through a target of its own when it is multisampled or drawn
  // at a lower resolution; the UI is then drawn over the copy at the window's own size.
  bool viaScene = !offscreen && (quality_.samples > 1 || quality_.renderScale < 1.0f);
  int sceneWidth = f.width, sceneHeight = f.height;
  if (offscreen) {
    // EnsureTarget leaves framebuffer 0 bound, so the target has to be bound after it, here and
    // for the scene target below.
    EnsureTarget(target_, f.width, f.height, samples_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  } else if (viaScene) {
    // A window 1366 wide at scale 0.75 gives 1024.5, rounded to 1025. The lower bound of one keeps
    // a tiny window from asking for an empty target.
    sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.width) * quality_.renderScale)));
    sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.height) * quality_.renderScale)));
    EnsureTarget(sceneTarget_, sceneWidth, sceneHeight, quality_.samples);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sceneWidth, sceneHeight);
  // glClear is limited by the scissor and the write masks, and blended or UI draws leave depth
  // writes off, so these are reset first.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color& cc = f.clearColor;
  glClearColor(cc.r, cc.g, cc.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  if (f.hasCamera) {
    if (!f.dynamicVertices.empty()) {
      glBindVertexArray(dynamicVao_);
      glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.dynamicVertices.size() * sizeof(DynamicVertex)),
                   f.dynamicVertices.data(), GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.dynamicIndices.size() * sizeof(uint32_t)),
                   f.dynamicIndices.data(), GL_STREAM_DRAW);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (const DrawBatch& b : f.opaque) DrawMeshBatch(f, b, issued);
    // After the opaque scene, at the far plane: only the pixels nothing covers pay for it.
    if (f.clear == CameraClear::SkyGradient) DrawSky(f, issued);
    // Meshes and dynamic batches are mixed in one list and must be drawn in its order, because
    // none of them writes depth. The index points into a different array for each kind.
    for (const BlendedItem& item : f.blended) {
      if (item.dynamic) DrawDynamic(f, f.dynamic[item.index], issued);
      else DrawMeshBatch(f, f.blendedMeshes[item.index], issued);
    }
  }
  if (viaScene) {
    glBindVertexArray(0);
    // GLES 3.0 cannot scale while resolving samples, so the resolve copies at equal size first and
    // the second blit does any scaling.
    if (sceneTarget_.samples > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget_.resolveFbo);
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // From a plain texture, so the window's own format does not matter.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.samples > 1 ? sceneTarget_.resolveFbo : sceneTarget_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT,
                      sceneWidth == f.width && sceneHeight == f.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
  }
  if (ui) DrawUI(*ui, f.width, f.height, issued);

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Done after the UI so that ReadOffscreen, which reads resolveFbo for a multisampled target,
  // gets the widgets too. A single-sampled target was drawn straight into its texture.
  if (offscreen && target_.samples > 1) {
    // Resolve the multisampled picture into the readable texture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFbo);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

}  // namespace Engine
