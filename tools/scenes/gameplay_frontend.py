"""The gameplay scenes' mode unlocking and presentation: added to "GamePlay" and (`decorate_flying`, the
win dialog's mode unlock) "GamePlayFly".

`decorate(objects)` takes the scene's object list and adds, in place:
- `ModeUnlocking` on the four ground win panels, so a won career, ramp (or, by the stored selection,
  flying) level opens the menu's locked modes;
- the pause dialog sliding down while the game stands still (a real-time tween), the win titles
  popping in, two dancers on the career win panel who always dance the same dance, and a pair on
  the race results who celebrate together;
- scenery beside the tracks: a lake with moving water and a banner whose cloth scrolls.
"""
from ..build import asset, comp, find, obj

WIN_PANELS = ["WinDialouge", "WinDialougett", "WinDialougerm", "WinDialougeHm"]


def tween(kind, target="vector3", time=0.4, vec=None, pos=None, ease="linear", loop="none"):
    # Result and pause screens stand on a frozen game: their tweens run on real time.
    c = comp("_mivrenControllerForUi", _type=kind, _looptype=loop, _easetype=ease, _transformType=target,
             speed_time=time, delay=0.0, ignoretimescale=True, islocal=True)
    if vec is not None:
        c["_vec3"] = vec
    if pos is not None:
        c["_pos"] = pos
    return c


def decorate_flying(objects):
    """The flying scene's win dialog opens the time trial after the fifth flying level."""
    win = find(objects, "Dialogs/WinDial")
    win["components"].append(comp("ModeUnlocking", Data=asset("PlayerPrefsData")))


def decorate(objects):
    for name in WIN_PANELS:
        p = find(objects, f"Panels/{name}")
        p["components"].append(comp("ModeUnlocking", Data=asset("PlayerPrefsData")))
        title = find(objects, f"Panels/{name}/Title")
        title["scale"] = [0.3, 0.3, 0.3]
        title["components"].append(tween("ScaleTo", vec=[1, 1, 1], time=0.5, ease="easeinoutback"))

    # The pause dialog comes down from above the screen to where it rests.
    panels = find(objects, "Panels")
    panels["children"].append(obj("PauseDialougeRest"))
    pause = find(objects, "Panels/PauseDialouge")
    pause["position"] = [0, 600, 0]
    pause.setdefault("components", []).append(tween("MoveTo", target="obj", pos="/Panels/PauseDialougeRest", time=0.5))

    # Two dancers cheer a won career level: the lead draws the dance, the partner follows it.
    win = find(objects, "Panels/WinDialouge")
    win["children"].append(obj("Dancers", children=[
        obj("Lead", [comp("Animator", controller=asset("DancerMoves")),
                     comp("PlayRandomAnimation", anim="/Panels/WinDialouge/Dancers/Lead")], position=[-300, -150, 0]),
        obj("Partner", [comp("Animator", controller=asset("DancerMoves")),
                        comp("playanimationondancegirl", anim="/Panels/WinDialouge/Dancers/Partner")],
            position=[300, -150, 0]),
    ]))

    # The race results: the podium pair draws one celebration for both.
    race = find(objects, "Panels/RaceWinPanel")
    race.setdefault("children", []).append(obj("Podium", [comp("PlayerVictoryAnimation",
                                                               girl="/Panels/RaceWinPanel/Podium/Girl",
                                                               boy="/Panels/RaceWinPanel/Podium/Boy")], [
        obj("Girl", [comp("Animator", controller=asset("DancerMoves"))], position=[-250, -150, 0]),
        obj("Boy", [comp("Animator", controller=asset("DancerMoves"))], position=[250, -150, 0]),
    ]))

    # Scenery far to the side of every track: no colliders, nothing to ride into.
    objects.append(obj("Scenery", children=[
        obj("Lake", [comp("MeshRenderer", materials=[asset("PondWater")]), comp("WaterMover1")],
            position=[-400, -2, 300], scale=[200, 1, 400]),
        obj("Banner", [comp("MeshRenderer", materials=[asset("BannerCloth")]), comp("TextureOffsetMoving", speed=0.02)],
            position=[60, 12, 200], scale=[1, 6, 40]),
    ]))
