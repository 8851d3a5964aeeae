// The real window. These need a display (the test run provides a virtual one).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Counts X11 and Wayland alike, and treats a variable that is set but empty as no display. It
// reads only the environment and opens no connection, so a stale value still lets the test go on
// to Initialize.
bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

TEST(DesktopBackend, OpensAWindowDrawsFramesAndSavesTheLastOne) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  Testing::TestWorld world;
  auto backend = MakeDesktopBackend();
  ASSERT_TRUE(backend);
  BackendOptions o;
  o.width = 180;
  o.height = 320;
  // Without vsync the frames need not wait for the monitor's refresh.
  o.vsync = false;
  std::string error;
  ASSERT_TRUE(backend->Initialize(o, error)) << error;
  EXPECT_TRUE(backend->HasDisplay());
  EXPECT_TRUE(Application::HasDisplay());
  EXPECT_TRUE(Time::UsesSystemClock());
  backend->Attach(world.Runtime());
  EXPECT_EQ(Screen::Width(), 180);
  EXPECT_EQ(Screen::Height(), 320);

  auto* cam = GameObject::Create("Camera");
  cam->GetTransform()->SetPosition({0, 0, -4});
  auto* c = cam->AddComponent<Camera>();
  c->SetBackgroundColor(Color::Black());
  GameObject::Create("Box")->AddComponent<MeshRenderer>(MeshBuilders::Box(), Material::Unlit(Color::Red()));
  EXPECT_EQ(RunFrames(world.Runtime(), *backend, 3), 3);
  float dt = backend->FrameDelta();
  EXPECT_GE(dt, 0.0f);
  EXPECT_LE(dt, 0.1f) << "a frame delta is clamped";
  EXPECT_EQ(world.Runtime().System<RenderSystem>().FramesRendered(), 3u);

  std::string path = world.SaveDir() + "/window.png";
  ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
  Image shot;
  ASSERT_TRUE(ImageFile::LoadPng(path, shot, error)) << error;
  EXPECT_EQ(shot.Width(), 180);
  EXPECT_EQ(shot.Height(), 320);
  // The box sits at the origin and the camera looks at it from z = -4, so pixel (90, 160), the
  // middle of 180 x 320, falls on the box. Unlit red keeps its colour without any light in the
  // scene, while (2, 2) shows the black background.
  const uint8_t* centre = shot.PixelAt(90, 160);
  EXPECT_GT(centre[0], 250);
  EXPECT_LT(centre[1], 5);
  const uint8_t* corner = shot.PixelAt(2, 2);
  EXPECT_LT(corner[0], 5);
  // The backend goes first while the world lives on, the order that would leave a renderer with a
  // dangling device if it did not let go.
  backend.reset();
  // After the window is gone the renderer keeps planning but draws nothing.
  EXPECT_EQ(world.Runtime().System<RenderSystem>().Device(), nullptr) << "the renderer lets go of the closed window";
  world.StepFrames(1);
}

TEST(DesktopBackend, AnUnreachableDisplayFailsWithAReason) {
  // Copied into strings, since the setenv and unsetenv calls below may invalidate the pointers
  // getenv returned.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  setenv("DISPLAY", ":4242", 1);
  // With this still set, the backend could reach a Wayland display and never depend on the bad X
  // one.
  unsetenv("WAYLAND_DISPLAY");
  auto backend = MakeDesktopBackend();
  ASSERT_TRUE(backend);
  std::string error;
  bool ok = backend->Initialize(BackendOptions{}, error);
  // The environment belongs to the whole process, so it is put back before the checks, for the
  // tests that run later.
  if (saved.empty()) unsetenv("DISPLAY");
  else setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(backend->HasDisplay());
  EXPECT_FALSE(backend->PumpEvents()) << "a backend that never opened has nothing to run";
}

}  // namespace
