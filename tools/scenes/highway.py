#!/usr/bin/env python3
"""The highway run: content/scenes/HighWaySunny.json, its templates content/prefabs/highway.json
and its assets content/assets/highway.json.

The road is a ring of PIECES pieces of PIECE_LENGTH metres along +z that the highway kit moves ahead
as the car leaves them behind; each piece carries a coin row on one of the four lanes and an item
spot, and some carry the nitro and clock pickups that the power-up rotation offers. The missions are
tables/highway.py, the one table both the kit (its goals) and the menu's mission browser (its texts)
read.
"""
from ..build import asset, bind, comp, generated, obj, place, template
from ..tables.highway import (CARS_PER_KM, CRUISE_KMH, LANE_KMH, LANES, MAX_KMH, MIN_KMH, MISSIONS, MULTIPLIERS,
                              NITRO_KMH, START_CARS, TRAFFIC_CARS)

# ---------------------------------------------------------------------------------------------------
# The road's layout

PIECES = 8
PIECE_LENGTH = 100
CLOCK_SECONDS = 60
# Pieces (0-based) that carry a nitro pickup and a clock pickup for the rotation.
NITRO_PIECES = [2, 4, 6]
CLOCK_PIECES = [3, 7]
TRAFFIC = [("TrafficSedan", "CarSedanPaint"), ("TrafficVan", "CarVanPaint"), ("TrafficHatch", "CarHatchPaint")]

PLAYER = "/PlayerCar"
KIT = "/HighwayKit"

# ---------------------------------------------------------------------------------------------------
# Small builders


def text(name, s, components=None, **kw):
    return obj(name, [comp("Text", text=s)] + (components or []), **kw)


def button(name, label, bindings, **kw):
    return obj(name, [comp("Image", sprite=asset("HighwayButton")), comp("Button", onClick=bindings)],
               [text("Label", label)], **kw)


def pedal(name, role):
    return obj(name, [comp("Image", sprite=asset("HighwayPedal")), comp("VehicleButton", role=role)])


def panel(name, children, **kw):
    return obj(name, [comp("Image", sprite=asset("HighwayPanel"))], children, **kw)


# ---------------------------------------------------------------------------------------------------
# Templates: pickups and traffic


def templates():
    def item(name, kind, amount, material, clip, extra=None):
        return {"name": name, "active": True, "components": [
            comp("TZ_Item", type=kind, amount=amount),
            comp("BoxCollider", isTrigger=True, size=[1.6, 1.6, 1.6]),
            comp("AudioSource", clip=asset(clip)),
        ] + (extra or []), "children": [
            obj("Model", [comp("MeshRenderer", materials=[asset(material)])], position=[0, 0.8, 0]),
        ]}

    magnetic = [comp("TZ_ItemMagnetic", distanceToGetAttracted=14, moveSpeed=40)]
    cars = [{"name": name, "components": [comp("MeshRenderer", materials=[asset(paint)])], "position": [0, 0.7, 0]}
            for (name, paint) in TRAFFIC]
    return [
        item("HighwayCoin", "Coin", 1, "HighwayCoinGold", "HighwayCoinChime", magnetic),
        item("HighwayNitroCan", "NOS", 3, "HighwayNitroBlue", "HighwayPickupWhoosh", magnetic),
        item("HighwayMagnet", "Magnet", 1, "HighwayMagnetRed", "HighwayPickupWhoosh"),
    ] + cars


# ---------------------------------------------------------------------------------------------------
# The road


def road_piece(i):
    lanes = {}
    points = []
    for li, x in enumerate(LANES, start=1):
        lane_points = [obj(f"P{k}", position=[x, 0.2, 30 + 8 * k]) for k in range(5)]
        points.append(obj(f"Lane{li}", children=lane_points))
        lanes[f"lane{li}"] = [f"./Lane{li}/P{k}" for k in range(5)]
    coins = obj("CoinRow", [comp("TZ_CoinSpawner", coinPickup=template("HighwayCoin"), probability=30, **lanes)],
                children=points)
    spots = [obj(f"Spot{k}", position=[x, 0.2, 75]) for k, x in enumerate(LANES)]
    item_template = "HighwayNitroCan" if i % 2 == 0 else "HighwayMagnet"
    items = obj("ItemSpot", [comp("TZ_ItemSpawner", itemTemplate=template(item_template), probability=35,
                                  spawnPositions=[f"./Spot{k}" for k in range(len(LANES))])], children=spots)
    kids = [obj("Ground", [comp("MeshRenderer", materials=[asset("HighwayAsphalt")])], position=[0, 0, 50]),
            coins, items]
    if i in NITRO_PIECES:
        kids.append(pickup("NitroPickup", "nos", "Nitro", 3, "HighwayNitroBlue", LANES[(i // 2) % 4], 55))
    if i in CLOCK_PIECES:
        kids.append(pickup("ClockPickup", "clock", "Clock", 10, "HighwayClockFace", LANES[(i + 1) % 4], 20))
    return obj(f"Piece{i + 1}", children=kids, position=[0, 0, i * PIECE_LENGTH])


def pickup(name, tag, kind, amount, material, x, z):
    """A rotation pickup: collider, renderer and glow are what taking it switches off."""
    return obj(name, [comp("HighwayPickup", kind=kind, amount=amount),
                      comp("BoxCollider", isTrigger=True, size=[2, 2, 2]),
                      comp("MeshRenderer", materials=[asset(material)])],
               [obj("Glow", [comp("ParticleSystem")])], tag=tag, position=[x, 0.8, z])


def road():
    return obj("Road", [comp("HighwayRoad", pieces=[f"./Piece{i + 1}" for i in range(PIECES)],
                             pieceLength=PIECE_LENGTH, behind=30)],
               [road_piece(i) for i in range(PIECES)])


# ---------------------------------------------------------------------------------------------------
# The car, the camera, the kit


def player_car():
    return obj("PlayerCar", [
        comp("Rigidbody", isKinematic=True, useGravity=False, mass=1200),
        comp("BoxCollider", center=[0, 0.6, 0], size=[1.8, 1.2, 4.2]),
        comp("HighwayPlayer", cruiseKmh=CRUISE_KMH, minKmh=MIN_KMH, maxKmh=MAX_KMH, nitroKmh=NITRO_KMH,
             gasButton="/HUD/Controls/Gas", brakeButton="/HUD/Controls/Brake",
             leftButton="/HUD/Controls/Left", rightButton="/HUD/Controls/Right",
             nitroButton="/HUD/Controls/Nitro", guns="./Guns",
             nosBinder="/HUD/Controls/NitroGauge", magnetIcon="/HUD/MagnetIcon"),
        comp("transformController", _carMeshes=["./Body"], _carSkinnedMeshes=["./Driver"],
             _transFormation="./Transformation", _robot="./Robot", guns="./Guns",
             _toRobo="./Sounds/ToRobo", _toCar="./Sounds/ToCar", _trail1="./Trail1", _trail2="./Trail2"),
    ], [
        obj("Body", [comp("MeshRenderer", materials=[asset("HighwayCarPaint")])]),
        obj("Driver", [comp("MeshRenderer", materials=[asset("HighwayDriver")])]),
        obj("Guns", [comp("MeshRenderer", materials=[asset("HighwayGunMetal")])], position=[0, 1.3, 0.5]),
        obj("Trail1", [comp("ParticleSystem")], position=[-0.7, 0.5, -2.1]),
        obj("Trail2", [comp("ParticleSystem")], position=[0.7, 0.5, -2.1]),
        obj("Transformation", [comp("Animator", controller=asset("HighwayTransformation")),
                               comp("MeshRenderer", materials=[asset("HighwayRobotPlates")])], active=False),
        obj("Robot", [comp("MeshRenderer", materials=[asset("HighwayRobotPlates")])], active=False),
        obj("Sounds", children=[obj("ToRobo", [comp("AudioSource", clip=asset("HighwayToRobot"))]),
                                obj("ToCar", [comp("AudioSource", clip=asset("HighwayToCar"))])]),
    ], tag="Player", position=[LANES[2], 0, 10])


def car_camera():
    return obj("CarCamera", [
        comp("Camera", fieldOfView=55), comp("AudioListener"),
        comp("HighwayCarCamera", distance=7, height=3, minimumFOV=55, maximumFOV=75, fastMotionBlur="."),
        {"class": "FastMotionBlur", "enabled": False, "strength": 0.6},
    ], tag="MainCamera", position=[LANES[2], 3, 3], rotation=[12, 0, 0])


def kit():
    goals = [m.goal for m in MISSIONS]
    targets = [m.target for m in MISSIONS]
    hud = "/HUD"
    return obj("HighwayKit", [
        comp("HighwayGameplay", player=PLAYER, properties=".", traffic="/Traffic", road="/Road",
             carCamera="/CarCamera", missionGoals=goals, missionTargets=targets, clockSeconds=CLOCK_SECONDS,
             waitForStart=True, scoreText=f"{hud}/Score", distanceText=f"{hud}/Distance",
             speedText=f"{hud}/Speed", nearMissText=f"{hud}/NearMisses", timeText=f"{hud}/TimePanel/Time",
             goalText=f"{hud}/Goal", timePanel=f"{hud}/TimePanel", startPanel=f"{hud}/StartPanel",
             controls=f"{hud}/Controls", crashText=f"{hud}/CrashCause"),
        comp("HighwayProperties", **MULTIPLIERS),
    ])


def traffic():
    return obj("Traffic", [comp("HighwayTraffic", carTemplates=[template(t[0]) for t in TRAFFIC],
                                carCount=TRAFFIC_CARS, laneX=LANES, laneKmh=LANE_KMH, startCars=START_CARS,
                                carsPerKm=CARS_PER_KM)])


def power_ups():
    return obj("PowerUps", [comp("mycontroller", _fire="/HUD/Controls/Fire", _nos="/HUD/Controls/Nitro",
                                 _playerCam="/CarCamera", _coinPick="./CoinPick")],
               [obj("CoinPick", [comp("AudioSource", clip=asset("HighwayCoinChime"))])])


# ---------------------------------------------------------------------------------------------------
# Screens


def hud():
    tips = ["Hold GAS to speed up, BRAKE to slow down, LEFT and RIGHT to change lanes",
            "Pass close to a car at speed for a near miss",
            "Grab nitro cans and hold NITRO; magnets pull the coins to you"]
    return obj("HUD", [comp("Canvas")], [
        text("Score", "0"),
        text("Distance", "0.00 KM"),
        text("Speed", "0 KM/H"),
        text("NearMisses", "0"),
        text("Goal", ""),
        text("CrashCause", "", active=False),
        obj("TimePanel", children=[text("TimeLabel", "TIME"), text("Time", str(CLOCK_SECONDS))], active=False),
        obj("MagnetIcon", [comp("Image", sprite=asset("HighwayMagnetIcon"))], active=False),
        panel("StartPanel", [
            text("Tip", tips[0], [comp("MissionText", Mission=tips, missionText=".", Index=0)]),
            button("NextTip", "NEXT TIP", [bind("/HUD/StartPanel/Tip", "MissionText.TZ_MissionShow")]),
            button("Go", "GO", [bind(KIT, "HighwayGameplay.StartRun")]),
        ], active=False),
        # Under the thumbs: brake and lane left at the bottom left, gas and lane right at the bottom
        # right, nitro just above the gas and the fire and robot buttons beside it.
        obj("Controls", children=[
            place(pedal("Gas", "Gas"), "br", (230, 230)), place(pedal("Brake", "Brake"), "bl", (230, 230)),
            place(pedal("Left", "Left"), "bl", (230, 230), (250, 0)),
            place(pedal("Right", "Right"), "br", (230, 230), (-250, 0)),
            place(pedal("Nitro", "Boost"), "br", (170, 170), (-30, 260)),
            # The nitro left, as a bar over the nitro pedal.
            place(obj("NitroGauge", [comp("TZ_NOSBinder"), comp("Image", sprite=asset("HighwayGauge"), fillAmount=0)]),
                  "br", (170, 28), (-30, 444)),
            place(button("Fire", "FIRE", [bind(PLAYER, "HighwayPlayer.Fire")]), "br", (190, 110), (-230, 290)),
            place(button("Transform", "ROBOT", [bind(PLAYER, "transformController._startTransformation")]), "br",
                  (190, 110), (-440, 290)),
        ], active=False),
    ])


def results():
    rows = [
        ("Score", "SCORE", "totalScore", False),
        ("Distance", "DISTANCE (KM)", "totalDistance", False),
        ("NearMiss", "NEAR MISSES", "totalNearMiss", False),
        ("Overspeed", "HIGH SPEED (S)", "totalOverspeed", False),
        ("Opposite", "WRONG WAY (S)", "totalOppositeDirection", False),
        ("DistanceMoney", "DISTANCE MONEY", "totalDistanceMoney", True),
        ("NearMissMoney", "NEAR MISS MONEY", "totalNearMissMoney", True),
        ("OverspeedMoney", "HIGH SPEED MONEY", "totalOverspeedMoney", True),
        ("OppositeMoney", "WRONG WAY MONEY", "totalOppositeDirectionMoney", True),
        ("Total", "TOTAL", "totalMoney", True),
    ]
    content = [text("Title", "RUN OVER")]
    fields = {}
    for name, label, field, counts in rows:
        value = [comp("HighwaySlideLabel")] + ([comp("HighwayCountLabel")] if counts else [])
        content.append(obj(name, children=[text("Label", label), text("Value", "0", value)]))
        fields[field] = f"/Results/Content/{name}/Value"
    content += [
        text("SubTotal", ""),
        obj("Reward", children=[text("Label", "REWARDS"), text("Value", "0")]),
        button("Next", "NEXT MISSION", [bind(KIT, "HighwayGameplay.NextMission")], active=False),
        button("Retry", "RETRY", [bind(KIT, "HighwayGameplay.Restart")]),
        button("Home", "MENU", [bind(KIT, "HighwayGameplay.Home")]),
    ]
    return obj("Results", [comp("Canvas"), comp("TZ_GameOverPanel", content="./Content", subTotalMoney="./Content/SubTotal",
                                                RewardText="./Content/Reward/Value", NextBtn="./Content/Next",
                                                **fields)],
               [obj("Content", [comp("Image", sprite=asset("HighwayPanel"))], content, active=False)])


def scene():
    objects = [
        kit(),
        obj("Sun", position=[0, 50, 0]),
        obj("Music", [comp("AudioSource", clip=asset("HighwaySunnyTheme"), loop=True, playOnAwake=True, volume=0.6)]),
        road(),
        player_car(),
        traffic(),
        car_camera(),
        power_ups(),
        hud(),
        results(),
    ]
    return {"environment": {"skybox": "HighwaySky"}, "objects": objects}


# ---------------------------------------------------------------------------------------------------
# Assets


def assets():
    clips = [("HighwaySunnyTheme", 124), ("HighwayCoinChime", 0.4), ("HighwayPickupWhoosh", 0.6),
             ("HighwayToRobot", 3.1), ("HighwayToCar", 3.1)]
    out = [{"class": "AudioClip", "name": n, "length": l} for (n, l) in clips]
    out.append({"class": "Texture", "name": "HighwaySheet"})
    sprites = ["HighwayButton", "HighwayPedal", "HighwayPanel", "HighwayGauge", "HighwayMagnetIcon"]
    sprites += [f"HighwayMissionCard{i + 1}" for i in range(len(MISSIONS))]
    out += [{"class": "Sprite", "name": s, "texture": asset("HighwaySheet")} for s in sprites]
    materials = [("HighwaySky", "#9FD4FF"), ("HighwayAsphalt", "#3A3D42"), ("HighwayCoinGold", "#FFD23F"),
                 ("HighwayNitroBlue", "#2F7BFF"), ("HighwayMagnetRed", "#E03C31"), ("HighwayClockFace", "#F4F1E8"),
                 ("HighwayCarPaint", "#F2B134"), ("HighwayDriver", "#6B4F3A"), ("HighwayGunMetal", "#5B6068"),
                 ("HighwayRobotPlates", "#B8C2CC"), ("CarSedanPaint", "#C8102E"), ("CarVanPaint", "#F5F5F5"),
                 ("CarHatchPaint", "#1F8A70")]
    out += [{"class": "Material", "name": n, "color": c} for (n, c) in materials]
    out.append({"class": "AnimatorStates", "name": "HighwayTransformation", "states": ["Idle", "carToRobo", "roboToCar"],
                "lengths": [1.0, 3.1, 3.1], "defaultState": "Idle"})
    return {"assets": out}


# ---------------------------------------------------------------------------------------------------


def outputs():
    return [generated("scenes/HighWaySunny.json", scene(), "scenes/highway.py"),
            generated("prefabs/highway.json", {"templates": templates()}, "scenes/highway.py"),
            generated("assets/highway.json", assets(), "scenes/highway.py")]
