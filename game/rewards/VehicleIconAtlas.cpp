/*
 * Paints the vehicle icons from signed-distance shapes into one shared image and hands out sprites
 * that point into it. The constructor fills the sprite table first and starts the paint last, so
 * the painting task reads positions that no longer change. Sprite and texture requests wait for
 * that task, while the name queries read just the constant table. Names, cells and pictures all
 * follow the order of kIcons, so a row added there gets all three.
 */
#include "game/rewards/VehicleIconAtlas.h"

#include <cctype>

#include "platform/math/Color.h"
#include "platform/ui/SpritePainter.h"

namespace Korvo::Blockhaul {

namespace {

using Engine::Color;
using P = Engine::Vector2;
namespace Sdf = Engine::UI::Sdf;

// Text that does not parse as a colour gives white.
Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::White()); }

// How an icon differs between models: colours, proportions of the side view and a mark.
struct IconSpec {
  const char* id;
  const char* body;
  const char* cabin;
  float length;      // of the body, in cell widths
  float cabinShare;  // the cab's part of the length
  float height;      // of the cab above the body
  enum class Mark { None, Fork, Light, Crane, Stripe, Spare } mark = Mark::None;
};

using M = IconSpec::Mark;
constexpr IconSpec kIcons[] = {
    {"Truck", "#ff8c1a", "#e06f00", 0.84f, 0.34f, 0.2f},
    {"Regular", "#3c8dde", "#2f73b8", 0.82f, 0.34f, 0.19f},
    {"Van", "#5bc0eb", "#5bc0eb", 0.8f, 0.75f, 0.2f},
    {"Sedan", "#e63946", "#c92a36", 0.78f, 0.45f, 0.14f},
    {"Jeep", "#4f7d3a", "#3d6130", 0.74f, 0.4f, 0.18f, M::Spare},
    {"Station", "#9b5de5", "#8347cc", 0.82f, 0.65f, 0.14f},
    {"Old", "#6fb98f", "#f1e3c6", 0.74f, 0.4f, 0.17f},
    {"Mail", "#f4f4f0", "#2f6fd1", 0.8f, 0.34f, 0.21f, M::Stripe},
    {"Limo", "#1d1d24", "#2a2a33", 0.9f, 0.5f, 0.12f},
    {"Swat", "#263a5a", "#1c2b44", 0.82f, 0.42f, 0.21f, M::Light},
    {"Tow", "#e8552d", "#c8431f", 0.82f, 0.34f, 0.19f, M::Crane},
    {"Forklift", "#f5b800", "#3a3a40", 0.64f, 0.45f, 0.22f, M::Fork},
};

const Color kOutline = Hex("#1b2233");
const Color kWindow = Hex("#9fd8f0");
const Color kTire = Hex("#2b2b30");
const Color kHub = Hex("#d9d9de");

// Coordinates are shares of the cell, with y growing upward, and the vehicle faces right. For
// "Truck", length 0.84 puts left at 0.08 and right at 0.92, and the cab starts at 0.92 − 0.84 ×
// 0.34, about 0.634. Later layers cover earlier ones, so the order of the calls matters.
void PaintIcon(Engine::UI::SpritePainter& p, const IconSpec& s) {
  const float left = 0.5f - s.length * 0.5f, right = 0.5f + s.length * 0.5f;
  const float bodyBottom = 0.3f, bodyTop = 0.5f;
  const float cabLeft = right - s.length * s.cabinShare;
  auto body = [=](P q) { return Sdf::Box(q, {0.5f, (bodyBottom + bodyTop) * 0.5f}, {s.length * 0.5f, (bodyTop - bodyBottom) * 0.5f}, 0.05f); };
  // The cab reaches from 0.04 below the body's top to s.height above it; the overlap closes the
  // gap that the rounded corners would leave.
  auto cab = [=](P q) {
    return Sdf::Box(q, {(cabLeft + right) * 0.5f - 0.01f, bodyTop + s.height * 0.5f - 0.02f},
                    {(right - cabLeft) * 0.5f - 0.01f, s.height * 0.5f + 0.02f}, 0.05f);
  };
  const float wheelR = 0.085f;
  const P wheels[] = {{left + 0.15f, bodyBottom}, {right - 0.15f, bodyBottom}};
  auto whole = [&](P q) {
    float d = Sdf::Union(body(q), cab(q));
    for (P w : wheels) d = Sdf::Union(d, Sdf::Circle(q, w, wheelR));
    return d;
  };
  // Ground shadow, outline, then the parts.
  p.Layer([](P q) { return Sdf::Box(q, {0.5f, 0.2f}, {0.42f, 0.025f}, 0.025f); }, Color(0, 0, 0, 0.18f));
  // Taking 0.025 off the distance grows the joined silhouette by that much all round, and the rim
  // stays visible once the parts are painted over it. The marks are not part of the silhouette and
  // get no outline.
  p.Layer([&](P q) { return whole(q) - 0.025f; }, kOutline);
  p.Layer(body, Engine::UI::SpritePainter::Vertical(Hex(s.body), Color::Lerp(Hex(s.body), Color::White(), 0.25f)));
  p.Layer(cab, Engine::UI::SpritePainter::Vertical(Hex(s.cabin), Color::Lerp(Hex(s.cabin), Color::White(), 0.2f)));
  p.Layer([=](P q) {
    return Sdf::Box(q, {(cabLeft + right) * 0.5f + 0.01f, bodyTop + s.height * 0.55f},
                    {(right - cabLeft) * 0.5f - 0.06f, s.height * 0.28f}, 0.03f);
  }, kWindow);
  switch (s.mark) {
    case M::Fork:
      // For the forklift, right is 0.5 + 0.32 = 0.82, so the lower bar ends at 0.82 + 0.1 + 0.08 =
      // 1.0, the very edge of the cell. A longer body would push it out of the picture.
      p.Layer([=](P q) { return Sdf::Union(Sdf::Box(q, {right + 0.03f, 0.5f}, {0.015f, 0.25f}, 0), Sdf::Box(q, {right + 0.1f, 0.27f}, {0.08f, 0.012f}, 0)); },
              Hex("#8a8a90"));
      break;
    case M::Light:
      p.Layer([=](P q) { return Sdf::Box(q, {(cabLeft + right) * 0.5f, bodyTop + s.height + 0.03f}, {0.06f, 0.02f}, 0.01f); },
              [](P q) { return q.x < 0.62f ? Hex("#ff2a2a") : Hex("#2a6bff"); });
      break;
    case M::Crane:
      p.Layer([=](P q) { return Sdf::Capsule(q, {left + 0.12f, bodyTop}, {left - 0.02f, bodyTop + 0.2f}, 0.018f); }, Hex("#ffd23f"));
      break;
    case M::Stripe:
      p.Layer([=](P q) { return Sdf::Box(q, {0.5f, 0.38f}, {s.length * 0.5f - 0.02f, 0.018f}, 0); }, Hex("#e63946"));
      break;
    case M::Spare:
      p.Layer([=](P q) { return Sdf::Circle(q, {left - 0.01f, 0.42f}, 0.06f); }, kTire);
      break;
    case M::None:
      break;
  }
  for (P w : wheels) {
    // The radius repeats wheelR, which shaped the outline; change both together or the rim around
    // the tyre changes width.
    p.Layer([w](P q) { return Sdf::Circle(q, w, 0.085f); }, kTire);
    p.Layer([w](P q) { return Sdf::Circle(q, w, 0.04f); }, kHub);
  }
}

constexpr int kColumns = 4;
// With the offset of 2 in the constructor, each icon has a margin of 2 pixels on every side, so
// neighbours are 4 apart.
constexpr int kPitch = VehicleIconAtlas::kIconSize + 4;

}  // namespace

std::string VehicleIconAtlas::NameOf(std::string_view vehicleID) {
  std::string name = "vehicle-";
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char c : vehicleID) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return name;
}

std::vector<std::string> VehicleIconAtlas::Names() {
  std::vector<std::string> names;
  for (const IconSpec& s : kIcons) names.push_back(NameOf(s.id));
  return names;
}

bool VehicleIconAtlas::Has(std::string_view name) {
  for (const IconSpec& s : kIcons)
    if (NameOf(s.id) == name) return true;
  return false;
}

const VehicleIconAtlas& VehicleIconAtlas::Shared() {
  // Made on the first call and kept at one address, which the sprites' image pointers and the
  // paint task's captured this rely on.
  static const VehicleIconAtlas atlas;
  return atlas;
}

// The row count is rounded up: 12 icons in 4 columns give (12 + 3) / 4 = 3 rows, an image of 528
// by 396 pixels.
VehicleIconAtlas::VehicleIconAtlas()
    : _image(kColumns * kPitch, static_cast<int>((std::size(kIcons) + kColumns - 1) / kColumns) * kPitch) {
  int i = 0;
  for (const IconSpec& s : kIcons) {
    // Icon 5 lands in column 1, row 1, at x = y = 2 + 132 = 134.
    const int x = 2 + (i % kColumns) * kPitch, y = 2 + (i / kColumns) * kPitch;
    _sprites.emplace_back(NameOf(s.id), Engine::UI::Sprite{&_image, x, y, kIconSize, kIconSize});
    ++i;
  }
#ifdef __EMSCRIPTEN__
  // Deferred work runs inside the first wait, on the thread that asks.
  _painted = std::async(std::launch::deferred, [this] { Paint(); }).share();
#else
  // _painted is the last member and so is destroyed first; releasing an async future waits for its
  // task, so the image and sprites outlive the paint.
  _painted = std::async(std::launch::async, [this] { Paint(); }).share();
#endif
}

// Touches nothing but the atlas's own picture, which nobody reads before the paint is
// waited for.
void VehicleIconAtlas::Paint() {
  for (size_t i = 0; i < std::size(kIcons); ++i) {
    Engine::UI::SpritePainter painter(kIconSize, kIconSize);
    PaintIcon(painter, kIcons[i]);
    const Engine::UI::Sprite& at = _sprites[i].second;
    painter.CopyTo(_image, at.x, at.y);
  }
  _image.MarkFinished();
}

const Engine::Image& VehicleIconAtlas::Texture() const {
  _painted.wait();
  return _image;
}

const Engine::UI::Sprite* VehicleIconAtlas::GetSprite(std::string_view name) const {
  // Even an unknown name waits here. The returned pointer stays valid because the table does not
  // change after construction.
  _painted.wait();
  for (const auto& [n, sprite] : _sprites)
    if (n == name) return &sprite;
  return nullptr;
}

}  // namespace Korvo::Blockhaul
