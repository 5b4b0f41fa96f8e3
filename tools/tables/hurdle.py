"""The hurdle levels (0-based in the store, shown from 1): a row is the shown number, finish
distance (m), speed value, reward, how many low bars cross the strip, and pieces.
"""
from .ground import Level, numbered

CONTAINER = "HurdleLevels"
MISSION = "Clear every hurdle on the strip"


def row(n, length, speed, reward, *, hurdles, **pieces):
    return Level("HurdleLevel", n, length, speed, reward, time=150, mission=MISSION, coins_after=2,
                 hurdles=hurdles, **pieces)


HURDLE = numbered([
    row(1, 200, 60, 250, hurdles=3, gate=[40]),
    row(2, 212, 62, 300, hurdles=4, wheelie=[40]),
    row(3, 224, 64, 350, hurdles=5),
    row(4, 236, 66, 400, hurdles=3),
    row(5, 248, 68, 450, hurdles=4),
    row(6, 260, 70, 500, hurdles=5),
    row(7, 272, 72, 550, hurdles=3),
    row(8, 284, 74, 600, hurdles=4),
    row(9, 296, 76, 650, hurdles=5),
    row(10, 308, 78, 700, hurdles=3),
])
