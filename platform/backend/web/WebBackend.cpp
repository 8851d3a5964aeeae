#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/backend/FrameLoop.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GLRenderDevice.h"
#include "platform/services/Haptics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Time.h"

// The page side of the backend. These run in the module's own script, where the sound
// library's contexts and the file system are in reach.

// Browsers start sound suspended until the player touches the page. Every gesture until
// then tries again: some browsers only count the end of a touch, and a first try can fail.
EM_JS(void, bh_web_install_audio_resume, (), {
  var events = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function resume() {
    var running = true;
    var contexts = (typeof AL !== 'undefined' && AL.contexts) ? AL.contexts : {};
    for (var id in contexts) {
      var ctx = contexts[id] && contexts[id].audioCtx;
      if (!ctx) continue;
      if (ctx.state !== 'running') {
        running = false;
        ctx.resume().catch(function() {});
      }
    }
    if (running && Object.keys(contexts).length > 0)
      events.forEach(function(e) { document.removeEventListener(e, resume, true); });
  }
  events.forEach(function(e) { document.addEventListener(e, resume, true); });
});

// Phones vibrate through the page; browsers refuse (and complain) before the player has
// touched it, so nothing is asked until then.
EM_JS(void, bh_web_vibrate, (int kind), {
  if (!navigator.vibrate) return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  var patterns = [[40], [8], [15, 60, 25], [30, 60, 30], [40, 50, 40, 50, 60], [12], [22], [35]];
  navigator.vibrate(patterns[kind] || [40]);
});

// The saved files live in memory; their lasting copy is the browser's database. Each
// finished write is copied out at once (a closed tab loses nothing that was written); a
// write during a copy is taken by one more copy right after it.
EM_JS(void, bh_web_sync_saves, (), {
  var s = Module['blockhaulSaves'];
  if (!s) return;
  s.requested++;
  if (s.busy) { s.again = true; return; }
  function run() {
    s.busy = true;
    var upTo = s.requested;
    FS.syncfs(false, function(err) {
      s.busy = false;
      if (err) {
        s.failures++;
        console.error('blockhaul: the saved game could not be stored in the browser: ' + err);
      } else {
        s.synced = upTo;
      }
      if (s.again) { s.again = false; run(); }
    });
  }
  run();
});

// Pages hide the GPU's name behind "WebKit WebGL"; the unmasked name tells a browser
// that draws in software (no GPU, or a blocked one), which is known to be fill-bound.
EM_JS(int, bh_web_software_renderer, (), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
  return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
});

EM_JS(void, bh_web_page_ready, (), {
  if (Module['blockhaulFirstFrame']) Module['blockhaulFirstFrame']();
});

namespace Engine {

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kCanvas = "#canvas";

InputSystem* CurrentInput() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->System<InputSystem>() : nullptr;
}

void VibrateOnPage(Haptics::Kind kind) { bh_web_vibrate(static_cast<int>(kind)); }
void SyncSavedFiles(const std::filesystem::path&) { bh_web_sync_saves(); }

// The page's canvas with a WebGL 2 context, its touches (and a desktop browser's mouse)
// fed to the input system, the canvas kept at the page's size times the device-pixel ratio.
class WebBackend final : public IBackend {
 public:
  ~WebBackend() override {
    if (device_) device_->Shutdown();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
  }

  const char* Name() const override { return "web"; }
  bool HasDisplay() const override { return context_ > 0; }

  bool Initialize(const BackendOptions&, std::string& error) override {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // On a phone's high-density screen edges are fine without multisampling, which costs
    // fill rate that the frame needs more.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
      error = "this browser cannot draw WebGL 2 on the page (error " + std::to_string(context_) + ")";
      context_ = 0;
      return false;
    }
    emscripten_webgl_make_context_current(context_);
    UpdateSize();
    std::string why;
    device_ = GLRenderDevice::Create(why, [this](int& w, int& h) {
      w = width_;
      h = height_;
    });
    if (!device_) {
      error = "the GPU cannot run the renderer: " + why;
      return false;
    }
    softwareOnPage_ = bh_web_software_renderer() != 0;

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    // A press on the canvas, then moves and the release anywhere on the page.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnFocusChange);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnFocusChange);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebBackend::OnVisibility);

    bh_web_install_audio_resume();
    Haptics::SetMotor(&VibrateOnPage);
    AtomicFile::SetWriteObserver(&SyncSavedFiles);
    Time::UseSystemClock(true);
    Application::SetHasDisplay(true);
    Application::SetFocus(true);
    return true;
  }

  void SetQualitySetting(QualitySetting setting) override {
    governor_ = QualityGovernor(setting, !device_ || !(device_->IsSoftwareRasteriser() || softwareOnPage_));
    ApplyQuality();
  }

  void Attach(Runtime& runtime) override {
    auto& render = runtime.System<RenderSystem>();
    render.SetQuality(governor_.Current());
    render.SetDevice(device_);
    render.SetOffscreenSize(0, 0);
    runtime.System<AudioSystem>().UseDevice(MakeOpenALDevice());
  }

  bool PumpEvents() override {
    // The browser delivers events between frames; only the canvas size is followed here
    // (rotation, address bar, a changed zoom), as the page lays the canvas out.
    UpdateSize();
    return true;
  }

  float FrameDelta() override {
    auto now = Clock::now();
    float dt = first_ ? 1.0f / 60.0f : std::chrono::duration<float>(now - lastFrame_).count();
    // The browser draws on its own after each frame, so what a frame costs shows as the
    // time between frames: at the display's rate that is the budget, longer means the
    // drawing does not keep up. A hidden tab's long pause is nothing of the kind.
    RenderQuality before = governor_.Current();
    if (!first_ && dt < 0.5f && governor_.OnFrame(dt, DrewScene())) {
      Log::Info(std::string("Render quality: ") + NameOf(governor_.Current()) +
                (governor_.Current() > before ? " (frames have room to spare)" : " (frames took too long)"));
      ApplyQuality();
    }
    first_ = false;
    lastFrame_ = now;
    // A tab in the background gets no frames; coming back must not be one giant step.
    return std::clamp(dt, 0.0f, kMaxFrameDelta);
  }

  void Present() override {
    // The browser shows what was drawn when the frame callback returns.
    if (!shownOnce_) {
      shownOnce_ = true;
      bh_web_page_ready();
    }
  }

 private:
  static constexpr float kMaxFrameDelta = 0.1f;
  static constexpr int kMaxFingers = 10;

  // Whether the last frame had the 3D scene in it: the loading screen's frames say
  // nothing about what the scene costs.
  static bool DrewScene() {
    Runtime* rt = Runtime::TryCurrent();
    auto* render = rt ? rt->FindSystem<RenderSystem>() : nullptr;
    return render && render->Stats().batches > 0;
  }

  void ApplyQuality() {
    if (Runtime* rt = Runtime::TryCurrent())
      if (auto* render = rt->FindSystem<RenderSystem>()) render->SetQuality(governor_.Current());
  }

  void UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1;
    // A canvas the page has not laid out yet keeps the last real size.
    if (cssWidth < 1 || cssHeight < 1) return;
    int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    Screen::SetSize(w, h);
  }

  // Page pixels relative to the canvas to drawing-buffer pixels, origin at the bottom left.
  Vector2 ToPixels(double x, double y) const {
    double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
    double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(height_ - y * sy)};
  }

  // The lowest free pointer id for a new finger, so the first finger is pointer 0.
  int SlotOf(long identifier, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
      if (fingers_[i] == identifier) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
      if (fingers_[i] == kFree) {
        fingers_[i] = identifier;
        return i;
      }
    return -1;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    InputSystem* in = CurrentInput();
    if (!in) return EM_TRUE;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      Vector2 at = self->ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
      int slot = self->SlotOf(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
      if (slot < 0) continue;
      PointerPhase phase = PointerPhase::Moved;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = PointerPhase::Began;
      else if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = PointerPhase::Ended;
      else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = PointerPhase::Canceled;
      if (phase == PointerPhase::Ended || phase == PointerPhase::Canceled) self->fingers_[slot] = kFree;
      in->Inject({slot, phase, at});
    }
    // Taken: no scrolling, no zoom, no mouse events made up from the touch.
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    InputSystem* in = CurrentInput();
    if (!in || e->button != 0) return EM_FALSE;
    // Coordinates relative to the canvas (the page's Module.canvas) whichever element the
    // event came from: moves and the release are followed over the whole page.
    Vector2 at = self->ToPixels(static_cast<double>(e->canvasX), static_cast<double>(e->canvasY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !self->mouseHeld_) {
      self->mouseHeld_ = true;
      in->Inject({0, PointerPhase::Began, at});
      return EM_TRUE;
    }
    if (!self->mouseHeld_) return EM_FALSE;  // a hovering mouse is nothing to a touch game
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      self->mouseHeld_ = false;
      in->Inject({0, PointerPhase::Ended, at});
    } else {
      in->Inject({0, PointerPhase::Moved, at});
    }
    return EM_TRUE;
  }

  static EM_BOOL OnFocusChange(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebBackend*>(user)->SetFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebBackend*>(user)->SetFocus(!e->hidden);
    return EM_FALSE;
  }

  void SetFocus(bool focused) {
    // Fingers and a held button that leave with the page would stay down forever.
    if (!focused) {
      if (InputSystem* in = CurrentInput()) {
        for (int i = 0; i < kMaxFingers; ++i)
          if (fingers_[i] != kFree) in->Inject({i, PointerPhase::Canceled, Vector2{}});
        if (mouseHeld_ && fingers_[0] == kFree) in->Inject({0, PointerPhase::Canceled, Vector2{}});
      }
      fingers_.fill(kFree);
      mouseHeld_ = false;
    }
    Application::SetFocus(focused);
  }

  static constexpr long kFree = -1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::shared_ptr<GLRenderDevice> device_;
  QualityGovernor governor_{QualitySetting::Auto};
  std::array<long, kMaxFingers> fingers_{kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
  bool mouseHeld_ = false;
  bool softwareOnPage_ = false;
  bool first_ = true;
  bool shownOnce_ = false;
  int width_ = 0, height_ = 0;
  double cssWidth_ = 0, cssHeight_ = 0;
  Clock::time_point lastFrame_ = Clock::now();
};

struct BrowserLoop {
  Runtime* runtime;
  IBackend* backend;
  std::function<void(long)> afterFrame;
  long frames = 0;
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (!RunFrame(*loop->runtime, *loop->backend)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (loop->afterFrame) loop->afterFrame(loop->frames);
  ++loop->frames;
}
}  // namespace

std::unique_ptr<IBackend> MakeWebBackend() { return std::make_unique<WebBackend>(); }
// A page has no desktop window.
std::unique_ptr<IBackend> MakeDesktopBackend() { return nullptr; }

void RunFramesInBrowser(Runtime& runtime, IBackend& backend, std::function<void(long frame)> afterFrame) {
  // Lives as long as the page: the browser calls the frame until the tab closes.
  auto* loop = new BrowserLoop{&runtime, &backend, std::move(afterFrame)};
  // 0 frames a second: the display's own rate, through requestAnimationFrame.
  emscripten_set_main_loop_arg(&BrowserFrame, loop, 0, EM_TRUE);
}

}  // namespace Engine
