#include "platform/render/RenderQuality.h"

namespace Engine {

QualityProfile ProfileOf(RenderQuality quality) {
  QualityProfile p;
  switch (quality) {
    case RenderQuality::High:
      p.samples = 4;
      break;
    case RenderQuality::Medium:
      // One filtered tap of a smaller map: the comparison hardware blends 2x2 texels, so
      // the edge stays soft at a quarter of the lookups and a quarter of the map.
      p.shadowMapSize = 1024;
      p.shadowTaps = 1;
      p.minScreenRadius = 0.004f;
      break;
    case RenderQuality::Low:
      // No second pass over the casters and no lookups: every caster near the camera
      // gets a soft patch of shade on the ground, offset away from the sun.
      p.shadows = false;
      p.blobShadows = true;
      p.shadowMapSize = 512;
      p.shadowTaps = 1;
      p.shadowDistance = 35;
      // Small stones fade out from about 55 m, trees only where the fog has them anyway:
      // the finish view looks at the truck from further than 35 m, and its load must show.
      p.minScreenRadius = 0.007f;
      // The scene stays at the window's resolution: with light worked out per vertex a
      // pixel of it costs about what the scaling copy costs per pixel, so drawing fewer
      // and copying them up ran slower than drawing them all.
      break;
  }
  return p;
}

const char* NameOf(QualitySetting setting) {
  switch (setting) {
    case QualitySetting::Low: return "low";
    case QualitySetting::Medium: return "medium";
    case QualitySetting::High: return "high";
    case QualitySetting::Auto: return "auto";
  }
  return "auto";
}

const char* NameOf(RenderQuality quality) { return NameOf(static_cast<QualitySetting>(quality)); }

std::optional<QualitySetting> ParseQualitySetting(std::string_view text) {
  for (QualitySetting s : {QualitySetting::Low, QualitySetting::Medium, QualitySetting::High, QualitySetting::Auto})
    if (text == NameOf(s)) return s;
  return std::nullopt;
}

QualityGovernor::QualityGovernor(QualitySetting setting, bool hardwareGpu) : setting_(setting) {
  if (setting == QualitySetting::Auto) {
    // A software rasteriser is fill-bound and ends at the low level more often than not;
    // starting there spares it the medium level's shadow map and programs, which a
    // machine that can afford them gets after the start sample.
    current_ = hardwareGpu ? RenderQuality::High : RenderQuality::Low;
    mayStepUp_ = !hardwareGpu;
  } else {
    current_ = static_cast<RenderQuality>(setting);
  }
}

bool QualityGovernor::OnFrame(double busySeconds, bool drewScene) {
  if (setting_ != QualitySetting::Auto || !drewScene) return false;
  if (current_ == RenderQuality::Low && !mayStepUp_) return false;
  if (++frames_ <= kSettleFrames) return false;
  ++sampleCount_;
  sampleSeconds_ += busySeconds;
  // A little headroom: a frame that only just fits is fine.
  if (busySeconds > kBudget * 1.1) ++overBudget_;
  // The medium level costs a software rasteriser up to twice the low one.
  if (busySeconds > kBudget * kStepUpShare) ++overStepUp_;
  int window = started_ ? kSteadyWindow : kStartSample;
  // Slow frames are judged after half a second rather than after a long count of them.
  if (sampleCount_ < window && !(sampleSeconds_ >= kWindowSeconds && sampleCount_ >= kMinSample)) return false;
  // More than half the window over budget: the median frame is too long.
  bool stepDown = overBudget_ * 2 > sampleCount_;
  // Nearly every frame inside the share: the next level up fits too.
  bool stepUp = mayStepUp_ && overStepUp_ * 10 < sampleCount_;
  mayStepUp_ = false;
  sampleCount_ = overBudget_ = overStepUp_ = 0;
  sampleSeconds_ = 0;
  if (stepUp) {
    current_ = RenderQuality::Medium;
    frames_ = 0;
    return true;
  }
  if (!stepDown || current_ == RenderQuality::Low) {
    started_ = true;
    return false;
  }
  current_ = current_ == RenderQuality::High ? RenderQuality::Medium : RenderQuality::Low;
  // The next level gets its own short start sample.
  frames_ = 0;
  return true;
}

}  // namespace Engine
