"""The menu's rewarded video, added to "MainMenu".

FREE COINS opens the offer: "watch a video" while the ad controller has a rewarded ad to show, "no video
right now" otherwise. WATCH carries the rewarded-video button: it asks the ad controller for the video,
pays nothing itself (its kind is 1) and, once the video was watched, tells the menu, which pays 500
coins, plays the reward sound and closes the offer.
"""

from ..build import bind, component, find
from .menu_widgets import CANVAS, MENU

WATCH = f"{CANVAS}/VideoOffer/Watch"


def add_rewarded_video(objects):
    """Wires the free-coins offer and its watch button in the menu scene's objects."""
    free_coins = component(find(objects, f"{CANVAS}/MainPanel/FreeCoins"), "Button")
    free_coins["onClick"].append(bind(MENU, "MainMenuScript.ShowVideoOffer"))

    watch = find(objects, WATCH)
    component(watch, "Button")["onClick"].append(bind(WATCH, "PlavoRewardedVideo.ShowRewardedVideo"))
    watch["components"].append({"class": "PlavoRewardedVideo", "Index": 1,
                                "onRewarded": [bind(MENU, "MainMenuScript.OnRewardedComplete")]})
    return objects
