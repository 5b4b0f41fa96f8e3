"""The hurdle levels (0-based in the store, shown from 1): a row is the shown number, finish
distance (m), speed value, reward, how many low bars cross the strip, and pieces.


The course (tables/ground.py's lay_course) follows the mode's plan below, harder along the list:
bigger kickers and tables, longer gaps, features closer together, narrower strips.
"""
from .ground import Level, lay_course, numbered

CONTAINER = "HurdleLevels"
MISSION = "Clear every hurdle on the strip"


def plan(n):
    """Timing: low blocks in a rhythm and short gaps between them."""
    d = (n - 1) / 9
    p = [("table", round(0.6 + 0.6 * d, 2), 6), ("table", round(0.6 + 0.6 * d, 2), 6),
         ("gap", round(3 + 6 * d, 1), 0.8)]
    if n >= 5:
        p += [("table", 2.0, 6), ("kicker", 3.0, 4)]
    return p, round(60 - 20 * d)


def row(n, length, speed, reward, *, hurdles, **pieces):
    level = Level("HurdleLevel", n, length, speed, reward, time=150, mission=MISSION, coins_after=2,
                 hurdles=hurdles, **pieces)
    # The first level teaches the controls on a plain strip; the course starts with the second.
    features, spacing = plan(n) if n > 1 else ([], 0)
    level.pieces["course"] = lay_course(level, features, spacing=spacing)
    level._check()
    return level


HURDLE = numbered([
    row(1, 200, 60, 250, hurdles=3, gate=[40]),
    row(2, 670, 62, 300, hurdles=4, wheelie=[40]),
    row(3, 840, 64, 350, hurdles=5),
    row(4, 1010, 66, 400, hurdles=3),
    row(5, 1180, 68, 450, hurdles=4),
    row(6, 1350, 70, 500, hurdles=5),
    row(7, 1520, 72, 550, hurdles=3),
    row(8, 1690, 74, 600, hurdles=4),
    row(9, 1860, 76, 650, hurdles=5),
    row(10, 2030, 78, 700, hurdles=3),
])
