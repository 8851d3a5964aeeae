/*
 * Holds the drawing settings of a camera-facing rectangle, which joins a shared list of billboards
 * while it is enabled. The setters only store their value and notify nothing, so whoever reads the
 * settings must fetch them again to see a change.
 */
#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace Engine {

// A camera-facing rectangle (icons, glows, simple sprites) centred on its object.
class Billboard : public Behaviour {
 public:
  enum class Mode { FaceCamera, Upright };  // Upright keeps the world's up axis

  Billboard() : Behaviour(false) {}

  Vector2 Size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  const std::shared_ptr<Image>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Image> t) { texture_ = std::move(t); }
  Mode GetMode() const { return mode_; }
  void SetMode(Mode m) { mode_ = m; }
  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode b) { blend_ = b; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 size_{1, 1};
  Color color_ = Color::White();
  // Shared ownership keeps the image alive for as long as this billboard refers to it; null until
  // SetTexture is given one.
  std::shared_ptr<Image> texture_;
  Mode mode_ = Mode::FaceCamera;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace Engine
