"""The ramp levels: a row is number, finish distance (m), speed value, reward, how many ramps
(wedges laid evenly from 70 m) and pieces.
"""
from .ground import Level, numbered

CONTAINER = "RampLevels"
MISSION = "Fly the ramps and land clean"


def row(n, length, speed, reward, *, ramps, **pieces):
    return Level("RampLevel", n, length, speed, reward, time=150, mission=MISSION, coins_after=2, ramps=ramps, **pieces)


RAMP = numbered([
    row(1, 210, 63, 250, ramps=2),
    row(2, 220, 64, 300, ramps=3),
    row(3, 230, 65, 350, ramps=1, pop_ramp=[150]),
    row(4, 240, 66, 400, ramps=2),
    row(5, 250, 67, 450, ramps=3, slow_motion=[60]),
    row(6, 260, 68, 500, ramps=1),
    row(7, 270, 69, 550, ramps=2),
    row(8, 280, 70, 600, ramps=3),
    row(9, 290, 71, 650, ramps=1),
    row(10, 300, 72, 700, ramps=2, slow_motion=[60]),
    row(11, 310, 73, 750, ramps=3),
    row(12, 320, 74, 800, ramps=1),
    row(13, 330, 75, 850, ramps=2),
    row(14, 340, 76, 900, ramps=3),
    row(15, 350, 77, 950, ramps=1, slow_motion=[60]),
])
