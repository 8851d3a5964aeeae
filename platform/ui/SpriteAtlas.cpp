/*
 * Draws the built-in pictures from signed-distance shapes into one texture and hands out the
 * rectangles where they lie. The constructor runs each icon's Draw function on a fresh 128 by 128
 * painter, copies the result into its cell and records a Sprite for it, then adds the panel, disc
 * and white patch in a row below. A single shared instance is made once, through a future that
 * PrepareDefault starts and Default waits on, and is only read afterwards. NameOf and Find
 * translate between ids and names by scanning one table.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpritePainter.h"

namespace Engine::UI {

namespace {

constexpr int kIcon = 128;    // icon cell size in texels
constexpr int kPitch = 132;   // cell size plus padding
constexpr int kAtlasWidth = 1024;
// Two rows of icons and one of panels: a power-of-two height would leave a third unused.
constexpr int kAtlasHeight = 2 + 2 * kPitch + 68;

Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::White()); }

using P = Vector2;
using Sdf::Box;
using Sdf::Capsule;
using Sdf::Circle;
using Sdf::Intersect;
using Sdf::Subtract;
using Sdf::Union;

// Every icon draws an outline first (the shape grown by `outline`), then its fill.
void Outlined(SpritePainter& p, const SpritePainter::Shape& shape, float outline, Color line,
              const SpritePainter::Paint& fill) {
  // Subtracting from a distance moves the edge outwards by that much: 0.03 of a 128-texel cell is
  // a rim of about 3.8 texels. The rim goes down first because the fill then covers its inner
  // part.
  p.Layer([&](P q) { return shape(q) - outline; }, line);
  p.Layer(shape, fill);
}

// Works from back to front: a dark disc set 0.015 lower shows as the coin's thickness, then come
// the face, a ring, the inner disc and the star. The shapes capture locals by reference, which
// works because Layer calls them before it returns.
void DrawCoin(SpritePainter& p) {
  P c{0.5f, 0.5f};
  p.Layer([&](P q) { return Circle(q, {0.5f, 0.485f}, 0.46f); }, Hex("#B87400"));
  p.Layer([&](P q) { return Circle(q, c, 0.44f); }, SpritePainter::Vertical(Hex("#F2A900"), Hex("#FFE27A")));
  p.Layer([&](P q) { return Subtract(Circle(q, c, 0.345f), Circle(q, c, 0.305f)); }, Hex("#D99200"));
  p.Layer([&](P q) { return Circle(q, c, 0.305f); }, SpritePainter::Vertical(Hex("#F7B913"), Hex("#FFD84A")));
  P engraved[10], raised[10];
  Sdf::StarPoints({0.5f, 0.49f}, 0.2f, 0.085f, 5, 0, engraved);
  Sdf::StarPoints({0.5f, 0.505f}, 0.18f, 0.075f, 5, 0, raised);
  p.Layer([&](P q) { return Sdf::Polygon(q, engraved, 10); }, Hex("#E09A00"));
  p.Layer([&](P q) { return Sdf::Polygon(q, raised, 10); }, Hex("#FFE680"));
  // A crescent of light on the upper left of the rim.
  p.Layer([&](P q) { return Subtract(Circle(q, c, 0.415f), Circle(q, {0.535f, 0.465f}, 0.41f)); },
          Color(1, 1, 1, 0.55f));
}

void DrawKey(SpritePainter& p) {
  // The key is laid out level and the sample point is turned instead. Turning the point by +35
  // degrees turns the picture by 35 degrees clockwise, so the ring on the left ends up at the
  // upper left.
  auto shape = [](P q) {
    q = Sdf::Rotate(q, {0.5f, 0.5f}, 35);
    float ring = Subtract(Circle(q, {0.27f, 0.5f}, 0.19f), Circle(q, {0.27f, 0.5f}, 0.085f));
    float shaft = Box(q, {0.64f, 0.5f}, {0.24f, 0.055f}, 0.03f);
    float tooth1 = Box(q, {0.73f, 0.41f}, {0.035f, 0.08f}, 0.015f);
    float tooth2 = Box(q, {0.83f, 0.4f}, {0.035f, 0.09f}, 0.015f);
    return Union(Union(ring, shaft), Union(tooth1, tooth2));
  };
  Outlined(p, shape, 0.03f, Hex("#9C6200"), SpritePainter::Vertical(Hex("#F0A500"), Hex("#FFE070")));
  p.Layer([](P q) {
    q = Sdf::Rotate(q, {0.5f, 0.5f}, 35);
    return Box(q, {0.64f, 0.525f}, {0.2f, 0.015f}, 0.01f);
  }, Color(1, 1, 1, 0.6f));
}

void DrawGem(SpritePainter& p) {
  // The facets below share corners with this outline, so moving one of its points means moving the
  // matching point in crown or pavilion.
  static const P outline[] = {{0.14f, 0.62f}, {0.32f, 0.84f}, {0.68f, 0.84f}, {0.86f, 0.62f}, {0.5f, 0.12f}};
  auto shape = [](P q) { return Sdf::Polygon(q, outline, 5); };
  Outlined(p, shape, 0.03f, Hex("#15508F"), SpritePainter::Vertical(Hex("#1F78E0"), Hex("#6FD6FF")));
  static const P crown[] = {{0.14f, 0.62f}, {0.32f, 0.84f}, {0.68f, 0.84f}, {0.86f, 0.62f}};
  p.Layer([](P q) { return Sdf::Polygon(q, crown, 4); }, Hex("#A6EDFF"));
  static const P table[] = {{0.33f, 0.62f}, {0.42f, 0.84f}, {0.58f, 0.84f}, {0.67f, 0.62f}};
  p.Layer([](P q) { return Sdf::Polygon(q, table, 4); }, Hex("#D8F8FF"));
  static const P pavilion[] = {{0.33f, 0.62f}, {0.67f, 0.62f}, {0.5f, 0.12f}};
  p.Layer([](P q) { return Sdf::Polygon(q, pavilion, 3); }, Hex("#46B4FF"));
  static const P glint[] = {{0.22f, 0.64f}, {0.33f, 0.78f}, {0.31f, 0.64f}};
  p.Layer([](P q) { return Sdf::Polygon(q, glint, 3); }, Color(1, 1, 1, 0.8f));
}

void DrawStar(SpritePainter& p) {
  P star[10], shine[10];
  Sdf::StarPoints({0.5f, 0.47f}, 0.42f, 0.19f, 5, 0, star);
  Sdf::StarPoints({0.48f, 0.53f}, 0.2f, 0.09f, 5, 0, shine);
  auto shape = [&](P q) { return Sdf::Polygon(q, star, 10); };
  Outlined(p, shape, 0.04f, Hex("#D46A00"), SpritePainter::Vertical(Hex("#FFA800"), Hex("#FFE85C")));
  p.Layer([&](P q) { return Sdf::Polygon(q, shine, 10); }, Color(1, 1, 1, 0.35f));
}

void DrawLock(SpritePainter& p) {
  auto shackle = [](P q) {
    float ring = Subtract(Circle(q, {0.5f, 0.6f}, 0.22f), Circle(q, {0.5f, 0.6f}, 0.13f));
    // 0.6 - q.y is negative above y = 0.6, so the intersection keeps the upper half of the ring.
    // The legs are centred 0.175 from the middle, halfway between the radii 0.13 and 0.22, and
    // reach 0.01 above the cut so that no gap shows.
    float upper = Intersect(ring, 0.6f - q.y);
    float legs = Union(Box(q, {0.325f, 0.52f}, {0.045f, 0.09f}, 0.0f), Box(q, {0.675f, 0.52f}, {0.045f, 0.09f}, 0.0f));
    return Union(upper, legs);
  };
  Outlined(p, shackle, 0.03f, Hex("#4A525C"), SpritePainter::Vertical(Hex("#8D98A5"), Hex("#D5DCE3")));
  auto body = [](P q) { return Box(q, {0.5f, 0.31f}, {0.31f, 0.22f}, 0.06f); };
  Outlined(p, body, 0.03f, Hex("#9C6200"), SpritePainter::Vertical(Hex("#E89A00"), Hex("#FFD451")));
  p.Layer([](P q) { return Union(Circle(q, {0.5f, 0.36f}, 0.06f), Box(q, {0.5f, 0.26f}, {0.025f, 0.07f}, 0.01f)); },
          Hex("#5A3A00"));
}

void DrawStone(SpritePainter& p) {
  p.Layer([](P q) { return Box(q, {0.5f, 0.49f}, {0.42f, 0.42f}, 0.1f); }, Hex("#8A8A8A"));
  p.Layer([](P q) { return Box(q, {0.5f, 0.52f}, {0.38f, 0.37f}, 0.08f); },
          SpritePainter::Vertical(Hex("#C9C9C9"), Hex("#FFFFFF")));
  p.Layer([](P q) { return Box(q, {0.3f, 0.74f}, {0.1f, 0.05f}, 0.05f); }, Color(1, 1, 1, 0.8f));
}

void DrawChest(SpritePainter& p) {
  // The silhouette of box and lid together serves twice: grown, as the outline, and unchanged, to
  // clip the metal bands, which would otherwise stick out 0.02 above the lid.
  auto whole = [](P q) { return Union(Box(q, {0.5f, 0.34f}, {0.41f, 0.23f}, 0.04f), Box(q, {0.5f, 0.64f}, {0.41f, 0.15f}, 0.1f)); };
  p.Layer([&](P q) { return whole(q) - 0.03f; }, Hex("#3D1E08"));
  p.Layer([](P q) { return Box(q, {0.5f, 0.34f}, {0.41f, 0.23f}, 0.04f); }, SpritePainter::Vertical(Hex("#7A3E14"), Hex("#9E5522")));
  p.Layer([](P q) { return Box(q, {0.5f, 0.64f}, {0.41f, 0.15f}, 0.1f); }, SpritePainter::Vertical(Hex("#9E5522"), Hex("#C06A2B")));
  p.Layer([](P q) { return Box(q, {0.5f, 0.5f}, {0.41f, 0.025f}, 0.0f); }, Hex("#5C2E0E"));
  for (float x : {0.22f, 0.78f})
    p.Layer([x, &whole](P q) { return Intersect(Box(q, {x, 0.47f}, {0.045f, 0.34f}, 0.0f), whole(q)); }, Hex("#F2B600"));
  p.Layer([](P q) { return Box(q, {0.5f, 0.49f}, {0.075f, 0.095f}, 0.02f); }, Hex("#FFD040"));
  p.Layer([](P q) { return Union(Circle(q, {0.5f, 0.51f}, 0.025f), Box(q, {0.5f, 0.465f}, {0.012f, 0.03f}, 0.0f)); },
          Hex("#5A3A00"));
}

void DrawArrow(SpritePainter& p) {
  static const P head[] = {{0.52f, 0.82f}, {0.93f, 0.5f}, {0.52f, 0.18f}};
  p.Layer([](P q) { return Union(Box(q, {0.33f, 0.5f}, {0.24f, 0.11f}, 0.04f), Sdf::Polygon(q, head, 3) - 0.02f); },
          Color::White());
}

void DrawHand(SpritePainter& p) {
  // Palm and fingers are joined into one distance before the outline is grown, so no dark lines
  // appear between them; the creases are added afterwards as thin strokes.
  auto hand = [](P q) {
    float palm = Box(q, {0.53f, 0.29f}, {0.21f, 0.19f}, 0.09f);
    float index = Capsule(q, {0.43f, 0.42f}, {0.43f, 0.86f}, 0.075f);
    float middle = Capsule(q, {0.57f, 0.42f}, {0.57f, 0.5f}, 0.07f);
    float ring = Capsule(q, {0.69f, 0.39f}, {0.69f, 0.46f}, 0.065f);
    float thumb = Capsule(q, {0.36f, 0.26f}, {0.2f, 0.44f}, 0.065f);
    return Union(Union(palm, index), Union(Union(middle, ring), thumb));
  };
  p.Layer([&](P q) { return hand(q) - 0.035f; }, Hex("#2B2B2B"));
  p.Layer(hand, SpritePainter::Vertical(Hex("#E6E6E6"), Hex("#FFFFFF")));
  p.Layer([](P q) { return Capsule(q, {0.5f, 0.41f}, {0.5f, 0.47f}, 0.008f); }, Hex("#9A9A9A"));
  p.Layer([](P q) { return Capsule(q, {0.63f, 0.4f}, {0.63f, 0.45f}, 0.008f); }, Hex("#9A9A9A"));
}

// The settings' symbols are plain white so that a switch can tint them on and off.
void DrawMusic(SpritePainter& p) {
  auto notes = [](P q) {
    float heads = Union(Sdf::Circle(q, {0.3f, 0.26f}, 0.12f), Sdf::Circle(q, {0.72f, 0.34f}, 0.12f));
    float stems = Union(Box(q, {0.4f, 0.52f}, {0.03f, 0.26f}, 0.0f), Box(q, {0.82f, 0.6f}, {0.03f, 0.26f}, 0.0f));
    static const P beam[] = {{0.37f, 0.84f}, {0.85f, 0.92f}, {0.85f, 0.8f}, {0.37f, 0.72f}};
    return Union(Union(heads, stems), Sdf::Polygon(q, beam, 4));
  };
  Outlined(p, notes, 0.035f, Hex("#2B3550"), SpritePainter::Vertical(Hex("#E6EAF0"), Color::White()));
}

void DrawSpeaker(SpritePainter& p) {
  auto speaker = [](P q) {
    static const P cone[] = {{0.14f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}, {0.14f, 0.62f}};
    float body = Sdf::Polygon(q, cone, 6) - 0.02f;
    // A sound wave is a ring 0.07 thick, cut by a box that starts at x = 0.56, so just the part to
    // the right of the cone remains.
    auto arc = [&](float r) {
      float ring = Subtract(Circle(q, {0.5f, 0.5f}, r + 0.035f), Circle(q, {0.5f, 0.5f}, r - 0.035f));
      return Intersect(ring, Sdf::Box(q, {0.8f, 0.5f}, {0.24f, 0.3f}, 0.0f));
    };
    return Union(body, Union(arc(0.2f), arc(0.34f)));
  };
  Outlined(p, speaker, 0.035f, Hex("#2B3550"), SpritePainter::Vertical(Hex("#E6EAF0"), Color::White()));
}

void DrawVibration(SpritePainter& p) {
  auto phone = [](P q) {
    float frame = Subtract(Box(q, {0.5f, 0.5f}, {0.17f, 0.33f}, 0.06f), Box(q, {0.5f, 0.52f}, {0.11f, 0.23f}, 0.02f));
    float marks = 1.0f;
    for (float x : {0.14f, 0.24f, 0.76f, 0.86f}) {
      const float half = (x < 0.2f || x > 0.8f) ? 0.1f : 0.16f;
      marks = Union(marks, Capsule(q, {x, 0.5f - half}, {x, 0.5f + half}, 0.025f));
    }
    return Union(Union(frame, Circle(q, {0.5f, 0.22f}, 0.025f)), marks);
  };
  Outlined(p, phone, 0.035f, Hex("#2B3550"), SpritePainter::Vertical(Hex("#E6EAF0"), Color::White()));
}

// A switch is drawn in the middle band of a square cell (its sprite keeps only that band),
// so that its round ends stay round.
void DrawSwitch(SpritePainter& p, bool on) {
  // The corner radius equals half the height, which gives round ends centred at x = 0.25 and 0.75,
  // where the knob sits. With the outline the track reaches 0.235 from the middle, about 30
  // texels, and so fits the 32 that the sprite keeps above and below.
  auto track = [](P q) { return Box(q, {0.5f, 0.5f}, {0.46f, 0.21f}, 0.21f); };
  p.Layer([&](P q) { return track(q) - 0.025f; }, Hex("#2B3550"));
  p.Layer(track, on ? SpritePainter::Vertical(Hex("#2FA84A"), Hex("#5EE07A"))
                    : SpritePainter::Vertical(Hex("#8C95A3"), Hex("#B5BDC8")));
  const P knob{on ? 0.75f : 0.25f, 0.5f};
  p.Layer([&](P q) { return Circle(q, {knob.x, knob.y - 0.015f}, 0.18f); }, Color(0, 0, 0, 0.25f));
  p.Layer([&](P q) { return Circle(q, knob, 0.175f); }, SpritePainter::Vertical(Hex("#E4E8EE"), Hex("#FFFFFF")));
}
void DrawSwitchOn(SpritePainter& p) { DrawSwitch(p, true); }
void DrawSwitchOff(SpritePainter& p) { DrawSwitch(p, false); }

struct Entry {
  SpriteId id;
  const char* name;
};
// Searched by id or by name, so the order is free, but an id left out gets an empty NameOf and
// cannot be found by name.
constexpr Entry kNames[] = {
    {SpriteId::Coin, "coin"},   {SpriteId::Key, "key"},     {SpriteId::Gem, "gem"},
    {SpriteId::Star, "star"},   {SpriteId::Lock, "lock"},   {SpriteId::Stone, "stone"},
    {SpriteId::Chest, "chest"}, {SpriteId::Arrow, "arrow"}, {SpriteId::Hand, "hand"},
    {SpriteId::RoundedPanel, "rounded-panel"}, {SpriteId::Circle, "circle"}, {SpriteId::White, "white"},
    {SpriteId::Music, "music"}, {SpriteId::Speaker, "speaker"}, {SpriteId::Vibration, "vibration"},
    {SpriteId::SwitchOn, "switch-on"}, {SpriteId::SwitchOff, "switch-off"},
};

}  // namespace

namespace {
// What the callers of the shared atlas have in common: once guards the start, ready carries the
// result from the drawing thread, and made keeps the finished pointer so that later calls need no
// future.
struct DefaultAtlas {
  std::once_flag once;
  std::shared_future<const SpriteAtlas*> ready;
  std::atomic<const SpriteAtlas*> made{nullptr};
};
DefaultAtlas& DefaultState() {
  static DefaultAtlas s;
  return s;
}
}  // namespace

void SpriteAtlas::PrepareDefault() {
  DefaultAtlas& s = DefaultState();
  // Repeated and simultaneous calls start one drawing; the others wait inside call_once until
  // ready is set. If starting the task throws, the flag stays open and the next call tries again.
  std::call_once(s.once, [&s] {
    // The atlas is a static inside the task, so it is constructed by the thread that runs the task
    // and stays at one address, which the sprites' texture pointers rely on.
    auto make = []() -> const SpriteAtlas* {
      static const SpriteAtlas atlas;
      return &atlas;
    };
#ifdef __EMSCRIPTEN__
    // No threads on the web build: drawn on first use instead.
    s.ready = std::async(std::launch::deferred, make).share();
#else
    s.ready = std::async(std::launch::async, make).share();
#endif
  });
}

const SpriteAtlas& SpriteAtlas::Default() {
  DefaultAtlas& s = DefaultState();
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the finished pixels and sprites.
  if (const SpriteAtlas* atlas = s.made.load(std::memory_order_acquire)) return *atlas;
  PrepareDefault();
  // Blocks until the drawing is done; with a deferred task the drawing happens here, on the
  // calling thread. Several threads may get this far at once and then store the same pointer. An
  // exception thrown while drawing comes out here.
  const SpriteAtlas* atlas = s.ready.get();
  s.made.store(atlas, std::memory_order_release);
  return *atlas;
}

const char* SpriteAtlas::NameOf(SpriteId id) {
  for (const Entry& e : kNames)
    if (e.id == id) return e.name;
  return "";
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const Entry& e : kNames)
    if (name == e.name) return &sprites_[static_cast<int>(e.id)];
  return nullptr;
}

// Each sprite points at image_ in this same object, so a copy of the atlas would still refer to
// the original's texture.
SpriteAtlas::SpriteAtlas() : image_(kAtlasWidth, kAtlasHeight) {
  using Painter = void (*)(SpritePainter&);
  struct Cell {
    SpriteId id;
    Painter paint;
    int height;  // texels kept of the cell's middle band
  };
  const Cell icons[] = {{SpriteId::Coin, DrawCoin, kIcon},           {SpriteId::Key, DrawKey, kIcon},
                        {SpriteId::Gem, DrawGem, kIcon},             {SpriteId::Star, DrawStar, kIcon},
                        {SpriteId::Lock, DrawLock, kIcon},           {SpriteId::Stone, DrawStone, kIcon},
                        {SpriteId::Chest, DrawChest, kIcon},         {SpriteId::Arrow, DrawArrow, kIcon},
                        {SpriteId::Hand, DrawHand, kIcon},           {SpriteId::Music, DrawMusic, kIcon},
                        {SpriteId::Speaker, DrawSpeaker, kIcon},     {SpriteId::Vibration, DrawVibration, kIcon},
                        {SpriteId::SwitchOn, DrawSwitchOn, kIcon / 2}, {SpriteId::SwitchOff, DrawSwitchOff, kIcon / 2}};
  // 1024 / 132 gives 7 cells per row, so two rows hold 14 icons and are full. Another icon needs a
  // larger kAtlasHeight and a third row, which also moves the panel row below.
  static_assert(std::size(icons) <= 2 * (kAtlasWidth / kPitch), "the icons fill more than the atlas's two rows");
  int perRow = kAtlasWidth / kPitch;
  for (int i = 0; i < static_cast<int>(std::size(icons)); ++i) {
    SpritePainter painter(kIcon, kIcon);
    icons[i].paint(painter);
    int x = 2 + (i % perRow) * kPitch, y = 2 + (i / perRow) * kPitch;
    painter.CopyTo(image_, x, y);
    const int band = icons[i].height;
    // The whole cell was copied, but the sprite covers its middle band: a switch keeps 64 of 128
    // rows and starts (128 - 64) / 2 = 32 texels further down. For full icons the offset is 0.
    sprites_[static_cast<int>(icons[i].id)] = Sprite{&image_, x, y + (kIcon - band) / 2, kIcon, band};
  }
  int y = 2 + 2 * kPitch;
  {
    // Rounded panel: a 64-texel square with 24-texel corners; the 28-texel borders keep the
    // corners round however the panel is stretched.
    SpritePainter painter(64, 64);
    // Half a texel is left free at each side, so the straight edges run through the centres of the
    // outermost texels and those get half coverage, a soft edge that still lies inside the
    // picture.
    painter.Layer([](P q) { return Box(q, {0.5f, 0.5f}, {0.5f - 0.5f / 64, 0.5f - 0.5f / 64}, 24.0f / 64); }, Color::White());
    painter.CopyTo(image_, 2, y);
    sprites_[static_cast<int>(SpriteId::RoundedPanel)] = Sprite{&image_, 2, y, 64, 64, 28, 28, 28, 28};
  }
  {
    SpritePainter painter(64, 64);
    painter.Layer([](P q) { return Circle(q, {0.5f, 0.5f}, 0.5f - 0.5f / 64); }, Color::White());
    painter.CopyTo(image_, 2 + 68, y);
    sprites_[static_cast<int>(SpriteId::Circle)] = Sprite{&image_, 2 + 68, y, 64, 64};
  }
  {
    SpritePainter painter(8, 8);
    painter.Layer([](P) { return -1.0f; }, Color::White());
    painter.CopyTo(image_, 2 + 136, y);
    // The middle texels only, so that filtering never reaches the transparent padding.
    sprites_[static_cast<int>(SpriteId::White)] = Sprite{&image_, 2 + 136 + 2, y + 2, 4, 4};
  }
  image_.MarkFinished();
}

}  // namespace Engine::UI
