"""What a ground vehicle carries in every scene it appears in, the garage's showroom as much as the
ride: the body setup that makes it a heavy, still showpiece in "MainMenu" and a drivable body in play,
the light it switches off, and the guns that aim (and keep still in the garage)."""
from ..build import asset, comp, obj

# The gun models of a mount, in the order "selectedGun" indexes them: name, paint, price.
GUNS = [("GunA", "GunSteel", 0), ("GunB", "GunBrass", 2000)]
GUN_HEIGHT = [0, 0.6, 0]


def body_setup(chassis="./Chassis"):
    """The body setup component: `_wheel` the wheel holder, `_light` the vehicle's light."""
    fields = {"_wheel": "./Wheels", "_light": "./Headlight"}
    if chassis:
        fields["_chasis"] = chassis
    return comp("_wheelCollController", **fields)


def headlight():
    return obj("Headlight")


def gun_aiming(fire=None):
    """The gun's aiming; it disables itself in "MainMenu", so the garage shows the gun still."""
    fields = dict(sensitivityX=15, speed=1, minimumX=-60, maximumX=60, minX=0, maxX=0)
    if fire:
        fields["_fire"] = fire
    return comp("gunRotation", **fields)


def gun_choice():
    """The mount's gun choice: shows the gun of the stored "selectedGun"."""
    return comp("Guns", _guns=[f"./{name}" for name, _, _ in GUNS], _price=[price for _, _, price in GUNS])


def display_guns():
    """The garage's gun mount: the same gun models as the ride's, without muzzles."""
    guns = [obj(name, [comp("MeshRenderer", materials=[asset(paint)]), gun_aiming()], position=GUN_HEIGHT)
            for name, paint, _ in GUNS]
    return obj("GunMount", [gun_choice()], guns)
