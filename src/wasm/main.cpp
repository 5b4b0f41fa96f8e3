// The page's module: web/transport.js calls these in place of `ridgeline serve`'s HTTP routes.
// Strings go back as pointers to text kept until the next call. The save sits in the module's file
// system; whenever it changed and is whole the page is told (rl_save_flushed in library.js), and
// copies it into IndexedDB.
#include <emscripten/emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "wasm/page_game.h"

extern "C" void rl_save_flushed(const char* file);  // library.js

namespace {

using nlohmann::json;

constexpr const char* kContentDir = "/content";

std::unique_ptr<rl::page::PageGame> game;
std::string reply;

const char* answer(const json& j) {
  reply = j.dump(-1, ' ', false, json::error_handler_t::replace);
  return reply.c_str();
}

const char* text(std::string s) {
  reply = std::move(s);
  return reply.c_str();
}

}  // namespace

extern "C" {

// Returns {"ok":true,"notice":TEXT} (notice "" unless an unreadable save was moved aside) or
// {"error":TEXT}.
EMSCRIPTEN_KEEPALIVE const char* rl_start(const char* savePath) {
  if (game && !game->stopped()) return answer({{"error", "the game has started already"}});
  game.reset();  // a game stopped: a new one may start, on this save or another
  std::string notice;
  try {
    game = std::make_unique<rl::page::PageGame>(
        kContentDir, savePath, [](const std::string& file) { rl_save_flushed(file.c_str()); }, &notice);
  } catch (const std::exception& e) {
    return answer({{"error", e.what()}});
  }
  return answer({{"ok", true}, {"notice", notice}});
}

EMSCRIPTEN_KEEPALIVE double rl_frame_seconds() {
  return game ? game->frameSeconds() : 1.0 / 60;
}

// Returns 1 when the game asked to quit.
EMSCRIPTEN_KEEPALIVE int rl_frames(int n) {
  return !game || game->frames(n) ? 1 : 0;
}

// The page's next state message (whole, then what changed), as the event stream carries it.
EMSCRIPTEN_KEEPALIVE const char* rl_message(double fps) {
  if (!game) return answer({{"error", "the game has not started"}});
  try {
    return text(game->message(fps));
  } catch (const std::exception& e) {
    return answer({{"error", e.what()}});
  }
}

// The whole state, as GET /state answers.
EMSCRIPTEN_KEEPALIVE const char* rl_state(double fps) {
  if (!game) return answer({{"error", "the game has not started"}});
  try {
    return text(game->state(fps));
  } catch (const std::exception& e) {
    return answer({{"error", e.what()}});
  }
}

// Returns {"status":N,"body":TEXT}: what the server would answer.
EMSCRIPTEN_KEEPALIVE const char* rl_input(const char* body) {
  if (!game) return answer({{"status", 503}, {"body", R"({"error":"the game has not started"})"}});
  const rl::page::Reply r = game->input(body);
  return answer({{"status", r.status}, {"body", r.body}});
}

EMSCRIPTEN_KEEPALIVE const char* rl_commit() {
  return text(game ? game->commit() : "");
}

EMSCRIPTEN_KEEPALIVE const char* rl_stop() {
  return text(game ? game->stop() : "");
}

}  // extern "C"
