"""The menu's calendar, level map and presentation: added to the scene of tools/menu_scene.py.

`decorate(objects, m)` takes the menu scene's object list and the menu generator's module (for its small
builders) and adds, in place:
- the daily reward calendar inside the daily reward panel: 30 day entries, the calendar package's
  cells (copies of the dAY1..dAY30 templates this module writes to content/prefabs/daily_calendar.json)
  and the reward popup;
- the plain level map, opened from the main panel;
- the race-settings preset on the multiplayer panel;
- the hurdle list's coin counter, showing the ramp list's;
- panel and button tweens and the showroom's small effects.
"""
import json
import os

from gameplay_levels import asset, comp, find, obj

HERE = os.path.dirname(os.path.abspath(__file__))
PREFABS = os.path.join(HERE, "..", "content", "prefabs", "daily_calendar.json")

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


def add_components(o, *comps):
    o.setdefault("components", []).extend(comps)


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


def calendar(m):
    rewards = [obj(f"Day{d}", [comp("CustomReward", hasReward=True, rewardImage=asset("DailyPrize"))])
               for d in range(1, DAYS + 1)]
    popup = m.panel("RewardPopup", [
        m.text("Title", "TODAY'S REWARD"),
        m.text("Prize", ""),
        m.button("Claim", "CLAIM", [{"target": CALENDAR, "op": "CustomDailyReward.OnClaimBtnClick"}]),
        m.button("Close", "LATER", [{"target": CALENDAR, "op": "CustomDailyReward.OnCloseBtnClick"}]),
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
        obj("Grid"),
        popup,
    ])


# ---------------------------------------------------------------------------------------------------
# Level map


def level_map(m):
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
    return m.panel("LevelMap", [
        m.text("Title", "STAGE MAP"),
        obj("Stages", children=buttons),
        m.button("Back", "BACK", [{"target": lm, "op": "LevelSelection.BackToMenu"}, m.set_active(lm, False)]),
    ], active=False)


def add_level_map(objects, m):
    lm = level_map(m)
    add_components(lm, comp("LevelSelection", levelBtns=[f"{CANVAS}/LevelMap/Stages/Stage{k}"
                                                         for k in range(1, MAP_LEVELS + 1)]),
                   comp("LevelSelectionNew"))
    canvas = find(objects, "MenuCanvas")
    canvas["children"].append(lm)
    main = find(objects, "MenuCanvas/MainPanel")
    main["children"].insert(-1, m.button("Map", "STAGE MAP", [m.set_active(f"{CANVAS}/LevelMap", True)]))


# ---------------------------------------------------------------------------------------------------


def decorate(objects, m):
    panel = find(objects, "MenuCanvas/DailyRewardPanel")
    panel["children"].insert(1, calendar(m))

    add_level_map(objects, m)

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

    with open(PREFABS, "w") as f:
        f.write("// Generated by tools/menu_frontend.py (through tools/menu_scene.py): the daily calendar's cells.\n")
        f.write(json.dumps(day_templates(), indent=1) + "\n")
