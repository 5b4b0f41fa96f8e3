// The scenario expectation of the riding content: `objects NAME OP N`, how many objects of that name
// are active in the scene (the wrecks, blasts and rockets a combat level creates share a name).
#include "app/errors.h"
#include "app/scenario.h"
#include "app/values.h"
#include "engine/engine.h"
#include "engine/format.h"

namespace rl::app {

namespace {

Check objects(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  const std::string& name = a[0].text;
  int count = 0;
  s.engine().forEachObject([&](GameObject* g) {
    if (g->name() == name) ++count;
    return true;
  });
  const CmpOp op = parseOp(a[1]);
  const double want = s.number(a[2], "the count");
  return {compareNumbers(count, op, want), "objects " + name + " " + opText(op) + " " + a[2].text,
          rl::plainInt(count)};
}

const bool registered = [] {
  registerExpectation("objects", objects, "objects NAME OP N", "objects \"TankWreck(Clone)\" == 2");
  return true;
}();

}  // namespace

}  // namespace rl::app
