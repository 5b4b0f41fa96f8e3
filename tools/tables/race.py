"""The circuit race and the multiplayer screens that start it.

The circuit: the racing line of one lap, the start grid, the computer racers' car models and the two
bends where they slow down. The menu: the three fee panels of the multiplayer screen (a versus screen
on each) and the matchmaking screen's three tiers.
"""
import math

# ---------------------------------------------------------------------------------------------------
# The circuit

# The racing line, one lap: up both tracks, round the north bend, down the return road 40 m to the east,
# round the south bend and back over the start line (the first point). Each bend is a half circle in
# steps of 15 degrees, so a racer's lane stays clear of its neighbours' round it. Height 1: the cars
# ride just above the road.
BEND_RADIUS = 20
BEND_STEPS = 12


def _bend(cx, cz, start_deg):
    return [(round(cx + BEND_RADIUS * math.cos(math.radians(start_deg - 15 * k)), 2),
             round(cz + BEND_RADIUS * math.sin(math.radians(start_deg - 15 * k)), 2))
            for k in range(BEND_STEPS + 1)]


LINE = [(3000, -240)] + _bend(3020, 980, 180) + _bend(3020, -285, 0)
GRID_SLOTS = 8      # the kit's largest field: the player and seven computer racers
GRID_GAP = 4        # metres between one slot and the next behind it
# Every slot has a lane of its own across the road: a racer keeps its lane all race, so no two racers
# ever overlap, and their small bodies stay clear of each other even across the 45-degree bends.
LANE_GAP = 1.9
CAR_BODY = [0.8, 1.0, 0.8]
CARS = [("RaceCarEmber", "PaintEmber"), ("RaceCarCobalt", "PaintCobalt"), ("RaceCarMoss", "PaintMoss"),
        ("RaceCarViolet", "PaintViolet")]
# The verge (centre x, centre z, width, length): the whole circuit and 25 m round it, wider than the
# road and the margin at which a car that left it is put back.
VERGE = (3020, 350, 90, 1370)
# The bends: computer racers slow to 40 km/h in them and get 300 back on the way out.
RACE_BENDS = [("NorthCorner", 3020, 995), ("SouthCorner", 3020, -298)]

# ---------------------------------------------------------------------------------------------------
# The menu's fee panels (the fees are the menu controller's): panel, versus screen class, rivals, and
# the versus class's own field names for its start button, sound and clip.

FEE_PANELS = [("EasyMode", "PlayerVSPlayer", 1, "startBtn", "sound", "soundClip"),
              ("DifficultMode", "PlayerVSPlayer2", 2, "StartButton", "audioSource", "audioClip"),
              ("HardMode", "PlayerVSPlayer3", 3, "startbutton", "source", "clip")]

# The matchmaking tiers: label, rivals shown, fee (the matchmaking screen's own fees).
TIERS = [("Rookie", 1, 500), ("Pro", 2, 1000), ("Legend", 3, 1500)]
