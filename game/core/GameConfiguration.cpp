/*
 * Builds the game configuration in layers: code defaults first, then the packaged file, then an
 * optional local file from the save folder, so a later layer wins field by field. Problems go to
 * the log and, if the caller passes a list, into it too; none of them stops the load. Instance()
 * loads on first use and keeps the result until Reset(), which is also registered as a static
 * reset with the runtime.
 */
#include "game/core/GameConfiguration.h"

#include <filesystem>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
std::optional<GameConfigurationData>& Cached() {
  static std::optional<GameConfigurationData> instance;
  return instance;
}

const bool kRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { GameConfiguration::Reset(); });
  return true;
}();

// Logs before moving, because the moved-from error no longer holds its text.
void Report(std::vector<PackagingError>&& found, std::vector<PackagingError>* problems) {
  for (auto& e : found) {
    Engine::Log::Error(e.ToString());
    if (problems) problems->push_back(std::move(e));
  }
}

// Parses one configuration file and applies it over `data`.
void ApplyText(GameConfigurationData& data, const std::string& text, const std::string& file, std::vector<PackagingError>* problems) {
  // A syntax error drops the whole file, whereas a bad field found by Apply costs only that field.
  // The position is left blank when the parser gives no line.
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    std::string where = syntax.line > 0 ? "line " + std::to_string(syntax.line) + ", column " + std::to_string(syntax.column) : "";
    Report({{file, std::nullopt, std::nullopt, where, syntax.message + "; the file is ignored"}}, problems);
    return;
  }
  Report(data.Apply(*doc, file), problems);
}
}  // namespace

GameConfigurationData GameConfiguration::Load(std::vector<PackagingError>* problems) {
  (void)kRegistered;
  GameConfigurationData data;
  const std::string packaged(GameConfigurationData::kFileName);
  if (auto text = Engine::Resources::LoadText(packaged)) {
    ApplyText(data, *text, packaged, problems);
  } else {
    Report({{packaged, std::nullopt, std::nullopt, "", "missing from the data folder \"" + Engine::Resources::DataDirectory() +
                                                           "\"; the code defaults are used"}},
           problems);
  }

  const std::string local(GameConfigurationData::kLocalFileName);
  auto path = std::filesystem::path(Engine::Application::SaveDirectory()) / local;
  Engine::AtomicFile::ReadResult read = Engine::AtomicFile::Read(path);
  // A status that is neither Ok nor Failed passes silently, since the local file is optional.
  if (read.status == Engine::AtomicFile::ReadStatus::Ok) {
    ApplyText(data, read.content, local, problems);
    Engine::Log::Info(local + ": local configuration applied over the packaged one");
  } else if (read.status == Engine::AtomicFile::ReadStatus::Failed) {
    Report({{local, std::nullopt, std::nullopt, "", "cannot be read (" + read.error + "); the file is ignored"}}, problems);
  }
  return data;
}

GameConfigurationData& GameConfiguration::Instance() {
  auto& cached = Cached();
  // No problem list is passed here, so problems of a lazy load reach only the log.
  if (!cached) cached = Load();
  return *cached;
}

void GameConfiguration::SetInstance(GameConfigurationData data) { Cached() = std::move(data); }

// The next Instance() call loads again; references handed out earlier dangle after this.
void GameConfiguration::Reset() { Cached().reset(); }

}  // namespace Korvo::Blockhaul
