"""The ground levels of "GamePlay": one copy of the TrackLevel template (content/prefabs/gameplay_track.json)
per row of the mode tables, under the mode's container.

Layout of a level, along +z from its start pose at z = 0: coins from z = 20, a checkpoint, more coins,
the saved-position volume, gems, the finish volume at z = length, and ground on to length + 150, so a
rider still rolling after the finish (the result waits a few seconds) stays on the strip. Everything
the rider must pass lies on the centre line: holding the gas from the start reaches the finish.
"""
from ..build import GeneratorError, asset, comp, copy_of, obj, wedge
from ..tables import career, free_ride, hurdle, ramp, time_trial
from . import riding
from .gameplay_widgets import MISSION_OK

RUN_OUT = 150  # ground behind the finish
COIN_GAP = 8

# The modes in the order of their containers in the scene: (table module, rows, container shown).
# Free ride shows no container of its own: its container stays on, its levels off.
MODES = [(career, career.CAREER, True), (time_trial, time_trial.TIME_TRIAL, False), (ramp, ramp.RAMP, False),
         (hurdle, hurdle.HURDLE, False), (free_ride, free_ride.FREE_RIDE, True)]


def all_levels():
    return [r for _, rows, _ in MODES for r in rows]


def coin_row(start, count, prefix):
    return [copy_of("TrackCoin", f"{prefix}{i + 1}", position=[0, 1, start + COIN_GAP * i]) for i in range(count)]


def stats(row):
    s = {"time": row.time, "unlimttedTime": row.no_timer, "missionText": row.mission, "okbtn": MISSION_OK,
         "speedVal": row.speed, "levelReward": row.reward}
    if row.cuts:
        s["animScene"] = [f"./CutScenes/Shot{i + 1}" for i in range(len(row.cuts))]
        s["scenesTime"] = list(row.cuts)
    return s


def ramps(count, length):
    """Wedges rising 1.2 m over 4 m: the vehicle pitches up them and flies off their top edge."""
    out = []
    for r in range(count):
        z0 = 70 + r * ((length - 100) // count)
        out.append(obj(f"Ramp{r + 1}", children=[wedge("Wedge", 8, 1.2, 4, [0, 0, 0], "RampWood")],
                       position=[0, 0, z0]))
    return out


def hurdles(count, length):
    """Low bars across the strip that the wheels roll over."""
    if not count:
        return []
    gap = (length - 80) / count
    return [obj(f"Hurdle{h + 1}", [comp("BoxCollider", size=[10, 0.25, 0.6]),
                                   comp("MeshRenderer", materials=[asset("HurdleStripes")])],
                position=[0, 0.125, 45 + gap * h]) for h in range(count)]


def level(row):
    """A copy of TrackLevel: the checkpoint about a third of the way, coins on both sides of it."""
    length = row.length
    check = max(52, round(length * 0.35))
    pickups = coin_row(20, 3, "Coin")
    after = coin_row(check + 12, row.coins_after, "Coin")
    for i, c in enumerate(after):
        c["name"] = f"Coin{4 + i}"
    pickups += after
    gem_z = [check - 8, length - 20][:row.gems]
    pickups += [copy_of("TrackGem", f"Gem{i + 1}", position=[0, 1, z]) for i, z in enumerate(gem_z)]
    save = check + 12 + COIN_GAP * row.coins_after + 6
    if save >= length - 25:
        raise GeneratorError(f"{row.name}: the save point at {save} m is too close to the finish at {length} m")
    fall_class, fall_fields = row.fall
    overrides = [
        {"path": "Track", "position": [0, -1, (length + RUN_OUT - 20) / 2]},
        {"path": "Track", "class": "BoxCollider", "size": [12, 2, length + RUN_OUT + 20]},
        {"path": "CheckPoint", "position": [0, 1.5, check]},
        {"path": "SavePoint", "position": [0, 1.5, save]},
        {"path": "SavePoint", "class": "PositionSaved", "positionSaved": "/HUD/PositionSavedPopup"},
        {"path": "Finish", "position": [0, 1.5, length]},
        {"path": "Finish", "class": "GamewinTrigger", "gamePlaybgm": "/Audio/GameplayMusic"},
        {"path": "FallPoint", "position": [30, 4, check / 2]},
        {"path": "FallZone", "position": [0, -25, length / 2]},
        {"path": "FallZone", "class": fall_class, **(fall_fields or {})},
        {"path": "Pickups", "children": pickups},
    ]
    props = ramps(row.ramps, length) + hurdles(row.hurdles, length) + riding.level_props(row)
    if props:
        overrides.append({"path": "Props", "children": props})
    return copy_of("TrackLevel", row.name, components=[comp("LevelStats", **stats(row))] + riding.level_components(row),
                   overrides=overrides)


def containers():
    return [obj(mode.CONTAINER, children=[level(r) for r in rows], **({} if shown else {"active": False}))
            for mode, rows, shown in MODES]
