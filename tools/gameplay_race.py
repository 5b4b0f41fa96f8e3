"""The circuit race of "GamePlay": the race controller of the circuit kit with its racing line, start grid
and car models, the lap, position and countdown texts, and the race results panel with the reward figure.

tools/gameplay_levels.py calls add_race(objects) on the finished list of scene roots; the race runs on
the two race tracks that script lays out (x = 3000, along +z) and a return road beside them.
"""
import math

from gameplay_levels import asset, button, comp, obj, text  # the level generator's small builders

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
RACE = "/MultiplayerRace/RaceDirector"
RESULTS = "/Panels/RaceWinPanel"


def grid():
    """A staggered grid behind the line, pole first; the last slot the field uses is the player's."""
    return [obj(f"Slot{i + 1}", position=[round(3000 + (i - (GRID_SLOTS - 1) / 2) * LANE_GAP, 2), 1,
                                          LINE[0][1] - 4 - GRID_GAP * i])
            for i in range(GRID_SLOTS)]


def car(name, paint):
    return obj(name, [comp("Rigidbody", useGravity=False, mass=300),
                      comp("BoxCollider", isTrigger=True, size=CAR_BODY),
                      comp("CarController", acceleration=9),
                      comp("MeshRenderer", materials=[asset(paint)])], active=False)


def pedal(name, label):
    return obj(name, [comp("Image", sprite=asset("PedalIcon")), comp("EventTrigger")], [text("Label", label)])


def road(name, x, z, length_x, length_z):
    return obj(name, [comp("BoxCollider", size=[length_x, 2, length_z]),
                      comp("MeshRenderer", materials=[asset("TrackDirt")])], position=[x, -1, z])


def director():
    return obj("RaceDirector", [comp(
        "RaceController",
        track=f"{RACE}/RacingLine",
        startPositions=[f"{RACE}/Grid/Slot{i + 1}" for i in range(GRID_SLOTS)],
        cars=[f"{RACE}/CarModels/{n}" for n, _ in CARS], field=f"{RACE}/Field",
        startDelay=3, resultsDelay=3, cruiseSpeed=150,
        lapText="/HUD/RaceInfo/Lap", positionText="/HUD/RaceInfo/Pos", countdownText="/HUD/RaceInfo/Countdown",
        hud="/HUD/RaceInfo",
        gasPedal=f"{RACE}/RaceControls/Gas", brakePedal=f"{RACE}/RaceControls/Brake",
        resultsPanel=RESULTS, resultRows=[f"{RESULTS}/Standings/Row{i + 1}" for i in range(GRID_SLOTS)])],
        children=[
            obj("RacingLine", [comp("RaceTrack", closed=True,
                                    waypoints=[f"{RACE}/RacingLine/Point{i}" for i in range(len(LINE))])],
                children=[obj(f"Point{i}", position=[x, 1, z]) for i, (x, z) in enumerate(LINE)]),
            obj("Grid", children=grid()),
            obj("CarModels", children=[car(n, p) for n, p in CARS]),
            obj("Field"),
            # The player's pedals, held like the gas and brake keys; shown with the race alone.
            obj("RaceControls", [comp("Canvas")], children=[pedal("Gas", "GAS"), pedal("Brake", "BRAKE")]),
            road("ReturnRoad", 3040, 347.5, 16, 1305),
            road("NorthBend", 3020, 995, 56, 30),
            road("SouthBend", 3020, -298, 56, 30),
            road("TrackBridge", 3000, 350, 16, 100),
        ])


def results_panel():
    return obj("RaceWinPanel", active=False, children=[
        text("Title", "RACE OVER"),
        obj("Standings", children=[text(f"Row{i + 1}", "", active=False) for i in range(GRID_SLOTS)]),
        obj("Reward", children=[text("Caption", "REWARD"), text("Amount", "0")]),
        # Back to the menu only: a restart would run the race again without its entry fee.
        button("Menu", "MENU", "/UIManager", "UIManager.Menu"),
    ])


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(f"gameplay_race: the scene has no object {name!r}")


def _replace_child(parent, name, new):
    kids = parent.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == name:
            kids[i] = new
            return
    kids.append(new)


def add_race(objects):
    """Puts the race into the scene roots built by the level generator."""
    _replace_child(_find(objects, "MultiplayerRace"), "RaceDirector", director())
    _replace_child(_find(objects, "Panels"), "RaceWinPanel", results_panel())
    race_info = _find(_find(objects, "HUD")["children"], "RaceInfo")
    _replace_child(race_info, "Countdown", text("Countdown", "3", active=False))
    manager = next(c for c in _find(objects, "GameManager")["components"] if c["class"] == "GameManager")
    manager["myraceReward"] = f"{RESULTS}/Reward/Amount"
