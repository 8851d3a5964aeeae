/*
 * Checks a data folder file by file and gathers the problems in one list instead of stopping at
 * the first. ValidatePackagedData points the resource reader at the folder, then runs one check
 * per kind of file, and each check appends to the shared list. A missing file is reported by its
 * own check and ends that check alone, so the others still run. Most of the detailed checking is
 * done by the data classes themselves, whose errors are copied over.
 */
#include "game/assembly/PackagingValidator.h"

#include <map>

#include "game/shared/GameConfigurationData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelValidation.h"
#include "framework/localization/LocalizationData.h"
#include "game/rewards/VehiclesData.h"
#include "game/world/BuildingsData.h"
#include "game/world/GeneratorDatas.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
// Points the packed-data reader at another folder for the duration of a check.
class ScopedDataDirectory {
 public:
  // The old folder is saved in the initializer, before the body replaces it; the other way round,
  // the destructor would restore the new folder.
  explicit ScopedDataDirectory(const std::string& dir) : _previous(Engine::Resources::DataDirectory()) {
    Engine::Resources::SetDataDirectory(dir);
  }
  // Runs on every way out of the scope, an exception included, so a check cannot leave the reader
  // on the wrong folder.
  ~ScopedDataDirectory() { Engine::Resources::SetDataDirectory(_previous); }
  // Not copyable, since a copy would restore the folder a second time, at its own end of life.
  ScopedDataDirectory(const ScopedDataDirectory&) = delete;
  ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;

 private:
  std::string _previous;
};

// For problems of a file as a whole: both optional members of the error stay empty, and the field
// is named where one is known.
PackagingError FileError(std::string file, std::string message, std::string field = "") {
  return PackagingError{std::move(file), std::nullopt, std::nullopt, std::move(field), std::move(message)};
}

// The road settings of the folder, for the estimate of each level's road length.
LevelValidation::StepSizeOf StepSizes() {
  // A missing file gives an empty function here and no error, because CheckRoadSettings reports
  // it.
  auto text = Engine::Resources::LoadText(GeneratorDatas::kFileName);
  if (!text) return {};
  std::vector<Engine::JsonError> problems;  // CheckRoadSettings reports them
  bool whole = false;
  // Shared ownership keeps the settings alive inside the returned function, which is used long
  // after this scope has ended.
  auto datas = std::make_shared<GeneratorDatas>(GeneratorDatas::Read(*text, GeneratorDatas::kFileName, problems, whole));
  // A type without settings is laid with the built-in ones, so the estimate uses them too.
  return [datas](RoadType type) { return (datas->Has(type) ? datas->GetData(type) : GeneratorDatas::BuiltIn(type)).cPStepSize; };
}

// Walks the level index, checks each level file it names, and tracks level numbers across all of
// them, since a number can repeat between files as well as within one.
void CheckLevels(std::vector<PackagingError>& errors) {
  const std::string indexName(LevelManager::kIndexFile);
  auto index = Engine::Resources::LoadText(indexName);
  if (!index) {
    // Without an index there are no names to follow, so the closing test on the catalogue is
    // skipped too.
    errors.push_back(FileError(indexName, "the level index is missing"));
    return;
  }
  struct Seen {
    std::string file;
    std::string field;
  };
  std::map<int32_t, Seen> ids;
  bool anyOtherThanOne = false;
  const LevelValidation::StepSizeOf stepSize = StepSizes();
  for (const std::string& name : LevelManager::SplitIndex(*index)) {
    // Tested before the name is used, so that a malformed name goes into the message in printable
    // form.
    if (!Engine::IsValidUtf8(name)) {
      errors.push_back(FileError(indexName, "the file name \"" + Engine::PrintableText(name) + "\" is not UTF-8 text"));
      continue;
    }
    // Index entries without the level marker are other files; they are passed over without an
    // error.
    if (name.find(LevelManager::kLevelFileMarker) == std::string::npos) continue;
    auto text = Engine::Resources::LoadText(name);
    if (!text) {
      errors.push_back(FileError(name, "listed in " + indexName + " but missing or unreadable"));
      continue;
    }
    LevelValidation::DocumentCheck check = LevelValidation::CheckDocument(*text, name, stepSize);
    errors.insert(errors.end(), check.errors.begin(), check.errors.end());
    // Levels the check could read are counted even if it also found errors, so duplicates show up
    // in the same run.
    for (size_t i = 0; i < check.levels.size(); ++i) {
      const LevelData& level = check.levels[i];
      if (level.ID != 1) anyOtherThanOne = true;
      std::string field = "Levels[" + std::to_string(i) + "].ID";
      // emplace keeps the first entry for a number. If level 7 stands in two files, the first is
      // stored, the second insert fails, and the error is filed under the second file while naming
      // the first; a third would name the first as well.
      auto [it, added] = ids.emplace(level.ID, Seen{name, field});
      if (!added)
        errors.push_back({name, level.ID, std::nullopt, field, "level number used twice (first in " + it->second.file + " at " + it->second.field + ")"});
    }
  }
  // The flag also stays false when no level could be read, so this error can follow those of the
  // single files.
  if (!anyOtherThanOne)
    errors.push_back(FileError(indexName, "the catalogue holds no level other than 1, so nothing can be replayed beyond it"));
}

void CheckBuildings(std::vector<PackagingError>& errors) {
  const std::string name(BuildingsData::kFileName);
  auto text = Engine::Resources::LoadText(name);
  if (!text) {
    errors.push_back(FileError(name, "the buildings file is missing"));
    return;
  }
  auto check = BuildingsData::CheckDocument(*text, name);
  errors.insert(errors.end(), check.errors.begin(), check.errors.end());
}

void CheckVehicles(std::vector<PackagingError>& errors) {
  const std::string name(VehiclesData::kFileName);
  auto text = Engine::Resources::LoadText(name);
  if (!text) {
    errors.push_back(FileError(name, "the vehicle catalogue is missing"));
    return;
  }
  auto check = VehiclesData::CheckDocument(*text, name);
  errors.insert(errors.end(), check.errors.begin(), check.errors.end());
}

void CheckConfiguration(std::vector<PackagingError>& errors) {
  const std::string name(GameConfigurationData::kFileName);
  auto text = Engine::Resources::LoadText(name);
  if (!text) {
    errors.push_back(FileError(name, "the configuration file is missing"));
    return;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(*text, name, syntax);
  if (!doc) {
    // A syntax error ends the check, as there is no document to apply; its position goes into the
    // field.
    errors.push_back(FileError(name, syntax.message, syntax.Where()));
    return;
  }
  // The document is applied to a fresh object first, because CheckPackaged judges the values that
  // result from it.
  GameConfigurationData data;
  auto applied = data.Apply(*doc, name);
  errors.insert(errors.end(), applied.begin(), applied.end());
  auto packaged = data.CheckPackaged(name);
  errors.insert(errors.end(), packaged.begin(), packaged.end());
}
void CheckRoadSettings(std::vector<PackagingError>& errors) {
  const std::string name(GeneratorDatas::kFileName);
  auto text = Engine::Resources::LoadText(name);
  if (!text) {
    errors.push_back(FileError(name, "the road settings file is missing"));
    return;
  }
  auto found = GeneratorDatas::CheckDocument(*text, name);
  errors.insert(errors.end(), found.begin(), found.end());
}

// The parsed table is thrown away; what counts is whether Parse throws. That yields at most one
// error per run, and exceptions of other types pass through to the caller.
void CheckLocalization(std::vector<PackagingError>& errors) {
  const std::string name(Localization::LocalizationData::kFileName);
  auto text = Engine::Resources::LoadText(name);
  if (!text) {
    errors.push_back(FileError(name, "the text table is missing"));
    return;
  }
  try {
    Localization::LocalizationData::Parse(*text, name);
  } catch (const Engine::JsonException& e) {
    errors.push_back(FileError(name, e.Error().message, e.Error().Where()));
  }
}
}  // namespace

// The scope must come before the checks, which load their files by bare name from the current
// folder. The order of the calls is the order of the errors in the list.
std::vector<PackagingError> ValidatePackagedData(const std::string& dataDir) {
  ScopedDataDirectory scope(dataDir);
  std::vector<PackagingError> errors;
  CheckLevels(errors);
  CheckBuildings(errors);
  CheckVehicles(errors);
  CheckConfiguration(errors);
  CheckRoadSettings(errors);
  CheckLocalization(errors);
  return errors;
}

}  // namespace Korvo::Blockhaul
