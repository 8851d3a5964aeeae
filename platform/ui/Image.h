#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace Engine::UI {

enum class ImageType {
  Simple,  // the sprite stretched over the rectangle
  Sliced,  // 9-slice: the sprite's borders keep their size, the middle stretches
  Filled,  // only a part of the rectangle, by FillAmount (progress bars, radial timers)
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts: Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
struct FillOrigin {
  static constexpr int Left = 0, Right = 1;
  static constexpr int Bottom = 0, Top = 1;
  static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
};

// A coloured rectangle, optionally showing a sprite. Without a sprite it draws plain colour
// (through the atlas's white texels, so that it batches with the icons).
class Image : public Graphic, public ILayoutElement {
 public:
  Image() = default;
  const Sprite& GetSprite() const { return sprite_; }
  bool HasSprite() const { return sprite_.IsValid(); }
  void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
  void SetSprite(SpriteId id);
  void ClearSprite() { sprite_ = Sprite{}; }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float a) { fillAmount_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool FillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool v) { clockwise_ = v; }
  int GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  // Simple and filled images keep the sprite's aspect inside the rectangle.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  // Sliced images: whether the middle is drawn.
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) { fillCenter_ = v; }
  // Sliced images: sprite texels per canvas unit of the borders (2 halves the corners).
  float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0 ? m : 1; }

  // Sizes the rectangle to the sprite's texel size.
  void SetNativeSize();

  float PreferredWidth() const override { return HasSprite() ? sprite_.Size().x : 0; }
  float PreferredHeight() const override { return HasSprite() ? sprite_.Size().y : 0; }

  void PopulateMesh(UIMeshWriter& writer) override;

 private:
  Rect DrawRect(const Rect& r) const;
  void Simple(UIMeshWriter& w, const Rect& r, Color c) const;
  void Sliced(UIMeshWriter& w, const Rect& r, Color c) const;
  void Filled(UIMeshWriter& w, const Rect& r, Color c) const;
  Vector2 UvAt(const Rect& r, Vector2 p) const;

  Sprite sprite_{};
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  bool clockwise_ = true;
  int fillOrigin_ = 0;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  float ppuMultiplier_ = 1;
};

}  // namespace Engine::UI
