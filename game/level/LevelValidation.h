#pragma once
#include <string_view>
#include <vector>

#include "game/level/LevelData.h"
#include "game/level/PackagingError.h"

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
    bool Ok() const { return errors.empty(); }
  };

  // Reads and checks a whole document. Every record is read on its own, so one broken
  // record does not hide the problems of the others.
  static DocumentCheck CheckDocument(std::string_view text, std::string_view file);

  // The checks of one record that was read: enumeration values in range, an ID from 1,
  // obstacle and gate lanes 0 to 2 only, known obstacle and gate types, gate texts that
  // are an operator and a whole number, no "x"/"+"/"-"-less operator with amount 0, gate
  // distances that are numbers. `recordPath` prefixes the fields ("Levels[3]").
  static std::vector<PackagingError> CheckRecord(const LevelData& data, std::string_view file, std::string_view recordPath);
};

}  // namespace Korvo::Blockhaul
