"""The free ride (0-based in the store, shown from 1): a row is the shown number, finish
distance (m), reward, and pieces. No timer; the game sets the speed value to 300. A fall shows the
free ride's own failure window.
"""
from .ground import Level, numbered

CONTAINER = "FreeRideLevels"
MISSION = "Ride free to the far flag"
FALL = ("FreeModeLevelFain", {"LevelFailWindow": "/Panels/FreeRideFail"})


def row(n, length, reward, **pieces):
    return Level("FreeRideLevel", n, length, 300, reward, time=0, mission=MISSION, no_timer=True, coins_after=4,
                 gems=2, fall=FALL, **pieces)


FREE_RIDE = numbered([
    row(1, 240, 300, sign=[60]),
    row(2, 255, 350, gate=[90], chicken=[140]),
    row(3, 270, 400, swap=(80, 190)),
    row(4, 285, 450, pop_ramp=[120]),
    row(5, 300, 500, chicken=[100]),
    row(6, 315, 550),
    row(7, 330, 600),
    row(8, 345, 650),
    row(9, 360, 700),
    row(10, 375, 750),
])
