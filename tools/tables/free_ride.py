"""The free ride (0-based in the store, shown from 1): a row is the shown number, finish
distance (m), reward, and pieces. No timer; the game sets the speed value to 300. A fall shows the
free ride's own failure window.


The course (tables/ground.py's lay_course) follows the mode's plan below, harder along the list:
bigger kickers and tables, longer gaps, features closer together, narrower strips.
"""
from .ground import Level, lay_course, numbered

CONTAINER = "FreeRideLevels"
MISSION = "Ride free to the far flag"
FALL = ("FreeModeLevelFain", {"LevelFailWindow": "/Panels/FreeRideFail"})


def plan(n):
    """Play: kickers, gaps and tables to fly, with room between them."""
    d = (n - 1) / 9
    p = [("kicker", round(1.5 + 2.0 * d, 2), 5), ("gap", round(5 + 8 * d, 1), 1.2),
         ("table", round(1.5 + 1.5 * d, 2), 20)]
    return p, round(120 - 40 * d)


def row(n, length, reward, **pieces):
    level = Level("FreeRideLevel", n, length, 300, reward, time=0, mission=MISSION, no_timer=True, coins_after=4,
                 gems=2, fall=FALL, **pieces)
    # The first level teaches the controls on a plain strip; the course starts with the second.
    features, spacing = plan(n) if n > 1 else ([], 0)
    level.pieces["course"] = lay_course(level, features, spacing=spacing)
    level._check()
    return level


FREE_RIDE = numbered([
    row(1, 240, 300, sign=[60]),
    row(2, 800, 350, gate=[90], chicken=[140]),
    row(3, 1000, 400, swap=(80, 190)),
    row(4, 1200, 450, pop_ramp=[120]),
    row(5, 1400, 500, chicken=[100]),
    row(6, 1600, 550),
    row(7, 1800, 600),
    row(8, 2000, 650),
    row(9, 2200, 700),
    row(10, 2400, 750),
])
