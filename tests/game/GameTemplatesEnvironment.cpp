// The game registers every template once at start-up, before anything is built; the game's
// test program does the same, so that a test building a road or a truck on its own finds
// the templates the game would have.
#include <gtest/gtest.h>

#include "game/assembly/GameTemplates.h"

namespace {

class GameTemplatesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Korvo::Blockhaul::GameTemplates::RegisterAll(); }
};

[[maybe_unused]] ::testing::Environment* const kGameTemplates =
    ::testing::AddGlobalTestEnvironment(new GameTemplatesEnvironment);

}  // namespace
