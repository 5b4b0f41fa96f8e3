"""The flying mode: the hangar's planes and the courses (0-based in the store, shown from 1).

A course row: the shown number, rings, ring spacing (m), countdown (s), coin reward, the intro's
description, and what else the course has: rain under its thunder, a lake below, the red planet
(every ring dims it), a boost gate halfway between the first two rings (the roll: 0 "360Z",
1 "360X", 2 power only). Flying straight at the first gear's cruise (about 40 m/s) passes the last
ring well inside the clock. The scripted trouble of levels 2 and 4 and the last-level rule are the
game's (src/game/flying/flying_mode_manager.cpp).
"""
from ..build import GeneratorError

# The hangar, in the order it stores its index: model name, hull material, coin price (the first
# plane comes with the game).
PLANES = [("Larkspur", "HullLarkspur", 0), ("Gustrider", "HullGustrider", 2500),
          ("Ridgehawk", "HullRidgehawk", 5000)]

BOOST_ROLLS = (0, 1, 2)


class Course:
    def __init__(self, n, rings, spacing, countdown, reward, description, rain=False, lake=False, planet=False,
                 boost_gate=None):
        self.n, self.rings, self.spacing, self.countdown, self.reward = n, rings, spacing, countdown, reward
        self.description, self.rain, self.lake, self.planet = description, rain, lake, planet
        self.boost_gate = boost_gate
        self.name = f"FlyLevel{n}"
        if boost_gate is not None and boost_gate not in BOOST_ROLLS:
            raise GeneratorError(f"{self.name}: boost_gate {boost_gate!r} is not a roll (0, 1 or 2)")
        if rings < 1:
            raise GeneratorError(f"{self.name}: a course needs a ring")


def numbered(rows):
    for i, r in enumerate(rows, 1):
        if r.n != i:
            raise GeneratorError(f"{r.name}: row {i} of the flying table is numbered {r.n}")
    return rows


row = Course

COURSES = numbered([
    row(1, 3, 200, 180, 100, "Dawn patrol: thread three rings over the farms"),
    row(2, 4, 220, 180, 200, "Storm clouds gather: mind the thunder", rain=True),
    row(3, 4, 240, 170, 300, "A grey front rolls in over the lake", lake=True),
    row(4, 5, 220, 170, 400, "Engine trouble: keep her flying through the smoke", boost_gate=0),
    row(5, 5, 240, 160, 500, "First light over the ridges"),
    row(6, 5, 260, 160, 600, "Lightning season: fly steady", rain=True),
    row(7, 6, 220, 160, 700, "Sunset run along the river", boost_gate=1),
    row(8, 6, 240, 150, 800, "Early mail over the hills", lake=True),
    row(9, 6, 260, 150, 900, "Golden hour: six rings to the coast", boost_gate=2),
    row(10, 7, 220, 150, 1000, "Fire on board: land the course before she gives out"),
    row(11, 7, 240, 140, 1100, "High noon over the quarry", boost_gate=0),
    row(12, 7, 260, 140, 1200, "Evening crossing of the dam"),
    row(13, 8, 220, 140, 1300, "Squall line: eight rings in the rain", rain=True, boost_gate=1),
    row(14, 8, 240, 130, 1400, "Past the red planet: every ring dims it", planet=True),
    row(15, 8, 260, 130, 1500, "The last run: the whole valley in one flight", boost_gate=2),
])
