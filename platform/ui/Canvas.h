#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::UI {

class RectTransform;

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over the 3D scene in window pixels
  WorldSpace,          // a rectangle in the 3D world, projected by the camera when drawn
};

enum class ScaleMode {
  ScaleWithScreenSize,  // the reference resolution is scaled to the window
  ConstantPixelSize,    // one canvas unit = ConstantScaleFactor() pixels
};

enum class ScreenMatchMode {
  Expand,              // the whole reference area fits: the smaller of the two ratios
  Shrink,              // the reference area covers the window: the larger ratio
  MatchWidthOrHeight,  // blend (in log space) between matching width (0) and height (1)
};

// A screen-space surface that widgets below it draw on. Nested canvases draw with their
// parent unless they override sorting; higher sorting orders draw on top and take
// pointer presses first. A disabled canvas hides everything below it, nested canvases
// included.
//
// A root screen canvas sizes its rectangle to the window: by default the 1080×1920
// reference resolution is scaled to fit the window (Expand), so a 540×960 window and a
// 1080×1920 phone show the same layout and other aspects get extra room on one axis.
class Canvas : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  Canvas() : Behaviour(false) {}
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m < 0 ? 0 : (m > 1 ? 1 : m); }
  float ConstantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float s) { constantScale_ = s > 0 ? s : 1; }
  // Pixels per canvas unit used to rasterise text on a world-space canvas.
  float WorldPixelsPerUnit() const { return worldPixelsPerUnit_; }
  void SetWorldPixelsPerUnit(float p) { worldPixelsPerUnit_ = p > 0 ? p : 1; }

  // Window pixels per canvas unit (the root canvas's value for nested canvases).
  float ScaleFactor() const;
  // The root canvas's size in canvas units (window size / scale factor).
  Vector2 CanvasSize() const;

  Canvas* ParentCanvas() const;
  Canvas* RootCanvas() const;
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  // Root canvases and nested ones that override sorting are drawn and sorted on their own.
  bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting_; }
  // The order this canvas is drawn in: its own when it is a sorting root, else its parent's.
  int EffectiveSortingOrder() const;
  bool IsWorldSpace() const { return RootCanvas()->renderMode_ == RenderMode::WorldSpace; }
  RectTransform* GetRectTransform() const { return rect_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RectTransform;
  friend class UISystem;
  bool DrivesRect() const;
  // ScaleFactor() for a window of this size (read once by the caller).
  float ScaleFactorFor(Vector2 screen) const;
  // Places the root canvas's transform so that its world space is window pixels.
  void ApplyScreenTransform();
  // For a root canvas that drives its rectangle: whether placing it again would change
  // nothing (the same window, scale and parent, and nobody moved the rectangle since).
  bool PlacementHolds() const;
  void NotePlacement();
  float OwnScaleFactorFor(Vector2 screen) const;
  void Bind();
  Canvas* FindParentCanvas() const;

  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  ScreenMatchMode matchMode_ = ScreenMatchMode::Expand;
  float match_ = 0.5f;
  float constantScale_ = 1;
  float worldPixelsPerUnit_ = 1;
  RectTransform* rect_ = nullptr;
  bool registered_ = false;
  struct Placement {
    bool valid = false;
    Vector2 screen;
    float scale = 0;
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 localScale;
    Vector2 pivot;
  } placed_;
  mutable Canvas* parent_ = nullptr;  // ParentCanvas() as of parentStamp_
  mutable uint64_t parentStamp_ = 0;
};

// Marks a canvas as a target for pointer hit-testing. Graphics take presses only when
// their nearest canvas has an enabled raycaster.
class GraphicRaycaster : public Behaviour {
 public:
  GraphicRaycaster() : Behaviour(false) {}
};

}  // namespace Engine::UI
