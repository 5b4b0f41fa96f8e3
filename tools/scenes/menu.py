"""The menu scene, content/scenes/MainMenu.json: its panels, six level lists and two garages, the
multiplayer screens, the highway mission browser, the calendar and the free-coins video.

Every level button is a copy of the LevelButton template (content/prefabs/menu_widgets.json); a
list has one button per row of its mode's table. The garage shows the vehicles of tables/vehicles.py
in their order (the garage stores an index into it), and the career descriptions are the career
table's mission texts.

Every button is wired to the menu controller's operations. Where the controller shows no panel of its
own (the hurdle button, the hangar button) or a back button has no operation of its own, the button
also shows or hides the panel itself through the object's SetActive.
"""
from ..build import asset, comp, generated, obj, ref, set_active
from ..tables import career, flying, free_ride, hurdle, ramp, time_trial
from ..tables.flying import PLANES
from ..tables.vehicles import NAMES, VEHICLES
from . import menu_ads, menu_frontend, menu_highway, menu_multiplayer
from .menu_widgets import CANVAS, bar, button, grid, op, panel, slider, text
from .vehicle_parts import body_setup, display_guns, headlight

FROZEN = 126  # the Rigidbody constraints that freeze every position and rotation axis

CAREER_LEVELS = len(career.CAREER)
TIME_TRIAL_LEVELS = len(time_trial.TIME_TRIAL)
RAMP_LEVELS = len(ramp.RAMP)
HURDLE_LEVELS = len(hurdle.HURDLE)
FREE_RIDE_LEVELS = len(free_ride.FREE_RIDE)
FLYING_LEVELS = len(flying.COURSES)

# Body colours offered in the garage's paint panel.
PAINTS = [("Flame", "#D9452B"), ("Fern", "#5C8A3A"), ("Dune", "#D8B36A"), ("Storm", "#4B5A6B"),
          ("Ocean", "#2C55C7"), ("Dusk", "#7A3FB0")]

# Tyres and rims: option, buy button field, buy operation, price in gems (None: comes free).
TYRES = [(1, "ButtonWheel1", "onTire1ClickBuy", 200), (2, "ButtonWheel2", "onTire2ClickBuy", 400),
         (3, "ButtonWheel3", "onTire3ClickBuy", 600), (4, None, None, None)]
RIMS = [(1, "ButtonRim1", "onTire1ClickBuyRim", 200), (2, "ButtonRim2", "onTire2ClickBuyRim", 600),
        (3, "ButtonRim3", "onTire3ClickBuyRim", 400), (4, None, None, None)]

STORE_PAGE = "market://details?id=com.ridgeline.stuntriders"
DEVELOPER_PAGE = "market://developer?id=Ridgeline+Trailworks"


# ---------------------------------------------------------------------------------------------------
# Level lists


def level_button(name, number, bindings, i):
    return {"template": "LevelButton", "name": name, "position": grid(i),
            "components": [comp("Button", onClick=bindings)],
            "overrides": [{"path": "Label", "class": "Text", "text": str(number)}]}


def levels(prefix, count, choose, also=None):
    """Child 0 stands before the first level; level button k (shown as k) is child k.

    1-based lists pass k to the choice, 0-based lists k - 1."""
    zero_based = choose in ZERO_BASED
    kids = [text("Header", "CHOOSE A LEVEL")]
    for k in range(1, count + 1):
        bindings = [op(choose, k - 1 if zero_based else k)] + ([op(also)] if also else [])
        kids.append(level_button(f"{prefix}{k}", k, bindings, k - 1))
    return obj("Levels", [comp("Image", sprite=asset("MenuPanel"))], kids)


ZERO_BASED = {"_selectThelevelFlyMode", "_selectThelevelFreeMode", "_selectThelevelHurdleMode"}


def glows(list_name, prefix, count):
    return [f"{CANVAS}/{list_name}/Levels/{prefix}{k}/Glow" for k in range(1, count + 1)]


def pager(next_name="Next", prev_name="Previous"):
    # The pages of a list are laid out side by side; the arrows only say which way there is more.
    return [button(next_name, ">", [op("_moveContainer")]),
            button(prev_name, "<", [op("moveBack")], active=False)]


# The confirms refresh the list's counters, not the garage's: opening the garage once more (it is open
# already) brings its coin and gem counters up to date.
GARAGE_COUNTERS = [op("VehicleSelectionActiveTrue")]


def back_to_modes(list_path):
    """Lists without a back operation of their own: close the list, reopen the mode selection."""
    return [set_active(list_path, False), op("PlayButton")]


def career_list():
    return panel("CareerList", [
        text("Title", "CAREER"),
        text("Coins", "0"),
        obj("HoverLeft", [comp("Image", sprite=asset("MenuArrow"))], active=False),
        obj("HoverRight", [comp("Image", sprite=asset("MenuArrow"))], active=False),
        levels("Career", CAREER_LEVELS, "_selectThelevel"),
        text("Description", ""),
        button("SelectLevel", "RIDE THIS LEVEL", [op("selectMissionLevelMoveTonxt"), *GARAGE_COUNTERS],
               active=False),
        button("PlayNow", "QUICK PLAY", [op("selectLevelMoveTonxt")]),
        *pager(),
        button("Back", "BACK", [op("backLevelSelectionActiveTrue")]),
    ], active=False)


def mode_list(name, title, prefix, count, choose, to_garage, quick, back, also=None, coins=True,
              garage_extra=None):
    kids = [text("Title", title)]
    if coins:
        kids.append(text("Coins", "0"))
    kids += [
        levels(prefix, count, choose, also),
        panel("Confirm", [
            button("Garage", "CHOOSE RIDE", [op(to_garage)] + (garage_extra or GARAGE_COUNTERS)),
            button("QuickPlay", "QUICK PLAY", [op(quick)]),
        ]),
        *pager(),
        button("Back", "BACK", back),
    ]
    return panel(name, kids, active=False)


def time_trial_list():
    return mode_list("TimeTrialList", "TIME TRIAL", "TimeTrial", TIME_TRIAL_LEVELS, "_selectThelevelTimeTrial",
                     "OnClickPlayFromNewTimeTrial", "OnClickPlayFromTimeTrial",
                     [op("onLevelselectionttBackClick")], also="setInteractabletrueforunlockedlevels")


def ramp_list():
    return mode_list("RampList", "RAMP", "Ramp", RAMP_LEVELS, "_selectThelevelRamp", "OnClickPlayFromNewRampMode",
                     "OnClickPlayFromRamp", back_to_modes(f"{CANVAS}/RampList"))


def hurdle_list():
    # The ramp list's counter serves the hurdle mode too, so this list shows none of its own.
    return mode_list("HurdleList", "HURDLES", "Hurdle", HURDLE_LEVELS, "_selectThelevelHurdleMode",
                     "OnClickPlayFromNewHurdleMode", "OnClickPlayFromHurdle", back_to_modes(f"{CANVAS}/HurdleList"),
                     coins=False)


def flying_list():
    return mode_list("FlyingList", "FLYING", "Flying", FLYING_LEVELS, "_selectThelevelFlyMode",
                     "OnClickPlayFromNewFlyMode", "OnClickPlayFlyMode", back_to_modes(f"{CANVAS}/FlyingList"),
                     also="setInteractabletrueforunlockedFlylevels",
                     # the hangar opens on the first plane, its price or select button and its counters
                     garage_extra=[op("onCar"), op("_checkCarLockedUnLocked"), op("VehicleSelectionActiveFMTrue")])


# ---------------------------------------------------------------------------------------------------
# Main panel and mode selection


def main_panel():
    # The hangar button: the controller refreshes the hangar's counters but opens no panel; the plane
    # display and its buy or select button follow.
    hangar = [op("VehicleSelectionActiveFMTrue"), set_active(f"{CANVAS}/Hangar", True), op("onCar"),
              op("_checkCarLockedUnLocked")]
    return panel("MainPanel", [
        text("Title", "RIDGELINE"),
        text("Coins", "0"),
        button("Play", "PLAY", [op("PlayButton")]),
        button("Garage", "GARAGE", [op("VehicleSelectionActiveTrue"), op("rotateGun")]),
        button("Hangar", "HANGAR", hangar),
        button("Settings", "SETTINGS", [op("PlayClickSound"), op("settingsEnable")]),
        button("DailyReward", "DAILY REWARD", [op("DailyRewardActiveTrue")]),
        button("Profile", "PROFILE", [op("AvatarSelectionActiveTrue")]),
        # Coins for a video are paid through the ad controller's rewarded video, not by this button.
        button("FreeCoins", "FREE COINS", [op("getFreeCoins")]),
        button("MoreGames", "MORE GAMES", [op("MoreGamesButton")]),
        button("RateUs", "RATE US", [op("RateUsButton")]),
        button("Exit", "EXIT", [op("PlayClickSound"), op("_exit")]),
    ])


def free_ride_picker():
    return obj("FreeRidePicker", children=[levels("FreeRide", FREE_RIDE_LEVELS, "_selectThelevelFreeMode")])


def mode_selection():
    def lock(hint_op=None):
        if hint_op:
            return button("Lock", "LOCKED", [op(hint_op)])
        return obj("Lock", [comp("Image", sprite=asset("MenuPadlock"))], [text("Label", "LOCKED")])

    # The hurdle button: the controller sets the hurdle flags but opens no list.
    hurdle = [op("OnClickHurdleMode"), set_active(f"{CANVAS}/HurdleList", True)]
    return panel("ModeSelection", [
        text("Title", "CHOOSE A MODE"),
        text("Coins", "0"),
        button("Career", "CAREER", [op("LevelSelectionActiveTrue")]),
        button("TimeTrial", "TIME TRIAL", [op("OnClickTimeTrial")], children=[lock("OnImageTT")]),
        button("Ramp", "RAMP", [op("OnClickRampMode")]),
        button("Hurdle", "HURDLES", hurdle, children=[lock()]),
        button("Flying", "FLYING", [op("OnClickFlyMode")]),
        button("Multiplayer", "MULTIPLAYER", [op("MultiplayerSelectionActiveTrue")], children=[lock()]),
        free_ride_picker(),
        button("FreeRide", "FREE RIDE", [op("OnClickFreeMode")], children=[lock("OnImageFree")]),
        # What opens each mode (the result panels' mode unlocking): the fifth flying level, the tenth
        # career level.
        text("TimeTrialHint", "WIN FLYING LEVEL 5 TO OPEN THE TIME TRIAL", active=False),
        text("FreeRideHint", "WIN CAREER LEVEL 10 TO OPEN THE FREE RIDE", active=False),
        button("Back", "BACK", [op("backToMain")]),
    ], active=False)


# ---------------------------------------------------------------------------------------------------
# Garages


def garage():
    g = f"{CANVAS}/Garage"
    first = VEHICLES[0]

    def wheels(panel_name, prefix, options, change_op):
        kids = []
        for (t, field, buy_op, price) in options:
            buy = [button("Buy", f"{price} GEMS", [op(buy_op)])] if buy_op else []
            kids.append(button(f"{prefix}{t}", f"{prefix.upper()} {t}", [op(change_op, t)], children=buy))
        kids.append(button("Close", "DONE", [op("_no", ref(f"{g}/{panel_name}"))]))
        return panel(panel_name, kids, active=False)

    paints = [button(f"Paint{c + 1}", name.upper(), [op("OnChangeColorClick", c)]) for c, (name, _) in enumerate(PAINTS)]
    paints.append(button("Close", "DONE", [op("_no", ref(f"{g}/PaintPanel"))]))
    return panel("Garage", [
        text("Title", "GARAGE"),
        text("Coins", "0"),
        text("Gems", "0"),
        text("Description", first.card),
        obj("Stats", children=[bar("Power", "POWER", first.stats[0]), bar("Damage", "TOUGHNESS", first.stats[1]),
                               bar("Range", "REACH", first.stats[2]), bar("Grip", "GRIP", first.stats[3])]),
        # The description and stat bars follow the vehicle browsed to (the stats refresh the lock too).
        button("Previous", "<", [op("_previousGun", 0), op("updategunstats", field="counter")]),
        button("Next", ">", [op("_nextGun"), op("updategunstats", field="counter")]),
        # Every vehicle is owned, so the buy button and the price tag stay hidden.
        button("Buy", "BUY", [op("_checkLockedUnLocked")], active=False),
        panel("PriceTag", [text("Price", "0")], active=False),
        button("Select", "SELECT", [op("selectGun")]),
        button("Tyres", "TYRES", [op("OnClickTires")]),
        button("Rims", "RIMS", [op("OnClickRims")]),
        button("Paint", "PAINT", [op("OnColorsButtonClick")]),
        wheels("TyrePanel", "Tyre", TYRES, "onTire1ClickChange"),
        wheels("RimPanel", "Rim", RIMS, "onTire1ClickChangeRim"),
        panel("PaintPanel", paints, active=False),
        button("Back", "BACK", [op("backToMain")]),
        # The display rig's weapons fire while the garage is open.
        obj("DisplayRig", [comp("Animator", controller=asset("DisplayRigMotion")), comp("gunselectionCheck")],
            [obj("LauncherLeft", [comp("WeaponLauncher")], position=[-0.6, 0.8, 0.4]),
             obj("LauncherRight", [comp("WeaponLauncher")], position=[0.6, 0.8, 0.4])]),
    ], active=False)


def hangar():
    h = f"{CANVAS}/Hangar"
    return panel("Hangar", [
        text("Title", "HANGAR"),
        text("Coins", "0"),
        text("Gems", "0"),
        button("Previous", "<", [op("_previousCar"), op("_checkCarLockedUnLocked")]),
        button("Next", ">", [op("_nextCar"), op("_checkCarLockedUnLocked")]),
        # A purchase refreshes the ground garage's coins; reopening the hangar refreshes its own.
        button("Buy", "BUY", [op("PurchaseCar"), op("VehicleSelectionActiveFMTrue")], active=False),
        panel("PriceTag", [text("Price", "0")], active=False),
        button("Select", "FLY THIS PLANE", [op("selectFlyCar")]),
        # The plane garage's back operation leaves the hangar panel itself showing: hide it after.
        button("Back", "BACK", [op("BackToMain"), set_active(h, False)]),
    ], active=False)


def showroom():
    vehicles = []
    for i, name in enumerate(NAMES):
        # A body the body setup makes heavy and still in the garage: every axis frozen, no collider.
        body = [comp("MeshRenderer", materials=[asset(f"Body{name}")]),
                comp("Rigidbody", useGravity=False, constraints=FROZEN), body_setup(chassis=None)]
        vehicles.append(obj(f"{name}Model", body,
                            [obj("Wheels", [comp("MeshRenderer", materials=[asset("GarageTyre"), asset("GarageRim")])]),
                             headlight(), display_guns()],
                            active=i == 0))
    planes = [obj(f"{name}Model", [comp("MeshRenderer", materials=[asset(hull)])], active=False)
              for (name, hull, _) in PLANES]
    # The floor is the turntable the garage's vehicle stands on, 4 m in front of the camera's spot:
    # centred under the vehicle, its wheels on it; the planes 2 m further and higher up.
    return obj("Showroom", [comp("MeshRenderer", materials=[asset("ShowroomFloor")])], [
        obj("Vehicles", children=vehicles, position=[0, 0.1, 0]),
        obj("Planes", children=planes, position=[0, 1.5, 2]),
    ], position=[0, 0, 4])


# ---------------------------------------------------------------------------------------------------
# Settings, exit, multiplayer, small panels, loading


def settings_panel():
    s = f"{CANVAS}/SettingsPanel"
    return panel("SettingsPanel", [
        text("Title", "SETTINGS"),
        text("VolumeLabel", "VOLUME"),
        slider("Volume", 0, 1, 1, [op("setSounds", ref(f"{s}/Volume"))]),
        text("SensitivityLabel", "STEERING"),
        slider("Sensitivity", 0, 2, 1, [op("setSenstivity", ref(f"{s}/Sensitivity"))]),
        button("Close", "CLOSE", [op("_disableSettings")]),
    ], active=False)


def exit_panel():
    return panel("ExitPanel", [
        text("Question", "LEAVE THE RIDGE?"),
        button("Yes", "YES", [op("_yes")]),
        button("No", "NO", [op("_no", ref(f"{CANVAS}/ExitPanel"))]),
    ], active=False)


def multiplayer_panel():
    def difficulty(name, rivals, interactable):
        return panel(name, [text("Rivals", rivals), button("Race", "RACE", [op("loadGamePlay")],
                                                            interactable=interactable)], active=False)
    return panel("Multiplayer", [
        text("Title", "MULTIPLAYER"),
        text("Coins", "0"),
        button("Easy", "EASY  1000", [op("EasySelectionActiveTrue")]),
        button("Medium", "MEDIUM  2000", [op("mediumSelectionActiveTrue")]),
        button("Hard", "HARD  3000", [op("hardSelectionActiveTrue")]),
        # The easy race waits for its fee to make the button clickable.
        difficulty("EasyMode", "ONE RIVAL", False),
        difficulty("DifficultMode", "TWO RIVALS", True),
        difficulty("HardMode", "THREE RIVALS", True),
        button("Back", "BACK", [op("backLevelSelectionActiveTrue")]),
    ], active=False)


def small_panels():
    return [
        panel("DailyRewardPanel", [text("Title", "DAILY REWARD"),
                                   button("Close", "CLOSE", [op("_no", ref(f"{CANVAS}/DailyRewardPanel"))])],
              active=False),
        panel("ProfilePanel", [text("Title", "PROFILE"), button("Close", "CLOSE", [op("AvatarSelectionActivefalse")])],
              active=False),
        panel("VideoOffer", [text("Offer", "WATCH A VIDEO FOR 500 COINS"),
                             button("Watch", "WATCH", [op("showrewardedvideo")]),
                             button("Close", "LATER", [op("_no", ref(f"{CANVAS}/VideoOffer"))])], active=False),
        panel("NoVideo", [text("Sorry", "NO VIDEO RIGHT NOW"),
                          button("Close", "OK", [op("_no", ref(f"{CANVAS}/NoVideo"))])], active=False),
        panel("NotEnoughCoins", [text("Message", "NOT ENOUGH COINS"),
                                 button("Close", "OK", [op("_no", ref(f"{CANVAS}/NotEnoughCoins"))])], active=False),
        panel("NotEnough", [text("Message", "NOT ENOUGH COINS OR GEMS"),
                            button("Close", "OK", [op("_no", ref(f"{CANVAS}/NotEnough"))])], active=False),
    ]


def loading_panels():
    return [
        panel("LoadingPanel", [text("Message", "LOADING...")], active=False),
        panel("LoadingDialog", [text("Message", "LOADING..."),
                                obj("Bar", [comp("Image", sprite=asset("MenuBar"))],
                                    [obj("Fill", [comp("Image", sprite=asset("MenuBar"), fillAmount=0)])])],
              active=False),
    ]


def canvas():
    return obj("MenuCanvas", [comp("Canvas")], [
        main_panel(), mode_selection(), career_list(), time_trial_list(), ramp_list(), hurdle_list(),
        flying_list(), garage(), hangar(), multiplayer_panel(), settings_panel(), exit_panel(),
        *small_panels(), *loading_panels(),
    ])


# ---------------------------------------------------------------------------------------------------
# Controller


def controller():
    c = CANVAS
    names = NAMES
    stats = [v.stats for v in VEHICLES]
    return obj("MenuController", [
        comp("AudioSource", clip=asset("MenuClick")),
        comp(
            "MainMenuScript",
            Data=asset("PlayerPrefsData"),
            # panels
            MainMenu=f"{c}/MainPanel", modeselectuin=f"{c}/ModeSelection", multiplayermode=f"{c}/Multiplayer",
            BikeSelection=f"{c}/Garage", FlyBikeSelection=f"{c}/Hangar",
            LevelSelection=f"{c}/CareerList", LevelSelectionTT=f"{c}/TimeTrialList",
            LevelSelectionRM=f"{c}/RampList", LevelSelectionHM=f"{c}/HurdleList",
            LevelSelectionFly=f"{c}/FlyingList",
            # the mode buttons open the lists themselves
            TimeLevels=f"{c}/TimeTrialList", RampLevels=f"{c}/RampList", FlyLevels=f"{c}/FlyingList",
            FreeLevels=f"{c}/ModeSelection/FreeRidePicker",
            NextBtn=f"{c}/CareerList/Next", PreviousBtn=f"{c}/CareerList/Previous",
            NextBtnTT=f"{c}/TimeTrialList/Next", PreviousBtnTT=f"{c}/TimeTrialList/Previous",
            NextBtnRM=f"{c}/RampList/Next", PreviousRM=f"{c}/RampList/Previous",
            NextBtnHM=f"{c}/HurdleList/Next", PreviousHM=f"{c}/HurdleList/Previous",
            NextBtnFly=f"{c}/FlyingList/Next", PreviousBtnFly=f"{c}/FlyingList/Previous",
            _loading=f"{c}/LoadingPanel", LoadingDailog=f"{c}/LoadingDialog",
            LoadingFiller=f"{c}/LoadingDialog/Bar/Fill",
            settings=f"{c}/SettingsPanel", exit=f"{c}/ExitPanel",
            dailyReward=f"{c}/DailyRewardPanel", avatarSelection=f"{c}/ProfilePanel",
            easymode=f"{c}/Multiplayer/EasyMode", difficultmode=f"{c}/Multiplayer/DifficultMode",
            hardmode=f"{c}/Multiplayer/HardMode",
            playButton=[f"{c}/Multiplayer/{m}/Race" for m in ("EasyMode", "DifficultMode", "HardMode")],
            notEnoughCoins=f"{c}/NotEnoughCoins", notEnoughCoins1=f"{c}/NotEnough",
            videoIsAvailable=f"{c}/VideoOffer", videoIsNotAvailable=f"{c}/NoVideo",
            ImageForHurdle=f"{c}/ModeSelection/Hurdle/Lock", ImageForMulti=f"{c}/ModeSelection/Multiplayer/Lock",
            ImageForTime=f"{c}/ModeSelection/TimeTrial/Lock", ImageForFree=f"{c}/ModeSelection/FreeRide/Lock",
            ImageForTimeText=f"{c}/ModeSelection/TimeTrialHint", ImageForFreeText=f"{c}/ModeSelection/FreeRideHint",
            _cutScene="/MenuIntro", _cam="/MenuCamera",
            hoverimages=[f"{c}/CareerList/HoverLeft", f"{c}/CareerList/HoverRight"],
            # settings, sound
            soundsVol=f"{c}/SettingsPanel/Volume", SenstivityVol=f"{c}/SettingsPanel/Sensitivity",
            _audio="./Sfx", givereward="./RewardChime",
            storePageUrl=STORE_PAGE, developerPageUrl=DEVELOPER_PAGE,
            # counters
            CurrencyText=f"{c}/MainPanel/Coins", coinstextms=f"{c}/ModeSelection/Coins",
            coinstextbs=f"{c}/Garage/Coins", gemsText=f"{c}/Garage/Gems",
            coinstextFM=f"{c}/Hangar/Coins", gemsTextFM=f"{c}/Hangar/Gems",
            coinstextlevels=f"{c}/CareerList/Coins", coinstt=f"{c}/TimeTrialList/Coins",
            coinsrm=f"{c}/RampList/Coins", coinsfm=f"{c}/FlyingList/Coins",
            coinstextmps=f"{c}/Multiplayer/Coins",
            # level lists
            _Levels=f"{c}/CareerList/Levels", _Levelstt=f"{c}/TimeTrialList/Levels",
            _LevelsRm=f"{c}/RampList/Levels", _Levelsfm=f"{c}/FlyingList/Levels",
            _LevelsFree=f"{c}/ModeSelection/FreeRidePicker/Levels", _LevelsHm=f"{c}/HurdleList/Levels",
            hoverImg=glows("CareerList", "Career", CAREER_LEVELS),
            hoverImg1=glows("TimeTrialList", "TimeTrial", TIME_TRIAL_LEVELS),
            hoverImg2=glows("RampList", "Ramp", RAMP_LEVELS),
            hoverImg3=glows("FlyingList", "Flying", FLYING_LEVELS),
            hoverImg4=glows("ModeSelection/FreeRidePicker", "FreeRide", FREE_RIDE_LEVELS),
            hoverImg5=glows("HurdleList", "Hurdle", HURDLE_LEVELS),
            _selectLevelButton=f"{c}/CareerList/SelectLevel",
            PlayButtontt=f"{c}/TimeTrialList/Confirm", PlayButtonrm=f"{c}/RampList/Confirm",
            PlayButtonfly=f"{c}/FlyingList/Confirm", PlayButtonfree=f"{c}/ModeSelection/FreeRide",
            PlayButtonHurdle=f"{c}/HurdleList/Confirm",
            # indexed by the 1-based level number: entry 0 is never shown
            _levelsDescription=[""] + [f"Level {row.n}: {row.mission}" for row in career.CAREER],
            _levelsDescriptionText=f"{c}/CareerList/Description",
            unlockedLevelColor="#FFFFFF", lockedLevelColor="#7F7F7F",
            # garage
            _guns=[f"/Showroom/Vehicles/{n}Model" for n in names],
            FlyingCars=[f"/Showroom/Planes/{p[0]}Model" for p in PLANES],
            _description=[v.card for v in VEHICLES],
            _Descriptiontxt=f"{c}/Garage/Description",
            power=f"{c}/Garage/Stats/Power", damage=f"{c}/Garage/Stats/Damage",
            range=f"{c}/Garage/Stats/Range", grip=f"{c}/Garage/Stats/Grip",
            powerVal=[s[0] for s in stats], damageVal=[s[1] for s in stats],
            rangeVal=[s[2] for s in stats], gripVal=[s[3] for s in stats],
            Carprice=[p[2] for p in PLANES],
            _price1=f"{c}/Hangar/PriceTag/Price",
            islocked=[False] * len(names), islocked1=[False] * len(PLANES),
            _buyGun=f"{c}/Garage/Buy", _selectGun=f"{c}/Garage/Select", priceBg=f"{c}/Garage/PriceTag",
            _buyCar=f"{c}/Hangar/Buy", _selectCar=f"{c}/Hangar/Select", priceBg1=f"{c}/Hangar/PriceTag",
            tireSelection=f"{c}/Garage/TyrePanel", rimSelection=f"{c}/Garage/RimPanel",
            colorsPanel=f"{c}/Garage/PaintPanel",
            tyrematerial=asset("GarageTyre"), rimmaterial=asset("GarageRim"),
            textures=[asset(t) for t in ("WheelStock", "WheelKnobby", "WheelChrome", "WheelCarbon", "WheelGold")],
            ButtonWheel1=f"{c}/Garage/TyrePanel/Tyre1/Buy", ButtonWheel2=f"{c}/Garage/TyrePanel/Tyre2/Buy",
            ButtonWheel3=f"{c}/Garage/TyrePanel/Tyre3/Buy",
            ButtonRim1=f"{c}/Garage/RimPanel/Rim1/Buy", ButtonRim2=f"{c}/Garage/RimPanel/Rim2/Buy",
            ButtonRim3=f"{c}/Garage/RimPanel/Rim3/Buy",
            colors=[asset(f"Body{n}") for n in names],
            bikeBodyColors=[colour for (_, colour) in PAINTS],
        ),
    ], [
        obj("Sfx", [comp("AudioSource")]),
        obj("RewardChime", [comp("AudioSource", clip=asset("RewardChime"))]),
    ])


def scene():
    objects = [
        obj("MenuCamera", [comp("Camera", fieldOfView=50), comp("AudioListener")], tag="MainCamera",
            position=[0, 2, -4], rotation=[10, 0, 0]),
        obj("MenuMusic", [comp("AudioSource", clip=asset("MenuTheme"), loop=True, playOnAwake=True, volume=0.5)]),
        showroom(),
        # A fly-over the menu can close (DeactiveCutScene); it is not played on entry.
        obj("MenuIntro", children=[obj("Shot1", [comp("Camera", fieldOfView=45)], position=[6, 4, -8]),
                                   obj("Shot2", [comp("Camera", fieldOfView=55)], position=[-5, 3, 10])],
            active=False),
        canvas(),
        # Last, so that every panel, list and model it sets up is already alive when it is created.
        controller(),
    ]
    menu_multiplayer.add_multiplayer(objects)  # versus, matchmaking, profiles
    menu_highway.add_highway(objects)  # the highway mission browser
    menu_frontend.decorate(objects)  # calendar, stage map, tweens, showroom effects
    return {"objects": menu_ads.add_rewarded_video(objects)}


def outputs():
    return [generated("scenes/MainMenu.json", scene(), "scenes/menu.py"), menu_frontend.calendar_templates()]
