#pragma once
#include <memory>
#include <string>

namespace Engine {

// An OpenGL ES 3 context without a window (EGL surfaceless, else a small pbuffer), for
// drawing into offscreen targets: render tests, benchmarks and tools.
class OffscreenContext {
 public:
  // Null with the reason when no GPU (or software rasteriser) is reachable.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();
  // "OpenGL ES 3.2 Mesa ..." and the renderer's name.
  std::string Description() const;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace Engine
