/*
 * Turns physics layer names into indices and masks, and edits the matrix of layer pairs that
 * interact. Names sit in a function-local table and the matrix in the static collides_ rows, both
 * shared by the whole process. An empty string marks a free layer, which the lookups and Add rely
 * on. Matrix edits and resets raise a version that PhysicsWorld compares at each sync to decide
 * whether pairs need checking again.
 */
#include "platform/physics/LayerMask.h"

#include <stdexcept>

#include "platform/core/Runtime.h"

namespace Engine {

namespace {

struct LayerTable {
  std::array<std::string, LayerMask::kLayerCount> names;
  uint64_t version = 1;
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

// Clears all 32 names first, so layers named through Add or SetName do not survive a reset.
void FillBuiltIn(LayerTable& t) {
  for (auto& n : t.names) n.clear();
  t.names[PhysicsLayers::kDefault] = "Default";
  t.names[PhysicsLayers::kObstacle] = "Obstacle";
  t.names[PhysicsLayers::kPickup] = "Pickup";
  t.names[PhysicsLayers::kGate] = "Gate";
  t.names[PhysicsLayers::kTruck] = "Truck";
  t.names[PhysicsLayers::kStone] = "Stone";
  t.names[PhysicsLayers::kFragment] = "Fragment";
  t.names[PhysicsLayers::kFinish] = "Finish";
  // Reset replaces the matrix just before this, and the higher number tells a world to recheck its
  // pairs.
  ++t.version;
}

const bool g_resetRegistered = [] {
  FillBuiltIn(Table());
  Runtime::RegisterStaticReset([] { PhysicsLayers::Reset(); });
  return true;
}();

bool InRange(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Free layers hold "", so without this test an empty name would match the first free one, index
  // 8 in the built-in table.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (!InRange(layer)) return {};
  return Table().names[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) bits |= 1u << layer;
  return LayerMask(bits);
}

int PhysicsLayers::Add(std::string_view name) {
  if (name.empty()) throw std::invalid_argument("A physics layer needs a name.");
  if (int existing = LayerMask::NameToLayer(name); existing >= 0) return existing;
  auto& names = Table().names;
  for (int i = 0; i < LayerMask::kLayerCount; ++i)
    if (names[static_cast<size_t>(i)].empty()) {
      names[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  throw std::length_error("All 32 physics layers are named; cannot add \"" + std::string(name) + "\".");
}

void PhysicsLayers::SetName(int layer, std::string_view name) {
  if (!InRange(layer)) throw std::out_of_range("Physics layer " + std::to_string(layer) + " is not in 0..31.");
  Table().names[static_cast<size_t>(layer)] = std::string(name);
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b))
    throw std::out_of_range("Physics layers " + std::to_string(a) + " and " + std::to_string(b) + " must be in 0..31.");
  auto& t = Table();
  // Each pair is stored in both rows to keep the matrix symmetric: ignoring 1 and 2 on a full
  // matrix leaves row 1 at 0xFFFFFFFB and row 2 at 0xFFFFFFFD.
  auto set = [&](int row, int col) {
    uint32_t bit = 1u << col;
    auto& r = collides_[static_cast<size_t>(row)];
    r = ignore ? (r & ~bit) : (r | bit);
  };
  set(a, b);
  set(b, a);
  ++t.version;
}

LayerMask PhysicsLayers::CollisionMask(int layer) {
  if (!InRange(layer)) return LayerMask::Nothing();
  return LayerMask(collides_[static_cast<size_t>(layer)]);
}

uint64_t PhysicsLayers::MatrixVersion() { return Table().version; }

void PhysicsLayers::Reset() {
  collides_ = FullMatrix();
  FillBuiltIn(Table());
}

}  // namespace Engine
