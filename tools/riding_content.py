"""The riding content of the "GamePlay" scene, added to the scene of tools/gameplay_levels.py: stunt, boost and
slow-motion volumes, signs, gates, appearing ramps and chickens on the levels, vehicle swaps, the
combat levels with their enemies, and what the vehicles, cameras and control screens carry for them.

Every volume sits on the level's strip between its start and its finish, so holding the gas from the
start still reaches the flag: stunts take control away for a moment and give it back, props never
block the centre line, enemies stand at the edges. The only run-ending piece, the spin-out, waits in
the run-out behind the finish.
"""
from gameplay_levels import asset, bind, comp, obj

VEHICLE_NAMES = ["QuadRanger", "QuadBison", "QuadHornet", "DirtFalcon", "DirtViper", "DirtComet"]

# ---------------------------------------------------------------------------------------------------
# Which level gets what: level name -> list of (kind, z, extra). z is metres from the level's start.

FLIP = {"CareerLevel1": [(70, "VerticalFlip")], "CareerLevel4": [(80, "HorizontalFlip")],
        "CareerLevel8": [(90, "Flip360")], "CareerLevel12": [(100, "None")]}
WHEELIE = {"CareerLevel2": [75], "CareerLevel6": [85], "CareerLevel11": [95], "CareerLevel16": [110],
           "HurdleLevel2": [40]}
CHEER = {"CareerLevel1": [45], "CareerLevel3": [50], "CareerLevel7": [120], "CareerLevel14": [60]}
SLOW_MOTION = {"CareerLevel3": [95], "CareerLevel9": [110], "CareerLevel14": [130], "CareerLevel19": [150],
               "RampLevel5": [60], "RampLevel10": [60], "RampLevel15": [60]}
BOOST = {"CareerLevel4": [(130, 0)], "CareerLevel7": [(70, 1)], "CareerLevel13": [(120, 2)],
         "CareerLevel18": [(140, 0)]}
SPIN_OUT = ["CareerLevel6", "CareerLevel17"]  # behind the finish
SIGNS = {"CareerLevel1": [110], "CareerLevel2": [50], "CareerLevel9": [60], "CareerLevel16": [60],
         "TimeTrialLevel1": [60], "FreeRideLevel1": [60]}
GATES = {"CareerLevel2": [120], "CareerLevel8": [130], "CareerLevel12": [150], "HurdleLevel1": [40],
         "FreeRideLevel2": [90]}
POP_RAMPS = {"CareerLevel11": [150], "CareerLevel16": [160], "RampLevel3": [150], "FreeRideLevel4": [120]}
CHICKENS = {"CareerLevel3": [140], "CareerLevel7": [160], "CareerLevel13": [170], "CareerLevel19": [180],
            "FreeRideLevel2": [140], "FreeRideLevel5": [100]}
AIR_STREAKS = {"CareerLevel9": [150], "CareerLevel14": [170]}
# Swap levels: a volume the vehicle leaves hands over to the level's first vehicle (any vehicle the
# player chose), and a later volume hands that one over to the level's second vehicle.
SWAPS = {"CareerLevel7": (100, 200), "CareerLevel12": (70, 200), "FreeRideLevel3": (80, 190)}
# Combat levels: enemies (kind, x, z) along the strip; saucers on the centre line, high enough to ride
# under and low enough for the cannon.
COMBAT = {
    "CareerLevel5": [("tank", -5, 90), ("drone", 5, 130), ("tank", 5, 170), ("saucer", 0, 200)],
    "CareerLevel10": [("tank", -5, 80), ("drone", -5, 120), ("tank", 5, 160), ("drone", 5, 200),
                      ("saucer", 0, 230)],
    "CareerLevel15": [("tank", 5, 90), ("tank", -5, 130), ("drone", 5, 170), ("tank", -5, 210),
                      ("drone", -5, 250), ("saucer", 0, 150), ("saucer", 0, 280)],
    "CareerLevel20": [("drone", -5, 100), ("drone", 5, 140), ("tank", -5, 180), ("tank", 5, 220),
                      ("tank", -5, 260), ("saucer", 0, 300)],
}
# The first three vehicles carry the gun that strips an enemy's tag, the others the one that marks its
# first enemy hit.
BULLET_CLASS = {n: ("BulletScript" if i < 3 else "BulletScript2") for i, n in enumerate(VEHICLE_NAMES)}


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
    steps = [obj(f"Step{k + 1}", [comp("BoxCollider", size=[8, 0.2 + 0.2 * k, 1.0]),
                                   comp("MeshRenderer", materials=[asset("RampWood")])],
                 position=[0, (0.2 + 0.2 * k) / 2 - 1.5, 25 + k]) for k in range(3)]
    return volume(f"PopRamp{i}", z, [12, 4, 2], [comp("animatedramps", Obj="./Ramp")],
                  [obj("Ramp", children=steps)])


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
            "components": [comp("VehicleController", maxspeed=125, acceleration=8),
                           comp("_wheelCollController", _wheel="./Wheels", _light="./Headlight",
                                _chasis="./Chassis")] + riding_kit(name),
            "children": [obj("Headlight")] + nitro_children(),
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


def level_props(name, length):
    """The riding pieces of one level, placed under its Props."""
    out = []
    for i, (z, kind) in enumerate(FLIP.get(name, []), 1):
        out.append(flip(i, z, kind))
    for table, make in ((WHEELIE, wheelie), (CHEER, cheer), (SLOW_MOTION, slow_motion), (SIGNS, sign),
                        (GATES, gate), (POP_RAMPS, pop_ramp), (CHICKENS, chicken), (AIR_STREAKS, air_streak)):
        for i, z in enumerate(table.get(name, []), 1):
            assert 40 <= z <= length - 30, (name, z)
            out.append(make(i, z))
    for i, (z, kind) in enumerate(BOOST.get(name, []), 1):
        out.append(boost(i, z, kind))
    if name in SPIN_OUT:
        out.append(spin_out(length + 60))
    if name in SWAPS:
        out += swap(name, *SWAPS[name])
    if name in COMBAT:
        out += combat(COMBAT[name])
    return out


def level_components(name):
    """Components on the level object itself."""
    if name in COMBAT:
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
    bullet = BULLET_CLASS.get(vehicle, "BulletScript")

    def gun(name, paint):
        muzzle = obj("Muzzle", [comp("ParticleSystem", playOnAwake=False, collisionEnabled=True, collisionRange=50),
                                comp("AudioSource", clip=asset("GunRattle"), loop=True),
                                comp(bullet, hitEffect="../../HitSpark", damage=10)],
                     position=[0, 0, 1.3])
        return obj(name, [comp("MeshRenderer", materials=[asset(paint)]),
                          comp("gunRotation", sensitivityX=15, speed=1, minimumX=-60, maximumX=60,
                               minX=0, maxX=0, _fire="./Muzzle/Flash")],
                   [muzzle, obj("MuzzleFlashPoint")], position=[0, 0.6, 0])

    a, b = gun("GunA", "GunSteel"), gun("GunB", "GunBrass")
    for g in (a, b):
        g["children"][0]["children"] = [obj("Flash")]
    return obj("GunMount", [comp("Guns", _guns=["./GunA", "./GunB"], _price=[0, 2000])], [
        a, b,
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
    """Adds the riding kit, the nitro flames and the gun mount to one of the scene's vehicles."""
    v["components"] = v.get("components", []) + riding_kit(v["name"])
    v["children"] = v.get("children", []) + nitro_children() + [gun_mount(v["name"])]
    return v


# ---------------------------------------------------------------------------------------------------
# Cameras and screens


def fit_cameras(cameras):
    lens = cameras["children"][0]["children"][0]
    lens["components"] += [comp("Bloom", enabled=False), comp("MotionBlur", enabled=False)]
    cameras["children"].append(obj("SloMoCamera", [comp("Camera", fieldOfView=40)], active=False,
                                   position=[5, 2, -4]))
    return cameras


def spare_vehicle_paths():
    return [f"/{n}" for level in SWAPS for n in spare_names(level)]


# The race circuit's two bends (laid out by tools/gameplay_race.py): computer racers slow to 40 km/h
# in them and get 300 back on the way out.
RACE_BENDS = [("NorthCorner", 3020, 995), ("SouthCorner", 3020, -298)]


def fit_race(race):
    director = named(race["children"], "RaceDirector")
    director["children"] += [obj(name, [comp("BoxCollider", isTrigger=True, size=[56, 6, 30]), comp("TurnHandle")],
                                 position=[x, 1, z]) for name, x, z in RACE_BENDS]


def fit_hud(hud):
    """The nitro button holds nitro on every vehicle's boost controller while it is pressed."""
    nitro = next(c for c in hud["children"] if c["name"] == "NitroButton")
    riders = [f"/{n}" for n in VEHICLE_NAMES] + spare_vehicle_paths()
    nitro["components"].append(comp("EventTrigger",
                                    onPointerDown=[bind(r, "BoostController.PointerDown") for r in riders],
                                    onPointerUp=[bind(r, "BoostController.PointerUp") for r in riders]))
    return hud


def fit_vehicle_canvas(canvas):
    """The fire button of the combat levels: shown by the level; holds every vehicle's guns and fires
    one cannon shell per press."""
    down, up = [], []
    for n in VEHICLE_NAMES:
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


def named(objects, name):
    return next(o for o in objects if o["name"] == name)


def decorate(objects):
    """Adds the riding content, in place, to the scene's object list."""
    spares = []
    for level in SWAPS:
        a, b = spare_names(level)
        spares += [spare_vehicle(a, -400, "PaintSand"), spare_vehicle(b, -400, "PaintCobalt")]
    at = objects.index(named(objects, VEHICLE_NAMES[-1])) + 1
    objects[at:at] = spares
    for v in VEHICLE_NAMES:
        fit_vehicle(named(objects, v))
    fit_cameras(named(objects, "Cameras"))
    fit_race(named(objects, "MultiplayerRace"))
    fit_hud(named(objects, "HUD"))
    fit_vehicle_canvas(named(objects, "VehicleCanvas"))
    for container in ("CareerLevels", "TimeTrialLevels", "RampLevels", "HurdleLevels", "FreeRideLevels"):
        for lv in named(objects, container)["children"]:
            finish = next(o for o in lv["overrides"] if o.get("path") == "Finish" and "position" in o)
            props = level_props(lv["name"], finish["position"][2])
            if props:
                slot = next((o for o in lv["overrides"] if o.get("path") == "Props"), None)
                if slot is None:
                    slot = {"path": "Props", "children": []}
                    lv["overrides"].append(slot)
                slot["children"] += props
            lv["components"] += level_components(lv["name"])
