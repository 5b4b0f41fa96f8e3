#pragma once
// The balance tool's runners, one per kind of mode; balance.cpp picks one by the mode's name.
#include <memory>
#include <sstream>
#include <string>

#include "app/balance.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "app/session.h"

namespace rl::app::balance {

// A fresh game for one level: an in-memory store, seed 1, the game's notices kept out of the output.
struct Game {
  explicit Game(const content::ContentLibrary& lib);
  std::ostringstream log;
  Session session;
  Engine& engine() { return session.engine(); }
  void setInt(const std::string& key, int v);  // KEY or @field of the settings asset
  int getInt(const std::string& key);
  // Runs frames until `done` holds or `seconds` of game time have passed; returns whether it held.
  bool runUntil(double seconds, const std::function<bool()>& done);
};

LevelResult playGround(const content::ContentLibrary& lib, const std::string& mode, int level,
                       const std::string& bot, const BalanceRun& run);
LevelResult playFlying(const content::ContentLibrary& lib, int level, const std::string& bot,
                       const BalanceRun& run);
LevelResult playRace(const content::ContentLibrary& lib, int level, const std::string& bot,
                     const BalanceRun& run);
LevelResult playHighway(const content::ContentLibrary& lib, int level, const std::string& bot,
                        const BalanceRun& run);

// A ground rider's eyes and hands: what it sees of the ride now (false: no vehicle to ride) and the
// vehicle's controls it holds.
class GroundEyes {
 public:
  explicit GroundEyes(Engine& e);
  bool look(bots::GroundView& v);
  void act(bots::Pad& pad, const bots::GroundView& v, const bots::GroundHands& h);

 private:
  Engine& e_;
  GameObject *gas_, *brake_, *left_, *right_, *nitro_;
  float lastPitch_ = 0;
  double lastAt_ = -1;
};

// The flying pilot's view of the plane now (false: no plane flying), and its hands on the controls.
bool flyView(Engine& e, bots::FlyView& v);
void flyHands(Engine& e, bots::Pad& pad, const bots::FlyHands& h);

// The object at the path, or a runtime_error naming what the mode needs.
GameObject* need(Engine& e, const std::string& path, const char* mode);
bool shown(Engine& e, const std::string& path);

}  // namespace rl::app::balance
