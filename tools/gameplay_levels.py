#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the ground gameplay scene with every level of every mode.

The levels are copies of the TrackLevel template (content/prefabs/gameplay_track.json) with the numbers
of the tables below; the rest of the scene (controllers, vehicles, cameras, screens) is laid out here
once. Edit the tables or the layout, run `python3 tools/gameplay_levels.py`, and commit both files.

Layout of a level, along +z from its start pose at z = 0: coins from z = 20, a checkpoint, more coins,
the saved-position volume, gems, the finish volume at z = length, and ground on to length + 150, so a
rider still rolling after the finish (the result waits a few seconds) stays on the strip. Everything
the rider must pass lies on the centre line: holding the gas from the start reaches the finish.
"""
import json
import os
import sys

from result_ads import add_rewarded_videos  # the result screens' rewarded videos

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "scenes", "GamePlay.json")

RUN_OUT = 150  # ground behind the finish
COIN_GAP = 8

# ---------------------------------------------------------------------------------------------------
# Level tables

# Career: number, finish distance, timer seconds, no timer, cut-scene seconds (Shot1, Shot2), speed
# value (km/h), coin reward, coins after the checkpoint, gems, mission text. Levels 2, 7 and 13 get
# snow, 3, 8 and 13 rain (the game decides that from the number).
CAREER = [
    (1, 220, 120, False, [2.0, 1.5], 60, 200, 3, 1, "Ride the ridge road to the flag"),
    (2, 230, 120, False, [], 62, 250, 3, 1, "Snow on the pass: keep it steady"),
    (3, 240, 125, False, [], 64, 300, 4, 1, "Beat the rain down the valley"),
    (4, 250, 125, False, [2.0], 66, 350, 4, 2, "Collect the coins on the dam road"),
    (5, 260, 130, True, [], 68, 400, 4, 1, "Take your time, no clock today"),
    (6, 270, 130, False, [], 70, 450, 5, 1, "Cross the quarry before dark"),
    (7, 280, 135, False, [], 70, 500, 5, 2, "Ice on the bridge: ride smooth"),
    (8, 290, 135, False, [1.5, 1.5], 72, 550, 5, 1, "Storm ahead: make the checkpoint"),
    (9, 300, 140, False, [], 72, 600, 5, 1, "Follow the old rail line"),
    (10, 310, 140, True, [], 74, 650, 6, 2, "The long ridge, no time limit"),
    (11, 320, 145, False, [], 74, 700, 6, 1, "Race the sunset to the tower"),
    (12, 330, 145, False, [2.0], 76, 750, 6, 1, "Through the pine gate"),
    (13, 340, 150, False, [], 76, 800, 6, 2, "Snow and rain: hold on tight"),
    (14, 350, 150, False, [], 78, 850, 7, 1, "Down the switchbacks"),
    (15, 360, 155, True, [2.5], 78, 900, 7, 1, "Explore the high plateau"),
    (16, 370, 155, False, [], 80, 950, 7, 2, "Jump the creek crossing"),
    (17, 380, 160, False, [], 80, 1000, 7, 1, "Mind the rockfall zone"),
    (18, 390, 160, False, [1.5], 80, 1050, 8, 1, "Chase the supply truck"),
    (19, 400, 165, False, [], 82, 1100, 8, 2, "Summit road, last stretch"),
    (20, 420, 170, True, [2.0, 2.0], 84, 1500, 8, 2, "The Ridgeline run: finish it"),
]

# Time trial: number, finish distance, speed value, reward. The game gives levels 1 to 20 a 210 s
# clock; the level timer itself gets 180 s.
TIME_TRIAL = [(n, 180 + 10 * n, 60 + n, 150 + 50 * n) for n in range(1, 21)]

# Ramp: number, finish distance, speed value, reward; each level has ramps on the strip (see ramps()).
RAMP = [(n, 200 + 10 * n, 62 + n, 200 + 50 * n) for n in range(1, 16)]

# Hurdle (0-based in the store, shown from 1): index, finish distance, speed value, reward.
HURDLE = [(i, 200 + 12 * i, 60 + 2 * i, 250 + 50 * i) for i in range(0, 10)]

# Free ride (0-based): index, finish distance, reward. The game sets the speed value to 300.
FREE_RIDE = [(i, 240 + 15 * i, 300 + 50 * i) for i in range(0, 10)]

MISSIONS_TT = "Beat the clock to the flag"
MISSIONS_RAMP = "Fly the ramps and land clean"
MISSIONS_HURDLE = "Clear every hurdle on the strip"
MISSIONS_FREE = "Ride free to the far flag"

# The six ground vehicles: object name, top speed (km/h), acceleration, paint, engine sound.
VEHICLES = [
    ("QuadRanger", 120, 8.0, "PaintEmber", "QuadEngineLoop"),
    ("QuadBison", 115, 8.5, "PaintMoss", "QuadEngineLoop"),
    ("QuadHornet", 130, 7.5, "PaintSand", "QuadEngineLoop"),
    ("DirtFalcon", 135, 8.0, "PaintSlate", "BikeEngineLoop"),
    ("DirtViper", 140, 7.5, "PaintCobalt", "BikeEngineLoop"),
    ("DirtComet", 125, 9.0, "PaintViolet", "BikeEngineLoop"),
]

# ---------------------------------------------------------------------------------------------------
# Small builders


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    for k in ("tag", "active", "position", "rotation", "scale"):
        if k in kw:
            o[k] = kw[k]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(cls, **fields):
    c = {"class": cls}
    c.update(fields)
    return c


def asset(name):
    return {"asset": name}


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def find(objects, path):
    """The object dict at a path such as "Panels/WinDialouge", for the modules that decorate a scene."""
    names = path.strip("/").split("/")
    level = objects
    for i, n in enumerate(names):
        o = next(x for x in level if x["name"] == n)
        if i == len(names) - 1:
            return o
        level = o.setdefault("children", [])


def text(name, s, **kw):
    return obj(name, [comp("Text", text=s)], **kw)


def button(name, label, target, op, arg=None, interactable=True, **kw):
    b = comp("Button", onClick=[bind(target, op, arg)])
    if not interactable:
        b["interactable"] = False
    return obj(name, [comp("Image"), b, comp("Text", text=label)], **kw)


def image(name, sprite=None, **kw):
    return obj(name, [comp("Image", sprite=asset(sprite)) if sprite else comp("Image")], **kw)


GM = "/GameManager"
UI = "/UIManager"
MISSION_OK = "/HUD/MissionBox/MissionOK"

# ---------------------------------------------------------------------------------------------------
# Levels


def coin_row(start, count, prefix):
    return [{"template": "TrackCoin", "name": f"{prefix}{i + 1}", "position": [0, 1, start + COIN_GAP * i]}
            for i in range(count)]


def level(name, length, stats, fall_class, fall_fields=None, coins_after=3, gems=1, props=None):
    """A copy of TrackLevel: the checkpoint about a third of the way, coins on both sides of it."""
    check = max(52, round(length * 0.35))
    pickups = coin_row(20, 3, "Coin")
    after = coin_row(check + 12, coins_after, "Coin")
    for i, c in enumerate(after):
        c["name"] = f"Coin{4 + i}"
    pickups += after
    gem_z = [check - 8, length - 20][:gems]
    pickups += [{"template": "TrackGem", "name": f"Gem{i + 1}", "position": [0, 1, z]} for i, z in enumerate(gem_z)]
    save = check + 12 + COIN_GAP * coins_after + 6
    assert save < length - 25, name
    track_len = length + RUN_OUT + 20
    overrides = [
        {"path": "Track", "position": [0, -1, (length + RUN_OUT - 20) / 2]},
        {"path": "Track", "class": "BoxCollider", "size": [12, 2, track_len]},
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
    if props:
        overrides.append({"path": "Props", "children": props})
    return {"template": "TrackLevel", "name": name, "components": [comp("LevelStats", **stats)],
            "overrides": overrides}


def stats(time, mission, speed, reward, unlimited=False, cuts=()):
    s = {"time": time, "unlimttedTime": unlimited, "missionText": mission, "okbtn": MISSION_OK,
         "speedVal": speed, "levelReward": reward}
    if cuts:
        s["animScene"] = [f"./CutScenes/Shot{i + 1}" for i in range(len(cuts))]
        s["scenesTime"] = list(cuts)
    return s


def ramps(n, length):
    """Wedges built as low steps a wheel climbs, then the edge it flies off."""
    out = []
    count = 1 + n % 3
    for r in range(count):
        z0 = 70 + r * ((length - 100) // count)
        steps = [obj(f"Step{k + 1}", [comp("BoxCollider", size=[8, 0.3 + 0.3 * k, 1.0]),
                                       comp("MeshRenderer", materials=[asset("RampWood")])],
                     position=[0, (0.3 + 0.3 * k) / 2, k * 1.0]) for k in range(4)]
        out.append(obj(f"Ramp{r + 1}", children=steps, position=[0, 0, z0]))
    return out


def hurdles(i, length):
    """Low bars across the strip that the wheels roll over."""
    out = []
    count = 3 + i % 3
    gap = (length - 80) / count
    for h in range(count):
        out.append(obj(f"Hurdle{h + 1}", [comp("BoxCollider", size=[10, 0.25, 0.6]),
                                          comp("MeshRenderer", materials=[asset("HurdleStripes")])],
                       position=[0, 0.125, 45 + gap * h]))
    return out


FALL = "LevelFailure_Script"


def career_levels():
    return [level(f"CareerLevel{n}", length, stats(time, mission, speed, reward, unl, cuts), FALL,
                  coins_after=after, gems=gems)
            for (n, length, time, unl, cuts, speed, reward, after, gems, mission) in CAREER]


def time_trial_levels():
    return [level(f"TimeTrialLevel{n}", length, stats(180, MISSIONS_TT, speed, reward), FALL, coins_after=2)
            for (n, length, speed, reward) in TIME_TRIAL]


def ramp_levels():
    return [level(f"RampLevel{n}", length, stats(150, MISSIONS_RAMP, speed, reward), FALL, coins_after=2,
                  props=ramps(n, length))
            for (n, length, speed, reward) in RAMP]


def hurdle_levels():
    return [level(f"HurdleLevel{i + 1}", length, stats(150, MISSIONS_HURDLE, speed, reward), FALL, coins_after=2,
                  props=hurdles(i, length))
            for (i, length, speed, reward) in HURDLE]


def free_ride_levels():
    return [level(f"FreeRideLevel{i + 1}", length, stats(0, MISSIONS_FREE, 300, reward, unlimited=True),
                  "FreeModeLevelFain", {"LevelFailWindow": "/Panels/FreeRideFail"}, coins_after=4, gems=2)
            for (i, length, reward) in FREE_RIDE]


# ---------------------------------------------------------------------------------------------------
# Vehicles, cameras, sound, weather, race content


def vehicles():
    """Each vehicle is a root of its own: the game finds its sounds under the root of the player."""
    out = []
    for i, (name, top, accel, paint, engine) in enumerate(VEHICLES):
        out.append({"template": "GroundVehicle", "name": name, "position": [4 * i - 10, 1, -30],
                    "components": [comp("VehicleController", maxspeed=top, acceleration=accel)],
                    "overrides": [
                        {"path": "Chassis", "class": "MeshRenderer", "materials": [asset(paint)]},
                        {"path": "All Audio Sources/Engine", "class": "AudioSource", "clip": asset(engine)},
                    ]})
    return out


def cameras():
    return obj("Cameras", children=[
        obj("VehicleCamera", [comp("VehicleCamera", childCamera="./Lens", distance=6, height=2.5,
                                   minimumFOV=50, maximumFOV=70)],
            children=[obj("Lens", [comp("Camera", fieldOfView=60), comp("AudioListener"),
                                   comp("Animator", controller=asset("StuntCamera"))], tag="MainCamera")],
            position=[0, 3.5, -6]),
        obj("IntroCamera", [comp("Camera", fieldOfView=50)], active=False, position=[3, 2, -5]),
        obj("FxCamera", [comp("Camera", fieldOfView=60)]),
    ])


def audio():
    return obj("Audio", children=[
        obj("GameplayMusic", [comp("AudioSource", clip=asset("RidgeTheme"), loop=True, playOnAwake=True, volume=0.6)]),
        obj("RaceMusic", [comp("AudioSource", clip=asset("RaceTheme"), loop=True, playOnAwake=True, volume=0.6)],
            active=False),
        obj("MusicPlayer", [comp("AudioSource", loop=True, volume=0.6)], active=False),
    ])


def weather():
    return obj("Weather", children=[
        obj("Snow", [comp("ParticleSystem")], active=False, position=[0, 25, 100]),
        obj("Rain", [comp("ParticleSystem")], active=False, position=[0, 25, 100]),
    ])


def race_content():
    def track(name, z):
        return obj(name, [comp("BoxCollider", size=[16, 2, 600]), comp("MeshRenderer", materials=[asset("TrackDirt")])],
                   children=[obj("StartGrid", position=[0, 1, -280]), obj("FinishLine", position=[0, 1, 280]),
                             obj("RaceFallZone", [comp("BoxCollider", isTrigger=True, size=[300, 10, 900]),
                                                  comp("RacePlayerRespawn")], position=[0, -25, 0])],
                   active=False, position=[3000, -1, z])
    return [
        track("MultiplayerTrack", 0),
        track("MultiplayerTrack1", 700),
        obj("MultiplayerRace", active=False, children=[obj("RaceDirector"), obj("OpponentGrid", position=[3000, 1, -270])]),
        obj("LevelModeObjects", children=[obj("StuntSigns"), obj("LevelProps")]),
        # An older free-ride container the scene keeps hidden.
        obj("OldFreeRide", active=False),
    ]


# ---------------------------------------------------------------------------------------------------
# Screens

def hud():
    big = ["Count3", "Count2", "Count1", "CountGo"]
    return obj("HUD", [comp("Canvas")], children=[
        obj("LevelNumber", active=False, children=[text("LevelCaption", "LEVEL"), text("LevelNoText", "1")]),
        obj("LevelBadge", children=[text("LevelNoText1", "1")]),
        obj("Wallet", children=[image("CoinIcon"), text("CoinsText", "0")]),
        obj("Gems", children=[image("GemIcon"), text("GemsText", "0")]),
        obj("StartEnd", children=[text("StartEndText", "START - FINISH")]),
        obj("Countdown", active=False, children=[text("CountdownTimeText", "210")]),
        obj("TimeBase", active=False, children=[
            obj("TimeSlider", [comp("Slider", minValue=0, maxValue=300, value=300, interactable=False)])]),
        obj("HealthSlider", [comp("Slider", minValue=0, maxValue=100, value=100, interactable=False)]),
        obj("Lives", children=[image(f"Life{i}", "LifeHelmet") for i in (1, 2, 3)]),
        # The race's lap and place, shown by the race alone: resuming from a pause shows the two texts
        # in every mode, and outside the race their holder keeps them off the screen.
        obj("RaceInfo", children=[text("Lap", "LAP 1/1", active=False), text("Pos", "POS 1", active=False)],
            active=False),
        button("PauseButton", "II", UI, "UIManager.Pause", active=False),
        button("SettingsButton", "SETTINGS", GM, "GameManager.OnClickSeetingsButton"),
        button("MusicButton", "MUSIC", GM, "GameManager._ChangeMusic"),
        button("ResetButton", "RESET", GM, "GameManager.resetPlayer"),
        button("NitroButton", "NITRO", GM, "GameManager.activeNosPartical"),
        obj("MissionBox", active=False, children=[
            text("MissionTitle", "MISSION"),
            obj("MissionText", [comp("Text", text=""), comp("AudioSource", clip=asset("TypeTick"))]),
            button("MissionOK", "OK", GM, "GameManager.DeactiveMissionDialog", interactable=False),
        ]),
        obj("PositionSavedPopup", active=False, children=[text("PositionSavedText", "POSITION SAVED")]),
        obj("BigImages", children=[image(f"Big{s[5:]}", s) for s in big]),
        obj("SmallImages", children=[image(f"Small{s[5:]}", s) for s in big]),
        obj("SettingsPanel", active=False, children=[
            text("SettingsTitle", "SETTINGS"),
            obj("SoundsVol", [comp("Slider", minValue=0, maxValue=1, value=1, onValueChanged=[
                bind(GM, "GameManager.setSounds", {"ref": "/HUD/SettingsPanel/SoundsVol"})])]),
            obj("SenstivityVol", [comp("Slider", minValue=0, maxValue=2, value=1, onValueChanged=[
                bind(GM, "GameManager.setSenstivity", {"ref": "/HUD/SettingsPanel/SenstivityVol"})])]),
            button("SettingsClose", "X", GM, "GameManager.OnClickSeetingsButtonCross"),
        ]),
    ])


def vehicle_canvas():
    roles = ["Gas", "Brake", "Left", "Right", "Handbrake"]
    return obj("VehicleCanvas", [comp("Canvas")], active=False, children=[
        obj("Controls", children=[obj(r, [comp("Image", sprite=asset("PedalIcon")), comp("VehicleButton", role=r)])
                                  for r in roles]),
        button("Horn", "HORN", GM, "GameManager._playSound", asset("HornHonk")),
        obj("Speedometer", [comp("VehicleDashboard", speedText="./Speed")], children=[text("Speed", "0")]),
    ])


def win_panel(name, title, next_op, free_next=False, time_trial=False):
    kids = [
        text("Title", title),
        text("Time", "0"),
        text("Reward", "0"),
        obj("Stars", children=[image(f"Star{i}", "StarGold", active=False) for i in (1, 2, 3)]),
        obj("BonusStars", children=[image(f"BonusStar{i}", "StarGold", active=False) for i in (1, 2, 3)]),
        text("Bonus", "0"),
        text("CareerReward", "CAREER BONUS", active=False),
        button("Next", "NEXT", UI, next_op),
    ]
    if free_next:
        kids.append(button("NextRide", "NEXT RIDE", UI, "UIManager.NextLevel", active=False))
    kids += [button("Home", "HOME", UI, "UIManager.Menu"), button("Restart", "RESTART", UI, "UIManager.Restart")]
    p = f"/Panels/{name}"
    comps = [
        comp("StarsAnimations", star=[f"{p}/Stars/Star{i}" for i in (1, 2, 3)], nextButton=f"{p}/Next",
             nextButton1=f"{p}/NextRide" if free_next else None, nextButton2=f"{p}/Next", Home=f"{p}/Home",
             Restart=f"{p}/Restart"),
        comp("LevelCompleteStats", Stars=[f"{p}/BonusStars/BonusStar{i}" for i in (1, 2, 3)],
             levelCOin_text=f"{p}/Bonus", CareerReward=f"{p}/CareerReward"),
    ]
    if time_trial:
        comps.append(comp("LevelCompletedTimeTrial"))
    return obj(name, comps, kids, active=False)


def fail_panel(name, title):
    return obj(name, active=False, children=[
        text("Title", title),
        button("Restart", "RESTART", UI, "UIManager.Restart"),
        button("Home", "HOME", UI, "UIManager.Menu"),
    ])


def rate_us():
    r = "RateUsScript"
    stars = [button(f"RateStar{i}", "*" * i, "/Panels/RateUs", f"{r}.OnStarsClick", i == 5) for i in range(1, 6)]
    return obj("RateUs", [comp(r, rateUsPanel="./RateUsPanel", thanksPanel="./RateUsPanel/Thanks",
                               starsPanel="./RateUsPanel/Stars",
                               storePageUrl="market://details?id=com.ridgeline.stuntriders")],
               children=[obj("RateUsPanel", [comp("Animator", controller=asset("RateUsPanelAnim"))], active=False,
                             children=[
                                 text("RateTitle", "ENJOYING THE RIDE? RATE US"),
                                 obj("Stars", children=stars),
                                 button("RateLater", "LATER", "/Panels/RateUs", f"{r}.OnLaterBtnClick"),
                                 button("RateNever", "NEVER", "/Panels/RateUs", f"{r}.OnNeverButtonClick"),
                                 button("RateOK", "OK", "/Panels/RateUs", f"{r}.OnOkBtnClick"),
                                 obj("Thanks", active=False, children=[
                                     text("ThanksText", "THANK YOU!"),
                                     button("ThanksClose", "CLOSE", "/Panels/RateUs", f"{r}.OnOkBtnClick"),
                                 ]),
                             ])])


def panels():
    return obj("Panels", [comp("Canvas")], children=[
        win_panel("WinDialouge", "LEVEL COMPLETE", "UIManager.NextLevel", free_next=True),
        win_panel("WinDialougett", "TIME TRIAL COMPLETE", "UIManager.NextLeveltt", time_trial=True),
        win_panel("WinDialougerm", "RAMP COMPLETE", "UIManager.NextLevelrm"),
        win_panel("WinDialougeHm", "HURDLES COMPLETE", "UIManager.NextLevelHm"),
        fail_panel("LoseDialouge", "LEVEL FAILED"),
        fail_panel("LevelFailPanel", "OUT OF LUCK"),
        fail_panel("FreeRideFail", "YOU FELL OFF"),
        obj("PauseDialouge", active=False, children=[
            text("Title", "PAUSED"),
            obj("Wallet", children=[text("Coins", "0")]),
            button("Resume", "RESUME", UI, "UIManager.Resume"),
            button("Restart", "RESTART", UI, "UIManager.Restart"),
            button("Home", "HOME", UI, "UIManager.Menu"),
        ]),
        obj("LoadingDialouge", active=False, children=[text("LoadingText", "LOADING...")]),
        obj("RaceWinPanel", active=False, children=[text("Title", "RACE OVER")]),
        rate_us(),
    ])


# ---------------------------------------------------------------------------------------------------
# Controllers


def managers():
    buttons = [f"/VehicleCanvas/Controls/{r}" for r in ["Gas", "Brake", "Left", "Right", "Handbrake"]]
    vehicle_manager = obj("VehicleManager", [comp("VehicleManager", settings=asset("GroundVehicleSettings"),
                                                  buttons=buttons)])
    ui = obj("UIManager", [comp(
        "UIManager",
        Controls=["/VehicleCanvas/Controls", "/VehicleCanvas/Horn"],
        PauseDialouge="/Panels/PauseDialouge", LoadingDialouge="/Panels/LoadingDialouge",
        WinDialouge="/Panels/WinDialouge", WinDialougett="/Panels/WinDialougett",
        WinDialougerm="/Panels/WinDialougerm", WinDialougeHm="/Panels/WinDialougeHm",
        LoseDialouge="/Panels/LoseDialouge", Next="/Panels/WinDialouge/Next",
        levelreward="/Panels/WinDialouge/Reward", levelrewardTT="/Panels/WinDialougett/Reward",
        levelrewardRM="/Panels/WinDialougerm/Reward", levelrewardHM="/Panels/WinDialougeHm/Reward",
        gameOverOnce=True, Data=asset("PlayerPrefsData"), winAud=asset("WinJingle"), loseAud=asset("LoseJingle"),
        stopAudios=["/Audio/GameplayMusic", "/Audio/RaceMusic", "/Audio/MusicPlayer"],
        racewinPanel="/Panels/RaceWinPanel", lap="/HUD/RaceInfo/Lap", pos="/HUD/RaceInfo/Pos")])
    fall_counter = obj("FallCounter", [comp("Faillevel", HI1="/HUD/Lives/Life1", HI2="/HUD/Lives/Life2",
                                            HI3="/HUD/Lives/Life3")])
    return [vehicle_manager, ui, fall_counter]


def game_manager():
    names = [v[0] for v in VEHICLES]
    return obj("GameManager", [
        comp("AudioSource"),
        comp("Timer", timeSlider="/HUD/TimeBase/TimeSlider"),
        comp("GameManager",
             Levels="/CareerLevels", timeTrialLevels="/TimeTrialLevels", RampModeLevels="/RampLevels",
             HurdleLevels="/HurdleLevels", NewfreeModeLevels="/FreeRideLevels", freeModeLevels="/OldFreeRide",
             MultiplayerTrack="/MultiplayerTrack", MultiplayerTrack1="/MultiplayerTrack1",
             multiPlayerMode="/MultiplayerRace", levelMode="/LevelModeObjects", fxCamera="/Cameras/FxCamera",
             vehicles=[f"/{n}" for n in names], SkidAnimation={"template": "FinishFlag"},
             countdownTime=210, playerHealth=100, deadOnce=True,
             levelNumber="/HUD/LevelNumber", levelnotxt="/HUD/LevelNumber/LevelNoText",
             levelnotxt1="/HUD/LevelBadge/LevelNoText1", countdownimg="/HUD/Countdown",
             countdownTimeText="/HUD/Countdown/CountdownTimeText", timeBase="/HUD/TimeBase",
             HealthSlider="/HUD/HealthSlider", healthImage1="/HUD/Lives/Life1", healthImage2="/HUD/Lives/Life2",
             healthImage3="/HUD/Lives/Life3", pauseButton="/HUD/PauseButton", missionInstructionBox="/HUD/MissionBox",
             missionText="/HUD/MissionBox/MissionText", coinsText="/HUD/Wallet/CoinsText",
             gemsText="/HUD/Gems/GemsText", currencyText="/Panels/PauseDialouge/Wallet/Coins",
             timeText="/Panels/WinDialouge/Time", timeText1="/Panels/WinDialougett/Time",
             timeTextRamp="/Panels/WinDialougerm/Time", timeTextHurdle="/Panels/WinDialougeHm/Time",
             settingpanel="/HUD/SettingsPanel", soundsVol="/HUD/SettingsPanel/SoundsVol",
             SenstivityVol="/HUD/SettingsPanel/SenstivityVol", LevelFail_Panel="/Panels/LevelFailPanel",
             PositionSaved="/HUD/PositionSavedPopup",
             BigImages=[f"/HUD/BigImages/Big{s}" for s in ("3", "2", "1", "Go")],
             SmallImages=[f"/HUD/SmallImages/Small{s}" for s in ("3", "2", "1", "Go")],
             vhcCanvaslevel="/VehicleCanvas", VhcControls_="/VehicleCanvas/Controls", Pressuehorn="/VehicleCanvas/Horn",
             levelnoui="/HUD/LevelBadge", gems="/HUD/Gems", startEndRefrence="/HUD/StartEnd",
             IntroCamera="/Cameras/IntroCamera", Vhc_Camera="/Cameras/VehicleCamera/Lens",
             myAudio=".", _audio="./Sfx", Voice="./CountVoice",
             CountSounds=[asset(c) for c in ("CountVoice3", "CountVoice2", "CountVoice1", "CountVoiceGo")],
             MusicPlayer="/Audio/MusicPlayer",
             MusicList=[asset(c) for c in ("DustyRoads", "CanyonEcho", "NightShift")],
             gameplay1audio="/Audio/GameplayMusic", gameplay2audio="/Audio/RaceMusic",
             SnowParticle="/Weather/Snow", RainParticle="/Weather/Rain",
             skybox2=asset("SkyDusk"), skybox3=asset("SkySnow"), Skybox3=asset("SkyNight"),
             Data=asset("PlayerPrefsData"), timerRef=".",
             particals=[f"/{n}/Nitro" for n in names]),
    ], children=[obj("Sfx", [comp("AudioSource")]), obj("CountVoice", [comp("AudioSource")])])


# ---------------------------------------------------------------------------------------------------


def scene():
    objects = managers()
    objects += [audio(), weather(), cameras()] + vehicles()
    objects += [
        obj("CareerLevels", children=career_levels()),
        obj("TimeTrialLevels", children=time_trial_levels(), active=False),
        obj("RampLevels", children=ramp_levels(), active=False),
        obj("HurdleLevels", children=hurdle_levels(), active=False),
        # Free ride shows no container of its own: this one stays on, its levels off.
        obj("FreeRideLevels", children=free_ride_levels()),
    ]
    objects += race_content()
    objects += [hud(), vehicle_canvas(), add_rewarded_videos(panels())]
    # Last, so that every screen, vehicle and level it sets up is already alive when it runs.
    objects.append(game_manager())
    import gameplay_race  # the race circuit and its results panel, built with this script's helpers
    gameplay_race.add_race(objects)
    import gameplay_frontend  # mode unlocking and presentation on the result screens (it imports this)
    gameplay_frontend.decorate(objects)
    import riding_content  # stunts, props, swaps and combat on the levels; what the vehicles carry for them
    riding_content.decorate(objects)
    return {"environment": {"skybox": "SkyDay"}, "objects": objects}


def dump(x, indent=0):
    """JSON with anything short on one line, so a level reads as a handful of lines."""
    flat = json.dumps(x, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(x, (dict, list)) or not x:
        return flat
    pad = " " * (indent + 1)
    if isinstance(x, dict):
        items = [f"{pad}{json.dumps(k)}: {dump(v, indent + 1)}" for k, v in x.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1) for v in x]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    doc = scene()
    body = dump(doc)
    header = "// Generated by tools/gameplay_levels.py: edit the script and run it again.\n"
    with open(OUT, "w") as f:
        f.write(header + body + "\n")
    print(f"wrote {os.path.relpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
