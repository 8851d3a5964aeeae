#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/PackagingError.h"
#include "game/world/GeneratorData.h"

namespace Engine {
struct JsonError;
}

namespace Korvo::Blockhaul {

// The road generator settings per section type, read from the packed
// "GeneratorDatas.json": a list of {"type", "cPStepSize", "curvationX", "curvationY"},
// "type" being a road type's name or number. Later entries of a type replace earlier
// ones.
class GeneratorDatas {
 public:
  static constexpr std::string_view kFileName = "GeneratorDatas.json";
  // The bounds of the settings. Outside them a road grows to tens of gigabytes, folds
  // onto itself or climbs out of sight: the step between control points, and the largest
  // pitch (which is also the new point's height) and yaw per point, in degrees.
  static constexpr float kMinStepSize = 0.5f;
  static constexpr float kMaxStepSize = 50.0f;
  static constexpr float kMaxCurvationX = 10.0f;
  static constexpr float kMaxCurvationY = 45.0f;

  GeneratorDatas() = default;
  explicit GeneratorDatas(std::vector<GeneratorData> datas, std::string source = std::string(kFileName));

  // Reads the packed file. Every problem (missing file, syntax, a bad entry or field) is
  // logged as an error naming the file and the field; bad entries are left out, and
  // problems are also appended to `problems` when given.
  static std::shared_ptr<GeneratorDatas> Load(std::vector<std::string>* problems = nullptr);
  // The same for a text (tests and tools); `file` names it in messages.
  static std::shared_ptr<GeneratorDatas> Parse(std::string_view text, std::string_view file,
                                               std::vector<std::string>* problems = nullptr);
  // The entries of a text that read, without logging; what did not read is appended to
  // `problems`, and `whole` tells whether the text was a list at all.
  static std::vector<GeneratorData> Read(std::string_view text, std::string_view file, std::vector<Engine::JsonError>& problems,
                                         bool& whole);
  // The packaging checks of the file's text: not empty, a list of readable entries with
  // every setting within its bounds, and settings for every road type.
  static std::vector<PackagingError> CheckDocument(std::string_view text, std::string_view file);

  // The settings for `type`. A type without an entry is a packaging fault: it is logged
  // once as an error naming the file and the type, and the built-in settings for that
  // type are used so that the road is still laid.
  const GeneratorData& GetData(RoadType type) const;
  bool Has(RoadType type) const;

  const std::vector<GeneratorData>& Datas() const { return _datas; }
  const std::string& Source() const { return _source; }

  // Settings used when the file lacks a type.
  static GeneratorData BuiltIn(RoadType type);

 private:
  void BuildItems() const;

  std::vector<GeneratorData> _datas;
  std::string _source{kFileName};
  mutable std::optional<std::map<RoadType, GeneratorData>> _items;
  mutable std::map<RoadType, GeneratorData> _fallbacks;
};

}  // namespace Korvo::Blockhaul
