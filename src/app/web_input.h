#pragma once
// The page's input as scenario commands: POST /input carries one JSON object naming an action and
// its arguments, which becomes the words of the input command of the same name.
//   {"action":"press","target":"MenuCanvas/MainPanel/Play"}      press TARGET
//   {"action":"press-op","op":"Class.Operation"}                 press-op Class.Operation
//   {"action":"hold","target":T} / {"action":"release","target":T}
//   {"action":"slide","target":T,"value":0.5}                    slide TARGET VALUE
//   {"action":"toggle","target":T,"on":true}                     toggle TARGET on|off
//   {"action":"type","target":T,"text":"..."}                    type TARGET TEXT
//   {"action":"key","key":"up","down":true}                      key KEYNAME down|up
//   {"action":"touch","dx":1,"dy":0} / {"action":"touch","lift":true}
//   {"action":"axis","name":"Horizontal","value":-1}             axis NAME VALUE
// Only what a player does with the screen and keyboard: the commands that set fields, call
// operations or move objects are for scripts, not for a page.
#include <string>
#include <string_view>
#include <vector>

#include "app/tokens.h"

namespace rl::app {

struct InputRequest {
  std::vector<Token> words;  // the command's name first
  std::string error;         // why the body is refused; words is empty then
};

// Checks everything that needs no game: the JSON, the action, the fields and their types, the key
// name. Targets are resolved by the game when the command runs.
InputRequest parseInput(std::string_view body);

// The actions, for messages and the page.
const std::vector<std::string>& inputActions();

}  // namespace rl::app
