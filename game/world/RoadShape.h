#pragma once
#include "platform/math/Color.h"

namespace Korvo::Blockhaul {

// The road's cross-section and paint, across the centre line (x to the right, y up, in
// world units): three lanes 1.55 apart with dashed lines between them and solid edge
// lines, raised curbs of alternating colour, and grass beside the road. The finish
// stretch gets its own surface colour with a checkered band where the finish gate stands.
struct RoadShape {
  float laneSpacing = 1.55f;
  // Asphalt from the centre line to the curb.
  float halfWidth = 2.5f;
  float curbWidth = 0.3f;
  float curbHeight = 0.08f;
  float edgeLineInset = 0.1f;
  float edgeLineWidth = 0.12f;
  float dashWidth = 0.1f;
  // Along the road the mesh is cut into intervals of `ringStep`: lane dashes cover
  // `dashIntervals` of them and leave `gapIntervals` free; curb blocks change colour
  // every `curbIntervals`.
  int dashIntervals = 2;
  int gapIntervals = 2;
  int curbIntervals = 1;
  // Paint lies a little above the asphalt so that it never fights with it.
  float paintLift = 0.004f;
  // The grass sits slightly below the road surface and reaches this far from the centre.
  float groundDrop = 0.03f;
  float groundHalfWidth = 36.0f;
  float vergeWidth = 1.4f;
  // Grass before the start and after the end of the road, along its end directions.
  float groundBefore = 40.0f;
  float groundAfter = 70.0f;
  // Along-road spacing of the mesh rings.
  float ringStep = 1.0f;
  float groundRingStep = 2.0f;
  // Finish stretch: the checkered band's length and cell size.
  float checkerLength = 3.0f;
  int checkerColumns = 8;

  Engine::Color asphalt = Engine::Color::FromBytes(78, 82, 96);
  Engine::Color shoulder = Engine::Color::FromBytes(96, 100, 112);
  Engine::Color paint = Engine::Color::FromBytes(242, 242, 236);
  Engine::Color curbA = Engine::Color::FromBytes(226, 62, 58);
  Engine::Color curbB = Engine::Color::FromBytes(244, 244, 240);
  Engine::Color verge = Engine::Color::FromBytes(150, 206, 104);
  Engine::Color grass = Engine::Color::FromBytes(112, 184, 88);
  Engine::Color finishSurface = Engine::Color::FromBytes(70, 120, 215);
  Engine::Color checkerDark = Engine::Color::FromBytes(30, 30, 36);
  Engine::Color checkerLight = Engine::Color::FromBytes(248, 248, 248);

  // Outer edge of the curb, where the grass begins.
  float CurbOuter() const { return halfWidth + curbWidth; }
};

}  // namespace Korvo::Blockhaul
