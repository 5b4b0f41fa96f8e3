"""The highway mission browser of "MainMenu": one mission at a time with its texts and picture, the
browse arrows, the lock overlay, the drive button that starts "HighWaySunny", and the highway's own
mode menu (two-way, one-way, against the clock).

The menu scene calls add_highway(objects) on its finished list of roots: the browser goes on the menu
canvas, a HIGHWAY button on the mode selection opens it, and the menu controller's MissionPanel names
it. The missions are tables/highway.py, which the run reads too.
"""
from ..build import asset, bind, comp, component, find, index_of, obj, set_active
from ..tables.highway import MISSIONS, REWARD_TEXT
from .menu_widgets import CANVAS, button, op, text

BROWSER = f"{CANVAS}/MissionBrowser"
MODES = [("TwoWay", "TWO-WAY"), ("OneWay", "ONE-WAY"), ("Clock", "AGAINST THE CLOCK")]


def mission_browser():
    mark = lambda: text("Mark", "SELECTED", active=False)  # noqa: E731
    modes = obj("Modes", [comp("HighwayModeMenu", marks=[f"./{n}/Mark" for n, _ in MODES])], [
        button(n, label, [bind(f"{BROWSER}/Modes", "HighwayModeMenu.SelectMode", i)], children=[mark()])
        for i, (n, label) in enumerate(MODES)
    ])
    browse = lambda o: [bind(BROWSER, f"UI_Handling.{o}")]  # noqa: E731
    fields = {
        "Mission": [m.text for m in MISSIONS], "Type": [m.kind for m in MISSIONS], "Target": [m.shown for m in MISSIONS],
        "Reward": [REWARD_TEXT] * len(MISSIONS), "TrackNum": [m.track for m in MISSIONS],
        "Images": [asset(f"HighwayMissionCard{i + 1}") for i in range(len(MISSIONS))],
        "missionText": "./Mission", "TypeText": "./Type", "targetText": "./Target", "RewardText": "./Reward",
        "TrackNumText": "./Track", "img": "./Picture", "CheckLevel": "./Drive", "Tranparency": "./Lock",
        "Index": 0, "CurrentIndex": 0, "LeftButton": "./Left", "RightButton": "./Right",
    }
    return obj("MissionBrowser", [comp("Image", sprite=asset("MenuPanel")), comp("UI_Handling", **fields)], [
        text("Title", "HIGHWAY MISSIONS"),
        obj("Picture", [comp("Image", sprite=asset("HighwayMissionCard1"))]),
        text("Mission", ""), text("Type", ""), text("Target", ""), text("Reward", ""), text("Track", ""),
        button("Left", "<", browse("Left"), active=False),
        button("Right", ">", browse("Right")),
        button("Drive", "DRIVE", browse("MissionBasedLevels")),
        obj("Lock", [comp("Image", sprite=asset("MenuPadlock"))], [text("Label", "LOCKED: WIN THE MISSION BEFORE")],
            active=False),
        modes,
        button("Back", "BACK", [set_active(BROWSER, False), op("PlayButton")]),
    ], active=False)


def add_highway(objects):
    canvas = find(objects, "MenuCanvas")
    modes = find(objects, "MenuCanvas/ModeSelection")
    back = index_of(modes["children"], "Back")
    modes["children"].insert(back, button("Highway", "HIGHWAY", [set_active(f"{CANVAS}/ModeSelection", False),
                                                                 set_active(BROWSER, True)]))
    canvas["children"].append(mission_browser())
    menu = component(find(objects, "MenuController"), "MainMenuScript")
    menu["MissionPanel"] = BROWSER
