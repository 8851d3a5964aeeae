/*
 * Turns a spline and a cross-section into vertex-coloured meshes for the road, its finish stretch
 * and the surrounding grass. Frames samples the spline into rings, and a Writer sweeps flat strips
 * of the section along them, collecting vertices and indices until Build moves them into a mesh.
 * WriteSides serves both the road and the finish, so their curbs and edge lines match. The
 * spline's length must already be measured, since each builder takes its range from it. An empty
 * range gives a mesh without vertices, not a null pointer.
 */
#include "game/world/RoadMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// The road's frame at one distance. Beyond either end the path continues straight along
// the end's tangent, so grass can reach past the road.
struct Frame {
  Vector3 position;
  Vector3 right;
  Vector3 up;
  float v = 0;
};

Frame FrameAt(const Engine::Spline& spline, double d) {
  const double length = spline.Length();
  // The sample is taken at the clamped distance and then pushed along the tangent by the
  // overshoot: d = -5 gives the start point moved 5 units back, with the start's right and up
  // unchanged.
  Engine::SplineSample s = spline.EvaluateAtDistance(std::clamp(d, 0.0, length));
  Frame f;
  f.position = s.position;
  if (d < 0) f.position = f.position + s.tangent * static_cast<float>(d);
  if (d > length) f.position = f.position + s.tangent * static_cast<float>(d - length);
  f.right = s.Right();
  f.up = s.up;
  f.v = static_cast<float>(d);
  return f;
}

// Frames from `from` to `to` every `step` units, the last exactly at `to`.
std::vector<Frame> Frames(const Engine::Spline& spline, double from, double to, float step) {
  std::vector<Frame> frames;
  if (to <= from) return frames;
  step = std::max(step, 0.05f);
  // From 0 to 10.5 at step 1 this gives 11 intervals, with rings at 0 to 10 and one at 10.5, so
  // only the last interval is shorter. The small subtraction keeps a rounding error in the
  // quotient from adding a sliver at the end.
  const int intervals = std::max(1, static_cast<int>(std::ceil((to - from) / step - 1e-6)));
  frames.reserve(static_cast<size_t>(intervals) + 1);
  for (int i = 0; i < intervals; ++i) frames.push_back(FrameAt(spline, from + static_cast<double>(step) * i));
  frames.push_back(FrameAt(spline, to));
  return frames;
}

// A point of the cross-section (x across to the right, y up) and the way its face looks.
struct Edge {
  Vector2 a, b;
  Vector2 normal{0, 1};
};

class Writer {
 public:
  // The four arrays grow together, so one index fits them all. The texture coordinates are plain
  // distances: across from the centre line, and along the road.
  uint32_t Vertex(const Frame& f, Vector2 p, Vector2 n, const Color& c) {
    positions_.push_back(f.position + f.right * p.x + f.up * p.y);
    normals_.push_back((f.right * n.x + f.up * n.y).Normalized());
    colors_.push_back(c);
    uvs_.push_back({p.x, f.v});
    return static_cast<uint32_t>(positions_.size() - 1);
  }

  // Two triangles between rings, wound so that they face `want`.
  void Quad(uint32_t a0, uint32_t b0, uint32_t a1, uint32_t b1, const Vector3& want) {
    // The cross product is the normal of triangle a0, a1, b0. If it points away from `want`, both
    // triangles are written in reverse, which lets mirrored left and right strips share the same
    // code.
    Vector3 face = Vector3::Cross(positions_[a1] - positions_[a0], positions_[b0] - positions_[a0]);
    if (Vector3::Dot(face, want) >= 0) indices_.insert(indices_.end(), {a0, a1, b0, b0, a1, b1});
    else indices_.insert(indices_.end(), {a0, b0, a1, b0, b1, a1});
  }

  // One strip of the section along every frame in [first, last], sharing vertices.
  void Band(const std::vector<Frame>& frames, size_t first, size_t last, const Edge& e, const Color& c) {
    // Each call writes its own vertices, so neighbouring strips keep hard edges and unmixed
    // colours; only the rings inside one strip are shared. A range that is empty or runs past the
    // last ring writes nothing.
    if (last <= first || last >= frames.size()) return;
    uint32_t prevA = Vertex(frames[first], e.a, e.normal, c);
    uint32_t prevB = Vertex(frames[first], e.b, e.normal, c);
    for (size_t i = first + 1; i <= last; ++i) {
      uint32_t a = Vertex(frames[i], e.a, e.normal, c);
      uint32_t b = Vertex(frames[i], e.b, e.normal, c);
      Quad(prevA, prevB, a, b, normals_[prevA]);
      prevA = a;
      prevB = b;
    }
  }
  void Band(const std::vector<Frame>& frames, const Edge& e, const Color& c) {
    if (!frames.empty()) Band(frames, 0, frames.size() - 1, e, c);
  }

  std::shared_ptr<Engine::Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Engine::Mesh>(std::move(name));
    mesh->SetPositions(std::move(positions_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetColors(std::move(colors_));
    mesh->SetUvs(std::move(uvs_));
    mesh->SetIndices(std::move(indices_));
    return mesh;
  }

  void Reserve(size_t vertices) {
    positions_.reserve(vertices);
    normals_.reserve(vertices);
    colors_.reserve(vertices);
    uvs_.reserve(vertices);
    indices_.reserve(vertices * 3 / 2);
  }

 private:
  std::vector<Vector3> positions_, normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> indices_;
};

// Edge lines, shoulders and curbs: the same on the ordinary road and the finish stretch.
void WriteSides(Writer& w, const std::vector<Frame>& frames, const RoadShape& s) {
  // With the default shape the edge line runs from 2.28 to 2.4 and the shoulder from 2.4 to 2.5.
  // The asphalt stops at the same inner value, so the strips meet without overlapping.
  const float lineOuter = s.halfWidth - s.edgeLineInset;
  const float lineInner = lineOuter - s.edgeLineWidth;
  const float lift = s.paintLift;
  for (float side : {-1.0f, 1.0f}) {
    auto across = [&](float x) { return side * x; };
    // Shoulder between the edge line and the curb.
    Edge shoulder{{across(lineOuter), 0}, {across(s.halfWidth), 0}};
    w.Band(frames, shoulder, s.shoulder);
    Edge line{{across(lineInner), lift}, {across(lineOuter), lift}};
    w.Band(frames, line, s.paint);
  }
  // Curb blocks of alternating colour: a face toward the road, a top and a face toward
  // the grass.
  const float inner = s.halfWidth, outer = s.CurbOuter(), h = s.curbHeight, low = -s.groundDrop;
  // At least 1, since it divides the interval index below. With 2, intervals 0 and 1 take the
  // first colour and 2 and 3 the second, counted from the start of this mesh.
  const int every = std::max(1, s.curbIntervals);
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    const Color& c = ((i / static_cast<size_t>(every)) % 2 == 0) ? s.curbA : s.curbB;
    for (float side : {-1.0f, 1.0f}) {
      Edge faceIn{{side * inner, 0}, {side * inner, h}, {-side, 0}};
      Edge top{{side * inner, h}, {side * outer, h}, {0, 1}};
      // Reaches down past road level to the height of the grass, so the curb's outer side closes
      // against it.
      Edge faceOut{{side * outer, h}, {side * outer, low}, {side, 0}};
      w.Band(frames, i, i + 1, faceIn, c);
      w.Band(frames, i, i + 1, top, c);
      w.Band(frames, i, i + 1, faceOut, c);
    }
  }
}

}  // namespace

std::shared_ptr<Engine::Mesh> RoadMeshBuilder::BuildRoad(const Engine::Spline& spline, const RoadShape& s, double from,
                                                         double to) {
  Writer w;
  from = std::clamp(from, 0.0, spline.Length());
  // Needs the clamped `from` as its lower bound. A reversed range shrinks to nothing here and ends
  // in the empty mesh below.
  to = std::clamp(to, from, spline.Length());
  std::vector<Frame> frames = Frames(spline, from, to, s.ringStep);
  if (frames.size() < 2) return w.Build("Road");
  w.Reserve(frames.size() * 40);
  const float lineInner = s.halfWidth - s.edgeLineInset - s.edgeLineWidth;
  w.Band(frames, Edge{{-lineInner, 0}, {lineInner, 0}}, s.asphalt);
  WriteSides(w, frames, s);
  // Dashed lines halfway between the lane centres.
  const float half = s.dashWidth * 0.5f;
  // With 2 dash and 2 gap intervals the period is 4: intervals 0 and 1 are painted, 2 and 3
  // skipped. The minimum of 1 keeps the remainder defined when both counts are zero.
  const int period = std::max(1, s.dashIntervals + s.gapIntervals);
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    if (static_cast<int>(i % static_cast<size_t>(period)) >= s.dashIntervals) continue;
    for (float x : {-s.laneSpacing * 0.5f, s.laneSpacing * 0.5f})
      w.Band(frames, i, i + 1, Edge{{x - half, s.paintLift}, {x + half, s.paintLift}}, s.paint);
  }
  return w.Build("Road");
}

std::shared_ptr<Engine::Mesh> RoadMeshBuilder::BuildFinish(const Engine::Spline& spline, const RoadShape& s,
                                                           double from, double to) {
  Writer w;
  from = std::clamp(from, 0.0, spline.Length());
  to = std::clamp(to, from, spline.Length());
  std::vector<Frame> frames = Frames(spline, from, to, s.ringStep);
  if (frames.size() < 2) return w.Build("Finish");
  w.Reserve(frames.size() * 40 + 400);
  const float lineInner = s.halfWidth - s.edgeLineInset - s.edgeLineWidth;
  w.Band(frames, Edge{{-lineInner, 0}, {lineInner, 0}}, s.finishSurface);
  WriteSides(w, frames, s);
  // The checkered band across the whole asphalt, square cells.
  const int columns = std::max(2, s.checkerColumns);
  const float cell = 2.0f * s.halfWidth / static_cast<float>(columns);
  const double bandEnd = std::min(to, from + static_cast<double>(s.checkerLength));
  // With the defaults a cell is 5 / 8 = 0.625 wide, and the 3 unit band rounds from 4.8 to 5 rows
  // of 0.6 each, so whole rows fill the band and the cells stay nearly square.
  const int rows = std::max(1, static_cast<int>(std::lround((bandEnd - from) / cell)));
  std::vector<Frame> rowFrames = Frames(spline, from, bandEnd, static_cast<float>((bandEnd - from) / rows));
  // Twice the paint height, because the band also crosses the edge lines, which already lie at one
  // lift.
  const float lift = s.paintLift * 2.0f;
  for (size_t r = 0; r + 1 < rowFrames.size(); ++r)
    for (int c = 0; c < columns; ++c) {
      const float x0 = -s.halfWidth + cell * static_cast<float>(c);
      const Color& col = ((static_cast<int>(r) + c) % 2 == 0) ? s.checkerDark : s.checkerLight;
      w.Band(rowFrames, r, r + 1, Edge{{x0, lift}, {x0 + cell, lift}}, col);
    }
  return w.Build("Finish");
}

std::shared_ptr<Engine::Mesh> RoadMeshBuilder::BuildGround(const Engine::Spline& spline, const RoadShape& s) {
  Writer w;
  const double length = spline.Length();
  if (spline.Samples().size() < 2) return w.Build("Ground");
  const double from = -static_cast<double>(s.groundBefore), to = length + s.groundAfter;
  std::vector<Frame> frames = Frames(spline, from, to, s.groundRingStep);
  w.Reserve(frames.size() * 8 + 64);
  const float y = -s.groundDrop;
  // The outer edge stays at least one unit beyond the verge, even if the half-width is set
  // smaller.
  const float curb = s.CurbOuter(), verge = curb + s.vergeWidth, far = std::max(verge + 1.0f, s.groundHalfWidth);
  for (float side : {-1.0f, 1.0f}) {
    w.Band(frames, Edge{{side * curb, y}, {side * verge, y}}, s.verge);
    w.Band(frames, Edge{{side * verge, y}, {side * far, y}}, s.grass);
  }
  // Where there is no road, the grass covers the middle too.
  std::vector<Frame> before = Frames(spline, from, 0.0, s.groundRingStep);
  std::vector<Frame> after = Frames(spline, length, to, s.groundRingStep);
  w.Band(before, Edge{{-curb, y}, {curb, y}}, s.grass);
  w.Band(after, Edge{{-curb, y}, {curb, y}}, s.grass);
  return w.Build("Ground");
}

}  // namespace Korvo::Blockhaul
