#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Image.h"
#include "platform/render/ResourceIds.h"

namespace Engine {

enum class BlendMode { Opaque, Alpha, Additive };

// How a surface looks: a colour (multiplying the mesh's vertex colours and the texture),
// lit by the scene's light or flat, opaque or blended, a glow added on top, and an
// optional texture. Renderers share a material through a shared pointer; draws of one
// mesh with one material object are batched into a single instanced draw, so models that
// should batch must share the same Material object.
class Material {
 public:
  // Opaque draws go in ascending queue, nearest first within a queue. Big surfaces that
  // most other things stand on (ground, road) draw late so that the hidden part of them
  // is rejected by the depth test instead of being shaded and then covered.
  static constexpr int kQueueOpaque = 2000;
  static constexpr int kQueueBackdrop = 2500;

  Material() = default;
  explicit Material(const Color& color, bool lit = true) : color_(color), lit_(lit) {}
  Material(const Material& o);
  Material& operator=(const Material& o);

  static std::shared_ptr<Material> Lit(const Color& color) { return std::make_shared<Material>(color, true); }
  static std::shared_ptr<Material> Unlit(const Color& color) { return std::make_shared<Material>(color, false); }
  // An alpha-blended material (lit unless told otherwise).
  static std::shared_ptr<Material> Transparent(const Color& color, bool lit = true);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool IsLit() const { return lit_; }
  void SetLit(bool lit) { lit_ = lit; }
  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode mode) { blend_ = mode; }
  bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
  void SetTransparent(bool transparent) { blend_ = transparent ? BlendMode::Alpha : BlendMode::Opaque; }
  // Added to the lit colour, unaffected by light and shadow.
  const Color& Emission() const { return emission_; }
  void SetEmission(const Color& c) { emission_ = c; }
  const std::shared_ptr<Image>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Image> image) { texture_ = std::move(image); }
  bool ReceiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool v) { receiveShadows_ = v; }
  // Draws both sides of each triangle (flat panels, leaves).
  bool DoubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool v) { doubleSided_ = v; }
  // Whether fog tints this material (sky domes and UI-like world labels may opt out).
  bool Fogged() const { return fogged_; }
  void SetFogged(bool v) { fogged_ = v; }
  int RenderQueue() const { return queue_; }
  void SetRenderQueue(int queue) { queue_ = queue; }

  uint64_t Id() const { return id_; }

 private:
  std::string name_;
  Color color_ = Color::White();
  bool lit_ = true;
  BlendMode blend_ = BlendMode::Opaque;
  Color emission_ = Color::Black();
  std::shared_ptr<Image> texture_;
  bool receiveShadows_ = true;
  bool doubleSided_ = false;
  bool fogged_ = true;
  int queue_ = kQueueOpaque;
  uint64_t id_ = RenderResources::NextSerial();
};

}  // namespace Engine
