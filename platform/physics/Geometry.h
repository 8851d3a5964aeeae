#pragma once
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Bounds.h"

namespace Engine {

// A collider's shape placed in the world: an oriented box or a sphere.
struct WorldShape {
  enum class Kind : uint8_t { Box, Sphere };
  Kind kind = Kind::Box;
  Vector3 center{};
  Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // unit, world
  Vector3 half{};      // box half extents along axis[0..2]
  float radius = 0;    // sphere
  Bounds bounds{};

  static WorldShape Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation);
  static WorldShape Sphere(const Vector3& center, float radius);
};

// Where two shapes touch. The normal points from the second shape toward the first, so
// moving the first shape by normal × depth separates them.
struct ContactPoint {
  Vector3 point{};
  Vector3 normal{0, 1, 0};
  float depth = 0;
};

namespace Geometry {

void UpdateBounds(WorldShape& s);
// Up to 8 contact points (boxes touching face to face give several), each with its own
// depth and the shared normal; 0 when the shapes do not overlap.
int ContactManifold(const WorldShape& a, const WorldShape& b, ContactPoint out[8]);
// Strictly overlapping: shapes that only touch do not overlap.
bool Overlaps(const WorldShape& a, const WorldShape& b);
// Overlap with the least-penetration direction; false when the shapes do not overlap.
bool Contact(const WorldShape& a, const WorldShape& b, ContactPoint& out);
// Nearest hit along a ray with unit direction within maxDistance. A ray that starts
// inside the shape does not hit it.
bool Raycast(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
             Vector3& normal);
// The point of the shape nearest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, const Vector3& p);
// The eight corners of a box shape.
void BoxCorners(const WorldShape& box, Vector3 out[8]);

}  // namespace Geometry
}  // namespace Engine
