"""Every generated file of the content, from every scene module, in one list, with the interface laid
out over all of it once every module has added its widgets."""
from . import ui_hud, ui_layout, ui_parts
from .build import GeneratorError
from .scenes import flying, gameplay, highway, menu

# The menu's canvas holds whole screens; these of its children are dialogs over them.
MENU_DIALOGS = {"SettingsPanel", "ExitPanel", "VideoOffer", "NoVideo", "NotEnoughCoins", "NotEnough",
                "LoadingPanel", "LoadingDialog"}

# How each canvas is laid out, by its name.
CANVASES = {
    "MenuCanvas": lambda c: ui_layout.screens(c, MENU_DIALOGS),
    "HUD": ui_hud.hud, "VehicleCanvas": ui_hud.hud, "RaceControls": ui_hud.hud,
    "Cockpit": ui_hud.hud, "FlightControls": ui_hud.hud,
    "Panels": ui_layout.dialogs, "Dialogs": ui_layout.dialogs, "IntroCanvas": ui_layout.dialogs,
    "Results": ui_layout.dialogs,
}


def canvases(objects):
    for o in objects:
        if "Canvas" in ui_parts.classes(o):
            yield o
        else:
            yield from canvases(o.get("children", []))


def lay_out(output):
    doc = output.doc
    roots = doc.get("objects", doc.get("templates", [])) if isinstance(doc, dict) else []
    for c in canvases(roots):
        if c.get("name") not in CANVASES:
            raise GeneratorError(f"{output.rel}: no layout is chosen for the canvas {c.get('name')!r} "
                                 f"(tools/generate.py CANVASES)")
        try:
            CANVASES[c["name"]](c)
        except GeneratorError as e:
            raise GeneratorError(f"{output.rel}: canvas {c['name']!r}: {e}") from None
    missing = ui_parts.unplaced(roots)
    if missing:
        raise GeneratorError(f"{output.rel}: no place on screen for {', '.join(missing[:8])}"
                             + (f" and {len(missing) - 8} more" if len(missing) > 8 else ""))


def all_outputs():
    outputs = []
    for scene in (gameplay, menu, flying, highway):
        outputs += scene.outputs()
    rels = [o.rel for o in outputs]
    twice = sorted({r for r in rels if rels.count(r) > 1})
    if twice:
        raise GeneratorError(f"two scene modules write {', '.join(twice)}")
    for o in outputs:
        lay_out(o)
    return outputs
