"""The widgets of the menu scene: a text, a panel, a button with its label as the first child (so a
screen listing reads the label), a stat bar, a slider, the level grid, and the bindings to the menu
controller's operations."""
from ..build import asset, comp, obj

MENU = "/MenuController"
CANVAS = "/MenuCanvas"


def op(name, arg=None, field=None):
    """A binding to one of the menu controller's operations; `field` passes that controller field as
    it stands at the click (after the bindings before it have run)."""
    b = {"target": MENU, "op": f"MainMenuScript.{name}"}
    if arg is not None:
        b["arg"] = arg
    if field is not None:
        b["argField"] = field
    return b


def text(name, s, **kw):
    return obj(name, [comp("Text", text=s)], **kw)


def panel(name, children, sprite="MenuPanel", **kw):
    return obj(name, [comp("Image", sprite=asset(sprite))], children, **kw)


def button(name, label, bindings, interactable=True, children=None, **kw):
    """A button with its label as the first child, so a screen listing reads the label."""
    b = comp("Button", onClick=bindings)
    if not interactable:
        b["interactable"] = False
    return obj(name, [comp("Image", sprite=asset("MenuButton")), b], [text("Label", label)] + (children or []), **kw)


def bar(name, label, fill):
    return obj(name, [comp("Image", sprite=asset("MenuBar"), fillAmount=fill)], [text("Label", label)])


def slider(name, lo, hi, value, bindings):
    return obj(name, [comp("Slider", minValue=lo, maxValue=hi, value=value, onValueChanged=bindings)])


def grid(i, columns=5):
    return [120 * (i % columns) - 240, 160 - 110 * (i // columns), 0]
