"""The menu's rewarded video, added to the menu scene by tools/menu_scene.py.

FREE COINS opens the offer: "watch a video" while the ad controller has a rewarded ad to show, "no video
right now" otherwise. WATCH carries the rewarded-video button: it asks the ad controller for the video,
pays nothing itself (its kind is 1) and, once the video was watched, tells the menu, which pays 500
coins, plays the reward sound and closes the offer.
"""

MENU = "/MenuController"
CANVAS = "/MenuCanvas"
WATCH = f"{CANVAS}/VideoOffer/Watch"


def _child(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(f"the menu scene has no '{name}' under '{node['name']}'")


def _find(objects, path):
    names = path.strip("/").split("/")
    node = next(o for o in objects if o["name"] == names[0])
    for n in names[1:]:
        node = _child(node, n)
    return node


def _button(node):
    return next(c for c in node["components"] if c["class"] == "Button")


def add_rewarded_video(objects):
    """Wires the free-coins offer and its watch button in the menu scene's objects."""
    free_coins = _button(_find(objects, f"{CANVAS}/MainPanel/FreeCoins"))
    free_coins["onClick"].append({"target": MENU, "op": "MainMenuScript.ShowVideoOffer"})

    watch = _find(objects, WATCH)
    _button(watch)["onClick"].append({"target": WATCH, "op": "PlavoRewardedVideo.ShowRewardedVideo"})
    watch["components"].append({"class": "PlavoRewardedVideo", "Index": 1,
                                "onRewarded": [{"target": MENU, "op": "MainMenuScript.OnRewardedComplete"}]})
    return objects
