"""The time trial: a row is number, finish distance (m), speed value, reward, and pieces.

The game gives levels 1 to 20 a 210 s clock; the level timer itself gets 180 s.
"""
from .ground import Level, numbered

CONTAINER = "TimeTrialLevels"
MISSION = "Beat the clock to the flag"


def row(n, length, speed, reward, **pieces):
    return Level("TimeTrialLevel", n, length, speed, reward, time=180, mission=MISSION, coins_after=2, **pieces)


TIME_TRIAL = numbered([
    row(1, 190, 61, 200, sign=[60]),
    row(2, 200, 62, 250),
    row(3, 210, 63, 300),
    row(4, 220, 64, 350),
    row(5, 230, 65, 400),
    row(6, 240, 66, 450),
    row(7, 250, 67, 500),
    row(8, 260, 68, 550),
    row(9, 270, 69, 600),
    row(10, 280, 70, 650),
    row(11, 290, 71, 700),
    row(12, 300, 72, 750),
    row(13, 310, 73, 800),
    row(14, 320, 74, 850),
    row(15, 330, 75, 900),
    row(16, 340, 76, 950),
    row(17, 350, 77, 1000),
    row(18, 360, 78, 1050),
    row(19, 370, 79, 1100),
    row(20, 380, 80, 1150),
])
