#include "app/GameMain.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Autoplay.h"
#include "game/assembly/GameRegistration.h"
#include "game/data/PlayerData.h"
#include "platform/backend/Backend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessHeap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Prefs.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/ResourceIds.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Sprite.h"
#include "platform/storage/SaveFolderLock.h"

namespace Blockhaul {

namespace {
namespace fs = std::filesystem;

std::string FindDataDir(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "data";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return BLOCKHAUL_SOURCE_DATA_DIR;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}
}  // namespace

Engine::QualitySetting ChooseQuality(const std::optional<Engine::QualitySetting>& fromCommandLine) {
  constexpr const char* kKey = "RenderQuality";
  if (fromCommandLine) {
    Engine::Prefs::SetString(kKey, Engine::NameOf(*fromCommandLine));
    return *fromCommandLine;
  }
  if (!Engine::Prefs::HasKey(kKey)) return Engine::QualitySetting::Auto;
  std::string kept = Engine::Prefs::GetString(kKey);
  if (auto q = Engine::ParseQualitySetting(kept)) return *q;
  Engine::Log::Warning(std::string(Engine::KeyValueStore::kFileName) + ": the field '" + kKey + "' holds '" + kept +
                       "', not low, medium, high or auto; using auto");
  Engine::Prefs::SetString(kKey, "auto");
  return Engine::QualitySetting::Auto;
}

int RunGame(const Options& o) {
  // Before the start-up threads below.
  Engine::ShareOneHeap();
  std::string dataDir = FindDataDir(o.dataDir);
  if (!fs::is_directory(dataDir)) {
    std::fprintf(stderr, "blockhaul: the data folder '%s' does not exist (see --data)\n", dataDir.c_str());
    return 2;
  }
  // The sounds are made while the window opens; the first scene waits for them only if
  // they are not ready by then. Nothing reads them back, so each one's samples go once the
  // sound device has its copy (or at once when there is no sound device).
  Engine::SoundBank::PrepareShared(/*disposable=*/true);
  // The sprite atlas is painted beside the opening window too: the first frame's panels
  // and text wait for it only when it is not ready by then.
  Engine::UI::SpriteAtlas::PrepareDefault();
  // Likewise the finished pictures (sprite and icon atlases) live on the GPU only, once
  // uploaded: the game has one GPU device for its whole run and never reads them back.
  Engine::RenderResources::DropFinishedPixelsAfterUpload() = true;
  Engine::Resources::SetDataDirectory(dataDir);
  Engine::Application::SetSaveDirectory(o.saveDir.empty() ? Engine::Application::DefaultSaveDirectory() : o.saveDir);
  // Held until the game ends: a second game on this folder would save over this one's
  // progress, so it is turned away before it reads anything.
  std::string lockProblem;
  bool heldElsewhere = false;
  auto folderLock = Engine::SaveFolderLock::Acquire(Engine::Application::SaveDirectory(), lockProblem, &heldElsewhere);
  if (heldElsewhere) {
    std::fprintf(stderr, "blockhaul: %s; close it first, or start this one with another --save-dir\n", lockProblem.c_str());
    return 1;
  }
  if (!folderLock) Engine::Log::Warning("blockhaul: no other game is kept off this save folder: " + lockProblem);

  // A recording is read whole before anything starts: a bad file stops the game with
  // the file and line at fault, before a window opens.
  Engine::InputScript script;
  if (!o.inputPath.empty()) {
    std::string why;
    if (!Engine::InputScript::Read(o.inputPath, script, why)) {
      std::fprintf(stderr, "blockhaul: %s\n", why.c_str());
      return 2;
    }
  }
  const bool replaying = !o.inputPath.empty();
  const bool recording = !o.recordPath.empty();

  std::unique_ptr<Engine::IBackend> backend;
  Engine::BackendOptions bo;
  // Positions in a recording belong to the window it was made in.
  bo.width = replaying ? script.width : o.width;
  bo.height = replaying ? script.height : o.height;
  bo.vsync = o.vsync;
  if (!o.headless) {
    std::string why;
    if (!DisplayAvailable()) why = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    else if (auto desktop = Engine::MakeDesktopBackend(); !desktop) why = "this build has no window support";
    else if (!desktop->Initialize(bo, why)) why = "the window could not be opened: " + why;
    else backend = std::move(desktop);
    if (!backend) {
      if (!o.screenshot.empty()) {
        std::fprintf(stderr, "blockhaul: cannot take a screenshot: %s\n", why.c_str());
        return 1;
      }
      std::fprintf(stdout, "blockhaul: %s; running headless instead%s.\n", why.c_str(),
                   o.frames > 0 ? "" : " (Ctrl+C stops it; --frames N runs N frames)");
    }
  } else if (!o.screenshot.empty()) {
    std::fprintf(stderr, "blockhaul: cannot take a screenshot in a headless run (drop --headless)\n");
    return 2;
  }
  if (!backend) {
    // A game left running without end keeps real time; bounded runs go as fast as they can.
    backend = Engine::MakeHeadlessBackend(o.frames <= 0 && !replaying);
    std::string why;
    backend->Initialize(bo, why);
    if (replaying) Engine::Screen::SetSize(script.width, script.height);
  }

  // Recorded and replayed games run on 1/60 s frames, so frame N of the replay is frame N
  // of the recording.
  backend = MakeDeveloperBackend(std::move(backend), o.autoplay, o.fixedStep || replaying || recording);

  int code = 0;
  {
    Engine::Runtime runtime;
    backend->SetQualitySetting(ChooseQuality(o.quality));
    backend->Attach(runtime);
    int registration = Korvo::Blockhaul::RegisterGame(runtime);
    if (registration != 0) return registration;
    if (o.level > 0) Korvo::Blockhaul::PlayerData::LoadLevel(static_cast<int32_t>(o.level));
    runtime.LoadSceneNow(0);
    Engine::InputRecorder recorder;
    if (recording) {
      std::string why;
      if (!recorder.Start(o.recordPath, runtime.System<Engine::InputSystem>(), Engine::Screen::Width(),
                          Engine::Screen::Height(), why)) {
        std::fprintf(stderr, "blockhaul: %s\n", why.c_str());
        return 2;
      }
    }
    if (replaying) {
      if (backend->HasDisplay() && (Engine::Screen::Width() != script.width || Engine::Screen::Height() != script.height))
        Engine::Log::Warning("blockhaul: the recording was made in a " + std::to_string(script.width) + "x" +
                             std::to_string(script.height) + " window, this one is " +
                             std::to_string(Engine::Screen::Width()) + "x" + std::to_string(Engine::Screen::Height()) +
                             "; presses may miss their buttons");
      auto& playback = runtime.System<Engine::InputPlayback>();
      // A headless replay has nothing to show after the recording's end.
      playback.SetQuitWhenDone(!backend->HasDisplay() && o.frames <= 0);
      playback.Play(std::move(script));
    }
    Engine::FrameLoopOptions loop;
    loop.maxFrames = o.frames;
    Engine::FrameTimeline timeline;
    if (!o.frameReport.empty()) loop.timeline = &timeline;
    Engine::RunFrames(runtime, *backend, loop);
    if (!o.frameReport.empty()) {
      std::string why;
      if (!timeline.Write(o.frameReport, why)) std::fprintf(stderr, "blockhaul: %s\n", why.c_str());
    }
    if (recording) {
      std::string why;
      if (!recorder.Finish(Engine::Time::FrameCount(), why)) {
        std::fprintf(stderr, "blockhaul: %s\n", why.c_str());
        code = 1;
      } else {
        std::printf("blockhaul: recorded %d pointer events over %llu frames to %s\n", recorder.EventCount(),
                    static_cast<unsigned long long>(Engine::Time::FrameCount()), o.recordPath.c_str());
      }
    }
    if (!o.screenshot.empty()) {
      std::string why;
      if (!backend->SaveScreenshot(o.screenshot, why)) {
        std::fprintf(stderr, "blockhaul: cannot write the screenshot '%s': %s\n", o.screenshot.c_str(), why.c_str());
        code = 1;
      }
    }
  }
  return code;
}

}  // namespace Blockhaul
