// The game tests run with the game connected to the kits, as every session is (game::install()).
#include <gtest/gtest.h>

#include "game/install.h"

namespace {

class GameInstalled : public ::testing::Environment {
 public:
  void SetUp() override { game::install(); }
};

const auto* const installed = ::testing::AddGlobalTestEnvironment(new GameInstalled);

}  // namespace
