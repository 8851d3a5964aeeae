#include <GLFW/glfw3.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GLRenderDevice.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
using Clock = std::chrono::steady_clock;

// GLFW reports errors through a callback; the last one explains a failed call.
std::string& LastGlfwError() {
  static std::string e;
  return e;
}
void OnGlfwError(int code, const char* description) {
  LastGlfwError() = std::string(description ? description : "unknown error") + " (GLFW error " + std::to_string(code) + ")";
}

Key MapKey(int key) {
  switch (key) {
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return Key::Enter;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_F11: return Key::F11;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_TAB: return Key::Tab;
    default: return Key::Other;
  }
}

InputSystem* CurrentInput() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->System<InputSystem>() : nullptr;
}

// A GLFW window with an OpenGL ES 3.0 context made through EGL (the API WebGL 2 mirrors),
// feeding mouse and keyboard to the input system and drawing through the GL device.
class DesktopBackend final : public IBackend {
 public:
  ~DesktopBackend() override { Close(); }

  const char* Name() const override { return "desktop"; }
  bool HasDisplay() const override { return window_ != nullptr; }

  bool Initialize(const BackendOptions& options, std::string& error) override {
#ifdef __GLIBC__
    // Stream buffers are given new storage every frame; with the default threshold the
    // heap's top is handed back to the system after each frame and faulted in again
    // on the next, which on a software rasteriser costs the drawing thread a third of
    // its time. Keeping a few megabytes at the top ends that churn.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
    glfwSetErrorCallback(OnGlfwError);
    LastGlfwError().clear();
    if (!glfwInit()) {
      error = "GLFW cannot start: " + LastGlfwError();
      return false;
    }
    glfwInitialised_ = true;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // A plain window: multisampling, where the quality level wants it, is the scene's own
    // target, so the level can change while the game runs and the UI never pays for it.
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), monitor, nullptr);
    if (!window_) {
      error = "no OpenGL ES 3.0 window: " + LastGlfwError();
      Close();
      return false;
    }
    fullscreen_ = monitor != nullptr;
    glfwMakeContextCurrent(window_);
    vsync_ = options.vsync;
    glfwSwapInterval(vsync_ ? 1 : 0);

    std::string why;
    device_ = GLRenderDevice::Create(why, [this](int& w, int& h) {
      w = framebufferWidth_;
      h = framebufferHeight_;
    });
    if (!device_) {
      error = "the GPU cannot run the renderer: " + why;
      Close();
      return false;
    }
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
      static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w))->OnMouseButton(button, action);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
      static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w))->OnCursor(x, y);
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
      static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w))->OnKey(key, action);
    });
    glfwSetCharCallback(window_, [](GLFWwindow*, unsigned int codepoint) {
      if (InputSystem* in = CurrentInput()) in->InjectText(codepoint);
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
      static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w))->OnFocus(focused == GLFW_TRUE);
    });
    UpdateSize();
    Time::UseSystemClock(true);
    Application::SetHasDisplay(true);
    // A new window may not have the focus yet under every window manager; start as focused
    // and follow what the focus callback reports.
    Application::SetFocus(true);
    lastFrame_ = nextPresent_ = Clock::now();
    return true;
  }

  void SetQualitySetting(QualitySetting setting) override {
    governor_ = QualityGovernor(setting, !device_ || !device_->IsSoftwareRasteriser());
    ApplyQuality();
  }

  void Attach(Runtime& runtime) override {
    auto& render = runtime.System<RenderSystem>();
    render.SetQuality(governor_.Current());
    render.SetDevice(device_);
    attached_ = &runtime;
    render.SetOffscreenSize(0, 0);
    // A machine without a sound device plays silently after one warning.
    runtime.System<AudioSystem>().UseDevice(MakeOpenALDevice());
  }

  bool PumpEvents() override {
    if (!window_) return false;
    frameStart_ = Clock::now();
    glfwPollEvents();
    UpdateSize();
    return !glfwWindowShouldClose(window_);
  }

  float FrameDelta() override {
    auto now = Clock::now();
    float dt = first_ ? 1.0f / 60.0f : std::chrono::duration<float>(now - lastFrame_).count();
    first_ = false;
    lastFrame_ = now;
    // A stalled frame (window dragged, debugger) must not become one giant step.
    return std::clamp(dt, 0.0f, kMaxFrameDelta);
  }

  void Present() override {
    if (!window_) return;
    glfwSwapBuffers(window_);
    // What the frame cost, without the wait for the cap below.
    RenderQuality before = governor_.Current();
    if (governor_.OnFrame(std::chrono::duration<double>(Clock::now() - frameStart_).count(), DrewScene())) {
      Log::Info(std::string("Render quality: ") + NameOf(governor_.Current()) +
                (governor_.Current() > before ? " (frames have room to spare)" : " (frames took too long)"));
      ApplyQuality();
    }
    if (!vsync_) return;
    // Where the swap does not wait for the display (virtual servers, some drivers),
    // hold the frame rate at 60 instead of spinning.
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    nextPresent_ += frame;
    auto now = Clock::now();
    if (nextPresent_ > now) std::this_thread::sleep_until(nextPresent_);
    else if (now - nextPresent_ > frame) nextPresent_ = now;  // fell behind: do not race to catch up
  }

  bool SaveScreenshot(const std::string& path, std::string& error) override {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt || !device_) {
      error = "nothing is running to take a picture of";
      return false;
    }
    glfwMakeContextCurrent(window_);
    // The window's back buffer is gone after the swap, so the last frame's scene is drawn
    // once more into an offscreen target of the same size and read from there.
    Image image;
    device_->SetOffscreenSamples(ProfileOf(governor_.Current()).samples);
    if (!rt->System<RenderSystem>().RenderToImage(framebufferWidth_, framebufferHeight_, image, error)) return false;
    return ImageFile::SavePng(image, path, error);
  }

 private:
  static constexpr float kMaxFrameDelta = 0.1f;

  void Close() {
    // A renderer must not outlive the window it draws into: the runtime we attached to,
    // when it is still running, goes on without a device and draws nothing.
    if (attached_ && Runtime::TryCurrent() == attached_) {
      auto& render = attached_->System<RenderSystem>();
      if (render.Device() == device_.get()) render.SetDevice(nullptr);
    }
    attached_ = nullptr;
    if (device_) {
      if (window_) glfwMakeContextCurrent(window_);
      // The renderer may still hold the device; it must not touch GL after this.
      device_->Shutdown();
      device_.reset();
    }
    if (window_) {
      glfwDestroyWindow(window_);
      window_ = nullptr;
    }
    if (glfwInitialised_) {
      glfwTerminate();
      glfwInitialised_ = false;
    }
  }

  void ApplyQuality() {
    if (Runtime* rt = Runtime::TryCurrent())
      if (auto* render = rt->FindSystem<RenderSystem>()) render->SetQuality(governor_.Current());
  }

  // Whether the frame just drawn had the 3D scene in it: the loading screen's frames say
  // nothing about what the scene costs.
  static bool DrewScene() {
    Runtime* rt = Runtime::TryCurrent();
    auto* render = rt ? rt->FindSystem<RenderSystem>() : nullptr;
    return render && render->Stats().batches > 0;
  }

  void UpdateSize() {
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    glfwGetWindowSize(window_, &windowWidth_, &windowHeight_);
    // A minimised window reports zero; keep the last real size for layout.
    if (framebufferWidth_ > 0 && framebufferHeight_ > 0) Screen::SetSize(framebufferWidth_, framebufferHeight_);
    Screen::SetFullScreen(fullscreen_);
  }

  // Window coordinates to framebuffer pixels with the origin at the bottom left.
  Vector2 ToPixels(double x, double y) const {
    double sx = windowWidth_ > 0 ? static_cast<double>(framebufferWidth_) / windowWidth_ : 1.0;
    double sy = windowHeight_ > 0 ? static_cast<double>(framebufferHeight_) / windowHeight_ : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight_ - y * sy)};
  }

  void OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    InputSystem* in = CurrentInput();
    if (!in) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    if (action == GLFW_PRESS && !pressed_) {
      pressed_ = true;
      in->Inject({0, PointerPhase::Began, ToPixels(x, y)});
    } else if (action == GLFW_RELEASE && pressed_) {
      pressed_ = false;
      in->Inject({0, PointerPhase::Ended, ToPixels(x, y)});
    }
  }

  void OnCursor(double x, double y) {
    // A held button is a finger on the glass; a hovering mouse is nothing to a touch game.
    if (!pressed_) return;
    if (InputSystem* in = CurrentInput()) in->Inject({0, PointerPhase::Moved, ToPixels(x, y)});
  }

  void OnKey(int key, int action) {
    if (action == GLFW_PRESS && key == GLFW_KEY_F11) ToggleFullscreen();
    if (InputSystem* in = CurrentInput()) in->InjectKey(MapKey(key), action != GLFW_RELEASE);
  }

  void OnFocus(bool focused) {
    // A drag that loses the window would otherwise stay held forever.
    if (!focused && pressed_) {
      pressed_ = false;
      if (InputSystem* in = CurrentInput()) {
        double x = 0, y = 0;
        glfwGetCursorPos(window_, &x, &y);
        in->Inject({0, PointerPhase::Canceled, ToPixels(x, y)});
      }
    }
    Application::SetFocus(focused);
  }

  void ToggleFullscreen() {
    if (!fullscreen_) {
      GLFWmonitor* monitor = glfwGetPrimaryMonitor();
      const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
      if (!mode) return;
      glfwGetWindowPos(window_, &savedX_, &savedY_);
      glfwGetWindowSize(window_, &savedWidth_, &savedHeight_);
      glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
      fullscreen_ = true;
    } else {
      glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedWidth_, savedHeight_, 0);
      fullscreen_ = false;
    }
    // Some platforms forget the swap interval with the mode change.
    glfwSwapInterval(vsync_ ? 1 : 0);
    UpdateSize();
  }

  GLFWwindow* window_ = nullptr;
  bool glfwInitialised_ = false;
  std::shared_ptr<GLRenderDevice> device_;
  Runtime* attached_ = nullptr;
  bool vsync_ = true;
  bool fullscreen_ = false;
  bool pressed_ = false;
  bool first_ = true;
  int framebufferWidth_ = 0, framebufferHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
  int savedX_ = 0, savedY_ = 0, savedWidth_ = 540, savedHeight_ = 960;
  Clock::time_point lastFrame_, nextPresent_, frameStart_;
  QualityGovernor governor_{QualitySetting::Auto};
};
}  // namespace

std::unique_ptr<IBackend> MakeDesktopBackend() { return std::make_unique<DesktopBackend>(); }

}  // namespace Engine
