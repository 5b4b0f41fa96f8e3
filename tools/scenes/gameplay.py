"""The ground gameplay scene, content/scenes/GamePlay.json: every level of every ground mode, the
vehicles, cameras, screens and controllers, the circuit race and the riding content.

The levels are tools/scenes/ground_levels.py's, from the mode tables under tools/tables/; the rest of
the scene is laid out here once.
"""
from ..build import asset, bind, comp, generated, layout, obj, place
from ..tables import vehicles as vehicles_table
from ..tables.vehicles import NAMES, VEHICLES
from . import gameplay_frontend, ground_levels, race, riding
from .gameplay_widgets import GM, UI, button, image, text
from .result_ads import add_rewarded_videos


# ---------------------------------------------------------------------------------------------------
# Vehicles, cameras, sound, weather, race content


def vehicles():
    """Each vehicle is a root of its own: the game finds its sounds under the root of the player."""
    out = []
    for i, v in enumerate(VEHICLES):
        out.append({"template": "GroundVehicle", "name": v.name, "position": [4 * i - 10, 1, -30],
                    "components": [comp("VehicleController", maxspeed=v.top, acceleration=v.accel,
                                        **vehicles_table.handling(v))],
                    "overrides": [
                        {"path": "Chassis", "class": "MeshRenderer", "materials": [asset(v.paint)]},
                        {"path": "All Audio Sources/Engine", "class": "AudioSource", "clip": asset(v.engine)},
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
        place(button("PauseButton", "II", UI, "UIManager.Pause", active=False), "tl", (110, 110)),
        place(button("SettingsButton", "SETTINGS", GM, "GameManager.OnClickSeetingsButton"), "tl", (110, 110), (128, 0)),
        place(button("MusicButton", "MUSIC", GM, "GameManager._ChangeMusic"), "tl", (110, 110), (256, 0)),
        place(button("ResetButton", "RESET", GM, "GameManager.resetPlayer"), "tl", (110, 110), (384, 0)),
        place(button("NitroButton", "NITRO", GM, "GameManager.activeNosPartical"), "br", (170, 170), (-30, 260)),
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


# Under the thumbs: brake and lean left at the bottom left, gas and lean right at the bottom right.
PEDALS = {"Brake": ("bl", (230, 230)), "Left": ("bl", (230, 230), (250, 0)), "Handbrake": ("bl", (230, 230), (500, 0)),
          "Gas": ("br", (230, 230)), "Right": ("br", (230, 230), (-250, 0))}


def vehicle_canvas():
    roles = ["Gas", "Brake", "Left", "Right", "Handbrake"]
    return obj("VehicleCanvas", [comp("Canvas")], active=False, children=[
        obj("Controls", children=[obj(r, [comp("Image", sprite=asset("PedalIcon")), comp("VehicleButton", role=r),
                                          layout(*PEDALS[r])]) for r in roles]),
        place(button("Horn", "HORN", GM, "GameManager._playSound", asset("HornHonk")), "bl", (200, 80), (0, 260)),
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
    names = NAMES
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
    objects += ground_levels.containers()
    objects += race_content()
    objects += [hud(), vehicle_canvas(), add_rewarded_videos(panels())]
    # Last, so that every screen, vehicle and level it sets up is already alive when it runs.
    objects.append(game_manager())
    race.add_race(objects)  # the race circuit and its results panel
    gameplay_frontend.decorate(objects)  # mode unlocking and presentation on the result screens
    riding.decorate(objects, ground_levels.all_levels())  # what the vehicles and screens carry for the pieces
    return {"environment": {"skybox": "SkyDay"}, "objects": objects}


def outputs():
    return [generated("scenes/GamePlay.json", scene(), "scenes/gameplay.py")]
