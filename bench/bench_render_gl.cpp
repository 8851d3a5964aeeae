// The game against a minimal OpenGL ES 3 program on this machine (Mesa's software
// rasteriser under a virtual display, two rasteriser threads), side by side in one run.
// Every window figure comes from paired runs of two processes with the same window
// settings: the shipped game binary (its own frame loop, presenting every frame) and a
// minimal program that draws a 20,000-triangle ground strip, 1,500 instanced cubes and
// 30 UI panels with text and presents every frame. The headless figures run the game in
// this process on the headless backends. Medians count only measured runs (each run's
// warm-up is left out). Run it under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_render_gl [--runs 5] [--game PATH]
// It prints each figure, its reference and the ratio, and marks figures over budget.
// --game-arg passes options to the game (e.g. --game-arg --quality --game-arg low),
// --only runs one window figure. On standard error it describes the headless frame's
// draws (BENCH_QUALITY=low|medium|high plans them at that level, BENCH_BATCHES=1 lists
// the batches).
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/assembly/GameRegistration.h"
#include "game/screens/MenuHUD.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/render/UIDrawList.h"

using namespace Engine;
using Engine::UI::UIDrawCommand;
using Engine::UI::UIDrawList;
using Engine::UI::UIVertex;
namespace fs = std::filesystem;

namespace {

// Sizes the matrix array and is the instance count of the cube draw, so the two cannot drift
// apart.
constexpr int kCubes = 1500;
constexpr float kFrame = 1.0f / 60.0f;

// On Linux the steady clock is one monotonic clock for the whole machine, so a time taken in a
// child process can be compared with one taken here. RunOnce relies on this when it subtracts its
// own start time from the child's first present.
double SteadyNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A grid of 30 columns and 50 rows, centred on x = 0. Dividing i by 30 as integers gives the row:
// cube 31 is column 1, row 1, so x = (1 - 14.5) * 0.45 = -6.075 and z = 2.9.
Vector3 CubePosition(int i) { return {(i % 30 - 14.5f) * 0.45f, 0.3f, 2.0f + (i / 30) * 0.9f}; }
Quaternion CubeSpin(int i, float t) { return Quaternion::Euler(0, t * 90.0f + static_cast<float>(i) * 7.0f, 0); }

// 30 panels, each a plain quad followed by its text, as a UI pass would hand them over.
void BuildUI(UIDrawList& ui, Font& font, int width, int height) {
  ui.Clear();
  std::vector<GlyphQuad> glyphs;
  // The layout numbers below are written for a window 540 wide; at 1080 they all double.
  float scale = static_cast<float>(width) / 540.0f;
  for (int i = 0; i < 30; ++i) {
    // Three columns and ten rows, with y growing upwards, so rows hang down from the window's
    // height. At 540x960 panel 4 is column 1, row 1: x0 = 10 + 175 = 185 and y0 = 960 - (60 + 88)
    // = 812.
    float x0 = (10 + (i % 3) * 175) * scale, y0 = static_cast<float>(height) - (60 + (i / 3) * 88) * scale;
    float x1 = x0 + 165 * scale, y1 = y0 + 48 * scale;
    // Adds one rectangle from its lower left (a, b) to its upper right (c, d). The lower corners
    // take uv1.y and the upper ones uv0.y, because image rows run downwards while y here runs
    // upwards.
    auto quad = [&](float a, float b, float c, float d, Vector2 uv0, Vector2 uv1, Color col) {
      // Indices count from the start of the shared vertex list, so the base must be read before
      // the four corners are added.
      auto base = static_cast<uint32_t>(ui.vertices.size());
      ui.vertices.push_back({{a, b}, {uv0.x, uv1.y}, col});
      ui.vertices.push_back({{c, b}, {uv1.x, uv1.y}, col});
      ui.vertices.push_back({{c, d}, {uv1.x, uv0.y}, col});
      ui.vertices.push_back({{a, d}, {uv0.x, uv0.y}, col});
      ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Each command names a range of the shared index list, so its start has to be noted before its
    // quads are appended.
    uint32_t first = static_cast<uint32_t>(ui.indices.size());
    quad(x0, y0, x1, y1, {0, 0}, {1, 1}, Color{0.1f, 0.15f, 0.3f, 0.8f});
    // A null texture marks a plain panel; Frame binds the white texel for it. Six indices are the
    // two triangles of one quad.
    ui.commands.push_back({nullptr, first, 6, {0, 0, 0, 0}});
    first = static_cast<uint32_t>(ui.indices.size());
    glyphs.clear();
    font.Layout("Coins " + std::to_string(1000 + i * 37), 30 * scale, TextAlignment::Left, TextAnchor::Middle, glyphs);
    // Glyph boxes are relative to the text's origin, which is put 12 units in from the panel's
    // left edge and on its horizontal midline.
    for (const GlyphQuad& g : glyphs)
      quad(x0 + 12 * scale + g.min.x, (y0 + y1) * 0.5f + g.min.y, x0 + 12 * scale + g.max.x, (y0 + y1) * 0.5f + g.max.y,
           g.uvMin, g.uvMax, Color::White());
    // The count is whatever the glyphs added since first, so a panel's whole text is a single
    // draw.
    ui.commands.push_back({font.Atlas().get(), first, static_cast<uint32_t>(ui.indices.size()) - first, {0, 0, 0, 0}});
  }
}

// ------------------------------------------------------------------ the minimal program

// The same lighting as the engine's (vertex colour, sky/ground ambient, a coloured sun),
// so the comparison measures the engine around the shader, not a different look.
const char* kMinimalMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = mat3(aModel) * aNormal;
  vColor = uColor * aColor;
  gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";
// The ambient term blends by how far the normal points up: n.y = 1 gives the sky colour, -1 the
// ground colour and 0 an even mix. uLightDir is the way the light travels, hence the minus sign in
// the dot product.
const char* kMinimalMeshFs = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float d = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  fragColor = vec4(vColor.rgb * (ambient + uLightColor * d), vColor.a);
}
)";
// Maps pixels to clip space: in a 540 wide window x = 0 becomes -1, 270 becomes 0 and 540 becomes
// 1. Since y is not flipped, pixel 0 is the bottom edge.
const char* kMinimalUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Both plain panels and text go through this one shader; with the white texel bound the product is
// just the vertex colour.
const char* kMinimalUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Compiles both stages and links them into a program, which the caller then owns. Needs a current
// GL context.
GLuint Program(const char* vs, const char* fs) {
  auto compile = [](GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint p = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once no program holds it, so the linked
  // program is unaffected.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

// Plain GL names with no destructor: they last as long as the window's context.
struct MinimalMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

// Copies an engine mesh into GL buffers and records the whole attribute setup in a vertex array,
// so that Frame only has to bind that array. Locations 0 to 2 advance per vertex, 4 to 7 per
// instance from instanceVbo. That buffer may still be empty here; it only has to hold matrices by
// the time of the draw.
MinimalMesh Upload(const Mesh& m, GLuint instanceVbo) {
  MinimalMesh g;
  // 12 + 12 + 4 = 28 bytes with no padding; the attribute offsets 12 and 24 below depend on this
  // order.
  struct V {
    float p[3], n[3];
    uint8_t c[4];
  };
  std::vector<V> v;
  for (int i = 0; i < m.VertexCount(); ++i) {
    const Vector3& p = m.Positions()[i];
    const Vector3& n = m.Normals()[i];
    // White vertices leave the tint to uColor alone, while the shader still does the
    // multiplication by vertex colour.
    v.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {255, 255, 255, 255}});
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(V)), v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(24));
  glGenBuffers(1, &g.ibo);
  // The element buffer binding is part of the vertex array's state, so it must be made while g.vao
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.Indices().size() * 4), m.Indices().data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(m.Indices().size());
  // An attribute remembers the array buffer bound when its pointer is set. Switching here leaves
  // attributes 0 to 2 on the vertex buffer and puts the next ones on the instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // A mat4 attribute takes four consecutive locations, one per column: 16 bytes each, 64 from one
  // matrix to the next. The divisor of 1 moves to the next matrix once per instance instead of
  // once per vertex.
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(static_cast<uintptr_t>(c * 16)));
    glVertexAttribDivisor(4 + c, 1);
  }
  // Unbound so that later element buffer bindings cannot change this mesh's recorded state.
  glBindVertexArray(0);
  return g;
}


// Everything the minimal program draws. Build has to succeed once on the current context before
// Frame is called; the UI geometry and the camera are fixed from then on, and only the cubes'
// matrices change.
struct MinimalScene {
  int width = 0, height = 0;
  GLuint meshProgram = 0, uiProgram = 0;
  GLuint cubeInstances = 0, groundInstance = 0;
  MinimalMesh cube, ground;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0, atlas = 0, white = 0;
  UIDrawList ui;
  std::shared_ptr<Font> font;
  Matrix4x4 viewProj;
  std::vector<Matrix4x4> matrices = std::vector<Matrix4x4>(kCubes);
  float time = 0;

  // Returns false when the font cannot be loaded or GL has recorded an error; the caller then
  // skips the frame loop and exits with a failure code.
  bool Build(int w, int h, const std::string& dataDir) {
    width = w;
    height = h;
    meshProgram = Program(kMinimalMeshVs, kMinimalMeshFs);
    uiProgram = Program(kMinimalUiVs, kMinimalUiFs);
    glGenBuffers(1, &cubeInstances);
    glGenBuffers(1, &groundInstance);
    Matrix4x4 identity;
    glBindBuffer(GL_ARRAY_BUFFER, groundInstance);
    // The ground uses the same instanced shader as the cubes, so it needs a model matrix of its
    // own: 16 floats, 64 bytes.
    glBufferData(GL_ARRAY_BUFFER, 64, identity.m, GL_STATIC_DRAW);
    cube = Upload(*MeshBuilders::Box({0.3f, 0.3f, 0.3f}), cubeInstances);
    // 10 by 1,000 cells of two triangles each give the 20,000 triangles of the strip.
    ground = Upload(*MeshBuilders::Plane(12, 400, 10, 1000), groundInstance);

    Vector3 eye{0, 9, -8};
    Quaternion look = Quaternion::LookRotation((Vector3{0, 0, 14} - eye).Normalized());
    // The view matrix undoes the camera's pose. Rotating by the inverse and shifting by inv * -eye
    // sends a point p to inv * (p - eye), so the eye itself lands on the origin.
    Quaternion inv = Quaternion::Inverse(look);
    viewProj = Matrix4x4::Perspective(60, static_cast<float>(w) / static_cast<float>(h), 0.3f, 300) *
               Matrix4x4::TRS(inv * -eye, inv, Vector3::One());

    std::string error;
    Resources::SetDataDirectory(dataDir);
    font = Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage, &error);
    if (!font) {
      std::fprintf(stderr, "minimal program: %s\n", error.c_str());
      return false;
    }
    // Laid out once for this window size, before the UI buffers are filled from it below; the
    // panels do not follow a later resize.
    BuildUI(ui, *font, w, h);
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    const Image& a = *font->Atlas();
    const std::vector<uint8_t> rgba = a.ToRgba8();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.Width(), a.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps. Without this
    // line the texture would be incomplete and the text would not show. The same holds for the
    // white texel below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UIVertex)), ui.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The offsets 0, 8 and 16 mirror UIVertex: two floats of position, two of texture coordinate,
    // four of colour. A change to that struct has to be followed here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(16));
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * 4), ui.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  // Draws one frame into the window's back buffer, setting the state for each of its two passes
  // again; the caller swaps. The opaque meshes come first and the blended UI goes on top.
  void Frame() {
    // Time advances by a fixed step, not by the clock, so the scene at frame n is the same however
    // fast the machine runs. The cubes turn by 90 / 60 = 1.5 per frame.
    time += kFrame;
    for (int i = 0; i < kCubes; ++i) matrices[i] = Matrix4x4::TRS(CubePosition(i), CubeSpin(i, time), Vector3::One());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The meshes are wound clockwise, while GL takes counter-clockwise as the front by default.
    // Without this the culling would drop the faces that should be seen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uViewProj"), 1, GL_FALSE, viewProj.m);
    // The direction in which the sunlight travels; the fragment shader negates it.
    Vector3 L = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
    glUniform3f(glGetUniformLocation(meshProgram, "uLightDir"), L.x, L.y, L.z);
    // The ambient and sun colours are read from the engine's own default objects, so a change to
    // those defaults reaches this program too.
    const RenderSettings defaults;
    const Color sun = Light().GetColor();
    glUniform3f(glGetUniformLocation(meshProgram, "uLightColor"), sun.r, sun.g, sun.b);
    glUniform3f(glGetUniformLocation(meshProgram, "uSky"), defaults.ambientSkyColor.r, defaults.ambientSkyColor.g,
                defaults.ambientSkyColor.b);
    glUniform3f(glGetUniformLocation(meshProgram, "uGround"), defaults.ambientGroundColor.r,
                defaults.ambientGroundColor.g, defaults.ambientGroundColor.b);
    GLint colorLoc = glGetUniformLocation(meshProgram, "uColor");
    glBindBuffer(GL_ARRAY_BUFFER, cubeInstances);
    // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
    // the previous frame's draw to finish with the old one. The vertex array refers to the buffer
    // by name, so it picks up the new contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * 64), matrices.data(), GL_STREAM_DRAW);
    glUniform4f(colorLoc, 250 / 255.0f, 190 / 255.0f, 60 / 255.0f, 1);
    glBindVertexArray(cube.vao);
    glDrawElementsInstanced(GL_TRIANGLES, cube.count, GL_UNSIGNED_INT, nullptr, kCubes);
    glUniform4f(colorLoc, 80 / 255.0f, 85 / 255.0f, 95 / 255.0f, 1);
    glBindVertexArray(ground.vao);
    // One instance, but still an instanced call, since the model matrix comes from the
    // per-instance attributes.
    glDrawElementsInstanced(GL_TRIANGLES, ground.count, GL_UNSIGNED_INT, nullptr, 1);

    // Without a depth test the draw order decides what is on top, so each panel has to come before
    // its text, as BuildUI queues them.
    glDisable(GL_DEPTH_TEST);
    // The UI quads run lower left, lower right, upper right, which is counter-clockwise. With
    // clockwise fronts they would all be culled as back faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uSize"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(uiVao);
    for (const UIDrawCommand& c : ui.commands) {
      // The command's texture serves only as a flag: the font atlas is the sole texture BuildUI
      // hands over, and it was uploaded as atlas.
      glBindTexture(GL_TEXTURE_2D, c.texture ? atlas : white);
      // The offset is in bytes and an index has four, so a command starting at index 6 reads from
      // byte 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
    }
    glBindVertexArray(0);
  }
};

// Written by the SIGTERM handler and polled by the frame loop; this is the type the language lets
// a handler write.
volatile std::sig_atomic_t g_stop = 0;

// The minimal program in a window: the same window hints as the game's (GLES 3 through
// EGL, the same size and swap interval, no multisampling), 60 fps cap with vsync as the
// game holds it, and the same frame report.
int RunMinimalWindow(int width, int height, bool vsync, const std::string& report, const std::string& dataDir) {
  // RunOnce stops its children with SIGTERM. Its default action would kill the process before the
  // report is written, and the run would count as failed.
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  // Exit code 3 means that the window or the scene could not be set up, 4 that the report could
  // not be written. RunOnce discards a run with any code other than 0.
  if (!glfwInit()) return 3;
  // Hints apply to windows created afterwards, so they must all come before glfwCreateWindow.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  GLFWwindow* window = glfwCreateWindow(width, height, "minimal", nullptr, nullptr);
  if (!window) return 3;
  glfwMakeContextCurrent(window);
  // The swap interval belongs to the current context, so the context has to be made current first.
  glfwSwapInterval(vsync ? 1 : 0);
  int code = 0;
  {
    // The inner block ends the scene's life before the window and its context are destroyed.
    MinimalScene scene;
    if (!scene.Build(width, height, dataDir)) code = 3;
    FrameTimeline timeline;
    // Room for 4,096 frames up front, so that growing the list does not disturb the earlier ones.
    timeline.frames.reserve(4096);
    auto next = std::chrono::steady_clock::now();
    auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60));
    while (code == 0 && !g_stop && !glfwWindowShouldClose(window)) {
      glfwPollEvents();
      scene.Frame();
      glfwSwapBuffers(window);
      if (vsync) {
        // Deadlines are added up rather than slept relative to now, so small delays do not build
        // up. At 16.7 ms a frame, being 5 ms late skips the sleep and the next frames catch up;
        // being 40 ms late restarts from now, which avoids a burst of hurried frames.
        next += frame;
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else if (now - next > frame) next = now;
      }
      // User plus system time of the whole process, all threads included, counted since it
      // started. RunOnce uses only differences between frames.
      rusage u{};
      getrusage(RUSAGE_SELF, &u);
      timeline.frames.push_back({SteadyNow(), static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                                                  static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6});
    }
    std::string error;
    if (!report.empty() && !timeline.Write(report, error)) code = 4;
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return code;
}

// ------------------------------------------------------------------ paired window runs

struct RunResult {
  // Set as the last step of RunOnce. The other fields may be partly filled while this is still
  // false, so they count only when it is true.
  bool ok = false;
  double startToFirstSwap = 0;  // seconds from the process start to its first present
  double fps = 0;               // over the measured window
  double cpuPercent = 0;        // of one core, over the measured window
  double peakRssMiB = 0;
};

// The two times start at different moments: seconds runs from the launch, warmup from the first
// present. With 5 and 2, a program that needs 0.5 s to present leaves about 2.5 s to measure.
struct RunSpec {
  std::vector<std::string> args;  // argv, [0] is the program
  double seconds = 5;             // how long the process runs before it is asked to stop
  double warmup = 2;              // left out of the figures, from the first present
};

// Runs one program to its time limit, asks it to stop and works out its figures from the frame
// report it leaves. The caller must already have put the report's path among the arguments.
RunResult RunOnce(const RunSpec& job, const std::string& report) {
  RunResult r;
  // A report left by the previous run would otherwise be read as this one's if the child wrote
  // none.
  fs::remove(report);
  // Taken before the fork, so that creating and loading the process counts towards the start-up
  // time.
  double start = SteadyNow();
  pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    // The child's output is dropped to keep the printed table clean.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : job.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or be written twice.
    _exit(127);
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(job.seconds);
  int status = 0;
  rusage usage{};
  bool exited = false;
  while (std::chrono::steady_clock::now() < until) {
    // With WNOHANG the call returns 0 while the child still runs, so a program that ends early is
    // noticed within about 20 ms. It also collects the child's resource usage, which can be had
    // only once.
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!exited) {
    kill(pid, SIGTERM);
    wait4(pid, &status, 0, &usage);
  }
  // Only a normal exit with code 0 counts; a child killed by a signal fails the first test.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_render_gl: '%s' failed (status %d)\n", job.args[0].c_str(), status);
    return r;
  }
  // Linux gives ru_maxrss in KiB.
  r.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::ifstream in(report);
  std::string word;
  double firstPresent = 0;
  std::vector<std::pair<double, double>> frames;
  // Reads the report word by word: first_present is followed by one time, frame by a wall time and
  // a CPU time. Other words are skipped.
  while (in >> word) {
    if (word == "first_present") in >> firstPresent;
    else if (word == "frame") {
      double w = 0, c = 0;
      in >> w >> c;
      frames.emplace_back(w, c);
    }
  }
  if (frames.empty()) return r;
  r.startToFirstSwap = firstPresent - start;
  // The measured window opens at the first frame that is at least warmup seconds after the first
  // present.
  auto from = std::find_if(frames.begin(), frames.end(), [&](auto& f) { return f.first >= firstPresent + job.warmup; });
  if (std::distance(from, frames.end()) < 3) {
    std::fprintf(stderr, "bench_render_gl: '%s' drew too few frames to measure\n", job.args[0].c_str());
    return r;
  }
  double wall = frames.back().first - from->first;
  // n frames enclose n - 1 intervals: 181 frames from first to last over 3 s are 60 fps.
  r.fps = static_cast<double>(std::distance(from, frames.end()) - 1) / wall;
  // Both CPU times are running totals, so 0.6 s used over a 3 s window is 20 %. Several busy
  // threads can take it past 100.
  r.cpuPercent = (frames.back().second - from->second) / wall * 100.0;
  r.ok = true;
  return r;
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, {1, 2, 3, 4} gives 2.5, and an empty list
// gives 0, which callers must tell apart from a real figure.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Holds only the runs that succeeded, so the two lists can differ in length. The member pointer
// picks the figure, and each figure has its own median, which may come from a different run than
// the next one's.
struct Paired {
  std::vector<RunResult> game, minimal;
  double Game(double RunResult::*field) const {
    std::vector<double> v;
    for (auto& r : game) v.push_back(r.*field);
    return Median(v);
  }
  double Minimal(double RunResult::*field) const {
    std::vector<double> v;
    for (auto& r : minimal) v.push_back(r.*field);
    return Median(v);
  }
};

// Alternates which of the two goes first, so that neither always runs on a warmer machine.
Paired RunPairs(const RunSpec& game, const RunSpec& minimal, int runs, const std::string& tmp) {
  Paired p;
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      // For even i the game goes first, for odd i the minimal program: i = 1, k = 0 compares true
      // with false and gives the minimal program its turn.
      bool gameTurn = (k == 0) == (i % 2 == 0);
      RunSpec job = gameTurn ? game : minimal;
      std::string report = tmp + "/report.txt";
      if (gameTurn) {
        // Every game run starts from a new player (the first level at the menu).
        std::string save = tmp + "/save" + std::to_string(i);
        fs::remove_all(save);
        job.args.insert(job.args.end(), {"--save-dir", save});
      }
      job.args.insert(job.args.end(), {"--frame-report", report});
      RunResult r = RunOnce(job, report);
      // A failed run is left out, not repeated; the run count in the printed row shows how many
      // remain.
      if (r.ok) (gameTurn ? p.game : p.minimal).push_back(r);
    }
  }
  return p;
}

void PrintRow(const char* figure, double game, double reference, const char* unit, double ratio, const char* ratioText,
              const char* budget, bool ok, size_t runs) {
  std::printf("%-40s %9.2f %-4s %9.2f %-4s %9s  %-14s %s (%zu runs)\n", figure, game, unit, reference, unit, ratioText,
              budget, ok ? "ok" : "OVER BUDGET", runs);
  (void)ratio;
}

// Takes a ratio, not a percentage: 0.934 prints as "93 %".
std::string Percent(double r) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f %%", r * 100.0);
  return b;
}
std::string Times(double r) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2fx", r);
  return b;
}
// The sign is printed for increases too: 3.2 gives "+3.2 MiB".
std::string Plus(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%+.1f MiB", d);
  return b;
}

// ------------------------------------------------------------------ headless frames

// The game on the headless backends in this process: mean frame time at the menu, and
// driving after the play button, over measured frames only.
bool describe_ = true;
// Mean microseconds of n frames.
double StepFrames(Runtime& runtime, IBackend& backend, int n) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) runtime.Step(backend.FrameDelta());
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}
// The measured loops have names of their own, so a profiler can count only them:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredDrivingFrames*' bench_render_gl --headless-only --runs 1
// (g++ would otherwise fold the two identical functions into one.)
#if defined(__clang__)
#define BH_MEASURED [[gnu::noinline]]
#else
#define BH_MEASURED [[gnu::noipa]]
#endif
BH_MEASURED double MeasuredMenuFrames(Runtime& runtime, IBackend& backend, int n) {
  return StepFrames(runtime, backend, n);
}
BH_MEASURED double MeasuredDrivingFrames(Runtime& runtime, IBackend& backend, int n) {
  return StepFrames(runtime, backend, n);
}
// Plays from a fresh save to the menu and on into the level, measuring both. Returns false if the
// game does not register, the play button cannot be pressed, or the menu is still visible after
// the press; the driving figure is then not set.
bool HeadlessFrame(const std::string& dataDir, const std::string& saveDir, double& menuMicros, double& drivingMicros) {
  Resources::SetDataDirectory(dataDir);
  fs::remove_all(saveDir);
  Application::SetSaveDirectory(saveDir);
  auto backend = MakeHeadlessBackend(false);
  BackendOptions bo;
  std::string why;
  backend->Initialize(bo, why);
  // Declared after the backend, so it is destroyed first and the backend outlives the runtime
  // attached to it.
  Runtime runtime;
  backend->Attach(runtime);
  if (Korvo::Blockhaul::RegisterGame(runtime) != 0) return false;
  runtime.LoadSceneNow(0);
  auto frames = [&](int n) { return StepFrames(runtime, *backend, n); };
  auto describe = [&](const char* what) {
    if (const char* q = std::getenv("BENCH_QUALITY"))
      if (auto setting = ParseQualitySetting(q); setting && *setting != QualitySetting::Auto)
        runtime.System<RenderSystem>().SetQuality(static_cast<RenderQuality>(*setting));
    const RenderStats& st = runtime.System<RenderSystem>().Stats();
    int shadowTris = 0;
    const RenderFrame& f = runtime.System<RenderSystem>().LastFrame();
    // Triangles per mesh times its copies: a mesh of 36 indices drawn 10 times counts 36 / 3 * 10
    // = 120.
    for (const DrawBatch& b : f.shadowCasters) shadowTris += static_cast<int>(b.mesh->Indices().size() / 3 * b.instanceCount);
    std::fprintf(stderr, "%s: %d draws, %d triangles (%d into the shadow map), %d batches, %d instances, %d UI draws\n",
                 what, st.drawCalls, st.triangles, shadowTris, st.batches, st.instances, st.uiDrawCalls);
    if (std::getenv("BENCH_BATCHES"))
      for (const DrawBatch& b : f.opaque)
        std::fprintf(stderr, "  batch %s: %zu tris x %u\n", b.mesh->Name().c_str(), b.mesh->Indices().size() / 3, b.instanceCount);
  };
  // Unmeasured frames, to let the menu settle before the 1,200 that count.
  frames(180);
  menuMicros = MeasuredMenuFrames(runtime, *backend, 1200);
  // Described after the measurement, so the printing is not part of the figure.
  if (describe_) describe("menu");
  auto* menu = FindObjectOfType<Korvo::Blockhaul::MenuHUD>();
  UI::Button* play = menu ? menu->PlayButton() : nullptr;
  if (!play || !play->IsInteractable() || !menu->Visibility()) return false;
  play->Press();
  frames(2);
  // A menu that has gone two frames after the press shows that the press took effect; otherwise
  // the driving figure would really be measured at the menu.
  if (menu->Visibility()) return false;
  frames(240);  // the start delay
  drivingMicros = MeasuredDrivingFrames(runtime, *backend, 600);
  if (describe_) describe("driving");
  return true;
}

// The folder of the running binary, independent of the working directory. Where the link cannot be
// read it falls back to the current folder.
std::string SelfDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

// One binary plays two parts: with --minimal-window first it is the child that draws the minimal
// scene, otherwise the parent that starts both programs and judges them. The thread count set
// below is inherited by the children and yields to a value already in the environment.
int main(int argc, char** argv) {
  // The software rasteriser's thread count must be set before the first context.
  setenv("LP_NUM_THREADS", "2", 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dataDir = BLOCKHAUL_SOURCE_DATA_DIR;
  if (!args.empty() && args[0] == "--minimal-window") {
    int w = 540, h = 960;
    bool vsync = true;
    std::string report;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--size" && i + 1 < args.size()) std::sscanf(args[++i].c_str(), "%dx%d", &w, &h);
      else if (args[i] == "--no-vsync") vsync = false;
      else if (args[i] == "--frame-report" && i + 1 < args.size()) report = args[++i];
    }
    return RunMinimalWindow(w, h, vsync, report, dataDir);
  }
  int runs = 5;
  std::string game = SelfDir() + "/../app/blockhaul";
  bool windows = true, headless = true;
  std::vector<std::string> gameArgs;
  std::string only;  // one window figure: menu, driving, large or capped
  for (size_t i = 0; i < args.size(); ++i) {
    // Text that is not a number reads as 0 and is raised to one run. An option missing its value
    // matches none of these branches and ends in the usage message.
    if (args[i] == "--runs" && i + 1 < args.size()) runs = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--game-arg" && i + 1 < args.size()) gameArgs.push_back(args[++i]);
    else if (args[i] == "--only" && i + 1 < args.size()) only = args[++i];
    else if (args[i] == "--game" && i + 1 < args.size()) game = args[++i];
    else if (args[i] == "--headless-only") windows = false;
    else if (args[i] == "--window-only") headless = false;
    else {
      std::fprintf(stderr,
                   "usage: bench_render_gl [--runs N] [--game PATH] [--game-arg ARG]... [--only menu|driving|large|capped]\n"
                   "                       [--headless-only | --window-only]\n");
      return 2;
    }
  }
  // The process id keeps two benchmarks running at once out of each other's reports and saves.
  std::string tmp = (fs::temp_directory_path() / ("bench_render_gl." + std::to_string(getpid()))).string();
  fs::create_directories(tmp);
  std::string self = SelfDir() + "/bench_render_gl";
  const char* display = std::getenv("DISPLAY");
  // Without a display only the window figures are dropped; the headless ones still run and decide
  // the exit code.
  if (windows && !(display && *display)) {
    std::fprintf(stderr, "bench_render_gl: no display for the window figures (run it under xvfb-run)\n");
    windows = false;
  }
  std::printf("%-40s %14s %14s %9s  %-14s\n", "figure", "the game", "minimal", "ratio", "budget");
  int over = 0;
  if (windows) {
    // extra goes to both programs so that their size and vsync match, while gameArgs reaches the
    // game alone.
    auto pair = [&](std::vector<std::string> extra, bool play, double seconds, double warmup) {
      RunSpec g{{game, "--data", dataDir}, seconds, warmup};
      g.args.insert(g.args.end(), extra.begin(), extra.end());
      g.args.insert(g.args.end(), gameArgs.begin(), gameArgs.end());
      if (play) g.args.push_back("--autoplay");
      // The minimal scene has no menu to leave, so a driving comparison does not need the game's
      // long warm-up and it keeps its 5 s run.
      RunSpec m{{self, "--minimal-window"}, play ? 5.0 : seconds, 2.0};
      m.args.insert(m.args.end(), extra.begin(), extra.end());
      return RunPairs(g, m, runs, tmp);
    };
    auto fpsRow = [&](const char* name, const Paired& p) {
      double g = p.Game(&RunResult::fps), m = p.Minimal(&RunResult::fps);
      // If no minimal run succeeded the median is 0 and the figure counts as over budget.
      // Otherwise a reference of 50 fps asks for at least 45 from the game.
      bool ok = m > 0 && g >= 0.9 * m;
      over += !ok;
      PrintRow(name, g, m, "fps", 0, Percent(m > 0 ? g / m : 0).c_str(), ">= 90 %", ok, std::min(p.game.size(), p.minimal.size()));
    };
    auto want = [&](const char* figure) { return only.empty() || only == figure; };
    if (want("menu")) {
    Paired menu = pair({"--size", "540x960", "--no-vsync"}, false, 5, 2);
    fpsRow("fps at the menu, 540x960, no vsync", menu);
    {
      double g = menu.Game(&RunResult::startToFirstSwap), m = menu.Minimal(&RunResult::startToFirstSwap);
      bool ok = m > 0 && g <= 1.2 * m;
      over += !ok;
      PrintRow("start -> first buffer swap (s)", g, m, "s", 0, Times(m > 0 ? g / m : 0).c_str(), "<= 1.2x", ok,
               std::min(menu.game.size(), menu.minimal.size()));
    }
    }
    // The 7 s warm-up leaves the menu and the start of the level out of the driving figure, with
    // about 4 s left to measure.
    if (want("driving")) fpsRow("fps driving, 540x960, no vsync", pair({"--size", "540x960", "--no-vsync"}, true, 11, 7));
    if (want("large")) fpsRow("fps at the menu, 1080x1920, no vsync", pair({"--size", "1080x1920", "--no-vsync"}, false, 6, 2.5));
    if (want("capped")) {
    Paired capped = pair({"--size", "540x960"}, false, 5, 2);
      double g = capped.Game(&RunResult::peakRssMiB), m = capped.Minimal(&RunResult::peakRssMiB);
      // The allowance is 16 million bytes; divided by 1,048,576 it is the 15.3 MiB shown in the
      // row.
      bool ok = g - m <= 16.0 * 1e6 / (1024.0 * 1024.0);
      over += !ok;
      PrintRow("peak RSS at the menu, windowed (MiB)", g, m, "MiB", 0, Plus(g - m).c_str(), "<= +15.3 MiB", ok,
               std::min(capped.game.size(), capped.minimal.size()));
      double gc = capped.Game(&RunResult::cpuPercent), mc = capped.Minimal(&RunResult::cpuPercent);
      double gf = capped.Game(&RunResult::fps), mf = capped.Minimal(&RunResult::fps);
      // CPU use passes up to 5 % above the reference, but only together with the frame rate: a
      // game that draws fewer frames would also use less CPU.
      bool cpuOk = gc <= mc * 1.05 && gf >= 0.9 * mf;
      over += !cpuOk;
      char name[96];
      // The doubled percent sign becomes a single one here; PrintRow prints the name as plain
      // text.
      std::snprintf(name, sizeof name, "CPU at the menu, 60 fps cap (%% core)");
      PrintRow(name, gc, mc, "%", 0, Percent(mc > 0 ? gc / mc : 0).c_str(), "<= 100 %", cpuOk,
               std::min(capped.game.size(), capped.minimal.size()));
      // For information: a low frame rate is already counted through cpuOk, so this row does not
      // add to over.
      PrintRow("  frame rate of those runs", gf, mf, "fps", 0, Percent(mf > 0 ? gf / mf : 0).c_str(), ">= 90 %",
               gf >= 0.9 * mf, std::min(capped.game.size(), capped.minimal.size()));
    }
  }
  if (headless) {
    std::vector<double> menu, driving;
    Log::SetConsoleEnabled(false);
    for (int i = 0; i < runs; ++i) {
      double m = 0, d = 0;
      if (!HeadlessFrame(dataDir, tmp + "/headless", m, d)) {
        std::fprintf(stderr, "bench_render_gl: the headless game did not reach the level\n");
        break;
      }
      // Later runs draw the same scenes, so only the first successful one describes them.
      describe_ = false;
      menu.push_back(m);
      driving.push_back(d);
    }
    for (auto [name, v] : {std::pair{"headless frame at the menu (us)", &menu}, std::pair{"headless frame driving (us)", &driving}}) {
      double g = Median(*v);
      // An empty list has a median of 0, which would pass the limit, so at least one successful
      // run is required.
      bool ok = !v->empty() && g <= 16.0;
      over += !ok;
      // There is no second program to compare with here, so the reference column shows the budget
      // itself.
      PrintRow(name, g, 16.0, "us", 0, Percent(g / 16.0).c_str(), "<= 16 us", ok, v->size());
    }
  }
  fs::remove_all(tmp);
  // One or more figures over budget make the exit code 1, so a script can act on it; 2 is kept for
  // wrong usage.
  return over == 0 ? 0 : 1;
}
