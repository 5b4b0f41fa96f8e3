#include "app/monkey.h"

#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "app/content_api.h"
#include "app/errors.h"
#include "app/scenario.h"
#include "app/screen.h"
#include "app/session.h"
#include "app/targets.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace rl::app {

namespace {

class Monkey {
 public:
  Monkey(const content::ContentLibrary& lib, const MonkeyOptions& opt, std::ostream& out)
      : opt_(opt), out_(out), rng_(opt.seed), session_(lib, sessionOptions()), scenario_(session_) {}

  MonkeyResult run() {
    MonkeyResult r;
    try {
      session_.launch();
      for (step_ = 1; step_ <= opt_.steps; ++step_) {
        if (session_.engine().platform.quitRequested()) {
          session_.relaunch();
          logSeen_ = 0;  // the new engine's log starts empty
        }
        if (step_ % opt_.stepsPerScene == 0) visitNextScene();
        act();
        if (std::string why = check(); !why.empty()) return fault(why);
      }
    } catch (const std::exception& e) {
      // The game threw, or a scene it loaded is broken: either is what the monkey is looking for.
      return fault(std::string("the game failed: ") + e.what());
    }
    r.steps = opt_.steps;
    return r;
  }

 private:
  SessionOptions sessionOptions() {
    SessionOptions so;
    so.out = &log_;  // the game's own notices are not the monkey's output
    return so;
  }

  void visitNextScene() {
    const auto& build = session_.content().buildList();
    if (build.empty()) return;
    const std::string& next = build[size_t(step_ / opt_.stepsPerScene) % build.size()];
    say("load " + next);
    session_.loadScene(next);
  }

  // One random thing a player might do with what is on screen now.
  void act() {
    std::vector<GameObject*> widgets = numberedWidgets(session_.engine());
    const int roll = pick(100);
    if (widgets.empty() || roll < 10) {
      command({"wait", seconds(0.1, 2)});
      return;
    }
    if (roll < 18) {
      command({"drive", seconds(0.2, 4)});
      return;
    }
    GameObject* g = widgets[size_t(pick(int(widgets.size())))];
    const std::string path = pathOf(g);
    if (isHoldable(*g)) {
      command({"hold", path});
      command({"wait", seconds(0.1, 3)});
      command({"release", path});
    } else if (g->get<Slider>()) {
      command({"slide", path, seconds(0, 1)});
    } else if (g->get<Toggle>()) {
      command({"toggle", path, pick(2) ? "on" : "off"});
    } else if (g->get<InputField>()) {
      static const char* const names[] = {"Rider", "", "A very long racer name indeed", "Zed"};
      command({"type", path, names[pick(4)]});
    } else {
      command({"press", path});
    }
    command({"frames", std::to_string(1 + pick(3))});
  }

  // Runs one scenario command; what the command refuses (a name two objects share, a button that
  // went away) is a miss, not a fault.
  void command(std::vector<std::string> words) {
    std::vector<Token> tokens;
    std::string line;
    for (auto& w : words) {
      line += (line.empty() ? "" : " ") + w;
      const bool quoted = w.empty() || w.find(' ') != std::string::npos;
      tokens.push_back(Token{std::move(w), quoted});
    }
    say(line);
    try {
      scenario_.execute(tokens);
    } catch (const ScriptError&) {
    }
  }

  // What must hold after every step; an empty text when it does.
  std::string check() {
    // The engine logs a behaviour that throws and goes on with the frame; for the monkey that is a
    // crash all the same.
    const auto& log = session_.engine().platform.log.entries();
    for (; logSeen_ < log.size(); ++logSeen_)
      if (log[logSeen_].text.find(" threw in ") != std::string::npos) return log[logSeen_].text;
    auto& store = session_.engine().store();
    for (const char* key : kWalletBalances)
      if (int v = store.getInt(key); v < 0) return std::string(key) + " is " + std::to_string(v);
    if (!numberedWidgets(session_.engine()).empty()) return {};
    // Nothing to press: something on its way (a cut-scene, a countdown, a load, a result screen) must
    // bring a control or another scene in time.
    const std::string scene = session_.engine().activeSceneName();
    const bool came = session_.runFor(opt_.stuckSeconds, [&] {
      return session_.engine().activeSceneName() != scene || !numberedWidgets(session_.engine()).empty() ||
             session_.engine().platform.quitRequested();
    });
    if (!came)
      return "nothing to press and nothing changed for " + std::to_string(int(opt_.stuckSeconds)) + " s";
    return {};
  }

  MonkeyResult fault(const std::string& why) {
    MonkeyResult r;
    r.ok = false;
    r.steps = step_;
    std::ostringstream screen;
    try {
      printScreen(session_.engine(), screen);
    } catch (const std::exception& e) {
      screen << "(the screen cannot be shown: " << e.what() << ")\n";
    }
    r.fault = "step " + std::to_string(step_) + " (seed " + std::to_string(opt_.seed) + "), scene " +
              session_.engine().activeSceneName() + ": " + why + "\nlast command: " + last_ + "\n" +
              screen.str();
    return r;
  }

  void say(const std::string& line) {
    last_ = line;
    if (opt_.verbose) out_ << "[" << step_ << "] " << line << "\n";
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string seconds(double lo, double hi) {
    const double v = std::uniform_real_distribution<double>(lo, hi)(rng_);
    return std::to_string(int(v * 100) / 100.0);
  }

  const MonkeyOptions& opt_;
  std::ostream& out_;
  std::mt19937 rng_;
  std::ostringstream log_;
  Session session_;
  Scenario scenario_;
  int step_ = 0;
  size_t logSeen_ = 0;
  std::string last_;
};

}  // namespace

MonkeyResult runMonkey(const content::ContentLibrary& lib, const MonkeyOptions& opt, std::ostream& out) {
  return Monkey(lib, opt, out).run();
}

}  // namespace rl::app
