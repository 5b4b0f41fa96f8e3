#pragma once
// The highway's traffic: a pool of cars made once from templates and moved by this one component
// every frame along their lanes, in the player's direction or, on a two-way road, towards the player
// on the left half. Every lane carries traffic: the oncoming lanes towards the player, the others
// its way, where a lane faster than the player brings cars up from behind, so a car crawling along
// is caught from behind as surely as a fast one runs into the back of the traffic ahead. The road
// fills as the run goes on: `startCars` at first, `carsPerKm` more with every kilometre, up to the
// pool. Cars left behind are put back ahead of (or behind) the player with room in their lane, so
// the road never empties and a steady frame allocates nothing. Traffic cars carry no colliders: this
// controller checks each one against the player's car for crashes and near misses itself, and says
// what the player hit.
#include <string>
#include <vector>

#include "engine/object.h"

namespace rl::kits {

class HighwayPlayer;

class HighwayTraffic : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> carTemplates;  // drawn from in turn
  int carCount = 60;
  std::vector<float> laneX{-5.25f, -1.75f, 1.75f, 5.25f};  // left to right
  std::vector<float> laneKmh{75, 65, 55, 70};              // each lane's one speed: nobody rear-ends
  float carWidth = 1.9f, carLength = 4.4f;
  float spawnAhead = 140;    // the nearest a car is put ahead of the player
  float minGap = 16;         // free metres between two cars of one lane
  float behind = 160;        // cars this far behind the player are put ahead again
  float farAhead = 2500;     // and so are cars this far ahead
  float clearAhead = 300;    // at the start, the player's lane is free for this many metres
  int startCars = 60;        // cars on the road at the start
  float carsPerKm = 0;       // more cars per kilometre driven, up to carCount
  float spawnBehind = 110;   // how far behind the player a car of a faster lane joins
  float behindShare = 0.5f;  // of the cars a faster lane gets back, the share that comes from behind

  void start() override;
  void update() override;

  // Shoots the nearest car ahead of the player whose lane the car's centre line crosses within
  // range; returns whether one was hit (it goes ahead again, as if a new car came).
  bool shootAhead(const HighwayPlayer& p, float range);
  int carsInUse() const { return int(cars_.size()); }
  int carsOnRoad() const { return onRoad_; }  // of them, those driving now (the rest wait off the road)
  // Puts car i of the pool in a lane at z, going its lane's way: for scripted traffic and tests.
  void placeCar(int i, int lane, float z);
  // The car nearest ahead of the player within the lane the player's centre is in, in metres; a
  // big number when there is none. For tests and the HUD.
  float gapAhead(const HighwayPlayer& p) const;

 private:
  struct Car {
    rl::Ref<rl::GameObject> obj;
    int lane = 0;
    float z = 0;
    float speed = 0;      // m/s along the lane's direction
    float dir = 1;        // +1 with the player, -1 towards the player
    bool passed = false;  // the player's front is past it (near misses count once)
  };
  void place(Car& c, float fromZ, float playerKmh);
  void showOnRoad(float km, float fromZ, float playerKmh);
  std::string what(const Car& c) const;  // "van", "sedan": what kind of car it is
  void putInLane(Car& c, int lane, float z);
  bool laneFree(int lane, float z, const Car* except) const;
  int pickLane();
  std::vector<Car> cars_;
  int onRoad_ = 0;
};

}  // namespace rl::kits
