#pragma once
// The keyboard keys `key` can hold, by the names the game reads them under ("up", "left shift").
#include <string>
#include <string_view>
#include <vector>

namespace rl::app {

const std::vector<std::string>& keyNames();
bool isKeyName(std::string_view name);
// "up, down, left, right, w, a, s, d, space, left shift, ..." for messages and help.
std::string keyNameList();

}  // namespace rl::app
