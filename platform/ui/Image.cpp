/*
 * Writes an image's triangles in local space: the whole sprite, a nine-part stretch that keeps the
 * borders, or a part of it by fill amount. PopulateMesh chooses the texture and rectangle, then
 * hands over to one method per type. UvAt turns a point's position within the rectangle into
 * sprite coordinates, so a partial fill cuts the sprite instead of squeezing it. Without a sprite,
 * everything samples the centre of the built-in white one and shows the plain colour.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMeshWriter.h"

namespace Engine::UI {

namespace {
const Sprite& WhiteSprite() { return SpriteAtlas::Builtin(SpriteId::White); }
constexpr float kPi = 3.14159265358979f;
}  // namespace

void Image::SetSprite(SpriteId id) { sprite_ = SpriteAtlas::Builtin(id); }

void Image::SetNativeSize() {
  if (!HasSprite()) return;
  if (RectTransform* rt = GetRectTransform()) {
    // With both anchors at one point the size delta is the size itself, not an addition to a
    // stretch with the parent.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite_.Size());
  }
}

Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect_ || !HasSprite() || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = static_cast<float>(sprite_.width) / static_cast<float>(sprite_.height);
  float rectAspect = r.width / r.height;
  Rect out = r;
  // A sprite wider in shape than the rectangle keeps the full width: 2:1 in 100 × 100 becomes 100
  // × 50, moved up by 25 to stay centred.
  if (spriteAspect > rectAspect) {
    out.height = r.width / spriteAspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  } else {
    out.width = r.height * spriteAspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  }
  return out;
}

Vector2 Image::UvAt(const Rect& r, Vector2 p) const {
  if (!HasSprite()) return WhiteSprite().Uv(0.5f, 0.5f);
  float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return sprite_.Uv(fx, fy);
}

void Image::PopulateMesh(UIMeshWriter& w) {
  // Has to make the same choice as UvAt, whose coordinates belong to this texture.
  w.SetTexture(HasSprite() ? sprite_.texture : WhiteSprite().texture);
  Rect r = w.LocalRect();
  switch (type_) {
    case ImageType::Simple: Simple(w, DrawRect(r), color_); break;
    case ImageType::Sliced:
      if (HasSprite() && sprite_.HasBorder()) Sliced(w, r, color_);
      else Simple(w, r, color_);
      break;
    case ImageType::Filled: Filled(w, DrawRect(r), color_); break;
  }
}

void Image::Simple(UIMeshWriter& w, const Rect& r, Color c) const {
  w.Quad(r.Min(), r.Max(), UvAt(r, r.Min()), UvAt(r, r.Max()), c);
}

void Image::Sliced(UIMeshWriter& w, const Rect& r, Color c) const {
  // Border sizes in canvas units, shrunk together when the rectangle is too small for them.
  float bl = sprite_.borderLeft / ppuMultiplier_, br = sprite_.borderRight / ppuMultiplier_;
  float bb = sprite_.borderBottom / ppuMultiplier_, bt = sprite_.borderTop / ppuMultiplier_;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each. The middle column is then
  // empty and gets skipped below.
  if (bl + br > r.width && bl + br > 0) {
    float k = std::max(0.0f, r.width) / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    float k = std::max(0.0f, r.height) / (bb + bt);
    bb *= k;
    bt *= k;
  }
  float xs[4] = {r.x, r.x + bl, r.XMax() - br, r.XMax()};
  float ys[4] = {r.y, r.y + bb, r.YMax() - bt, r.YMax()};
  float sw = static_cast<float>(sprite_.width), sh = static_cast<float>(sprite_.height);
  // Taken from the unscaled borders, so shrunken corners still show their whole piece of the
  // sprite.
  float us[4] = {0, sprite_.borderLeft / sw, 1 - sprite_.borderRight / sw, 1};
  float vs[4] = {0, sprite_.borderBottom / sh, 1 - sprite_.borderTop / sh, 1};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      if (xi == 1 && yi == 1 && !fillCenter_) continue;
      if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
      w.Quad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, sprite_.Uv(us[xi], vs[yi]), sprite_.Uv(us[xi + 1], vs[yi + 1]), c);
    }
}

void Image::Filled(UIMeshWriter& w, const Rect& r, Color c) const {
  float amount = fillAmount_;
  if (amount <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod_ == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fillOrigin_ == FillOrigin::Right) part.x = r.XMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fillOrigin_ == FillOrigin::Top) part.y = r.YMax() - part.height;
    }
    // Coordinates are measured against the full rectangle: a quarter filled from the left shows
    // the sprite's left quarter.
    w.Quad(part.Min(), part.Max(), UvAt(r, part.Min()), UvAt(r, part.Max()), c);
    return;
  }
  if (amount >= 1) {
    Simple(w, r, c);
    return;
  }
  // Radial: a fan from the centre through the rectangle's edge, from the origin direction
  // around by amount × 360°, passing every corner on the way.
  Vector2 center = r.Center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  static const float kOriginAngle[4] = {-90, 0, 90, 180};
  float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
  float sweep = amount * 360.0f * (clockwise_ ? -1.0f : 1.0f);
  // Follows the direction until it meets the nearer side. Along an axis one divisor is almost
  // zero, so that distance becomes huge and the other side wins: half sizes 50 and 30 at 0° give a
  // point 50 to the right.
  auto edgePoint = [&](float degrees) {
    float a = degrees * kPi / 180.0f;
    float cs = std::cos(a), sn = std::sin(a);
    float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f;
    float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
    float t = std::min(tx, ty);
    return Vector2{center.x + cs * t, center.y + sn * t};
  };
  float cornerAngles[4] = {std::atan2(hh, hw) * 180 / kPi, 180 - std::atan2(hh, hw) * 180 / kPi,
                           -180 + std::atan2(hh, hw) * 180 / kPi, -std::atan2(hh, hw) * 180 / kPi};
  // Angles passed on the way, as offsets from the start in the sweep's direction, kept in
  // ascending order as they are found.
  float passed[4];
  int n = 0;
  for (float ca : cornerAngles) {
    float off = clockwise_ ? start - ca : ca - start;
    off = std::fmod(off, 360.0f);
    // fmod keeps the sign, so a corner at -45 from the start becomes 315, reached late in the
    // sweep.
    if (off < 0) off += 360.0f;
    // Corners at the very start or end are left out, since those points are written anyway and
    // would add empty triangles.
    if (off <= 1e-4f || off >= std::fabs(sweep) - 1e-4f) continue;
    int at = n++;
    for (; at > 0 && passed[at - 1] > off; --at) passed[at] = passed[at - 1];
    passed[at] = off;
  }
  uint32_t ic = w.Vertex(center, UvAt(r, center), c);
  Vector2 p0 = edgePoint(start);
  uint32_t prev = w.Vertex(p0, UvAt(r, p0), c);
  auto step = [&](float offset) {
    Vector2 p = edgePoint(start + (clockwise_ ? -offset : offset));
    uint32_t i = w.Vertex(p, UvAt(r, p), c);
    // Swapping the last two vertices gives the triangles the same winding in both sweep
    // directions.
    if (clockwise_) w.Triangle(ic, prev, i);
    else w.Triangle(ic, i, prev);
    prev = i;
  };
  for (int i = 0; i < n; ++i) step(passed[i]);
  // The end of the sweep closes the fan, even when no corner was passed.
  step(std::fabs(sweep));
}

}  // namespace Engine::UI
