#pragma once

namespace Engine {

// What one frame drew (or, without a GPU, would have drawn).
struct RenderStats {
  int drawCalls = 0;        // every draw of every pass: sky, shadow, scene, effects, UI
  int triangles = 0;        // triangles submitted, all passes
  int instances = 0;        // mesh copies drawn in the scene pass
  int batches = 0;          // instanced scene draws (opaque and blended meshes)
  int shadowDrawCalls = 0;  // draws into the shadow map
  int visibleObjects = 0;   // mesh copies inside the camera's view
  int culledObjects = 0;    // mesh copies skipped as outside it
  int particles = 0;
  int glyphs = 0;           // world-text characters
  int uiDrawCalls = 0;
  int uiTriangles = 0;
};

}  // namespace Engine
