"""The time trial: a row is number, finish distance (m), speed value, reward, and pieces.

The game gives levels 1 to 20 a 210 s clock; the level timer itself gets 180 s.


The course (tables/ground.py's lay_course) follows the mode's plan below, harder along the list:
bigger kickers and tables, longer gaps, features closer together, narrower strips.
"""
from .ground import Level, lay_course, numbered

CONTAINER = "TimeTrialLevels"
MISSION = "Beat the clock to the flag"


def plan(n):
    """Speed: long flats between gaps that want a fast run-up, and tables whose drop wants a clean landing."""
    d = (n - 1) / 19
    p = [("gap", round(5 + 10 * d, 1), 1.0), ("table", round(1.0 + 1.0 * d, 2), 20),
         ("gap", round(6 + 10 * d, 1), 1.2)]
    if n >= 10:
        p.append(("narrow", 120, round(7 - 2 * d, 1)))
    if n >= 9:
        p += [("kicker", 3.0, 4), ("table", 2.0, 6)]
    return p, round(140 - 60 * d)


def row(n, length, speed, reward, **pieces):
    level = Level("TimeTrialLevel", n, length, speed, reward, time=180, mission=MISSION, coins_after=2, **pieces)
    # The first level teaches the controls on a plain strip; the course starts with the second.
    features, spacing = plan(n) if n > 1 else ([], 0)
    level.pieces["course"] = lay_course(level, features, spacing=spacing)
    level._check()
    return level


TIME_TRIAL = numbered([
    row(1, 190, 61, 200, sign=[60]),
    row(2, 870, 62, 250),
    row(3, 1040, 63, 300),
    row(4, 1210, 64, 350),
    row(5, 1380, 65, 400),
    row(6, 1550, 66, 450),
    row(7, 1720, 67, 500),
    row(8, 1890, 68, 550),
    row(9, 2060, 69, 600),
    row(10, 2230, 70, 650),
    row(11, 2400, 71, 700),
    row(12, 2570, 72, 750),
    row(13, 2740, 73, 800),
    row(14, 2910, 74, 850),
    row(15, 3080, 75, 900),
    row(16, 3250, 76, 950),
    row(17, 3420, 77, 1000),
    row(18, 3590, 78, 1050),
    row(19, 3760, 79, 1100),
    row(20, 3930, 80, 1150),
])
