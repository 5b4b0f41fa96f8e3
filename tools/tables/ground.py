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

A piece name the generator does not know, a distance off the strip or numbers that do not run 1, 2,
3, ... are GeneratorErrors naming the level.
"""
from ..build import GeneratorError

Z_PIECES = ["wheelie", "cheer", "slow_motion", "sign", "gate", "pop_ramp", "chicken", "air_streak"]
PIECES = ["flip"] + Z_PIECES + ["boost", "spin_out", "swap", "combat"]
ENEMY_KINDS = ("tank", "drone", "saucer")
# Tanks and drones are solid: on the 12 m road a rider whose heading a few steering taps have turned
# runs into one, is held there and is shot until the level is lost. Beside the road they can only shoot.
BESIDE_THE_ROAD = 8
FLIP_TYPES = ("VerticalFlip", "HorizontalFlip", "Flip360", "None")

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
        if self.gems not in (1, 2):
            raise GeneratorError(f"{self.name}: gems must be 1 or 2, not {self.gems}")

    def get(self, kind):
        return self.pieces.get(kind, [] if kind not in ("spin_out", "swap") else None)


def numbered(rows):
    """The table itself, once its numbers are checked to run 1, 2, 3, ... (the game activates child n
    of the mode's container for level n)."""
    for i, r in enumerate(rows, 1):
        if r.n != i:
            raise GeneratorError(f"{r.name}: row {i} of its table is numbered {r.n}; number the rows 1, 2, 3, ...")
    return rows
