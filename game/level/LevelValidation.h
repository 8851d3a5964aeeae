#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "game/level/LevelData.h"
#include "game/shared/PackagingError.h"

namespace Korvo::Blockhaul {

// The checks a level file must pass before it ships (and that a remote replacement of
// the first levels must pass before it is used).
class LevelValidation {
 public:
  // The result of reading one levels document: the records that could be read, and
  // everything wrong with the document or its records.
  struct DocumentCheck {
    std::vector<LevelData> levels;
    std::vector<PackagingError> errors;
    bool Ok() const { return !HasErrors(errors); }
  };

  // The distance between control points of a section type, when known: then items past
  // the (estimated) end of the road are reported as warnings.
  using StepSizeOf = std::function<float(RoadType)>;

  // Gate labels are tried on every stone count from 0 to this one...
  static constexpr int32_t kGateTrialStones = 100;
  // ...and may not give more stones than this (nor fewer than 0).
  static constexpr int32_t kMaxGateStones = 10000;
  // No road the section bound allows is longer than this.
  static constexpr float kMaxDistance = 100000.0f;

  // Reads and checks a whole document, which must hold at least one level. Every record
  // is read on its own, so one broken record does not hide the problems of the others.
  static DocumentCheck CheckDocument(std::string_view text, std::string_view file, const StepSizeOf& stepSize = {});

  // The checks of one record that was read: enumeration values in range, an ID from 1,
  // a road of at most LevelLayout::kMaxRoadSections sections, items in lanes 0 to 2 only,
  // known whole-number obstacle and gate types, gate entries of a type and a label, gate
  // texts that are "+", "-", "x" or "/" followed by digits whose effect (through
  // StoryProblems::Calc on 0 to kGateTrialStones stones) stays within 0 and
  // kMaxGateStones, distances from 0 to kMaxDistance. Warnings: gates that change no count
  // or take every stone, entries that place nothing, a generated road shorter than asked,
  // items beyond the end of the road. `recordPath` prefixes the fields ("Levels[3]").
  static std::vector<PackagingError> CheckRecord(const LevelData& data, std::string_view file, std::string_view recordPath,
                                                 const StepSizeOf& stepSize = {});
};

}  // namespace Korvo::Blockhaul
