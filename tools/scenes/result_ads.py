"""Rewarded-video buttons on the result screens of "GamePlay".

Each win and loss panel offers a video for 1000 coins: the button asks the ad controller for a rewarded
ad and, once it was watched, pays the coins (its kind is 0) and writes the new balance into the HUD's
wallet and the pause panel's.
"""
from ..build import child

RESULT_PANELS = ["WinDialouge", "WinDialougett", "WinDialougerm", "WinDialougeHm",
                 "LoseDialouge", "LevelFailPanel", "FreeRideFail"]
COUNTERS = ["/HUD/Wallet/CoinsText", "/Panels/PauseDialouge/Wallet/Coins"]


def _video_button(panel):
    path = f"/Panels/{panel}/WatchVideo"
    return {"name": "WatchVideo", "components": [
        {"class": "Image"},
        {"class": "Button", "onClick": [{"target": path, "op": "PlavoRewardedVideo.ShowRewardedVideo"}]},
        {"class": "Text", "text": "WATCH A VIDEO: +1000 COINS"},
        {"class": "PlavoRewardedVideo", "Index": 0, "coinsText": COUNTERS[0], "coinsText1": COUNTERS[1]},
    ]}


def add_rewarded_videos(panels):
    """Adds the video button to every result panel of the scene's "Panels" object."""
    for name in RESULT_PANELS:
        child(panels, name).setdefault("children", []).append(_video_button(name))
    return panels
