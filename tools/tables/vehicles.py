"""The six ground vehicles, in the order the garage stores its index into ("_gunNumber").

Each row: object name in "GamePlay" (and its body material in the garage is "Body" + name), top speed
(km/h), acceleration, paint, engine sound, the gun its mount fires ("BulletScript" strips an enemy's
tag, "BulletScript2" marks its first enemy hit), and the garage card: description and the four stat
bars (power, toughness, reach, grip).
"""
from collections import namedtuple

Vehicle = namedtuple("Vehicle", "name top accel paint engine bullet card stats")


def handling(v):
    """What the card's bars mean on the ground, for the vehicle's drive controller: grip is how fast it
    turns, reach how hard it leans in the air (a flight it can still put right), toughness how far
    it may lie over on a bad landing before it has fallen. Power is the top speed and acceleration."""
    _, toughness, reach, grip = v.stats
    return dict(steerRate=round(30 + 60 * grip, 1), airLean=round(3 + 6 * reach, 2),
                uprightLimit=round(50 + 40 * toughness, 1))


VEHICLES = [
    Vehicle("QuadRanger", 120, 8.0, "PaintEmber", "QuadEngineLoop", "BulletScript",
            "Ranger: a forgiving quad for the first ridges", (0.55, 0.60, 0.50, 0.80)),
    Vehicle("QuadBison", 115, 6.5, "PaintMoss", "QuadEngineLoop", "BulletScript",
            "Bison: heavy, slow to start, hard to knock over", (0.50, 0.85, 0.45, 0.75)),
    Vehicle("QuadHornet", 130, 9.0, "PaintSand", "QuadEngineLoop", "BulletScript",
            "Hornet: a light quad that loves the ramps", (0.70, 0.45, 0.65, 0.65)),
    Vehicle("DirtFalcon", 135, 9.0, "PaintSlate", "BikeEngineLoop", "BulletScript2",
            "Falcon: a dirt bike with a long reach", (0.75, 0.50, 0.80, 0.55)),
    Vehicle("DirtViper", 140, 10.0, "PaintCobalt", "BikeEngineLoop", "BulletScript2",
            "Viper: the fastest bike in the shed", (0.90, 0.40, 0.70, 0.50)),
    Vehicle("DirtComet", 125, 11.0, "PaintViolet", "BikeEngineLoop", "BulletScript2",
            "Comet: quick off the line, sure on the turns", (0.65, 0.55, 0.60, 0.85)),
]

NAMES = [v.name for v in VEHICLES]

# The spare vehicles a swap level hands the ride to: paint and drive, the same on every swap level.
SPARE_QUAD_PAINT = "PaintSand"
SPARE_BIKE_PAINT = "PaintCobalt"
SPARE_TOP_SPEED = 125
SPARE_ACCELERATION = 8
