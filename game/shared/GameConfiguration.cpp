/*
 * Builds the tuning record in layers and caches it for the process. Load starts from the code
 * defaults, applies the packaged file, then the local file from the save folder, so later layers
 * win field by field. Both files go through ApplyText, and what goes wrong ends in Report, which
 * logs it and hands it to the caller's list if there is one. Instance loads on demand, and Reset,
 * also run by the runtime's static reset, empties the cache.
 */
#include "game/shared/GameConfiguration.h"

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
// Held inside a function so that it is constructed on first call, whatever order the program's
// static initialisers run in.
std::optional<GameConfigurationData>& Cached() {
  static std::optional<GameConfigurationData> instance;
  return instance;
}

const bool kRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { GameConfiguration::Reset(); });
  return true;
}();

void Report(std::vector<PackagingError>&& found, std::vector<PackagingError>* problems) {
  for (auto& e : found) {
    // Logged before the push_back below, which moves the entry away.
    Engine::Log::Write(e.warning ? Engine::LogLevel::Warning : Engine::LogLevel::Error, e.ToString());
    if (problems) problems->push_back(std::move(e));
  }
}

// Parses one configuration file and applies it over `data`. A developer's local file
// never stops anything: its problems are warnings, and its numbers out of range are moved
// to the nearest valid value.
void ApplyText(GameConfigurationData& data, const std::string& text, const std::string& file, bool local,
               std::vector<PackagingError>* problems) {
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  std::vector<PackagingError> found;
  if (!doc) {
    found.push_back({file, std::nullopt, std::nullopt, syntax.Where(), syntax.message + "; the file is ignored"});
  } else {
    found = data.Apply(*doc, file, local ? GameConfigurationData::OutOfRange::Clamp : GameConfigurationData::OutOfRange::Refuse);
  }
  if (local)
    for (auto& e : found) e.warning = true;
  Report(std::move(found), problems);
}
}  // namespace

GameConfigurationData GameConfiguration::Load(std::vector<PackagingError>* problems) {
  (void)kRegistered;
  GameConfigurationData data;
  const std::string packaged(GameConfigurationData::kFileName);
  if (auto text = Engine::Resources::LoadText(packaged)) {
    ApplyText(data, *text, packaged, false, problems);
  } else {
    Report({{packaged, std::nullopt, std::nullopt, "", "missing from the data folder \"" + Engine::Resources::DataDirectory() +
                                                           "\"; the code defaults are used"}},
           problems);
  }

  const std::string local(GameConfigurationData::kLocalFileName);
  auto path = std::filesystem::path(Engine::Application::SaveDirectory()) / local;
  Engine::AtomicFile::ReadResult read = Engine::AtomicFile::Read(path);
  // A status other than Ok and Failed passes without a message, since the local file is optional.
  if (read.status == Engine::AtomicFile::ReadStatus::Ok) {
    ApplyText(data, read.content, local, true, problems);
    Engine::Log::Info(local + ": local configuration applied over the packaged one");
  } else if (read.status == Engine::AtomicFile::ReadStatus::Failed) {
    Report({{local, std::nullopt, std::nullopt, "", "cannot be read (" + read.error + "); the file is ignored", true}}, problems);
  }
  return data;
}

// The reference points into the cache. After Reset it no longer refers to a live record, so fetch
// it again rather than keeping it.
GameConfigurationData& GameConfiguration::Instance() {
  auto& cached = Cached();
  if (!cached) cached = Load();
  return *cached;
}

void GameConfiguration::SetInstance(GameConfigurationData data) { Cached() = std::move(data); }

void GameConfiguration::Reset() { Cached().reset(); }

}  // namespace Korvo::Blockhaul
