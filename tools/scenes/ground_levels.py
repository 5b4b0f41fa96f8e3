"""The ground levels of "GamePlay": one copy of the TrackLevel template (content/prefabs/gameplay_track.json)
per row of the mode tables, under the mode's container.

Layout of a level, along +z from its start pose at z = 0: coins from z = 20, a checkpoint, more coins,
the saved-position volume, gems, the finish volume at z = length, and ground on to length + 150, so a
rider still rolling after the finish (the result waits a few seconds) stays on the strip. Everything
the rider must pass lies on the centre line: holding the gas from the start reaches the finish.
"""
import math

from ..build import GeneratorError, asset, comp, copy_of, obj, strip, terrain, wedge
from ..tables import career, free_ride, hurdle, ramp, time_trial
from ..tables.ground import extent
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


STRIP_WIDTH = 12


def course_ground(row, length):
    """The strip under the level: the template's Track up to the first gap or narrowing, strips after
    it; returns the Track's (from, to, width) and the other strips."""
    end = length + RUN_OUT
    holes = [(f[1] + 3 * f[3], f[1] + 3 * f[3] + f[2]) for f in row.get("course") if f[0] == "gap"]
    narrows = [(f[1], f[2], f[3]) for f in row.get("course") if f[0] == "narrow"]
    cuts = sorted({-20, end} | {z for h in holes for z in h} | {z for n in narrows for z in n[:2]})
    pieces = []
    for a, b in zip(cuts, cuts[1:]):
        if any(h0 <= a and b <= h1 for h0, h1 in holes):
            continue
        width = min([w for z0, z1, w in narrows if z0 <= a and b <= z1] + [STRIP_WIDTH])
        if pieces and pieces[-1][2] == width and pieces[-1][1] == a:
            pieces[-1] = (pieces[-1][0], b, width)
        else:
            pieces.append((a, b, width))
    strips = [strip(f"Strip{i + 1}", a, b, w, components=[comp("MeshRenderer", materials=[asset("TrackDirt")])])
              for i, (a, b, w) in enumerate(pieces[1:])]
    return pieces[0], strips


def hills(name, z, height, length):
    """Rolling ground across the strip: a heightfield 2 m between samples whose two crests rise
    `height` m, (1 - cos) waves that start and end level with the strip."""
    spacing = 2
    columns, rows = STRIP_WIDTH // spacing + 1, max(3, round(length / spacing) + 1)
    heights = [round(height * 0.5 * (1 - math.cos(4 * math.pi * r / (rows - 1))), 3)
               for r in range(rows) for _ in range(columns)]
    return terrain(name, columns, rows, spacing, heights, [0, 0.01, z + (rows - 1) * spacing / 2],
                   components=[comp("MeshRenderer", materials=[asset("TrackDirt")])])


def course_props(row):
    out = []
    for i, f in enumerate(row.get("course"), 1):
        kind, z = f[0], f[1]
        if kind == "kicker":
            out.append(wedge(f"Kicker{i}", 8, f[2], f[3], [0, 0, z], "RampWood"))
        elif kind == "gap":
            out.append(wedge(f"GapKicker{i}", 8, f[3], 3 * f[3], [0, 0, z], "RampWood"))
        elif kind == "table":
            height, top = f[2], f[3]
            out.append(wedge(f"TableRamp{i}", 8, height, 3 * height, [0, 0, z], "RampWood"))
            out.append(obj(f"Table{i}", [comp("BoxCollider", size=[8, height, top]),
                                         comp("MeshRenderer", materials=[asset("RampWood")])],
                           position=[0, height / 2, z + 3 * height + top / 2]))
        elif kind == "hills":
            out.append(hills(f"Hills{i}", z, f[2], f[3]))
    return out


def check_course(row, keep_clear):
    spans = sorted(extent(f) for f in row.get("course") if f[0] != "narrow")
    for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
        if b0 < a1 + 15:
            raise GeneratorError(f"{row.name}: course features at {a0} and {b0} m leave less than 15 m between them")
    for what, z in keep_clear:
        for a, b in spans:
            if a - 8 <= z <= b + 8:
                raise GeneratorError(f"{row.name}: the {what} at {z} m lies on a course feature ({a} to {b} m)")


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
    clear = [("checkpoint", check), ("saved position", save)] + [("coin", c["position"][2]) for c in pickups]
    check_course(row, clear)
    (t0, t1, tw), strips = course_ground(row, length)
    overrides = [
        {"path": "Track", "position": [0, -1, (t0 + t1) / 2]},
        {"path": "Track", "class": "BoxCollider", "size": [tw, 2, t1 - t0]},
        {"path": "CheckPoint", "position": [0, 1.5, check]},
        {"path": "SavePoint", "position": [0, 1.5, save]},
        {"path": "SavePoint", "class": "PositionSaved", "positionSaved": "/HUD/PositionSavedPopup"},
        {"path": "Finish", "position": [0, 1.5, length]},
        # Tall: a rider who crosses the line in the air has crossed it.
        {"path": "Finish", "class": "BoxCollider", "size": [12, 40, 2]},
        {"path": "Finish", "class": "GamewinTrigger", "gamePlaybgm": "/Audio/GameplayMusic"},
        {"path": "FallPoint", "position": [30, 4, check / 2]},
        {"path": "FallZone", "position": [0, -25, length / 2]},
        {"path": "FallZone", "class": "BoxCollider", "size": [400, 10, length + RUN_OUT + 400]},
        {"path": "FallZone", "class": fall_class, **(fall_fields or {})},
        {"path": "Pickups", "children": pickups},
    ]
    props = (ramps(row.ramps, length) + hurdles(row.hurdles, length) + course_props(row) + strips +
             riding.level_props(row))
    if props:
        overrides.append({"path": "Props", "children": props})
    return copy_of("TrackLevel", row.name, components=[comp("LevelStats", **stats(row))] + riding.level_components(row),
                   overrides=overrides)


def containers():
    return [obj(mode.CONTAINER, children=[level(r) for r in rows], **({} if shown else {"active": False}))
            for mode, rows, shown in MODES]
