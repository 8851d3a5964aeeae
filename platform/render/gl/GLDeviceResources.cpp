#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GLRenderDevice.h"

// The device's GPU copies of meshes and images, its render targets and the read-back.
namespace Engine {

namespace {
// Interleaved mesh vertex as the GPU sees it.
struct GpuVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};
static_assert(sizeof(GpuVertex) == 36);

uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); }

constexpr int kInstanceLocation = 4;

// White texels with their alpha, one byte each: sampled as (1, 1, 1, alpha), like the
// same picture in RGBA8, so every shader reads it unchanged.
void UploadAlpha8(const Image& image) {
#ifdef __EMSCRIPTEN__
  // The browser's GL has no texture swizzle: two bytes a texel, luminance fixed at white.
  std::vector<uint8_t> la(image.Pixels().size() * 2u, 255);
  for (size_t i = 0; i < image.Pixels().size(); ++i) la[i * 2u + 1u] = image.Pixels()[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, image.Width(), image.Height(), 0, GL_LUMINANCE_ALPHA,
               GL_UNSIGNED_BYTE, la.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.Width(), image.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               image.Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
}
}  // namespace

void GLRenderDevice::ReleaseDead() {
  released_.clear();
  Mesh::DrainReleased(released_);
  for (uint64_t id : released_)
    if (auto it = meshes_.find(id); it != meshes_.end()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      meshes_.erase(it);
    }
  released_.clear();
  RenderResources::ReleasedImages().Drain(released_);
  for (uint64_t id : released_)
    if (auto it = textures_.find(id); it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
}

GLRenderDevice::GpuMesh* GLRenderDevice::MeshFor(const Mesh& mesh) {
  auto it = meshes_.find(mesh.Id());
  if (it != meshes_.end() && it->second.version == mesh.Version()) return &it->second;
  if (std::string why = mesh.Validate(); !why.empty()) {
    if (badMeshes_.insert(mesh.Version()).second) Log::Error("mesh '" + mesh.Name() + "' cannot be drawn: it " + why);
    return nullptr;
  }
  GpuMesh& g = meshes_[mesh.Id()];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kInstanceLocation + c);
      glVertexAttribDivisor(kInstanceLocation + c, 1);
    }
  } else {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  const auto& p = mesh.Positions();
  const auto& n = mesh.Normals();
  const auto& c = mesh.Colors();
  const auto& uv = mesh.Uvs();
  std::vector<GpuVertex> v(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    Vector3 nn = n.empty() ? Vector3::Up() : n[i];
    Color cc = c.empty() ? Color::White() : c[i];
    Vector2 tt = uv.empty() ? Vector2{} : uv[i];
    v[i] = {{p[i].x, p[i].y, p[i].z}, {nn.x, nn.y, nn.z}, {ToByte(cc.r), ToByte(cc.g), ToByte(cc.b), ToByte(cc.a)}, {tt.x, tt.y}};
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(mesh.Indices().size());
  g.version = mesh.Version();
  return &g;
}

unsigned GLRenderDevice::TextureFor(const Image* image, bool repeat) {
  if (!image || image->Width() <= 0 || image->Height() <= 0) return whiteTexture_;
  // A finished picture whose CPU copy went after its upload is drawn from the GPU's copy.
  auto cached = textures_.find(image->Id());
  const bool uploaded = cached != textures_.end() && cached->second.version == image->Version();
  if (!uploaded && image->Pixels().size() < static_cast<size_t>(image->Width()) *
                                                static_cast<size_t>(image->Height()) * image->BytesPerPixel())
    return whiteTexture_;
  GpuTexture& t = textures_[image->Id()];
  if (!t.id) {
    glGenTextures(1, &t.id);
    t.version = 0;
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (t.version != image->Version()) {
    // Rows go up in the order the image stores them, so v = 0 samples its top row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha8 = image->Format() == PixelFormat::Alpha8;
    if (alpha8) {
      UploadAlpha8(*image);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image->Pixels().data());
#ifndef __EMSCRIPTEN__
      if (t.alpha8) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
      }
#endif
    }
    t.alpha8 = alpha8;
    if (image->Finished() && RenderResources::DropFinishedPixelsAfterUpload().load(std::memory_order_relaxed))
      image->DropPixels();
    t.version = image->Version();
    t.mipmapped = false;
    t.repeat = !repeat;  // force the parameters below
  }
  // Only textures seen at a slant on meshes use the smaller levels; screen images and
  // atlases are drawn at their own size and would only pay for them at every upload.
  if (repeat && !t.mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    t.mipmapped = true;
  }
  if (t.repeat != repeat) {
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mesh textures are seen at a slant and far away; screen images at their own size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    t.repeat = repeat;
  }
  return t.id;
}

void GLRenderDevice::EnsureShadowMap(int size) {
  if (shadowMap_ && shadowSize_ == size) return;
  if (!shadowMap_) {
    glGenTextures(1, &shadowMap_);
    glGenFramebuffers(1, &shadowFbo_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Sixteen bits resolve a few millimetres over the light's depth range, far finer than the
  // shadow bias, at half the memory of 24 (which drivers keep in 32).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

void GLRenderDevice::EnsureTarget(Target& t, int width, int height, int wantSamples) {
  int samples = std::min(wantSamples, maxSamples_);
  if (samples < 2) samples = 1;
  if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
    glGenFramebuffers(1, &t.resolveFbo);
    glGenTextures(1, &t.resolveColor);
  }
  glBindTexture(GL_TEXTURE_2D, t.resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (samples > 1) {
    // Multisampled: draw into a colour buffer, then resolve into the texture.
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
  } else {
    // Single-sampled: draw straight into the texture; no copy per frame.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  t.width = width;
  t.height = height;
  t.samples = samples;
}

bool GLRenderDevice::ReadOffscreen(Image& out, std::string& error) {
  if (!alive_) {
    error = "the GPU device has been shut down";
    return false;
  }
  if (!target_.resolveFbo || target_.width <= 0) {
    error = "nothing has been drawn offscreen yet";
    return false;
  }
  int w = target_.width, h = target_.height;
  scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.samples > 1 ? target_.resolveFbo : target_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "reading the pixels back failed (OpenGL ES error " + std::to_string(e) + ")";
    return false;
  }
  // GL rows start at the bottom; images start at the top.
  out.Resize(w, h);
  auto& px = out.MutablePixels();
  size_t row = static_cast<size_t>(w) * 4u;
  for (int y = 0; y < h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * row, scratch_.data() + static_cast<size_t>(h - 1 - y) * row, row);
  return true;
}

}  // namespace Engine
