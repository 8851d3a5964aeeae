// Frames per second of the renderer on the GPU (Mesa's software rasteriser on CI, held to
// two threads with LP_NUM_THREADS=2), against a minimal OpenGL ES 3 program that draws
// the same geometry with no engine around it. The scene: 1,500 spinning cubes (one
// material, so one instanced draw), a 20,000-triangle ground strip and 30 UI panels with
// text. Both draw offscreen at the same size with vsync out of the picture; each frame
// ends with glFinish so the GPU's work is counted. Budget: engine ≥ 90 % of minimal.
// On a shared machine run it as
//   bench_render_gl --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and read the summary line, which compares the medians.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLRenderDevice.h"
#include "platform/render/gl/OffscreenContext.h"
#include "platform/time/Time.h"
#include "platform/ui/UIDrawList.h"

using namespace Engine;
using Engine::UI::UIDrawCommand;
using Engine::UI::UIDrawList;
using Engine::UI::UIVertex;

namespace {

constexpr int kCubes = 1500;
constexpr float kFrame = 1.0f / 60.0f;

OffscreenContext* Context() {
  static std::unique_ptr<OffscreenContext> ctx = [] {
    std::string error;
    auto c = OffscreenContext::Create(error);
    if (!c) std::fprintf(stderr, "bench_render_gl: no OpenGL ES 3 context: %s\n", error.c_str());
    else std::fprintf(stderr, "bench_render_gl: %s\n", c->Description().c_str());
    return c;
  }();
  return ctx.get();
}

Vector3 CubePosition(int i) { return {(i % 30 - 14.5f) * 0.45f, 0.3f, 2.0f + (i / 30) * 0.9f}; }
Quaternion CubeSpin(int i, float t) { return Quaternion::Euler(0, t * 90.0f + static_cast<float>(i) * 7.0f, 0); }

// 30 panels, each a plain rounded-looking quad followed by its text, as a UI pass would
// hand them over: 60 draws.
void BuildUI(UIDrawList& ui, Font& font, int width, int height) {
  ui.Clear();
  std::vector<GlyphQuad> glyphs;
  float scale = static_cast<float>(width) / 540.0f;
  for (int i = 0; i < 30; ++i) {
    float x0 = (10 + (i % 3) * 175) * scale, y0 = static_cast<float>(height) - (60 + (i / 3) * 88) * scale;
    float x1 = x0 + 165 * scale, y1 = y0 + 48 * scale;
    auto quad = [&](float a, float b, float c, float d, Vector2 uv0, Vector2 uv1, Color col) {
      auto base = static_cast<uint32_t>(ui.vertices.size());
      ui.vertices.push_back({{a, b}, {uv0.x, uv1.y}, col});
      ui.vertices.push_back({{c, b}, {uv1.x, uv1.y}, col});
      ui.vertices.push_back({{c, d}, {uv1.x, uv0.y}, col});
      ui.vertices.push_back({{a, d}, {uv0.x, uv0.y}, col});
      ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    uint32_t first = static_cast<uint32_t>(ui.indices.size());
    quad(x0, y0, x1, y1, {0, 0}, {1, 1}, Color{0.1f, 0.15f, 0.3f, 0.8f});
    ui.commands.push_back({nullptr, first, 6, {0, 0, 0, 0}});
    first = static_cast<uint32_t>(ui.indices.size());
    glyphs.clear();
    font.Layout("Coins " + std::to_string(1000 + i * 37), 30 * scale, TextAlignment::Left, TextAnchor::Middle, glyphs);
    for (const GlyphQuad& g : glyphs)
      quad(x0 + 12 * scale + g.min.x, (y0 + y1) * 0.5f + g.min.y, x0 + 12 * scale + g.max.x, (y0 + y1) * 0.5f + g.max.y,
           g.uvMin, g.uvMax, Color::White());
    ui.commands.push_back({font.Atlas().get(), first, static_cast<uint32_t>(ui.indices.size()) - first, {0, 0, 0, 0}});
  }
}

class Spinner : public Behaviour {
 public:
  int index = 0;

 protected:
  void Update() override {
    GetTransform()->SetRotation(CubeSpin(index, static_cast<float>(Time::GameTime())));
  }
};

// ------------------------------------------------------------------ the engine

struct EngineScene {
  std::unique_ptr<Runtime> runtime;
  std::shared_ptr<GLRenderDevice> device;
  UIDrawList ui;
  std::shared_ptr<Font> font;

  bool Build(int width, int height, bool fullLook) {
    Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
    runtime = std::make_unique<Runtime>();
    std::string error;
    device = GLRenderDevice::Create(error);
    if (!device) {
      std::fprintf(stderr, "bench_render_gl: %s\n", error.c_str());
      return false;
    }
    device->SetOffscreenSamples(1);
    auto& render = runtime->System<RenderSystem>();
    render.SetDevice(device);
    render.SetOffscreenSize(width, height);

    auto* cam = GameObject::Create("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 9, -8});
    cam->GetTransform()->LookAt({0, 0, 14});
    auto* c = cam->AddComponent<Camera>();
    c->SetFarClipPlane(300);
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->SetShadows(fullLook);
    if (fullLook) {
      c->SetSkyGradient(Color::FromBytes(90, 160, 235), Color::FromBytes(215, 235, 250));
      RenderSettings::Current().fog = true;
    }

    auto ground = MeshBuilders::Plane(12, 400, 10, 1000);
    auto groundMat = Material::Lit(Color::FromBytes(80, 85, 95));
    groundMat->SetRenderQueue(Material::kQueueBackdrop);  // as the game marks its road
    GameObject::Create("Ground")->AddComponent<MeshRenderer>(ground, groundMat);
    auto cube = MeshBuilders::Box({0.3f, 0.3f, 0.3f});
    auto mat = Material::Lit(Color::FromBytes(250, 190, 60));
    for (int i = 0; i < kCubes; ++i) {
      auto* go = GameObject::Create("Cube");
      go->GetTransform()->SetPosition(CubePosition(i));
      go->AddComponent<MeshRenderer>(cube, mat);
      go->AddComponent<Spinner>()->index = i;
    }
    font = Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage, &error);
    if (!font) {
      std::fprintf(stderr, "bench_render_gl: %s\n", error.c_str());
      return false;
    }
    BuildUI(ui, *font, width, height);
    render.SetUIDrawList(&ui);
    return true;
  }
  void Frame() {
    runtime->Step(kFrame);
    glFinish();
  }
  ~EngineScene() {
    runtime.reset();
    if (device) device->Shutdown();
  }
};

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
const char* kMinimalUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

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
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

struct MinimalMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

MinimalMesh Upload(const Mesh& m, GLuint instanceVbo) {
  MinimalMesh g;
  struct V {
    float p[3], n[3];
    uint8_t c[4];
  };
  std::vector<V> v;
  for (int i = 0; i < m.VertexCount(); ++i) {
    const Vector3& p = m.Positions()[i];
    const Vector3& n = m.Normals()[i];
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
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(24));
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.Indices().size() * 4), m.Indices().data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(m.Indices().size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(static_cast<uintptr_t>(c * 16)));
    glVertexAttribDivisor(4 + c, 1);
  }
  glBindVertexArray(0);
  return g;
}

struct MinimalScene {
  int width = 0, height = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint meshProgram = 0, uiProgram = 0;
  GLuint cubeInstances = 0, groundInstance = 0;
  MinimalMesh cube, ground;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0, atlas = 0, white = 0;
  UIDrawList ui;
  std::shared_ptr<Font> font;
  Matrix4x4 viewProj;
  std::vector<Matrix4x4> matrices = std::vector<Matrix4x4>(kCubes);
  float time = 0;

  bool Build(int w, int h) {
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    meshProgram = Program(kMinimalMeshVs, kMinimalMeshFs);
    uiProgram = Program(kMinimalUiVs, kMinimalUiFs);
    glGenBuffers(1, &cubeInstances);
    glGenBuffers(1, &groundInstance);
    Matrix4x4 identity;
    glBindBuffer(GL_ARRAY_BUFFER, groundInstance);
    glBufferData(GL_ARRAY_BUFFER, 64, identity.m, GL_STATIC_DRAW);
    cube = Upload(*MeshBuilders::Box({0.3f, 0.3f, 0.3f}), cubeInstances);
    ground = Upload(*MeshBuilders::Plane(12, 400, 10, 1000), groundInstance);

    Vector3 eye{0, 9, -8};
    Quaternion look = Quaternion::LookRotation((Vector3{0, 0, 14} - eye).Normalized());
    Quaternion inv = Quaternion::Inverse(look);
    viewProj = Matrix4x4::Perspective(60, static_cast<float>(w) / static_cast<float>(h), 0.3f, 300) *
               Matrix4x4::TRS(inv * -eye, inv, Vector3::One());

    std::string error;
    Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
    font = Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage, &error);
    if (!font) return false;
    BuildUI(ui, *font, w, h);
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    const Image& a = *font->Atlas();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.Width(), a.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, a.Pixels().data());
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
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void Frame() {
    time += kFrame;
    for (int i = 0; i < kCubes; ++i) matrices[i] = Matrix4x4::TRS(CubePosition(i), CubeSpin(i, time), Vector3::One());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uViewProj"), 1, GL_FALSE, viewProj.m);
    Vector3 L = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
    glUniform3f(glGetUniformLocation(meshProgram, "uLightDir"), L.x, L.y, L.z);
    const RenderSettings defaults;
    const Color sun = Light().GetColor();
    glUniform3f(glGetUniformLocation(meshProgram, "uLightColor"), sun.r, sun.g, sun.b);
    glUniform3f(glGetUniformLocation(meshProgram, "uSky"), defaults.ambientSkyColor.r, defaults.ambientSkyColor.g,
                defaults.ambientSkyColor.b);
    glUniform3f(glGetUniformLocation(meshProgram, "uGround"), defaults.ambientGroundColor.r,
                defaults.ambientGroundColor.g, defaults.ambientGroundColor.b);
    GLint colorLoc = glGetUniformLocation(meshProgram, "uColor");
    glBindBuffer(GL_ARRAY_BUFFER, cubeInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * 64), matrices.data(), GL_STREAM_DRAW);
    glUniform4f(colorLoc, 250 / 255.0f, 190 / 255.0f, 60 / 255.0f, 1);
    glBindVertexArray(cube.vao);
    glDrawElementsInstanced(GL_TRIANGLES, cube.count, GL_UNSIGNED_INT, nullptr, kCubes);
    glUniform4f(colorLoc, 80 / 255.0f, 85 / 255.0f, 95 / 255.0f, 1);
    glBindVertexArray(ground.vao);
    glDrawElementsInstanced(GL_TRIANGLES, ground.count, GL_UNSIGNED_INT, nullptr, 1);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uSize"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(uiVao);
    for (const UIDrawCommand& c : ui.commands) {
      glBindTexture(GL_TEXTURE_2D, c.texture ? atlas : white);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
    }
    glBindVertexArray(0);
    glFinish();
  }

  ~MinimalScene() {
    GLuint bufs[] = {cubeInstances, groundInstance, cube.vbo, cube.ibo, ground.vbo, ground.ibo, uiVbo, uiIbo};
    glDeleteBuffers(8, bufs);
    GLuint vaos[] = {cube.vao, ground.vao, uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint tex[] = {atlas, white};
    glDeleteTextures(2, tex);
    GLuint rbs[] = {color, depth};
    glDeleteRenderbuffers(2, rbs);
    glDeleteFramebuffers(1, &fbo);
    glDeleteProgram(meshProgram);
    glDeleteProgram(uiProgram);
  }
};

// Frames per second of every run, by "engine 540x960" and so on.
std::map<std::string, std::vector<double>>& Results() {
  static std::map<std::string, std::vector<double>> r;
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string SizeKey(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// Runs the timed frames; frames per second (wall clock: the rasteriser has threads of its
// own) go into the counters and, for the summary, into Results().
template <class Scene>
void TimeFrames(benchmark::State& state, Scene& scene, const std::string& key) {
  for (int i = 0; i < 5; ++i) scene.Frame();  // uploads and caches warm up
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) scene.Frame();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
  state.counters["fps"] = fps;
  if (!key.empty()) Results()[key + " " + SizeKey(state)].push_back(fps);
}

void BM_EngineFrame(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  EngineScene scene;
  if (!scene.Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false)) {
    state.SkipWithError("the engine scene could not be built");
    return;
  }
  TimeFrames(state, scene, "engine");
  state.counters["drawCalls"] = scene.runtime->System<RenderSystem>().Stats().drawCalls;
}

void BM_MinimalFrame(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  MinimalScene scene;
  if (!scene.Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError("the minimal scene could not be built");
    return;
  }
  TimeFrames(state, scene, "minimal");
}

// The same scene as the game looks: shadows, sky gradient and fog on (for information;
// the minimal program has no counterpart).
void BM_EngineFrameFullLook(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  EngineScene scene;
  if (!scene.Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true)) {
    state.SkipWithError("the engine scene could not be built");
    return;
  }
  TimeFrames(state, scene, "");
  state.counters["drawCalls"] = scene.runtime->System<RenderSystem>().Stats().drawCalls;
}

BENCHMARK(BM_MinimalFrame)->Args({540, 960})->Args({1080, 1920})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->Args({540, 960})->Args({1080, 1920})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrameFullLook)->Args({540, 960})->Args({1080, 1920})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The software rasteriser's thread count must be set before the first context.
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* size : {"540x960", "1080x1920"}) {
    auto e = Results().find(std::string("engine ") + size), m = Results().find(std::string("minimal ") + size);
    if (e == Results().end() || m == Results().end()) continue;
    double engine = Median(e->second), minimal = Median(m->second);
    if (minimal <= 0) continue;
    double ratio = engine / minimal;
    std::printf("%-9s engine %7.1f fps, minimal %7.1f fps (medians of %zu runs): %5.1f %% of minimal (budget 90 %%) %s\n",
                size, engine, minimal, e->second.size(), ratio * 100.0, ratio >= 0.9 ? "ok" : "OVER BUDGET");
  }
  return 0;
}
