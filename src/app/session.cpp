/*
 * Drives one engine at a time through start, frames and shutdown, and turns a failed scene build
 * into an exception. The log callback that startEngine sets writes contentFault_, which frame()
 * clears before the engine's frame and checks after it. A relaunch copies what must outlive the
 * old engine, shuts it down, and then builds the next. The queries for clips, addresses and events
 * join what earlier engines recorded with what the current one holds.
 */
#include "app/session.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <thread>

#include "app/content_api.h"
#include "app/errors.h"
#include "engine/audio.h"
#include "game/install.h"
#include "game/progress/keys.h"
#include "kits/adsdk/adsdk.h"
#include "kits/analytics/analytics.h"

namespace rl::app {

namespace {
// The engine reports a scene it could not build only to its log; the run turns that into an error.
bool isSceneBuildFailure(const LogEntry& e) {
  // rfind from position 0 tests the prefix alone. The match depends on the message's wording, so a
  // reworded log line would no longer raise ContentFault.
  return e.level == LogEntry::Error && e.text.rfind("Scene '", 0) == 0 &&
         e.text.find("' failed to load: ") != std::string::npos;
}
}  // namespace

Session::Session(const content::ContentLibrary& content, SessionOptions opt)
    : content_(content),
      out_(opt.out ? opt.out : &std::cout),
      verbose_(opt.verbose),
      realtime_(opt.realtime),
      interactive_(opt.interactive),
      frameBudget_(opt.frameBudget) {
  startEngine(opt.store ? std::move(opt.store) : ProgressStore::inMemory());
}

Session::~Session() {
  // An exception leaving a destructor would end the program, so a failure here is printed instead.
  try {
    shutdown();
  } catch (const std::exception& e) {
    *out_ << "ridgeline: " << e.what() << "\n";
  }
  // The engine's last words (components going away) must not reach members already gone.
  engine_->platform.log.onMessage = nullptr;
  engine_.reset();
}

const char* const kWalletBalances[4] = {game::keys::TotalCoins, game::keys::TotalGems, game::keys::Coins,
                                        game::keys::Currency};

// The log callback is set before the store, so the wallet warnings below reach log_ and the
// verbose output.
void Session::startEngine(std::unique_ptr<ProgressStore> store) {
  engine_ = std::make_unique<Engine>();
  shutDown_ = false;
  launched_ = false;
  Engine& e = *engine_;
  e.platform.resetForRun();
  e.platform.log.onMessage = [this](const LogEntry& entry) {
    log_.push_back(entry);
    // Keeps the first failure when one frame logs several.
    if (isSceneBuildFailure(entry) && contentFault_.empty()) contentFault_ = entry.text;
    if (verbose_) {
      const char* level = entry.level == LogEntry::Error     ? "error: "
                          : entry.level == LogEntry::Warning ? "warning: "
                                                             : "";
      *out_ << "  | " << level << entry.text << "\n";
    }
  };
  e.setStore(std::move(store));
  for (const char* key : kWalletBalances) {
    ProgressStore& st = e.store();
    const int held = st.getInt(key);
    if (held >= 0) continue;
    e.platform.log.warning(std::string("the save holds ") + key + " = " + std::to_string(held) +
                           ", below zero: read as 0");
    // Writes the correction into the store: a balance of -5 logs one warning and is then held as
    // 0.
    st.setInt(key, 0);
  }
  game::install();
  content_.install(e);
}

void Session::launch() {
  // loadScene sets launched_ too, so launch() also throws after a scene was loaded directly.
  if (launched_) throw ScriptError("the game is running already (relaunch starts it again)");
  const auto& build = engine_->buildList();
  if (build.empty()) throw ScriptError("the content's build list is empty: there is no scene to launch");
  loadScene(build[0]);
  launched_ = true;
}

void Session::loadScene(const std::string& name) {
  if (engine_->sceneIndex(name) < 0) {
    std::string list;
    for (auto& s : engine_->buildList()) list += (list.empty() ? "" : ", ") + s;
    throw ScriptError("scene '" + name + "' is not in the build (" +
                      (list.empty() ? "the build is empty" : list) + ")");
  }
  std::string err;
  contentFault_.clear();
  // The reason comes from err here, not from the log callback. A failed load leaves launched_ as
  // it was.
  if (!engine_->loadSceneNow(name, &err)) throw ContentFault(err);
  contentFault_.clear();
  launched_ = true;
}

void Session::relaunch() {
  Engine& old = *engine_;
  const std::string path = old.store().path();
  std::vector<PrefEntry> entries;
  // Only a store without a path needs its entries copied; a file is read again below.
  if (path.empty()) entries = old.store().entries();
  const Clock clock = old.platform.clock;
  const DeviceProfile device = old.platform.device;
  const Random random = old.platform.random;
  // What the ad network was told to do, and what it counted, belong to the run rather than one launch.
  const kits::AdNetwork::RunState ads = old.module<kits::AdNetwork>().runState();
  // The order matters: shutdown closes the store before its path is reopened, and harvest reads
  // the engine, so it must come before the reset.
  shutdown();
  harvest();
  engine_.reset();

  std::unique_ptr<ProgressStore> store;
  if (path.empty()) {
    store = ProgressStore::inMemory();
    for (const PrefEntry& p : entries) {
      switch (p.type) {
        case PrefType::Int:
          store->setInt(p.key, p.i);
          break;
        case PrefType::Float:
          store->setFloat(p.key, p.f);
          break;
        case PrefType::String:
          store->setString(p.key, p.s);
          break;
      }
    }
  } else {
    std::string notice;
    store = ProgressStore::openFile(path, &notice);
    if (!notice.empty()) *out_ << notice << "\n";
  }
  startEngine(std::move(store));
  // Set after startEngine, which resets the platform, and before launch, so the first scene
  // already runs with the carried-over state.
  engine_->platform.clock = clock;
  engine_->platform.device = device;
  engine_->platform.random = random;
  engine_->module<kits::AdNetwork>().restore(ads);
  launch();
}

void Session::frame() {
  if (realtime_) {
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine_->time.frameDuration));
    const auto now = std::chrono::steady_clock::now();
    // After a pause at the prompt, pacing starts again from now instead of catching up.
    if (nextFrameAt_ < now - step) nextFrameAt_ = now;
    std::this_thread::sleep_until(nextFrameAt_);
    // Advances from the deadline, not the wake-up time, so small delays do not add up. With a 20
    // ms step and a deadline of 100, waking at 110 still sets 120; at 130 the deadline restarts
    // there and the next is 150.
    nextFrameAt_ += step;
  }
  if (frameBudget_ > 0 && framesRun_ >= frameBudget_)
    throw ScriptError("the run has used its " + std::to_string(frameBudget_) + " frames");
  contentFault_.clear();
  // Counted before the engine runs, so a frame that ends in ContentFault uses up budget too.
  ++framesRun_;
  engine_->frame();
  if (!contentFault_.empty()) {
    std::string msg;
    msg.swap(contentFault_);
    throw ContentFault(msg);
  }
}

void Session::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

int Session::framesFor(double seconds) const {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  // Saturates rather than overflowing; callers bound what a person may ask for.
  const double n = std::ceil(seconds / engine_->time.frameDuration - 1e-6);
  // The 1e-6 absorbs rounding in the division: a quotient of 60.0000000001 gives 60 frames, not
  // 61, while 60.5 gives 61.
  return n >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(n);
}

bool Session::runFor(double seconds, const std::function<bool()>& done) {
  const int n = framesFor(seconds);
  for (int i = 0; i < n; ++i) {
    if (done && done()) return true;
    frame();
  }
  // Checked once more so that a condition met by the last frame counts. Without a done function
  // the result is false.
  return done && done();
}

bool Session::logContains(std::string_view text) const {
  for (auto& e : log_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Session::played() const {
  std::vector<std::string> out = pastPlayed_;
  if (auto* a = engine_->findModule<AudioSystem>()) out.insert(out.end(), a->played.begin(), a->played.end());
  return out;
}

std::vector<std::string> Session::openedUrls() const {
  std::vector<std::string> out = pastUrls_;
  const auto& now = engine_->platform.openedUrls();
  out.insert(out.end(), now.begin(), now.end());
  return out;
}

std::vector<std::string> Session::events() const {
  std::vector<std::string> out = pastEvents_;
  if (auto* a = engine_->findModule<kits::Analytics>())
    for (auto& ev : a->events) out.push_back(ev.text);
  return out;
}

// Each query returns past plus current, so assigning it back accumulates. A second call on the
// same engine would record its entries twice.
void Session::harvest() {
  pastPlayed_ = played();
  pastUrls_ = openedUrls();
  pastEvents_ = events();
}

void Session::shutdown() {
  if (shutDown_ || !engine_) return;
  // Set first, so if the engine's shutdown throws, a later call does not run it again.
  shutDown_ = true;
  engine_->shutdown();
}

}  // namespace rl::app
