#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// How much the renderer spends per frame. The same scene and look at every level; the
// lower ones trade edge smoothing and shadow detail for frame rate on fill-bound GPUs
// (software rasterisers, older phones).
enum class RenderQuality { Low, Medium, High };

// What the player chose: a fixed level, or Auto (picked from measured frame times).
enum class QualitySetting { Low, Medium, High, Auto };

struct QualityProfile {
  int samples = 1;          // multisampling of the scene (1: none)
  float renderScale = 1;    // the 3D scene's resolution against the window's; UI stays sharp
  bool shadows = true;       // a shadow map
  bool blobShadows = false;  // instead of it: a soft dark patch on the ground under each caster
  int shadowMapSize = 2048;
  int shadowTaps = 4;       // 4: four filtered taps, 1: one filtered tap
  float shadowDistance = 45;  // no further than the scene asks for
  // Copies whose radius on screen would be less than this part of the picture's height
  // are not drawn: small stones far down the road cost as many vertices as near ones,
  // and vertices are what a software rasteriser's main thread spends its frame on.
  float minScreenRadius = 0;
};

QualityProfile ProfileOf(RenderQuality quality);
const char* NameOf(QualitySetting setting);
const char* NameOf(RenderQuality quality);
// "low", "medium", "high" or "auto"; nothing for anything else.
std::optional<QualitySetting> ParseQualitySetting(std::string_view text);

// Picks the level for Auto from how long frames take to make (not counting the wait for
// the frame cap), and steps down when they run long: at the start as soon as a short
// sample says so, later only when a whole window of frames does, so a single stall (a
// level loading) changes nothing. A software rasteriser starts at the low level, so that
// it never builds the shadow map and its programs only to drop them a second later, and
// steps up once to the medium level when its start sample shows frames with room to
// spare. Only frames that draw the 3D scene count: the loading screen costs next to
// nothing at any level. A fixed setting never changes.
class QualityGovernor {
 public:
  static constexpr double kBudget = 1.0 / 60.0;
  static constexpr int kSettleFrames = 10;  // the first frames compile and upload
  static constexpr int kStartSample = 20;
  static constexpr int kSteadyWindow = 90;
  static constexpr double kWindowSeconds = 0.5;
  static constexpr int kMinSample = 5;
  // A software rasteriser steps up when its frames at the low level take less than this
  // share of the budget.
  static constexpr double kStepUpShare = 0.45;

  explicit QualityGovernor(QualitySetting setting = QualitySetting::Auto, bool hardwareGpu = true);
  RenderQuality Current() const { return current_; }
  QualitySetting Setting() const { return setting_; }
  // Feeds one frame's busy time; true when the level changed. A frame without the 3D
  // scene (`drewScene` false) is not counted.
  bool OnFrame(double busySeconds, bool drewScene = true);

 private:
  QualitySetting setting_;
  RenderQuality current_;
  int frames_ = 0;
  int sampleCount_ = 0;
  int overBudget_ = 0;
  int overStepUp_ = 0;
  double sampleSeconds_ = 0;
  bool started_ = false;
  bool mayStepUp_ = false;  // a software rasteriser's one step up from its low start
};

}  // namespace Engine
