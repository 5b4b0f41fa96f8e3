#!/usr/bin/env python3
"""The flying mode: content/scenes/GamePlayFly.json and its plane templates in
content/prefabs/flying_planes.json.

A level is a root under /Levels with its spawn point first, its rings in flying order, the outer-bound
walls that steer a plane that strays back toward the next ring, and its weather. The rings lie on the
line the plane flies from its spawn point, so a plane under full power with no input passes every ring:
steering is for the player's pleasure, the clock for the challenge. The courses and the planes are
tables/flying.py; the planes come in the order of the menu's hangar, which stores an index into them.
"""
from ..build import asset, bind, comp, generated, obj, place
from ..tables.flying import COURSES, PLANES
from . import gameplay_frontend
from .gameplay_widgets import image, text

# ---------------------------------------------------------------------------------------------------
# Tables

ALTITUDE = 80      # spawn height; the fields below are at 0
RING_SIZE = 40     # a ring's opening, metres
FIRST_RING = 220   # metres ahead of the spawn point
WALL = 100         # thickness of the outer-bound walls

# Per plane of the hangar: top engine power is the game's, the rest of the flight is the kit's.
PLANE_SIZE = [8, 2, 7]

SKIES = ["SkyFlyNoon", "SkyFlySunset", "SkyFlyStorm", "SkyFlyDawn"]
GAUGE = ["GaugeSteady", "GaugeCruise", "GaugeFast"]

FM = "/FlyingModeManager"


def op(name, arg=None):
    return bind(FM, f"FlyingModeManager.{name}", arg)


def button(name, label, bindings, **kw):
    return obj(name, [comp("Image", sprite=asset("FlightButton")), comp("Button", onClick=bindings),
                      comp("Text", text=label)], **kw)


# ---------------------------------------------------------------------------------------------------
# Plane templates


def plane_template(name, hull):
    """The plane: body, gear (tagged "PlaneWheel"), views, guns, the trouble effects and its own
    cockpit buttons, which call the plane's helpers."""
    ident = name.lower()
    me = f"@{ident}"
    cockpit = f"{me}/Cockpit"
    wheels = [obj(w, [comp("WheelCollider", radius=0.5, suspensionDistance=0.4)], position=p)
              for (w, p) in (("WheelLeft", [-1.6, -1.4, 0.6]), ("WheelRight", [1.6, -1.4, 0.6]),
                             ("WheelNose", [0, -1.2, 3.0]))]
    guns = [obj(g, [comp("WeaponLauncher", projectile={"template": "PlaneBullet"}, launchSpeed=160,
                         projectileLifetime=2)], position=p)
            for (g, p) in (("GunLeft", [-2.5, 0, 2]), ("GunRight", [2.5, 0, 2]))]
    gp = [comp("PlaneWrapperScript", btnLanding=f"{cockpit}/Landing", camPos=[f"{me}/Views/Chase", f"{me}/Views/Behind",
                                                                               f"{me}/Views/Cockpit"],
               wheelColider=[f"{me}/Gear/{w['name']}" for w in wheels], thunderPanel=f"{cockpit}/ThunderWarning",
               FireParticles=f"{me}/Fire", Throttle=f"{cockpit}/Throttle", Anim=f"{me}/Trouble",
               alarm=f"{me}/Trouble", GPCanvas=cockpit)]
    return {
        "name": name, "id": ident, "tag": "Player",
        "components": [
            comp("Rigidbody", mass=1200, angularDrag=0.5),
            comp("BoxCollider", size=PLANE_SIZE),
            comp("AeroplaneController", maxEnginePower=99, rollEffect=2, pitchEffect=0.4, yawEffect=0.8),
            comp("AeroplaneUserControl", gun1=f"{me}/Guns/GunLeft", gun2=f"{me}/Guns/GunRight",
                 throttle=f"{cockpit}/Throttle"),
            comp("AudioSource", clip=asset("PropellerLoop"), loop=True, playOnAwake=True, volume=0.6),
            *gp,
            comp("PlayerTagDetector", explosion={"template": "PlaneBlast"}, waterExplosion={"template": "PlaneSplash"},
                 destroyedPlane={"template": "PlaneWreck"}),
            comp("BoostWork", anim=f"{me}/Body"),
        ],
        "children": [
            obj("Body", [comp("Animator", controller=asset("PlaneSpins")), comp("MeshRenderer", materials=[asset(hull)])]),
            obj("Trouble", [comp("Animator", controller=asset("PlaneTrouble"), enabled=False),
                            comp("AudioSource", clip=asset("CockpitAlarm"), loop=True)]),
            obj("Fire", [comp("ParticleSystem")], active=False, position=[0, 0.5, -1]),
            obj("Gear", [comp("Animator", controller=asset("LandingGear"))], children=wheels, tag="PlaneWheel"),
            obj("Views", children=[obj("Chase", position=[0, 4, -16]), obj("Behind", position=[0, 3, -11]),
                                   obj("Cockpit", position=[0, 1.2, 0.8])]),
            obj("Guns", children=guns),
            obj("Cockpit", [comp("Canvas")], children=[
                obj("Throttle", [comp("Scrollbar", value=1)]),
                place(obj("Landing", [comp("Image", sprite=asset("FlightButton")),
                                      comp("Button", onClick=[bind(me, "PlaneWrapperScript.BtnPlaneWheelController")]),
                                      comp("Text", text="GEAR")],
                          children=[image("GearDown", "GearDownIcon")]), "tr", (240, 100), (0, -230)),
                place(obj("View", [comp("Image", sprite=asset("FlightButton")),
                                   comp("Button", onClick=[bind(me, "PlaneWrapperScript.SetCameraAngle")]),
                                   comp("Text", text="VIEW")]), "tl", (110, 110), (128, 0)),
                obj("ThunderWarning", [comp("Text", text="LIGHTNING! HOLD ON")], active=False),
            ]),
        ],
    }


def templates():
    out = [plane_template(name, hull) for (name, hull, _) in PLANES]
    out += [{"name": f"{name}Display", "components": [comp("MeshRenderer", materials=[asset(hull)])]}
            for (name, hull, _) in PLANES]
    out += [
        {"name": "PlaneBullet", "tag": "Bullet",
         "components": [comp("Rigidbody", mass=0.1, useGravity=False), comp("SphereCollider", isTrigger=True, radius=0.3),
                        comp("AudioSource", clip=asset("GunBurst"), playOnAwake=True)]},
        {"name": "PlaneBlast", "components": [comp("ParticleSystem"),
                                              comp("AudioSource", clip=asset("BlastBoom"), playOnAwake=True)]},
        {"name": "PlaneSplash", "components": [comp("ParticleSystem"),
                                               comp("AudioSource", clip=asset("WaterCrash"), playOnAwake=True)]},
        {"name": "PlaneWreck", "components": [comp("MeshRenderer", materials=[asset("WreckSoot")]),
                                              comp("ParticleSystem")]},
    ]
    return out


# ---------------------------------------------------------------------------------------------------
# Levels


def course_length(rings, spacing):
    return FIRST_RING + spacing * (rings - 1)


def ring_position(course, k):
    """Ring k (from 0): along the course at its spacing, swung out to the side and up or down."""
    right, up = course.offsets[k]
    return [right, ALTITUDE + up, FIRST_RING + course.spacing * k]


def outer_bound(length):
    """Walls round the course: a plane inside one of them has left the course."""
    # Far enough out at both ends that a plane left to fly on is turned back too late for the clock.
    half_w, top, before, beyond = 300, 400, 600, 4000
    z_mid, z_len = (length + beyond - before) / 2, length + beyond + before
    boxes = [
        {"center": [-(half_w + WALL / 2), top / 2, z_mid], "size": [WALL, top + 2 * WALL, z_len]},
        {"center": [half_w + WALL / 2, top / 2, z_mid], "size": [WALL, top + 2 * WALL, z_len]},
        {"center": [0, top + WALL / 2, z_mid], "size": [2 * half_w, WALL, z_len]},
        {"center": [0, top / 2, -before - WALL / 2], "size": [2 * half_w, top, WALL]},
        {"center": [0, top / 2, length + beyond + WALL / 2], "size": [2 * half_w, top, WALL]},
    ]
    return obj("OuterBound", [comp("BoxCollider", isTrigger=True, **b) for b in boxes] +
               [comp("CheckpointHandler", isOuterBound=True)])


def level(course):
    i, rings, spacing = course.n - 1, course.rings, course.spacing
    name = course.name
    length = course_length(rings, spacing)
    ring_objs = [obj(f"Ring{k + 1}", [comp("BoxCollider", isTrigger=True, size=[RING_SIZE, RING_SIZE, 4]),
                                      comp("MeshRenderer", materials=[asset("RingGlow")]),
                                      comp("AudioSource", clip=asset("RingWhoosh")),
                                      comp("CheckpointHandler", num=k + 1, audio=".")],
                     active=False, position=ring_position(course, k))
                 for k in range(rings)]
    weather = [obj("Clouds", [comp("ParticleSystem")], position=[0, ALTITUDE + 60, length / 2])]
    if course.rain:
        weather.append(obj("Rain", [comp("ParticleSystem")], position=[0, ALTITUDE + 80, length / 2]))
    ground = [obj("Fields", [comp("BoxCollider", size=[800, 2, length + 800]),
                             comp("MeshRenderer", materials=[asset("FarmFields")])], position=[0, -1, length / 2]),
              obj("Runway", [comp("BoxCollider", size=[30, 0.4, 600]), comp("MeshRenderer", materials=[asset("RunwayTarmac")])],
                  tag="AirPort", position=[0, 0.2, length + 150])]
    if course.lake:
        ground.append(obj("Lake", [comp("BoxCollider", size=[200, 1, 300]), comp("MeshRenderer", materials=[asset("LakeWater")])],
                          tag="Water", position=[120, 0.5, length / 2]))
    extra = []
    if course.boost_gate is not None:
        extra.append(obj("BoostGate", [comp("BoxCollider", isTrigger=True, size=[RING_SIZE, RING_SIZE, 4]),
                                       comp("StuntsHandler", BoostType=course.boost_gate)],
                         tag="NitroTrigger", position=[(a + b) / 2 for a, b in zip(ring_position(course, 0),
                                                                                   ring_position(course, 1))]))
    handling = dict(checkpoints=[f"./Rings/Ring{k + 1}" for k in range(rings)], CountDown=course.countdown, chkL=".",
                    levelReward=course.reward)
    if course.planet:
        extra.append(obj("Planet", [comp("MeshRenderer", materials=[asset("PlanetRust")])],
                         position=[-150, ALTITUDE + 180, length + 400], scale=[60, 60, 60]))
        handling["Planet"] = "./Planet"
    children = [obj("Spawn", position=[0, ALTITUDE, 0]), obj("Rings", children=ring_objs), outer_bound(length),
                obj("Weather", children=weather), obj("Ground", children=ground)] + extra
    return obj(name, [comp("AudioSource", clip=asset("RingChime")), comp("LevelsHandling", **handling)], children,
               active=False)


def levels():
    return obj("Levels", children=[level(c) for c in COURSES])


# ---------------------------------------------------------------------------------------------------
# Screens


def intro():
    return obj("IntroCanvas", [comp("Canvas")], children=[
        obj("Panel", active=False, children=[
            text("LevelNo", "Level: 1"),
            text("Description", ""),
            button("Play", "FLY", [op("starLevel")]),
        ]),
    ])


def flight_controls():
    return obj("FlightControls", [comp("Canvas")], active=False, children=[
        text("Timer", "03 : 00"),
        obj("Rings", children=[text("Current", "0"), text("Of", "/"), text("Total", "0")]),
        # Pause at the top left; the speed boost at the top right above the plane's gear; fire
        # where the thumb rests at the bottom right.
        place(obj("Boost", [comp("Image", sprite=asset("FlightButton")), comp("Button", onClick=[op("boost")]),
                            comp("Text", text="SPEED")], children=[image("Gauge", GAUGE[0])]),
              "tr", (240, 100), (0, -110)),
        place(button("Shoot", "FIRE", [op("Shooting")]), "br", (190, 110), (0, 260)),
        place(button("Pause", "II", [op("Pause")]), "tl", (110, 110)),
    ])


def dialogs():
    win = "/Dialogs/WinDial"
    return obj("Dialogs", [comp("Canvas")], children=[
        obj("WinDial", [comp("LevelCompleteStats", Stars=[f"{win}/Stars/Star{k}" for k in (1, 2, 3)],
                             levelCOin_text=f"{win}/Coins"),
                        comp("ButtonScript", Next=f"{win}/Next", Home=f"{win}/Home")], active=False, children=[
            text("Title", "COURSE COMPLETE"),
            obj("Stars", children=[image(f"Star{k}", "FlightStar", active=False) for k in (1, 2, 3)]),
            text("Coins", "0"),
            button("Next", "NEXT", [op("NextLevel")]),
            # Shown instead of Next after the last level; home then starts the list from the top.
            button("Home", "HOME", [op("Menu1")], active=False),
            button("Restart", "RESTART", [op("Restart")]),
        ]),
        obj("LoseDial", active=False, children=[
            text("Title", "OUT OF TIME"),
            button("Restart", "RESTART", [op("Restart")]),
            button("Home", "HOME", [op("Menu")]),
        ]),
        obj("PauseDialouge", active=False, children=[
            text("Title", "PAUSED"),
            button("Resume", "RESUME", [op("Resume")]),
            button("Restart", "RESTART", [op("Restart")]),
            button("Home", "HOME", [op("Menu")]),
        ]),
        obj("Loading", [comp("LoadingManager", LoadingFiller="./Bar", PercentageText="./Percent")], active=False,
            children=[text("Title", "LOADING..."), obj("Bar", [comp("Image", sprite=asset("LoadingBar"), fillAmount=0)]),
                      text("Percent", "0 %")]),
    ])


def world():
    return [
        obj("CameraRig", [comp("FollowCamera", moveSpeed=10, turnSpeed=5),
                          comp("Animator", controller=asset("FlyCameraLook"))],
            children=[obj("Lens", [comp("Camera", fieldOfView=60), comp("AudioListener")], tag="MainCamera")],
            position=[0, ALTITUDE, -12]),
        obj("Showroom", children=[obj("CarHolder", position=[0, 1, 6])]),
        obj("WinCutscene", [comp("Camera", fieldOfView=50)], active=False,
            children=[obj("Orbit", position=[10, 4, -14])]),
        obj("Thunder", [comp("ParticleSystem"), comp("AudioSource", clip=asset("ThunderClap"), playOnAwake=True)],
            active=False, position=[0, ALTITUDE + 120, 600]),
        obj("Audio", children=[
            obj("Music", [comp("AudioSource", clip=asset("SkywardTheme"), loop=True, volume=0.6)]),
            obj("WinJingle", [comp("AudioSource", clip=asset("FlyWinJingle"))]),
            obj("LoseJingle", [comp("AudioSource", clip=asset("FlyLoseJingle"))]),
            obj("EngineFailure", [comp("AudioSource", clip=asset("EngineSputter"))]),
        ]),
    ]


def manager():
    return obj("FlyingModeManager", [comp(
        "FlyingModeManager",
        Cars=[{"template": name} for (name, _, _) in PLANES],
        cutsceneCars=[{"template": f"{name}Display"} for (name, _, _) in PLANES],
        cutsceneCarHolder="/Showroom/CarHolder",
        Levels=[f"/Levels/{c.name}" for c in COURSES],
        skys=[asset(s) for s in SKIES],
        panel="/IntroCanvas/Panel", panelTxt="/IntroCanvas/Panel/Description",
        lvlText=[c.description for c in COURSES], levelNo="/IntroCanvas/Panel/LevelNo",
        Timer="/FlightControls/Timer", TotalCheckpoints="/FlightControls/Rings/Total",
        CurrentCheckpoints="/FlightControls/Rings/Current", canvasBtn="/FlightControls",
        WinDial="/Dialogs/WinDial", LoseDial="/Dialogs/LoseDial", PauseDialouge="/Dialogs/PauseDialouge",
        Loading_obj="/Dialogs/Loading", Loading="/Dialogs/Loading", cam="/CameraRig",
        cutscene="/WinCutscene", thndr="/Thunder", speedImg="/FlightControls/Boost/Gauge",
        speedSprite=[asset(s) for s in GAUGE],
        bgm="/Audio/Music", Win="/Audio/WinJingle", Lose="/Audio/LoseJingle", ED="/Audio/EngineFailure")])


def scene():
    objects = world() + [levels(), intro(), flight_controls(), dialogs()]
    # Last, so that every screen and level it points at is alive when it wakes.
    objects.append(manager())
    gameplay_frontend.decorate_flying(objects)  # the mode unlocks on the win dialog
    return {"environment": {"skybox": SKIES[0]}, "objects": objects}


def outputs():
    return [generated("scenes/GamePlayFly.json", scene(), "scenes/flying.py", "The flying mode's scene."),
            generated("prefabs/flying_planes.json", {"templates": templates()}, "scenes/flying.py",
                      "The planes of the flying mode.")]
