/*
 * Steps a position through 0 to 6, wrapping at both ends, and then activates the matching entry of
 * bikes and deactivates the others. Empty entries are skipped.
 */
#include "game/frontend/bike_selection.h"

#include "engine/reflect.h"

namespace game {

void BikeSelection::OnNextClick() {
  ++counter;
  // From 6 the step gives 7, which becomes 0; backwards, 0 gives -1, which becomes 6.
  if (counter > 6) counter = 0;
  showOnly();
}

void BikeSelection::OnPreviousClick() {
  --counter;
  if (counter < 0) counter = 6;
  showOnly();
}

void BikeSelection::showOnly() {
  for (size_t i = 0; i < bikes.size(); ++i)
    if (rl::GameObject* b = bikes[i].get()) b->setActive(int(i) == counter);
}

// Registered through a friend so the carousel position stays private yet inspectable.
struct BikeSelectionReflection {
  static bool make() {
    rl::Reflect<BikeSelection, rl::Component>("BikeSelection")
        .field("bikes", &BikeSelection::bikes)
        .field("counter", &BikeSelection::counter)
        .op("OnNextClick", &BikeSelection::OnNextClick)
        .op("OnPreviousClick", &BikeSelection::OnPreviousClick);
    return true;
  }
};
namespace {
// Initialising this constant is what runs the registration.
const bool reg = BikeSelectionReflection::make();
}  // namespace

}  // namespace game
