"""The career: twenty levels played in order, each unlocking the next.

A row: number, finish distance (m), speed value (km/h), coin reward, then the timer seconds, the
cut-scene seconds (one entry per camera shot Shot1, Shot2), coins after the checkpoint, gems (1 or 2),
no_timer, the mission text (the menu's description of the level too) and the pieces
(tables/ground.py). The game gives levels 2, 7 and 13 snow, 3, 8 and 13 rain, by the number.


The course (tables/ground.py's lay_course) follows the mode's plan below, harder along the list:
bigger kickers and tables, longer gaps, features closer together, narrower strips.
"""
from .ground import Level, lay_course, numbered

CONTAINER = "CareerLevels"


def plan(n):
    """Every kind of ground: kickers, hills, tables, gaps and, from level 8, narrow stretches."""
    d = (n - 1) / 19
    p = [("kicker", round(1.0 + 1.5 * d, 2), 4), ("hills", round(0.8 + 1.2 * d, 2), 40),
         ("table", round(1.2 + 0.8 * d, 2), 15),
         ("gap", round(4 + 8 * d, 1), round(1.0 + 0.5 * d, 2)), ("kicker", round(2.0 + 1.5 * d, 2), 4)]
    if n >= 8:
        p.append(("narrow", 100, round(8 - 3 * d, 1)))
    if n >= 9:
        # A steep kicker and a high short table: met flat out, the landing comes nose first.
        p += [("kicker", 3.0, 4), ("table", 2.0, 6)]
    return p, round(110 - 40 * d)


def row(n, length, speed, reward, *, time, mission, cuts=(), coins_after=3, gems=1, no_timer=False, **pieces):
    level = Level("CareerLevel", n, length, speed, reward, time=time, mission=mission, cuts=cuts,
                 coins_after=coins_after, gems=gems, no_timer=no_timer, **pieces)
    # The first level teaches the controls on a plain strip; the course starts with the second.
    features, spacing = plan(n) if n > 1 else ([], 0)
    level.pieces["course"] = lay_course(level, features, spacing=spacing)
    level._check()
    return level


CAREER = numbered([
    row(1, 220, 60, 200, time=120, cuts=(2.0, 1.5), coins_after=3, gems=1,
        mission="Ride the ridge road to the flag",
        flip=[(70, "VerticalFlip")], cheer=[45], sign=[110]),
    row(2, 780, 62, 250, time=120, cuts=(), coins_after=3, gems=1,
        mission="Snow on the pass: keep it steady",
        wheelie=[75], sign=[50], gate=[120]),
    row(3, 960, 64, 300, time=125, cuts=(), coins_after=4, gems=1,
        mission="Beat the rain down the valley",
        cheer=[50], slow_motion=[95], chicken=[140]),
    row(4, 1140, 66, 350, time=125, cuts=(2.0,), coins_after=4, gems=2,
        mission="Collect the coins on the dam road",
        flip=[(80, "HorizontalFlip")], boost=[(130, 0)]),
    row(5, 1320, 68, 400, time=130, cuts=(), coins_after=4, gems=1, no_timer=True,
        mission="Take your time, no clock today",
        # The first tank stands beside the checkpoint (at 462 m), the rest on the way after it; a
        # third tank meets the rider early on.
        combat=[("tank", -8, 461), ("drone", 8, 501), ("tank", 8, 541), ("saucer", 0, 571), ("tank", 8, 95)]),
    row(6, 1500, 70, 450, time=130, cuts=(), coins_after=5, gems=1,
        mission="Cross the quarry before dark",
        wheelie=[85], spin_out=True),
    row(7, 1680, 70, 500, time=135, cuts=(), coins_after=5, gems=2,
        mission="Ice on the bridge: ride smooth",
        cheer=[120], chicken=[160], boost=[(70, 1)], swap=(100, 200)),
    row(8, 1860, 72, 550, time=135, cuts=(1.5, 1.5), coins_after=5, gems=1,
        mission="Storm ahead: make the checkpoint",
        flip=[(90, "Flip360")], gate=[130]),
    row(9, 2040, 72, 600, time=140, cuts=(), coins_after=5, gems=1,
        mission="Follow the old rail line",
        slow_motion=[110], sign=[60], air_streak=[150]),
    row(10, 2220, 74, 650, time=140, cuts=(), coins_after=6, gems=2, no_timer=True,
        mission="The long ridge, no time limit",
        combat=[("tank", -8, 80), ("drone", -8, 120), ("tank", 8, 160), ("drone", 8, 200), ("saucer", 0, 230)]),
    row(11, 2260, 74, 700, time=145, cuts=(), coins_after=6, gems=1,
        mission="Race the sunset to the tower",
        wheelie=[95], pop_ramp=[150]),
    row(12, 2300, 76, 750, time=145, cuts=(2.0,), coins_after=6, gems=1,
        mission="Through the pine gate",
        flip=[(100, "None")], gate=[150], swap=(70, 200)),
    row(13, 2340, 76, 800, time=150, cuts=(), coins_after=6, gems=2,
        mission="Snow and rain: hold on tight",
        chicken=[170], boost=[(120, 2)]),
    row(14, 2380, 78, 850, time=150, cuts=(), coins_after=7, gems=1,
        mission="Down the switchbacks",
        cheer=[60], slow_motion=[130], air_streak=[170]),
    row(15, 2420, 78, 900, time=155, cuts=(2.5,), coins_after=7, gems=1, no_timer=True,
        mission="Explore the high plateau",
        combat=[("tank", 8, 90), ("tank", -8, 130), ("drone", 8, 170), ("tank", -8, 210),
                ("drone", -8, 250), ("saucer", 0, 150), ("saucer", 0, 280)]),
    row(16, 2460, 80, 950, time=155, cuts=(), coins_after=7, gems=2,
        mission="Jump the creek crossing",
        wheelie=[110], sign=[60], pop_ramp=[160]),
    row(17, 2500, 80, 1000, time=160, cuts=(), coins_after=7, gems=1,
        mission="Mind the rockfall zone",
        spin_out=True),
    row(18, 2540, 80, 1050, time=160, cuts=(1.5,), coins_after=8, gems=1,
        mission="Chase the supply truck",
        boost=[(140, 0)]),
    row(19, 2580, 82, 1100, time=165, cuts=(), coins_after=8, gems=2,
        mission="Summit road, last stretch",
        slow_motion=[150], chicken=[180]),
    row(20, 2620, 84, 1500, time=170, cuts=(2.0, 2.0), coins_after=8, gems=2, no_timer=True,
        mission="The Ridgeline run: finish it",
        combat=[("drone", -8, 100), ("drone", 8, 140), ("tank", -8, 180),
                ("tank", 8, 220), ("tank", -8, 260), ("saucer", 0, 300)]),
])
