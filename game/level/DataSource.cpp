/*
 * Builds a level's layout once per level number and logs what the layout had to cut or leave out.
 */
#include "game/level/DataSource.h"

#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

void DataSource::Initialize(const LevelData& data) {
  if (_data && _data->ID == data.ID) return;
  _data = data;
  _layout.Build(*_data);
  for (const auto& p : _layout.Problems())
    Engine::Log::Error("Level " + std::to_string(data.ID) + ": " + p.field + ": " + p.message);
}

}  // namespace Korvo::Blockhaul
