"""The row of a ground level (career, time trial, ramp, hurdle, free ride) and the pieces it may carry.

A row is built by its mode's `row()` (tables/career.py and the others), which fills in what the mode
fixes (the timer, the mission text, the fall volume). The pieces are keywords of the row; distances
(z) are metres from the level's start and must lie between 40 m and 30 m before the finish:

| piece | value | what the level gets |
|---|---|---|
| flip | [(z, flip type)] | a flip ramp ("VerticalFlip", "HorizontalFlip", "Flip360", "None") |
| wheelie, cheer, slow_motion, sign, gate, pop_ramp, chicken, air_streak | [z] | that volume or prop |
| boost | [(z, spin type)] | a boost pad (spin 0, 1 or 2) |
| spin_out | True | the spin-out in the run-out behind the finish |
| swap | (out z, in z) | the swap-out and swap-in volumes; two spare vehicles join the scene |
| combat | [(kind, x, z)] | enemies ("tank", "drone", "saucer"); tanks and drones stand beside the road (abs(x) >= 8), saucers over it |
| course | [feature] | the ground itself (below) |

The course's features, each a tuple starting with its kind and its z:

| feature | what the rider meets |
|---|---|
| ("kicker", z, rise, run) | a wedge rising `rise` m over `run` m: met fast, it throws the vehicle high and nose up |
| ("gap", z, length, rise) | a wedge rising `rise` over 3 x rise, then `length` m with no ground: too slow falls in |
| ("table", z, height, length) | a wedge up to a flat top `height` m high and `length` m long, then the drop off its end |
| ("narrow", z, to, width) | the strip only `width` m wide from z to `to` |
| ("hills", z, height, length) | rolling ground for `length` m: two crests `height` m high, level with the strip at both ends |

A feature overlapping another, a pickup, the checkpoint or the saved position is a GeneratorError.

A piece name the generator does not know, a distance off the strip or numbers that do not run 1, 2,
3, ... are GeneratorErrors naming the level.
"""
from ..build import GeneratorError

Z_PIECES = ["wheelie", "cheer", "slow_motion", "sign", "gate", "pop_ramp", "chicken", "air_streak"]
PIECES = ["flip"] + Z_PIECES + ["boost", "spin_out", "swap", "combat", "course"]
FEATURES = {"kicker": 4, "gap": 4, "table": 4, "narrow": 4, "hills": 4}  # kind: tuple length
ENEMY_KINDS = ("tank", "drone", "saucer")
# Tanks and drones are solid: on the 12 m road a rider whose heading a few steering taps have turned
# runs into one, is held there and is shot until the level is lost. Beside the road they can only shoot.
BESIDE_THE_ROAD = 8
FLIP_TYPES = ("VerticalFlip", "HorizontalFlip", "Flip360", "None")

COIN_GAP = 8  # metres between two coins of a row

# The fall volume of the timed modes; free ride says so itself.
FALL = ("LevelFailure_Script", None)


class Level:
    """One ground level. `n` is the number the player sees (1-based); the object is PREFIX + n."""

    def __init__(self, prefix, n, length, speed, reward, *, time, mission, no_timer=False, cuts=(),
                 coins_after=3, gems=1, ramps=0, hurdles=0, fall=FALL, **pieces):
        self.name = f"{prefix}{n}"
        self.n, self.length, self.speed, self.reward = n, length, speed, reward
        self.time, self.mission, self.no_timer, self.cuts = time, mission, no_timer, tuple(cuts)
        self.coins_after, self.gems, self.ramps, self.hurdles, self.fall = coins_after, gems, ramps, hurdles, fall
        for kind in pieces:
            if kind not in PIECES:
                raise GeneratorError(f"{self.name}: unknown piece {kind!r} (the pieces are {', '.join(PIECES)})")
        self.pieces = pieces
        self._check()

    def _on_strip(self, kind, z):
        if not 40 <= z <= self.length - 30:
            raise GeneratorError(f"{self.name}: {kind} at {z} m is off the strip (40 to {self.length - 30} m)")

    def _check(self):
        for kind in Z_PIECES:
            for z in self.pieces.get(kind, []):
                self._on_strip(kind, z)
        for z, flip_type in self.pieces.get("flip", []):
            if flip_type not in FLIP_TYPES:
                raise GeneratorError(f"{self.name}: unknown flip type {flip_type!r} (one of {', '.join(FLIP_TYPES)})")
        for kind, x, z in self.pieces.get("combat", []):
            if kind not in ENEMY_KINDS:
                raise GeneratorError(f"{self.name}: unknown enemy {kind!r} (one of {', '.join(ENEMY_KINDS)})")
            if kind != "saucer" and abs(x) < BESIDE_THE_ROAD:
                raise GeneratorError(f"{self.name}: the {kind} at x = {x} stands on the road; put it at "
                                     f"abs(x) >= {BESIDE_THE_ROAD}, beside it")
            self._on_strip(kind, z)
        for f in self.pieces.get("course", []):
            if not f or f[0] not in FEATURES or len(f) != FEATURES[f[0]]:
                raise GeneratorError(f"{self.name}: course feature {f!r} is not one of "
                                     f"{', '.join(FEATURES)} with its numbers")
            self._on_strip(f[0], f[1])
        if self.gems not in (1, 2):
            raise GeneratorError(f"{self.name}: gems must be 1 or 2, not {self.gems}")

    def layout(self):
        """Where the level's fixed things lie along z: the checkpoint, the saved position, the coins and
        the gems (the scene builder lays them there; the course keeps clear of them)."""
        check = max(52, round(self.length * 0.35))
        coins = [20 + COIN_GAP * i for i in range(3)] + [check + 12 + COIN_GAP * i for i in range(self.coins_after)]
        save = check + 12 + COIN_GAP * self.coins_after + 6
        gems = [check - 8, self.length - 20][:self.gems]
        return check, save, coins, gems

    def taken(self):
        """The z of everything on the strip that a course feature must keep clear of."""
        check, save, coins, gems = self.layout()
        zs = [check, save] + coins + gems
        for kind in Z_PIECES:
            zs += self.pieces.get(kind, [])
        zs += [z for z, _ in self.pieces.get("flip", [])] + [z for z, _ in self.pieces.get("boost", [])]
        zs += [z for _, _, z in self.pieces.get("combat", [])]
        if self.pieces.get("swap"):
            zs += list(self.pieces["swap"])
        zs += [z + 25 for z in self.pieces.get("pop_ramp", [])]
        return sorted(zs)

    def get(self, kind):
        return self.pieces.get(kind, [] if kind not in ("spin_out", "swap") else None)


def extent(f):
    """Where a course feature lies along z: (from, to)."""
    kind, z = f[0], f[1]
    if kind == "kicker":
        return z, z + f[3]
    if kind == "gap":
        return z, z + 3 * f[3] + f[2]
    if kind == "table":
        return z, z + 3 * f[2] + f[3]
    if kind == "hills":
        return z, z + f[3]
    return z, f[2]


def lay_course(row, plan, start=45, spacing=90, clear=12, landing=70):
    """The course of a level from a plan: features in turn (each a kind and its numbers, without z),
    repeated until the strip ends, each `spacing` m after the last one's end and moved on past anything
    it would cover or fly a rider over (pickups, the checkpoint, the saved position, stunt pieces: a
    feature ends `landing` m before them, so the rider meets them on the ground). Returns the features."""
    taken = row.taken()
    out, z, k = [], start, 0
    end = row.length - 100  # a flight off the last one lands before the flag
    while plan and z < end:
        kind, *nums = plan[k % len(plan)]
        f = ("narrow", z, z + nums[0], nums[1]) if kind == "narrow" else (kind, z, *nums)
        a, b = extent(f)
        hit = [t for t in taken if a - clear <= t <= b + landing]
        if hit:
            z = max(hit) + clear + 1
            continue
        if b > end:
            break
        out.append(f)
        z = b + spacing
        k += 1
    return out


def numbered(rows):
    """The table itself, once its numbers are checked to run 1, 2, 3, ... (the game activates child n
    of the mode's container for level n)."""
    for i, r in enumerate(rows, 1):
        if r.n != i:
            raise GeneratorError(f"{r.name}: row {i} of its table is numbered {r.n}; number the rows 1, 2, 3, ...")
    return rows
