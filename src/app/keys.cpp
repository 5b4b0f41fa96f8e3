#include "app/keys.h"

#include <algorithm>

namespace rl::app {

const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> names = [] {
    // The riding keys first (arrows or WASD, space for the handbrake, left shift for the boost),
    // then the rest of the keyboard.
    std::vector<std::string> n = {"up", "down", "left", "right", "w", "a", "s", "d", "space", "left shift"};
    for (char c = 'a'; c <= 'z'; ++c)
      if (std::string k(1, c); std::find(n.begin(), n.end(), k) == n.end()) n.push_back(k);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* k :
         {"right shift", "left ctrl", "right ctrl", "left alt", "right alt", "return", "escape", "tab",
          "backspace", "delete", "insert", "home", "end", "page up", "page down"})
      n.emplace_back(k);
    for (int f = 1; f <= 12; ++f) n.push_back("f" + std::to_string(f));
    return n;
  }();
  return names;
}

bool isKeyName(std::string_view name) {
  const auto& n = keyNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

std::string keyNameList() {
  std::string s;
  for (const std::string& k : keyNames()) {
    const bool blank = k.find(' ') != std::string::npos;
    s += (s.empty() ? "" : ", ") + (blank ? "\"" + k + "\"" : k);
  }
  return s;
}

}  // namespace rl::app
