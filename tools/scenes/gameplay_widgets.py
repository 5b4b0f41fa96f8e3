"""The widgets of the gameplay scene's screens: a text, a button (image, button and label on one
object) and an image, and the paths of the controllers its buttons call."""
from ..build import asset, bind, comp, obj

GM = "/GameManager"
UI = "/UIManager"
MISSION_OK = "/HUD/MissionBox/MissionOK"


def text(name, s, **kw):
    return obj(name, [comp("Text", text=s)], **kw)


def button(name, label, target, op, arg=None, interactable=True, **kw):
    b = comp("Button", onClick=[bind(target, op, arg)])
    if not interactable:
        b["interactable"] = False
    return obj(name, [comp("Image"), b, comp("Text", text=label)], **kw)


def image(name, sprite=None, **kw):
    return obj(name, [comp("Image", sprite=asset(sprite)) if sprite else comp("Image")], **kw)
