"""The circuit race of "GamePlay": the race controller of the circuit kit with its racing line, start grid
and car models, the lap, position and countdown texts, and the race results panel with the reward figure.

The gameplay scene calls add_race(objects) on its finished list of roots; the race runs on the two race
tracks it lays out (x = 3000, along +z) and a return road beside them. The circuit's numbers are
tables/race.py.
"""
from ..build import asset, comp, component, find, obj, place
from ..tables.race import CAR_BODY, CARS, GRID_GAP, GRID_SLOTS, LANE_GAP, LINE, VERGE
from .gameplay_widgets import button, text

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


def verge():
    return obj("Verge", [comp("BoxCollider", size=[VERGE[2], 2, VERGE[3]]),
                         comp("MeshRenderer", materials=[asset("TrackDirt")])],
               position=[VERGE[0], -1.05, VERGE[1]])


def director():
    return obj("RaceDirector", [comp(
        "RaceController",
        track=f"{RACE}/RacingLine",
        startPositions=[f"{RACE}/Grid/Slot{i + 1}" for i in range(GRID_SLOTS)],
        cars=[f"{RACE}/CarModels/{n}" for n, _ in CARS], field=f"{RACE}/Field",
        startDelay=3, resultsDelay=3, cruiseSpeed=150,
        lapText="/HUD/RaceInfo/Lap", positionText="/HUD/RaceInfo/Pos", countdownText="/HUD/RaceInfo/Countdown",
        hud="/HUD/RaceInfo",
        chaseCamera=f"{RACE}/ChaseCamera",
        gasPedal=f"{RACE}/RaceControls/Gas", brakePedal=f"{RACE}/RaceControls/Brake",
        leftPedal=f"{RACE}/RaceControls/Left", rightPedal=f"{RACE}/RaceControls/Right",
        resultsPanel=RESULTS, resultRows=[f"{RESULTS}/Standings/Row{i + 1}" for i in range(GRID_SLOTS)])],
        children=[
            obj("RacingLine", [comp("RaceTrack", closed=True,
                                    waypoints=[f"{RACE}/RacingLine/Point{i}" for i in range(len(LINE))])],
                children=[obj(f"Point{i}", position=[x, 1, z]) for i, (x, z) in enumerate(LINE)]),
            obj("Grid", children=grid()),
            obj("CarModels", children=[car(n, p) for n, p in CARS]),
            obj("Field"),
            obj("ChaseCamera", [comp("Camera")], active=False),
            # The player's pedals and steering, held like the arrow keys; shown with the race alone.
            # Under the thumbs: brake and steer left at the bottom left, gas and steer right at the right.
            obj("RaceControls", [comp("Canvas")], children=[
                place(pedal("Gas", "GAS"), "br", (230, 230)), place(pedal("Brake", "BRAKE"), "bl", (230, 230)),
                place(pedal("Left", "LEFT"), "bl", (230, 230), (250, 0)),
                place(pedal("Right", "RIGHT"), "br", (230, 230), (-250, 0))]),
            road("ReturnRoad", 3040, 347.5, 16, 1305),
            road("NorthBend", 3020, 995, 56, 30),
            road("SouthBend", 3020, -298, 56, 30),
            road("TrackBridge", 3000, 350, 16, 100),
            # The verge round and inside the circuit, a hair below the road: the player's car runs on
            # its wheels, and a car that runs wide needs ground under it until it is put back.
            verge(),
        ])


def results_panel():
    return obj("RaceWinPanel", active=False, children=[
        text("Title", "RACE OVER"),
        obj("Standings", children=[text(f"Row{i + 1}", "", active=False) for i in range(GRID_SLOTS)]),
        obj("Reward", children=[text("Caption", "REWARD"), text("Amount", "0")]),
        # Back to the menu only: a restart would run the race again without its entry fee.
        button("Menu", "MENU", "/UIManager", "UIManager.Menu"),
    ])


def _replace_child(parent, name, new):
    kids = parent.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == name:
            kids[i] = new
            return
    kids.append(new)


def add_race(objects):
    """Puts the race into the scene roots built by the level generator."""
    _replace_child(find(objects, "MultiplayerRace"), "RaceDirector", director())
    _replace_child(find(objects, "Panels"), "RaceWinPanel", results_panel())
    _replace_child(find(objects, "HUD/RaceInfo"), "Countdown", text("Countdown", "3", active=False))
    manager = component(find(objects, "GameManager"), "GameManager")
    manager["myraceReward"] = f"{RESULTS}/Reward/Amount"
