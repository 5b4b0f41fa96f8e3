"""The flying mode: the hangar's planes and the courses (0-based in the store, shown from 1).

A course row: the shown number, rings, ring spacing (m), countdown (s), coin reward, the intro's
description, how far the rings swing out to the sides and up and down (m, see zigzag()), and what
else the course has: rain under its thunder, a lake below, the red planet (every ring dims it), a
boost gate halfway between the first two rings (the roll: 0 "360Z", 1 "360X", 2 power only).

No ring lies on the line the plane is launched along, so a plane left alone misses the first ring
and the clock runs out; the swings grow along the list, so the later courses ask for steep banks and
climbs. The clocks leave a pilot who steers cleanly and takes the fast gear on the long legs a margin
that shrinks from over two minutes on the first course to about fifteen seconds; a pilot who steers late and never changes
gear is out of time from the middle of the list on (`ridgeline balance flying` measures both). The
scripted trouble of levels 2 and 4 and the last-level rule are the game's
(src/game/flying/flying_mode_manager.cpp).
"""
from ..build import GeneratorError

# The hangar, in the order it stores its index: model name, hull material, coin price (the first
# plane comes with the game).
PLANES = [("Larkspur", "HullLarkspur", 0), ("Gustrider", "HullGustrider", 2500),
          ("Ridgehawk", "HullRidgehawk", 5000)]

BOOST_ROLLS = (0, 1, 2)


# Side swings of the rings in turn (a share of the course's side swing, right positive) and their
# height swings (a share of its height swing): never twice the same way, so every ring asks for a turn.
SIDE_PATTERN = (1, -1, 0.6, -0.8, 1, -0.5, 0.8, -1)
HEIGHT_PATTERN = (0.3, 1, -0.6, 0.5, -1, 0.8, -0.4, 1)


def zigzag(rings, side, height):
    """Each ring's offset (right, up) in metres from the line the plane is launched along."""
    return [(round(side * SIDE_PATTERN[k % len(SIDE_PATTERN)], 1), round(height * HEIGHT_PATTERN[k % len(HEIGHT_PATTERN)], 1))
            for k in range(rings)]


class Course:
    def __init__(self, n, rings, spacing, countdown, reward, description, side, height, rain=False, lake=False,
                 planet=False, boost_gate=None):
        self.n, self.rings, self.spacing, self.countdown, self.reward = n, rings, spacing, countdown, reward
        self.description, self.rain, self.lake, self.planet = description, rain, lake, planet
        self.boost_gate = boost_gate
        self.side, self.height = side, height
        self.offsets = zigzag(rings, side, height)
        self.name = f"FlyLevel{n}"
        if abs(side * SIDE_PATTERN[0]) < 30:
            raise GeneratorError(f"{self.name}: the first ring swings {side} m aside: a plane left alone would fly through it")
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
    row(1, 3, 240, 180, 100, "Dawn patrol: thread three rings over the farms", 45, 0),
    row(2, 4, 240, 90, 200, "Storm clouds gather: mind the thunder", 55, 10, rain=True),
    row(3, 4, 260, 85, 300, "A grey front rolls in over the lake", 65, 15, lake=True),
    row(4, 5, 240, 80, 400, "Engine trouble: keep her flying through the smoke", 70, 20, boost_gate=0),
    row(5, 5, 260, 75, 500, "First light over the ridges", 80, 25),
    row(6, 5, 280, 70, 600, "Lightning season: fly steady", 90, 30, rain=True),
    row(7, 6, 260, 75, 700, "Sunset run along the river", 100, 30, boost_gate=1),
    row(8, 6, 280, 55, 800, "Early mail over the hills", 110, 35, lake=True),
    row(9, 6, 300, 62, 900, "Golden hour: six rings to the coast", 115, 35, boost_gate=2),
    row(10, 7, 280, 62, 1000, "Fire on board: land the course before she gives out", 120, 40),
    row(11, 7, 300, 68, 1100, "High noon over the quarry", 130, 40, boost_gate=0),
    row(12, 7, 320, 68, 1200, "Evening crossing of the dam", 135, 45),
    row(13, 8, 300, 75, 1300, "Squall line: eight rings in the rain", 140, 45, rain=True, boost_gate=1),
    row(14, 8, 320, 79, 1400, "Past the red planet: every ring dims it", 150, 50, planet=True),
    row(15, 8, 340, 78, 1500, "The last run: the whole valley in one flight", 160, 50, boost_gate=2),
])
