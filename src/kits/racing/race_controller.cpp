/*
 * Runs a race from grid to results. On waking, the controller reads the player's settings, lets
 * listeners change them, builds the field of cars and holds them disabled until the countdown
 * ends. From then on each update compares the cars' distance along the track with the race length,
 * hands out finishing places, ranks the field and refreshes the HUD. The player's finish, or the
 * end of the waiting time after the leader, leads to the results, which stop the updates. The
 * racer list and the count of finishers are shared by all these steps, so places must be given
 * only through the one finishing method.
 */
#include "kits/racing/race_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "kits/racing/car_controller.h"
#include "kits/racing/race_hooks.h"
#include "kits/racing/race_names.h"
#include "kits/racing/race_track.h"

namespace rl::kits {

namespace {

// The tags the game's track volumes look for: the first three computer racers have their own, the
// rest share the first.
const char* opponentTag(int k) {
  // The index counts from 0 and must not be negative, since only its upper end is checked: 2 gives
  // "Opponent2", while 3 and above give "Opponent" again.
  static const char* const tags[] = {"Opponent", "Opponent1", "Opponent2"};
  return k < 3 ? tags[k] : tags[0];
}

// A missing text is passed over, so a scene may leave the label out.
void setText(rl::Text* t, std::string s) {
  if (t) t->text = std::move(s);
}
}  // namespace

// The signal is a local static, built on the first call. Another file's static initialiser can
// therefore connect to it without depending on the order in which files are initialised. The same
// signal serves every controller, which is why the controller is passed along.
Signal<RaceController&>& RaceEvents::created() {
  static Signal<RaceController&> s;
  return s;
}
// Emitted for computer racers as well as for the player, once the racer's finishing place is set.
Signal<RaceController&, const Racer&>& RaceEvents::lastLapCompleted() {
  static Signal<RaceController&, const Racer&> s;
  return s;
}
// The number is the player's place, whether it crossed the line or was placed when time ran out.
Signal<RaceController&, int>& RaceEvents::playerFinished() {
  static Signal<RaceController&, int> s;
  return s;
}
Signal<RaceController&>& RaceEvents::resultsShown() {
  static Signal<RaceController&> s;
  return s;
}

// ---------------------------------------------------------------------------------------------
// Settings

void RaceController::readSettings() {
  // Stored values replace whatever the fields held before. Each is then brought into range,
  // because the code below uses them as counts and indexes.
  rl::ProgressStore& s = engine().store();
  rl::Log& log = engine().platform.log;
  playerVehicle = s.getString("PlayerVehicle");
  aiDifficulty = s.getString("AiDifficulty");
  opponents = s.getInt("Opponents");
  laps = s.getInt("Laps");
  selectedCar = s.getInt("selectedCar");
  playerName = s.getString("PlayerName");
  raceType = s.getString("RaceType");
  if (raceType.empty()) raceType = "Circuit";

  if (aiDifficulty != "Easy" && aiDifficulty != "Medium" && aiDifficulty != "Hard") {
    log.warning("racing: AiDifficulty \"" + aiDifficulty +
                "\" is not Easy, Medium or Hard; racing at Medium");
    aiDifficulty = "Medium";
  }
  // The player takes one place of the field, so at most kMaxRacers - 1 are left for opponents. A
  // stored -2 becomes 0, which is a race alone.
  if (opponents < 0 || opponents > kMaxRacers - 1) {
    const int fixed = std::clamp(opponents, 0, kMaxRacers - 1);
    log.warning("racing: Opponents " + rl::plainInt(opponents) + " is outside 0 to " +
                rl::plainInt(kMaxRacers - 1) + "; racing " + rl::plainInt(fixed));
    opponents = fixed;
  }
  if (laps < 1) {
    log.warning("racing: Laps " + rl::plainInt(laps) + " is below 1; racing 1 lap");
    laps = 1;
  }
  // With no cars listed the choice means nothing, so it is reset without a warning; the spawning
  // code then makes a bare car object.
  if (selectedCar < 0 || selectedCar >= int(cars.size())) {
    if (!cars.empty())
      log.warning("racing: selectedCar " + rl::plainInt(selectedCar) +
                  " names no car of the race; driving car 0");
    selectedCar = 0;
  }
  racers = opponents + 1;
}

// The result is a factor on cruiseSpeed, not a speed. Any unknown word gives the medium pace,
// which also covers a difficulty changed by a listener after the settings were checked.
float RaceController::paceOf(const std::string& difficulty) const {
  if (difficulty == "Easy") return easyPace;
  if (difficulty == "Hard") return hardPace;
  return mediumPace;
}

// ---------------------------------------------------------------------------------------------
// The field

void RaceController::spawn() {
  rl::Log& log = engine().platform.log;
  // The field is checked again here because listeners may have changed it since the settings were
  // read. With no start positions the limit is still one racer, so the player always gets a car.
  // Keeping to kMaxRacers also matters to the ranking, whose order array has that fixed size.
  const int grid = std::min<int>(kMaxRacers, int(startPositions.size()));
  if (racers < 1 || racers > std::max(1, grid)) {
    const int fixed = std::clamp(racers, 1, std::max(1, grid));
    log.warning("racing: a field of " + rl::plainInt(racers) + " racers does not fit the grid of " +
                rl::plainInt(grid) + "; racing " + rl::plainInt(fixed));
    racers = fixed;
  }
  RaceTrack* t = track.get();
  // The line may come to life after this controller (a child of it does): it is read now.
  if (t) t->rebuild();
  rl::GameObject* parent = field.get() ? field.get() : gameObject();
  std::vector<std::string> names = loadRacerNames();
  // A drawn name never repeats one the game gave.
  std::erase_if(names, [this](const std::string& n) {
    return std::find(rivalNames.begin(), rivalNames.end(), n) != rivalNames.end();
  });
  rl::Random& rnd = engine().platform.random;

  racers_.clear();
  racers_.reserve(size_t(racers));
  for (int i = 0; i < racers; ++i) {
    // The player is the last entry and so takes the last grid slot in use: with 4 racers, indexes
    // 0 to 2 are computer racers and 3 is the player.
    const bool isPlayer = i == racers - 1;
    const int ai = i;  // computer racers fill the grid from the front
    rl::GameObject* model = nullptr;
    // Computer racers go through the car list in turn and start over at its end: with 2 cars, the
    // third computer racer (index 2) gets car 0.
    if (!cars.empty()) model = cars[size_t(isPlayer ? selectedCar : ai % int(cars.size()))].get();
    rl::GameObject* g = model ? engine().instantiate(*model, parent) : engine().create("Car", parent);
    g->setName(isPlayer ? "PlayerCar" : "RivalCar" + rl::plainInt(ai + 1));
    g->tag = isPlayer ? "Player" : opponentTag(ai);
    g->setActive(true);
    // A model may bring its own controller with its own tuning; one is added only when it has
    // none.
    CarController* car = g->get<CarController>();
    if (!car) car = g->add<CarController>();
    car->isPlayer = isPlayer;
    if (isPlayer) {
      car->cruiseSpeed = cruiseSpeed;
      car->gasPedal = gasPedal;
      car->brakePedal = brakePedal;
      car->leftPedal = leftPedal;
      car->rightPedal = rightPedal;
      car->steers = playerSteers;
      car->roadHalfWidth = roadHalfWidth;
    } else {
      // Drawn once per car, so a rival keeps its pace for the whole race. With a cruise speed of
      // 150, a pace of 0.9 and a spread of 0.05, rivals get between 127.5 and 142.5 km/h.
      const float spread = paceSpread > 0 ? rnd.range(-paceSpread, paceSpread) : 0.f;
      car->cruiseSpeed = cruiseSpeed * (paceOf(aiDifficulty) + spread);
    }

    float lane = 0, distance = 0;
    // Without a slot or a track, the car keeps distance 0 and lane 0. For a slot behind the line
    // on a 1000 m circuit, a projected 990 becomes -10; left at 990, the car would have almost a
    // whole lap to its credit at the start.
    if (rl::GameObject* slot = i < int(startPositions.size()) ? startPositions[size_t(i)].get() : nullptr;
        slot && t) {
      distance = t->distanceOf(slot->position(), &lane);
      // A slot behind the line of a circuit projects onto the end of the lap: it is that far before 0.
      if (t->closed && distance > t->lapLength() / 2) distance -= t->lapLength();
    }
    car->place(t, distance, lane);
    car->setEnabled(false);  // held on the grid until the start

    Racer r;
    r.car = car;
    r.isPlayer = isPlayer;
    if (isPlayer) {
      r.name = playerName.empty() ? "You" : playerName;
    } else if (size_t(ai) < rivalNames.size() && !rivalNames[size_t(ai)].empty()) {
      r.name = rivalNames[size_t(ai)];
    } else if (!names.empty()) {
      // Names are drawn without repeats: the last name moves into the gap and the list shrinks by
      // one. When it runs out, the numbered names below take over.
      const size_t k = size_t(rnd.range(0, int(names.size())));
      r.name = names[k];
      names[k] = names.back();
      names.pop_back();
    } else {
      r.name = "Racer " + rl::plainInt(ai + 1);
    }
    racers_.push_back(std::move(r));
  }
  // Ranks must exist before the HUD is first shown, which happens right after spawning.
  rank();
}

// ---------------------------------------------------------------------------------------------
// The race

namespace {
// Where the chase camera rides: metres behind and above the player's car, and the point it looks at
// ahead of it.
constexpr float kChaseBehind = 8, kChaseAbove = 3.5f, kChaseLookAhead = 6;
}  // namespace

// The order matters. Listeners hear of the race after the settings are read and before any car
// exists, so what they change still shapes the field. The lap count is checked once more for the
// same reason.
void RaceController::awake() {
  if (rl::GameObject* h = hud.get()) h->setActive(true);
  readSettings();
  RaceEvents::created().emit(*this);
  if (laps < 1) laps = 1;
  spawn();
  showHud();
  if (rl::GameObject* cam = chaseCamera.get()) {
    // Turns off one main camera after another until none is left or the chase camera itself is the
    // main one.
    for (rl::Camera* other = rl::Camera::main(); other && other->gameObject() != cam;
         other = rl::Camera::main())
      other->setEnabled(false);
    cam->tag = "MainCamera";
    cam->setActive(true);
  }
}

// The player is found by the racer's flag, not the car's, because finishing clears the car's flag
// and the camera has to keep following it.
void RaceController::lateUpdate() {
  rl::GameObject* cam = chaseCamera.get();
  const CarController* player = nullptr;
  for (const Racer& r : racers_)
    if (r.isPlayer) player = r.car.get();
  if (!cam || !player) return;
  const rl::GameObject* car = player->gameObject();
  // Flattening the direction keeps the camera level on slopes. A car pointing straight up or down
  // leaves almost no length to normalise, so a fixed direction stands in. For a car at the origin
  // facing +z, the camera sits at (0, 3.5, -8) and looks at (0, 1, 6).
  glm::vec3 ahead = car->forward();
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  cam->setPosition(car->position() - ahead * kChaseBehind + glm::vec3(0, kChaseAbove, 0));
  cam->lookAt(car->position() + ahead * kChaseLookAhead + glm::vec3(0, 1, 0));
}

void RaceController::start() {
  startRoutine("countDown", countDown());
}

rl::Routine RaceController::countDown() {
  rl::Text* text = countdownText.get();
  if (text) text->gameObject()->setActive(true);
  // The steps share the delay equally, so the count lasts exactly startDelay: 2.5 shows 3, 2, 1
  // for about 0.83 seconds each. A delay of 0 skips the loop, and with it the division by zero.
  for (int k = int(std::ceil(startDelay)); k > 0; --k) {
    setText(countdownText.get(), rl::plainInt(k));
    co_await rl::seconds(double(startDelay) / std::ceil(startDelay));
  }
  setText(countdownText.get(), "GO");
  // Set together with enabling the cars, since updates ignore the race until then. "GO" stays up
  // for a second while the cars are already moving.
  started_ = true;
  for (Racer& r : racers_)
    if (CarController* c = r.car.get(); c && r.finishPlace == 0) c->setEnabled(true);
  co_await rl::seconds(1.0);
  if (rl::Text* t = countdownText.get()) t->gameObject()->setActive(false);
}

// An open track is driven once, whatever the lap count. 0 means there is no track, and updates
// then finish nobody by distance.
float RaceController::raceLength() const {
  const RaceTrack* t = track.get();
  if (!t) return 0;
  return t->closed ? t->lapLength() * float(laps) : t->lapLength();
}

int RaceController::lapOf(const Racer& r) const {
  const RaceTrack* t = track.get();
  const CarController* c = r.car.get();
  if (r.finishPlace > 0) return laps;
  if (!t || !c || t->lapLength() <= 0 || !t->closed) return 1;
  // A car that starts behind the line has a negative distance and counts as being on lap 1. On a
  // 1000 m circuit, 2500 m gives 2 + 1 = lap 3; the clamp stops a car rolling on past the end from
  // showing a lap too many.
  return std::clamp(int(std::floor(std::max(0.f, c->distance()) / t->lapLength())) + 1, 1, laps);
}

// 0 means the field holds no player; real ranks start at 1.
int RaceController::playerRank() const {
  for (const Racer& r : racers_)
    if (r.isPlayer) return r.rank;
  return 0;
}

void RaceController::update() {
  if (!started_ || over_) return;
  const float length = raceLength();
  if (length > 0) {
    for (Racer& r : racers_) {
      // A place, once given, is final: without this check a car past the line would finish again
      // at every update.
      if (r.finishPlace != 0) continue;
      const CarController* c = r.car.get();
      if (c && c->distance() >= length) finish(r);
    }
  }
  // A negative time means that nobody has finished yet, so the leader's time is taken only once.
  // With a window of 20 seconds and a leader in at 95, the race ends at the first update from 115
  // on.
  const double now = engine().time.gameTime;
  if (finished_ > 0 && leaderFinishedAt_ < 0) leaderFinishedAt_ = now;
  // The leader is in and the player is not: the player has finishWindow seconds, then the race is over.
  if (!playerFinished_ && leaderFinishedAt_ >= 0 && now - leaderFinishedAt_ >= finishWindow) endRace();
  rank();
  showHud();
}

// The race is over for everyone still on the track: the player gets the place it has now, behind
// every racer who has finished, and the results come at once.
void RaceController::endRace() {
  if (playerFinished_) return;
  // Set before the event goes out, so a listener that tries to finish the player is turned away.
  playerFinished_ = true;
  for (Racer& r : racers_)
    if (CarController* c = r.car.get(); c && r.finishPlace == 0) {
      // Every unfinished car loses its wish to move, and the player's also its pedals. Only the
      // car's flag is cleared; the racer's stays, as the rank lookup below needs it.
      c->isPlayer = false;
      c->cruiseSpeed = 0;
    }
  rank();
  showHud();
  const int place = playerRank();
  engine().platform.log.info("racing: the race is over; the player did not finish and is placed " +
                             rl::plainInt(place));
  RaceEvents::playerFinished().emit(*this, place);
  showResults();
}

// Finished racers by their place, then the rest by how far they have come; the grid order breaks ties.
void RaceController::rank() {
  std::array<int, kMaxRacers> order{};
  const int n = int(racers_.size());
  // A racer whose car is gone counts as having driven 0 metres.
  auto distance = [&](int i) {
    const CarController* c = racers_[size_t(i)].car.get();
    return c ? c->distance() : 0.f;
  };
  // Says whether a ranks before b. Equal distances fall back on the index, so no two racers ever
  // tie and the ranks run from 1 to n without gaps or repeats.
  auto ahead = [&](int a, int b) {
    const Racer &ra = racers_[size_t(a)], &rb = racers_[size_t(b)];
    if (ra.finishPlace != 0 || rb.finishPlace != 0) {
      if (ra.finishPlace == 0) return false;
      if (rb.finishPlace == 0) return true;
      return ra.finishPlace < rb.finishPlace;
    }
    const float da = distance(a), db = distance(b);
    return da != db ? da > db : a < b;
  };
  // An insertion sort: each racer moves forward past those it is ahead of. Distances of 10, 30 and
  // 20 give the orders [0], [1, 0] and [1, 2, 0], so the ranks become 3, 1 and 2.
  for (int i = 0; i < n; ++i) {
    int j = i;
    while (j > 0 && ahead(i, order[size_t(j - 1)])) {
      order[size_t(j)] = order[size_t(j - 1)];
      --j;
    }
    order[size_t(j)] = i;
  }
  for (int k = 0; k < n; ++k) racers_[size_t(order[size_t(k)])].rank = k + 1;
}

void RaceController::showHud() {
  const Racer* player = nullptr;
  for (const Racer& r : racers_)
    if (r.isPlayer) player = &r;
  if (!player) return;
  const int lap = lapOf(*player);
  // The text is rebuilt only when the number changes, not at every update. The total is written
  // along with it, so a change to the lap count alone would not show.
  if (lap != shownLap_) {
    shownLap_ = lap;
    if (rl::Text* t = lapText.get()) {
      t->gameObject()->setActive(true);
      t->text = "LAP " + rl::plainInt(lap) + "/" + rl::plainInt(laps);
    }
  }
  if (player->rank != shownRank_) {
    shownRank_ = player->rank;
    if (rl::Text* t = positionText.get()) {
      t->gameObject()->setActive(true);
      t->text = "POS " + rl::plainInt(player->rank) + "/" + rl::plainInt(racerCount());
    }
  }
}

// Places follow the order of the calls: the counter is raised first, so the first racer in gets 1.
// Listeners see the new place at once, but the racer's rank is still that of the last ranking.
void RaceController::finish(Racer& r) {
  r.finishPlace = ++finished_;
  RaceEvents::lastLapCompleted().emit(*this, r);
  if (!r.isPlayer) return;
  // The end of the race: the player's car rolls to a stop past the line and the results follow.
  playerFinished_ = true;
  // The racer keeps its own player flag, by which the HUD, the camera and the rank lookup still
  // find it.
  if (CarController* c = r.car.get()) {
    c->isPlayer = false;
    c->cruiseSpeed = 0;
  }
  rank();
  showHud();
  engine().platform.log.info("racing: " + r.name + " finished at " + rl::plainInt(r.finishPlace));
  RaceEvents::playerFinished().emit(*this, r.finishPlace);
  // Updates go on during this delay, so racers who cross the line in the meantime still earn a
  // place.
  invoke("showResults", resultsDelay);
}

// Finishes the player at a chosen place without driving there. Returns an empty string on success
// and otherwise the reason for refusing, in which case nothing has changed.
std::string RaceController::finishPlayer(int place) {
  if (playerFinished_) return "the player's racer has already finished";
  const int n = racerCount();
  if (n == 0) return "the race has no racers";
  if (place < 1 || place > n)
    return "rank " + rl::plainInt(place) + " is outside 1 to " + rl::plainInt(n) + " (the field)";
  // Places already given cannot be taken back: with 2 racers in, the best the player can still get
  // is 3.
  if (place <= finished_)
    return "rank " + rl::plainInt(place) + " is gone: " + rl::plainInt(finished_) +
           " racer(s) are already in";
  if (!started_) {
    // Straight off the grid: the countdown has no more to do.
    stopRoutine("countDown");
    if (rl::Text* t = countdownText.get()) t->gameObject()->setActive(false);
    started_ = true;
    for (Racer& r : racers_)
      if (CarController* c = r.car.get()) c->setEnabled(true);
  }
  // The loop below goes by rank, so the ranks have to match the cars' present distances first.
  rank();
  // The computer racers now leading come in first, in their order on the track.
  while (finished_ < place - 1) {
    // Picks the best-ranked computer racer still driving. With 1 racer in and place 4 asked for,
    // two more are brought in as 2 and 3, which leaves exactly 4 for the player.
    Racer* next = nullptr;
    for (Racer& r : racers_)
      if (!r.isPlayer && r.finishPlace == 0 && (!next || r.rank < next->rank)) next = &r;
    if (!next) break;
    finish(*next);
  }
  for (Racer& r : racers_)
    if (r.isPlayer) finish(r);
  return {};
}

void RaceController::showResults() {
  // Drops the call still waiting from the player's finish, so results shown early do not come up a
  // second time.
  cancelInvoke("showResults");
  rank();
  // Whoever has not finished by now is placed where they are.
  over_ = true;
  // Row 0 shows rank 1, and so on. Rows beyond the size of the field are hidden and emptied, so no
  // placeholder text remains in them.
  for (size_t row = 0; row < resultRows.size(); ++row) {
    rl::Text* t = resultRows[row].get();
    if (!t) continue;
    const Racer* at = nullptr;
    for (const Racer& r : racers_)
      if (r.rank == int(row) + 1) at = &r;
    t->gameObject()->setActive(at != nullptr);
    t->text = at ? rl::plainInt(at->rank) + ". " + at->name : "";
  }
  if (rl::GameObject* p = resultsPanel.get()) p->setActive(true);
  engine().platform.log.info("racing: results shown");
  RaceEvents::resultsShown().emit(*this);
}

namespace {
// Building this object registers the class during static initialisation; nothing needs to refer to
// it by name. The strings are what fields and operations are known by outside the code, so
// renaming a member does not rename its entry.
const auto reg = rl::Reflect<RaceController, rl::Component>("RaceController")
                     .field("track", &RaceController::track)
                     .field("startPositions", &RaceController::startPositions)
                     .field("cars", &RaceController::cars)
                     .field("field", &RaceController::field)
                     .field("startDelay", &RaceController::startDelay)
                     .field("resultsDelay", &RaceController::resultsDelay)
                     .field("cruiseSpeed", &RaceController::cruiseSpeed)
                     .field("easyPace", &RaceController::easyPace)
                     .field("mediumPace", &RaceController::mediumPace)
                     .field("hardPace", &RaceController::hardPace)
                     .field("paceSpread", &RaceController::paceSpread)
                     .field("lapText", &RaceController::lapText)
                     .field("positionText", &RaceController::positionText)
                     .field("countdownText", &RaceController::countdownText)
                     .field("hud", &RaceController::hud)
                     .field("chaseCamera", &RaceController::chaseCamera)
                     .field("gasPedal", &RaceController::gasPedal)
                     .field("brakePedal", &RaceController::brakePedal)
                     .field("leftPedal", &RaceController::leftPedal)
                     .field("rightPedal", &RaceController::rightPedal)
                     .field("playerSteers", &RaceController::playerSteers)
                     .field("roadHalfWidth", &RaceController::roadHalfWidth)
                     .field("finishWindow", &RaceController::finishWindow)
                     .field("resultsPanel", &RaceController::resultsPanel)
                     .field("resultRows", &RaceController::resultRows)
                     .field("playerVehicle", &RaceController::playerVehicle)
                     .field("aiDifficulty", &RaceController::aiDifficulty)
                     .field("playerName", &RaceController::playerName)
                     .field("raceType", &RaceController::raceType)
                     .field("opponents", &RaceController::opponents)
                     .field("laps", &RaceController::laps)
                     .field("selectedCar", &RaceController::selectedCar)
                     .field("racers", &RaceController::racers)
                     .field("rivalNames", &RaceController::rivalNames)
                     .field("giveReward", &RaceController::giveReward)
                     .op("racerCount", &RaceController::racerCount)
                     .op("playerRank", &RaceController::playerRank)
                     .op("started", &RaceController::started)
                     .op("playerFinished", &RaceController::playerFinished)
                     .op("over", &RaceController::over)
                     .op("showResults", &RaceController::showResults);
}  // namespace

}  // namespace rl::kits
