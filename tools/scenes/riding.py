"""The riding content of the "GamePlay" scene: the pieces a level's row asks for (stunt, boost and
slow-motion volumes, signs, gates, appearing ramps, chickens, vehicle swaps, the combat levels with
their enemies), and what the vehicles, cameras and control screens carry for them.

Every volume sits on the level's strip between its start and its finish, so holding the gas from the
start still reaches the flag: stunts take control away for a moment and give it back, props never
block the centre line, enemies stand at the edges. The only run-ending piece, the spin-out, waits in
the run-out behind the finish.
"""
from ..build import asset, bind, comp, find, index_of, obj, wedge
from ..tables import vehicles
from ..tables.vehicles import VEHICLES
from ..tables.race import RACE_BENDS
from .vehicle_parts import GUN_HEIGHT, GUNS, body_setup, gun_aiming, gun_choice, headlight

BULLET_CLASS = {v.name: v.bullet for v in VEHICLES}


def volume(name, z, size, components, children=None, x=0, y=1.5, **kw):
    box = comp("BoxCollider", isTrigger=True, size=size)
    return obj(name, [box] + components, children, position=[x, y, z], **kw)


def flip(i, z, kind):
    return volume(f"FlipRamp{i}", z, [12, 3, 2], [comp("Stunts_Script", FlipType=kind)])


def wheelie(i, z):
    return volume(f"WheelieZone{i}", z, [12, 3, 2], [comp("NewWheeli_Script")])


def cheer(i, z):
    return volume(f"CheerZone{i}", z, [12, 4, 2],
                  [comp("AudioSource"), comp("StuntSoundsScript", waooClip=asset("CrowdCheer"),
                                             particaltext="./CheerText")],
                  [obj("CheerText", [comp("Text", text="AWESOME!")], active=False)])


def slow_motion(i, z):
    return volume(f"SlowMotionZone{i}", z, [12, 4, 2],
                  [comp("SloMoCameraChangeScript", VhcCam="/Cameras/VehicleCamera",
                        SloMoCam="/Cameras/SloMoCamera")])


def boost(i, z, kind):
    return volume(f"BoostPad{i}", z, [12, 3, 2], [comp("StuntHandler1", BoostType=kind)])


def spin_out(z):
    return volume("SpinOut", z, [12, 4, 3], [comp("Wheele_Script", CONTROLS="/VehicleManager")],
                  [obj("CrashView", [comp("Camera", fieldOfView=70)], active=False, position=[6, 3, -6])])


def sign(i, z):
    return volume(f"SignBoard{i}", z, [12, 4, 2], [comp("SignBoardScript", signSound="./Honk")],
                  [obj("Honk", [comp("AudioSource", clip=asset("SignHonk"), playOnAwake=True)], active=False),
                   obj("Board", [comp("MeshRenderer", materials=[asset("SignPaint")])], position=[7, 1, 0])])


def gate(i, z):
    return obj(f"Gate{i}", position=[0, 1.5, z], children=[
        obj("GateSwing", [comp("BoxCollider", isTrigger=True, size=[12, 4, 2]),
                          comp("Animator", controller=asset("GateSwing")), comp("DoorAnimationTrigger")]),
        obj("GateDoors", [comp("BoxCollider", isTrigger=True, size=[12, 4, 2]),
                          comp("DestroyDoors", rightDoor="./RightDoor", leftDoor="./LeftDoor")], position=[0, 0, 6],
            children=[obj("RightDoor", [comp("MeshRenderer", materials=[asset("GateWood")])], active=False,
                          position=[6.5, 0, 0]),
                      obj("LeftDoor", [comp("MeshRenderer", materials=[asset("GateWood")])], active=False,
                          position=[-6.5, 0, 0])]),
    ])


def pop_ramp(i, z):
    """A volume that raises a low ramp 25 m further on when the player rides in."""
    return volume(f"PopRamp{i}", z, [12, 4, 2], [comp("animatedramps", Obj="./Ramp")],
                  [obj("Ramp", children=[wedge("Wedge", 8, 0.6, 3, [0, -1.5, 25], "RampWood")])])


def chicken(i, z):
    """The chicken waits at the road's left edge until the player comes close, then runs across."""
    hen = obj("Chicken", [comp("Rigidbody", mass=1, angularDrag=5),
                          comp("BoxCollider", size=[0.4, 0.5, 0.5]),
                          comp("HenRun", rb=".", speed=6, gfx="./Model", source="./Cluck", deathParticle="./Feathers")],
              [obj("Model", [comp("MeshRenderer", materials=[asset("HenFeathers")])], active=False),
               obj("Cluck", [comp("AudioSource", clip=asset("HenCluck"), playOnAwake=True)]),
               obj("Feathers", [comp("ParticleSystem", playOnAwake=False)], active=False)],
              position=[-5.5, -1.2, 14], rotation=[0, 90, 0], active=False)
    return volume(f"HenCrossing{i}", z, [12, 4, 2], [comp("animatedramps", Obj="./Chicken")], [hen])


def air_streak(i, z):
    return obj(f"AirStreak{i}", [comp("MeshRenderer", materials=[asset("AirStreak")]),
                                 comp("AirEffectScript", speed=0.05)], position=[0, 6, z])


def spare_vehicle(name, z, paint):
    """A vehicle waiting in the level for a swap, set up as a drivable body when it is shown."""
    return {"template": "GroundVehicle", "name": name, "position": [0, 1, z],
            "components": [comp("VehicleController", maxspeed=vehicles.SPARE_TOP_SPEED,
                                acceleration=vehicles.SPARE_ACCELERATION),
                           body_setup()] + riding_kit(name),
            "children": [headlight()] + nitro_children(),
            "overrides": [{"path": "Chassis", "class": "MeshRenderer", "materials": [asset(paint)]}]}


def spare_names(level):
    """The two vehicles a swap level hands the ride to: roots of the scene, like the player's own."""
    return f"{level}SwapQuad", f"{level}SwapBike"


def swap(level, first_z, second_z):
    a, b = spare_names(level)
    return [
        # The station hides itself with the swap (its own CheckPoint): the spare vehicle, put where the
        # first one stood, would otherwise leave the volume in turn and be sent back to that spot.
        volume("SwapOut", first_z, [12, 4, 2], [comp("ChangeATV", nextVehicle=f"/{a}", CheckPoint=".")],
               [obj("SwapMarker", [comp("MeshRenderer")], position=[6, 1, 0])]),
        volume("SwapIn", second_z, [12, 4, 2], [comp("ChangeATV2", nextATV=f"/{b}", CurrentAtv=f"/{a}")]),
    ]


def enemy(kind, i, x, z):
    bar = obj("HealthBar", [comp("Slider", minValue=0, maxValue=100, value=100, interactable=False)])
    if kind == "tank":
        cls = "EnemyTanFreeMode"
        fields = dict(turret="./Turret", DestoryObject={"template": "TankWreck"}, tankHealth=60, fireRate=2.5,
                      WeaponsPivot=["./Turret/Pivot"])
        children = [obj("Turret", [comp("MeshRenderer", materials=[asset("TankOlive")])], position=[0, 0.9, 0],
                        children=[obj("Pivot", position=[0, 0.1, 2.6])]), bar]
        pose = dict(position=[x, 1, z])
        size = [2, 2, 2.5]
    else:
        cls = "EnemyTankdrone"
        fields = dict(tankHealth=40, fireRate=2, WeaponsPivot=["./Pivot"])
        children = [obj("Pivot", position=[0, -0.2, 1.3]), bar]
        pose = dict(position=[x, 1.6, z])
        size = [1.2, 1.2, 1.2]
    fields.update(rocket={"template": "EnemyRocket"}, maxRange=400, healthSlider="./HealthBar")
    return obj(f"{kind.capitalize()}{i}", [
        comp("BoxCollider", size=size), comp(cls, **fields),
        comp("DamageHandler", hitDamage=10, onDamage=[
            {"target": ".", "op": f"{cls}.ReduceEnemyHealthTank", "dynamic": True}]),
    ], children, tag="Enemy", **pose)


def saucer(i, x, z):
    return obj(f"Saucer{i}", [comp("BoxCollider", size=[2, 0.8, 2]), comp("MeshRenderer", materials=[asset("SaucerChrome")]),
                              comp("DestroyUFO", explosion={"template": "SaucerBlast"})],
               position=[x, 2.9, z])


def combat(enemies):
    out, counts = [], {}
    for kind, x, z in enemies:
        counts[kind] = counts.get(kind, 0) + 1
        n = counts[kind]
        out.append(saucer(n, x, z) if kind == "saucer" else enemy(kind, n, x, z))
    return [obj("Enemies", children=out)]


# The builders of the pieces that are a list of distances, in the order a level lays them.
Z_BUILDERS = [("wheelie", wheelie), ("cheer", cheer), ("slow_motion", slow_motion), ("sign", sign), ("gate", gate),
              ("pop_ramp", pop_ramp), ("chicken", chicken), ("air_streak", air_streak)]


def level_props(row):
    """The riding pieces of one level's row, placed under its Props."""
    out = [flip(i, z, kind) for i, (z, kind) in enumerate(row.get("flip"), 1)]
    for kind, make in Z_BUILDERS:
        out += [make(i, z) for i, z in enumerate(row.get(kind), 1)]
    out += [boost(i, z, kind) for i, (z, kind) in enumerate(row.get("boost"), 1)]
    if row.get("spin_out"):
        out.append(spin_out(row.length + 60))
    if row.get("swap"):
        out += swap(row.name, *row.get("swap"))
    if row.get("combat"):
        out += combat(row.get("combat"))
    return out


def level_components(row):
    """Components on the level object itself: a combat level shows the gun mount and the fire button."""
    if row.get("combat"):
        return [comp("CombatLevel", fireButton="/VehicleCanvas/Fire")]
    return []


# ---------------------------------------------------------------------------------------------------
# What every vehicle carries


def nitro_children():
    flame = lambda n, x: obj(n, [comp("ParticleSystem")], active=False, position=[x, 0, -1.3])  # noqa: E731
    return [obj("Nos", children=[
        flame("Flame", 0), flame("FlameL", -0.4), flame("FlameR", 0.4),
        obj("Hiss", [comp("AudioSource", clip=asset("NitroHiss"))]),
        obj("Roar", [comp("AudioSource", clip=asset("NitroRoar"), loop=True, playOnAwake=True)], active=False),
    ])]


def gun_mount(vehicle):
    bullet = BULLET_CLASS[vehicle]

    def gun(name, paint):
        muzzle = obj("Muzzle", [comp("ParticleSystem", playOnAwake=False, collisionEnabled=True, collisionRange=50),
                                comp("AudioSource", clip=asset("GunRattle"), loop=True),
                                comp(bullet, hitEffect="../../HitSpark", damage=10)],
                     position=[0, 0, 1.3])
        return obj(name, [comp("MeshRenderer", materials=[asset(paint)]), gun_aiming("./Muzzle/Flash")],
                   [muzzle, obj("MuzzleFlashPoint")], position=GUN_HEIGHT)

    guns = [gun(name, paint) for name, paint, _ in GUNS]
    for g in guns:
        g["children"][0]["children"] = [obj("Flash")]
    return obj("GunMount", [gun_choice()], [
        *guns,
        obj("Cannon", [comp("WeaponLauncher", projectile={"template": "CannonShell"}, launchSpeed=120,
                            projectileLifetime=3)], position=[0, 1.9, 1.4]),
        obj("HitSpark", [comp("ParticleSystem", playOnAwake=False)]),
    ], active=False)


def riding_kit(name):
    """The riding components on a vehicle's root."""
    return [
        comp("Animator", controller=asset("SpinBoost")),
        comp("BoostWork", anim=".", carController="."),
        comp("BoostController", vhc=".", FOV="/Cameras/VehicleCamera", mb="/VehicleManager",
             _nosSound="./Nos/Hiss", NosParticles="./Nos/Flame", particals=["./Nos/FlameL", "./Nos/FlameR"],
             NosSound="./Nos/Roar", VHCSettingsInstance=asset("GroundVehicleSettings")),
        comp("NosParticalsOnOff", nosParticals=["./Nos/Flame", "./Nos/FlameL", "./Nos/FlameR"]),
        comp("PlayerVehicleScript"),
    ]


def fit_vehicle(v):
    """Adds the body setup, the riding kit, the nitro flames and the gun mount to one of the vehicles
    the player rides."""
    v["components"] = v.get("components", []) + [body_setup()] + riding_kit(v["name"])
    v["children"] = v.get("children", []) + [headlight()] + nitro_children() + [gun_mount(v["name"])]
    return v


# ---------------------------------------------------------------------------------------------------
# Cameras and screens


def fit_cameras(cameras):
    lens = cameras["children"][0]["children"][0]
    lens["components"] += [comp("Bloom", enabled=False), comp("MotionBlur", enabled=False)]
    cameras["children"].append(obj("SloMoCamera", [comp("Camera", fieldOfView=40)], active=False,
                                   position=[5, 2, -4]))
    return cameras


def swap_levels(levels):
    return [r.name for r in levels if r.get("swap")]


def spare_vehicle_paths(levels):
    return [f"/{n}" for level in swap_levels(levels) for n in spare_names(level)]


def fit_race(objects):
    """The race circuit's bends (tables/race.py) under the race director."""
    director = find(objects, "MultiplayerRace/RaceDirector")
    director["children"] += [obj(name, [comp("BoxCollider", isTrigger=True, size=[56, 6, 30]), comp("TurnHandle")],
                                 position=[x, 1, z]) for name, x, z in RACE_BENDS]


def fit_hud(hud, levels):
    """The nitro button holds nitro on every vehicle's boost controller while it is pressed."""
    nitro = find([hud], "HUD/NitroButton")
    riders = [f"/{n}" for n in vehicles.NAMES] + spare_vehicle_paths(levels)
    nitro["components"].append(comp("EventTrigger",
                                    onPointerDown=[bind(r, "BoostController.PointerDown") for r in riders],
                                    onPointerUp=[bind(r, "BoostController.PointerUp") for r in riders]))
    return hud


def fit_vehicle_canvas(canvas):
    """The fire button of the combat levels: shown by the level; holds every vehicle's guns and fires
    one cannon shell per press."""
    down, up = [], []
    for n in vehicles.NAMES:
        cls = BULLET_CLASS[n]
        for g in ("GunA", "GunB"):
            muzzle = f"/{n}/GunMount/{g}/Muzzle"
            down.append(bind(muzzle, f"{cls}.ShootBullets", True))
            up.append(bind(muzzle, f"{cls}.ShootBullets", False))
        down.append(bind(f"/{n}/GunMount/Cannon", "WeaponLauncher.launch"))
    canvas["children"].append(obj("Fire", [comp("Image", sprite=asset("PedalIcon")),
                                           comp("EventTrigger", onPointerDown=down, onPointerUp=up),
                                           comp("Text", text="FIRE")], active=False))
    return canvas


# ---------------------------------------------------------------------------------------------------


def decorate(objects, levels):
    """Adds what the vehicles, cameras and screens carry for the riding pieces, in place, to the scene's
    object list; `levels` are the rows of every ground level (their swaps bring spare vehicles)."""
    spares = []
    for level in swap_levels(levels):
        a, b = spare_names(level)
        spares += [spare_vehicle(a, -400, vehicles.SPARE_QUAD_PAINT), spare_vehicle(b, -400, vehicles.SPARE_BIKE_PAINT)]
    at = index_of(objects, vehicles.NAMES[-1]) + 1
    objects[at:at] = spares
    for v in vehicles.NAMES:
        fit_vehicle(find(objects, v))
    fit_cameras(find(objects, "Cameras"))
    fit_race(objects)
    fit_hud(find(objects, "HUD"), levels)
    fit_vehicle_canvas(find(objects, "VehicleCanvas"))
