// The game built natively, driven through the page's own entry (src/wasm/page_game) by a script of
// steps (wasm_script.json): prints one JSON document, {"replies":[...],"snapshots":[...]}, which the
// browser test compares with the one the page's module gives for the same steps, and the cost a
// frame of the steps marked timed ("usPerFrame") in a second run of the script on a fresh save, as
// the page measures it once its code is warm.
// usage: snapshot_driver CONTENT_DIR SCRIPT SAVE
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "wasm/page_game.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: snapshot_driver CONTENT_DIR SCRIPT SAVE\n";
    return 2;
  }
  using nlohmann::json;
  try {
    std::ifstream in(argv[2]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[2]);
    const json script = json::parse(in);
    json out = {{"replies", json::array()}, {"snapshots", json::array()}};
    double timedUs = 0;
    int timedFrames = 0;
    for (int run = 0; run < 2; ++run) {
      const std::string save = std::string(argv[3]) + (run ? ".again" : "");
      rl::page::PageGame game(argv[1], save, nullptr, nullptr);
      for (const json& step : script.at("steps")) {
        if (step.contains("frames")) {
          const int n = step.at("frames").get<int>();
          const auto t0 = std::chrono::steady_clock::now();
          game.frames(n);
          const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - t0;
          if (run == 1 && step.value("timed", false)) timedUs += took.count(), timedFrames += n;
          if (run == 1) continue;
        } else {
          const rl::page::Reply r = game.input(step.at("input").dump());
          if (run == 1) continue;
          out["replies"].push_back({{"status", r.status}, {"body", json::parse(r.body)}});
        }
        out["snapshots"].push_back(json::parse(game.state(0)));
      }
    }
    if (timedFrames) out["usPerFrame"] = timedUs / timedFrames;
    std::cout << out.dump() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "snapshot_driver: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
