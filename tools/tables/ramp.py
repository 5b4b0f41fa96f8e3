"""The ramp levels: a row is number, finish distance (m), speed value, reward, how many ramps
(wedges laid evenly from 70 m) and pieces.


The course (tables/ground.py's lay_course) follows the mode's plan below, harder along the list:
bigger kickers and tables, longer gaps, features closer together, narrower strips.
"""
from .ground import Level, lay_course, numbered

CONTAINER = "RampLevels"
MISSION = "Fly the ramps and land clean"


def plan(n):
    """Height and distance: big kickers and high tables, each a flight to land clean."""
    d = (n - 1) / 14
    p = [("kicker", round(1.5 + 2.5 * d, 2), 4), ("kicker", round(2.0 + 2.5 * d, 2), 5),
         ("table", round(1.5 + 1.5 * d, 2), 12)]
    if n >= 7:
        p += [("kicker", 3.0, 4), ("table", 2.0, 6)]
    return p, round(100 - 30 * d)


def row(n, length, speed, reward, *, ramps, **pieces):
    level = Level("RampLevel", n, length, speed, reward, time=150, mission=MISSION, coins_after=2, ramps=ramps, **pieces)
    # The first level teaches the controls on a plain strip; the course starts with the second.
    features, spacing = plan(n) if n > 1 else ([], 0)
    level.pieces["course"] = lay_course(level, features, spacing=spacing)
    level._check()
    return level


RAMP = numbered([
    row(1, 210, 63, 250, ramps=2),
    row(2, 620, 64, 300, ramps=3),
    row(3, 740, 65, 350, ramps=1, pop_ramp=[150]),
    row(4, 860, 66, 400, ramps=2),
    row(5, 980, 67, 450, ramps=3, slow_motion=[60]),
    row(6, 1100, 68, 500, ramps=1),
    row(7, 1220, 69, 550, ramps=2),
    row(8, 1340, 70, 600, ramps=3),
    row(9, 1460, 71, 650, ramps=1),
    row(10, 1580, 72, 700, ramps=2, slow_motion=[60]),
    row(11, 1700, 73, 750, ramps=3),
    row(12, 1820, 74, 800, ramps=1),
    row(13, 1940, 75, 850, ramps=2),
    row(14, 2060, 76, 900, ramps=3),
    row(15, 2180, 77, 950, ramps=1, slow_motion=[60]),
])
