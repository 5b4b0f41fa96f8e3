/*
 * Runs one game session for the page and turns its failures into return values once it has
 * started. The constructor opens content and save, launches and runs a frame; after that frames()
 * advances the game, input() runs commands on it, and message() and state() build snapshots from
 * the shared figures. stop() ends the session for good, after which frames() and input() refuse
 * work.
 */
#include "wasm/page_game.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/content_api.h"
#include "app/errors.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/web_input.h"
#include "engine/store.h"

namespace rl::page {

using nlohmann::json;

namespace {

std::string dumped(const json& j) {
  // Invalid UTF-8 is replaced instead of making dump() throw, so even an error text with broken
  // bytes can be sent.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string errorJson(const std::string& why) {
  return dumped({{"error", why}});
}

}  // namespace

PageGame::PageGame(const std::string& contentDir, const std::string& savePath,
                   std::function<void(const std::string&)> flushed, std::string* notice) {
  try {
    lib_ = content::ContentLibrary::open(contentDir);
    StoreOptions so;
    so.mode = StoreMode::Browser;
    so.flushed = std::move(flushed);
    app::SessionOptions opt;
    opt.out = &log_;
    opt.store = ProgressStore::openFile(savePath, so, notice);
    session_ = std::make_unique<app::Session>(*lib_, std::move(opt));
    session_->launch();
    // The first frame runs the scene's start-up, so the first state shows the screen it opens with.
    session_->frame();
  } catch (const std::exception& e) {
    // Whatever step failed, the caller gets one exception type with the cause in its text.
    throw std::runtime_error(std::string("the game did not start: ") + e.what());
  }
  scenario_ = std::make_unique<app::Scenario>(*session_);
  // One page watches, and frames run while it does: as the server says with a page connected.
  figures_.viewers = 1;
  figures_.running = true;
}

PageGame::~PageGame() {
  // Does nothing after an explicit stop(); otherwise an error from the shutdown is dropped, as a
  // destructor has no one to return it to.
  stop();
}

double PageGame::frameSeconds() const {
  return session_->engine().time.frameDuration;
}

bool PageGame::frames(int n) {
  if (stopped_) return true;
  for (int i = 0; i < n; ++i) {
    try {
      session_->frame();
    } catch (const std::exception& e) {
      // A failed frame doesn't end the loop: the quit request is still checked and the remaining
      // frames run.
      figures_.fault = e.what();
      log_ << "ridgeline: " << e.what() << "\n";
    }
    if (session_->engine().platform.quitRequested()) return true;
  }
  return false;
}

std::string PageGame::message(double fps) {
  figures_.fps = fps;
  figures_.running = !stopped_;
  // `sent_` carries what the page already has from one message to the next; state() leaves it
  // alone, so asking for the whole state doesn't disturb the stream.
  return app::encodeFrame(*builder_.build(*session_, board_, figures_), sent_);
}

std::string PageGame::state(double fps) {
  figures_.fps = fps;
  figures_.running = !stopped_;
  return app::wholeFrame(*builder_.build(*session_, board_, figures_));
}

Reply PageGame::input(std::string_view body) {
  if (stopped_) return {503, errorJson("the game has stopped")};
  // Malformed input and script errors both answer 400, before the general handler can turn them
  // into 500.
  app::InputRequest in = app::parseInput(body);
  if (!in.error.empty()) return {400, errorJson(in.error)};
  try {
    scenario_->execute(in.words);
    return {200, dumped({{"ok", true}, {"frame", session_->framesRun()}})};
  } catch (const app::ScriptError& e) {
    return {400, errorJson(e.what())};
  } catch (const std::exception& e) {
    // The request was sound; the game's content failed under it.
    return {500, errorJson(e.what())};
  }
}

std::string PageGame::commit() {
  if (stopped_) return "";
  try {
    session_->engine().store().commit();
  } catch (const std::exception& e) {
    figures_.fault = e.what();
    return e.what();
  }
  return "";
}

std::string PageGame::stop() {
  if (stopped_) return "";
  // Set before the shutdown, so a shutdown that throws is not tried a second time by the
  // destructor.
  stopped_ = true;
  try {
    session_->shutdown();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace rl::page
