#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of physics layers, one bit per layer (bit n = layer n). Converts to and from its
// bits so masks combine with | and & like plain integers.
struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }

  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
  }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1u) != 0; }

  // The layer's index, or -1 for a name the table does not hold.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names the table does not hold add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

// The project's layer table (up to 32 names) and which layer pairs interact. Both are
// process-wide settings; a new runtime puts back the built-in table with every pair
// interacting, so each test starts from the same settings.
class PhysicsLayers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kObstacle = 1;
  static constexpr int kPickup = 2;
  static constexpr int kGate = 3;
  static constexpr int kTruck = 4;
  static constexpr int kStone = 5;
  static constexpr int kFragment = 6;
  static constexpr int kFinish = 7;

  // Names a free layer and returns its index; an existing name returns its index.
  // Throws std::invalid_argument for an empty name and std::length_error when all
  // 32 layers are named.
  static int Add(std::string_view name);
  // Names (or renames) a layer at a fixed index; "" frees it.
  static void SetName(int layer, std::string_view name);

  // Whether colliders on these two layers interact (contacts and triggers). Inline: the
  // broad phase and the trigger pass ask it for every candidate pair.
  static bool Collides(int a, int b) {
    if (static_cast<unsigned>(a) >= static_cast<unsigned>(LayerMask::kLayerCount) ||
        static_cast<unsigned>(b) >= static_cast<unsigned>(LayerMask::kLayerCount))
      return false;
    return ((collides_[static_cast<size_t>(a)] >> b) & 1u) != 0;
  }
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The layers that layer `layer` interacts with.
  static LayerMask CollisionMask(int layer);
  // Bumped whenever the matrix changes, so cached pair decisions can be redone.
  static uint64_t MatrixVersion();

  // Back to the built-in table and a full matrix.
  static void Reset();

 private:
  // Row n: the layers layer n interacts with. Constant-initialised to the full matrix, so it
  // holds before any static initialiser runs.
  static constexpr std::array<uint32_t, LayerMask::kLayerCount> FullMatrix() {
    std::array<uint32_t, LayerMask::kLayerCount> rows{};
    for (auto& r : rows) r = 0xFFFFFFFFu;
    return rows;
  }
  static inline std::array<uint32_t, LayerMask::kLayerCount> collides_ = FullMatrix();
};

}  // namespace Engine
