"""The menu's calendar, level map and presentation: added to "MainMenu".

`decorate(objects)` takes the menu scene's object list and adds, in place:
- the daily reward calendar inside the daily reward panel: 30 day entries, the calendar package's
  cells (copies of the dAY1..dAY30 templates of content/prefabs/daily_calendar.json, which
  calendar_templates() writes)
  and the reward popup;
- the plain level map, opened from the main panel;
- the race-settings preset on the multiplayer panel;
- the hurdle list's coin counter, showing the ramp list's;
- panel and button tweens and the showroom's small effects.
"""
import json

from .. import ui_parts
from ..build import add_components, asset, bind, comp, find, generated, obj, set_active
from .menu_widgets import button, panel, text

CANVAS = "/MenuCanvas"
CALENDAR = f"{CANVAS}/DailyRewardPanel/Calendar"
DAYS = 30
MAP_LEVELS = 10


def prize(day):
    """Prize of a 1-based day: gems every seventh day and on the last, a big purse on day 15."""
    if day == DAYS:
        return ("Gems", 500)
    if day % 7 == 0:
        return ("Gems", 50 * day // 7)
    if day == 15:
        return ("Coins", 1500)
    return ("Coins", 100 * ((day - 1) % 7 + 1))


def tween(kind, loop="none", ease="linear", target="vector3", time=0.4, delay=0.0, vec=None, pos=None,
          axis="", val=0.0, real=True, local=True):
    """A UI tween controller; menus animate on real time, so they run while the game stands still."""
    c = comp("_mivrenControllerForUi", _type=kind, _looptype=loop, _easetype=ease, _transformType=target,
             speed_time=time, delay=delay, ignoretimescale=real, islocal=local, _xyz=axis, _val=val)
    if vec is not None:
        c["_vec3"] = vec
    if pos is not None:
        c["_pos"] = pos
    return c


# ---------------------------------------------------------------------------------------------------
# Daily reward calendar


def day_templates():
    cell = []
    for d in range(1, DAYS + 1):
        cell.append(obj(f"dAY{d}", [comp("Image", sprite=asset("MenuButton"))], [
            # The first child is the tick mark; the calendar shows day 15's when its reward is given.
            obj("Tick", [comp("Image", sprite=asset("DailyTick"))], active=False),
            obj("Day", [comp("Text", text=f"DAY {d}")]),
            obj("Prize", [comp("Text", text="")]),
        ], position=[110 * ((d - 1) % 6) - 275, 200 - 90 * ((d - 1) // 6), 0]))
    return {"templates": cell}


def calendar():
    rewards = [obj(f"Day{d}", [comp("CustomReward", hasReward=True, rewardImage=asset("DailyPrize"))])
               for d in range(1, DAYS + 1)]
    popup = panel("RewardPopup", [
        text("Title", "TODAY'S REWARD"),
        text("Prize", ""),
        button("Claim", "CLAIM", [bind(CALENDAR, "CustomDailyReward.OnClaimBtnClick")]),
        button("Close", "LATER", [bind(CALENDAR, "CustomDailyReward.OnCloseBtnClick")]),
    ], active=False)
    popup["scale"] = [0.2, 0.2, 0.2]
    add_components(popup, tween("ScaleTo", ease="easeinoutback", vec=[1, 1, 1], time=0.5))
    return obj("Calendar", [
        comp("CustomDailyReward", rewards=[f"{CALENDAR}/Rewards/Day{d}" for d in range(1, DAYS + 1)],
             DailyRewardsPanel=f"{CALENDAR}/RewardPopup", debugMode=False),
        comp("DailyRewardsCalendar", dayTemplates=[{"template": f"dAY{d}"} for d in range(1, DAYS + 1)],
             grid=f"{CALENDAR}/Grid", prizeAmount=[prize(d)[1] for d in range(1, DAYS + 1)],
             prizeKind=[prize(d)[0] for d in range(1, DAYS + 1)], prizeText=f"{CALENDAR}/RewardPopup/Prize"),
    ], [
        # The day entries are data only: they never show.
        obj("Rewards", children=rewards, active=False),
        # The calendar puts a copy of each day's template here when it opens.
        ui_parts.flow(obj("Grid")),
        popup,
    ])


# ---------------------------------------------------------------------------------------------------
# Level map


def level_map():
    lm = f"{CANVAS}/LevelMap"
    buttons = []
    for k in range(1, MAP_LEVELS + 1):
        # Closed until the map opens it: not clickable, the number hidden, no shine.
        buttons.append({"template": "LevelButton", "name": f"Stage{k}", "position": [120 * ((k - 1) % 5) - 240,
                                                                                   120 - 110 * ((k - 1) // 5), 0],
                        "components": [comp("Button", interactable=False,
                                            onClick=[{"target": lm, "op": "LevelSelection.SelectLevel", "arg": k}]),
                                       comp("ShineEffect", enabled=False)],
                        "overrides": [{"path": "Label", "class": "Text", "text": str(k), "enabled": False}]})
    return panel("LevelMap", [
        text("Title", "STAGE MAP"),
        obj("Stages", children=buttons),
        button("Back", "BACK", [bind(lm, "LevelSelection.BackToMenu"), set_active(lm, False)]),
    ], active=False)


def add_level_map(objects):
    lm = level_map()
    add_components(lm, comp("LevelSelection", levelBtns=[f"{CANVAS}/LevelMap/Stages/Stage{k}"
                                                         for k in range(1, MAP_LEVELS + 1)]),
                   comp("LevelSelectionNew"))
    canvas = find(objects, "MenuCanvas")
    canvas["children"].append(lm)
    main = find(objects, "MenuCanvas/MainPanel")
    main["children"].insert(-1, button("Map", "STAGE MAP", [set_active(f"{CANVAS}/LevelMap", True)]))


# ---------------------------------------------------------------------------------------------------


def decorate(objects):
    panel = find(objects, "MenuCanvas/DailyRewardPanel")
    panel["children"].insert(1, calendar())

    add_level_map(objects)

    # The race preset of the circuit kit, set when the multiplayer screen first opens.
    find(objects, "MenuCanvas/Multiplayer")["children"].append(obj("RacePreset", [comp("MenuManagerRace")]))

    # The ramp list's counter serves the hurdle list too: this one shows what it shows.
    hurdle = find(objects, "MenuCanvas/HurdleList")
    hurdle["children"].insert(1, obj("Coins", [comp("Text", text="0"),
                                               comp("TextMirror", source=f"{CANVAS}/RampList/Coins")]))

    # Panels slide or pop in as they open; the daily reward button's icon keeps turning.
    add_components(find(objects, "MenuCanvas/MainPanel/Title"),
                   tween("ScaleTo", ease="easeinoutback", vec=[1.15, 1.15, 1], time=0.6, loop="pingpong"))
    modes = find(objects, "MenuCanvas/ModeSelection")
    modes["position"] = [0, -600, 0]  # comes up from below the screen
    add_components(modes, comp("AudioSource", clip=asset("PanelWhoosh")),
                   tween("MoveTo", target="obj", pos=f"{CANVAS}/MainPanel", time=0.4, local=False))
    reward_button = find(objects, "MenuCanvas/MainPanel/DailyReward")
    reward_button["children"].append(obj("Icon", [comp("Image", sprite=asset("DailyPrize")),
                                                 tween("RotateBy", loop="pingpong", vec=[0, 0, 360], time=4)]))

    # A pointing hand shows the way to the play button a few seconds after the menu opens.
    main = find(objects, "MenuCanvas/MainPanel")
    main["children"].append(obj("PlayHint", [comp("AudioSource"), comp("PlaySFX", palm=f"{CANVAS}/MainPanel/PlayHint/Palm",
                                                                          strclp=asset("MenuClick"))],
                                [obj("Palm", [comp("Image", sprite=asset("DailyPrize"))], active=False)]))

    # The showroom turns slowly; the hangar's planes spin on their stand.
    add_components(find(objects, "MenuCamera"), comp("CamRoate", vehicleRoot="/Showroom/Vehicles"))
    add_components(find(objects, "Showroom/Planes"), comp("AutoRotate", rotation=[0, 20, 0]))


def calendar_templates():
    """content/prefabs/daily_calendar.json: the calendar's day cells."""
    return generated("prefabs/daily_calendar.json", day_templates(), "scenes/menu_frontend.py",
                     "The daily calendar's cells.", layout=lambda doc: json.dumps(doc, indent=1))
