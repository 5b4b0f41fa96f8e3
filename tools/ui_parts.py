"""What a UI object is, as the layout pass tells it (a button, a text, a row of tiles, a popup), its
rectangle, and the sizes of what it holds; the passes are in ui_layout.py and ui_hud.py."""
import math
import re

from .build import comp

UI = {"Text", "Image", "Button", "Slider", "Toggle", "InputField", "Scrollbar", "ScrollRect", "VehicleButton"}
# Template copies that are widgets, and what they are.
TEMPLATE_KINDS = {"LevelButton": "button"}

PRIMARY = re.compile(r"^(play|next|ok|select|resume|continue|start|retry|go|yes|claim|confirm|quick play|ride|"
                     r"fly|race|buy|drive|save|watch|find rivals|pick)\b", re.I)
BACK = re.compile(r"^(back|close|no|cancel|exit|later|never|x|done|home|menu)$", re.I)
GAP = 20

_FLOWS = set()
FLOW_HEIGHT = 520


# ---------------------------------------------------------------------------------------------------
# What an object is


def classes(o):
    cs = {c["class"] for c in o.get("components", [])}
    kind = TEMPLATE_KINDS.get(o.get("template"))
    if kind == "button":
        cs |= {"Button", "Image"}
    return cs


def draws(o):
    """Whether the object draws something or holds what does."""
    return bool(classes(o) & UI) or is_flow(o) or any(draws(k) for k in o.get("children", []))


def flow(o):
    """Marks an empty holder the game fills while it runs (a calendar's days): the page flows what
    it gets in rows, in a panel the layout gives room."""
    _FLOWS.add(id(o))
    return o


def is_flow(o):
    return id(o) in _FLOWS


def has_rect(o):
    return "RectLayout" in classes(o)


def kids(o):
    return [k for k in o.get("children", []) if draws(k)]


def text_of(o):
    for c in o.get("components", []):
        if c["class"] == "Text":
            return c.get("text", "")
    return None


def label_of(o):
    """What the object says: its own text, or its Label child's (a menu button), or a copy's override."""
    t = text_of(o)
    if t is not None:
        return t
    for k in o.get("children", []):
        if k.get("name") == "Label" and text_of(k) is not None:
            return text_of(k)
    for ov in o.get("overrides", []):
        if ov.get("path") == "Label" and "text" in ov:
            return ov["text"]
    return ""


def is_button(o):
    return "Button" in classes(o)


def is_control(o):
    return bool(classes(o) & {"Button", "Slider", "Toggle", "InputField"})


def holds_button(o):
    return any(is_button(k) or holds_button(k) for k in o.get("children", []))


def is_text(o):
    return text_of(o) is not None and not is_button(o) and not kids(o)


def active(o):
    return o.get("active", True)

# ---------------------------------------------------------------------------------------------------
# Rectangles


def rect(o, anchor_min, anchor_max, pivot, size, offset, frame=""):
    """Adds the RectLayout (the one given, not a second: a hand-placed object keeps its own)."""
    if has_rect(o):
        return
    c = comp("RectLayout", anchorMin=[*anchor_min, 0], anchorMax=[*anchor_max, 0], pivot=[*pivot, 0],
             size=[round(size[0], 1), round(size[1], 1), 0], offset=[round(offset[0], 1), round(offset[1], 1), 0])
    if frame:
        c["frame"] = frame
    o.setdefault("components", []).append(c)
    _AUTO.add(id(c))


# The rectangles this pass added (not the hand-placed ones), so that a trial layout can be taken back.
_AUTO = set()


def take_back(o):
    o["components"] = [c for c in o.get("components", []) if id(c) not in _AUTO]
    if not o["components"]:
        del o["components"]
    for k in o.get("children", []):
        take_back(k)


def fill(o, frame=""):
    rect(o, (0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0), frame)


def at(o, x, y, w, h, frame=""):
    """At (x, y) from the parent's top left corner (y down), w x h."""
    rect(o, (0, 1), (0, 1), (0, 1), (w, h), (x, -y), frame)


_POINTS = {"tl": (0, 1), "tc": (0.5, 1), "tr": (1, 1), "cl": (0, 0.5), "c": (0.5, 0.5), "cr": (1, 0.5),
           "bl": (0, 0), "bc": (0.5, 0), "br": (1, 0)}


def pin(o, where, w, h, dx=0, dy=0, frame=""):
    """Pinned to a point of the parent ("tl" ... "br"), moved (dx right, dy down) from there."""
    ax, ay = _POINTS[where]
    rect(o, (ax, ay), (ax, ay), (ax, ay), (w, h), (dx, -dy), frame)

# ---------------------------------------------------------------------------------------------------
# Sizes and kinds of what a part holds


def text_height(s, width, size=34):
    per_line = max(1, int(width / (size * 0.62)))
    lines = max(1, math.ceil(len(s or " ") / per_line))
    return max(64, lines * size * 1.25 + 16)


def button_width(label, least=220, size=34):
    """Wide enough for its label on one line beside its icon."""
    return max(least, len(label) * size * 0.74 + 120)


def tile_grid(n, width, tile=144):
    cols = max(1, min(n, int((width + 18) // (tile + 18))))
    rows = math.ceil(n / cols)
    return cols, rows, cols * tile + (cols - 1) * 18, rows * tile + (rows - 1) * 18


def is_tiles(o):
    pictures = [k for k in kids(o) if not kids(k) and not is_text(k) and not is_control(k)]
    if len(pictures) >= 4 and len(pictures) == len(kids(o)):
        return True
    buttons = [k for k in kids(o) if is_button(k)]
    numbered = [k for k in buttons if re.fullmatch(r"\d+", label_of(k) or "") or k.get("template")]
    return len(numbered) >= 4 or (len(buttons) >= 6 and all(re.fullmatch(r"\d*", label_of(b) or "") for b in buttons))


def is_stars(o):
    ks = kids(o)
    return bool(ks) and all("star" in (k.get("name", "") + str(k)).lower() and not kids(k) for k in ks)


def is_row_of_buttons(o):
    ks = kids(o)
    return bool(ks) and all(is_button(k) for k in ks)


def is_pair(o):
    ks = kids(o)
    return len(ks) == 2 and all(is_text(k) for k in ks)


def is_popup(o):
    return not active(o) and holds_button(o)


def is_decor(o):
    """A picture that comes and goes by itself (a hint's pointing hand, a hover arrow)."""
    ks = kids(o)
    leaf = not ks and "Image" in classes(o) and not is_control(o) and not is_text(o)
    return not active(o) and leaf or (not (classes(o) & UI) and ks and all(is_decor(k) for k in ks)
                                      and not is_stars(o))


def is_bar(o):
    """A stat bar: an image that fills, with its label."""
    return "Image" in classes(o) and any(c.get("fillAmount") is not None for c in o.get("components", []))


def is_card(o):
    """A small group read as one thing: a racer's picture and name."""
    ks = kids(o)
    return 1 <= len(ks) <= 3 and not holds_button(o) and not is_pair(o) and not is_stars(o) and not is_bar(o) and \
        all(not kids(k) for k in ks)


def star_size(o):
    return 72 if re.match(r"bonus", o.get("name", ""), re.I) else 112


def star_row_width(o):
    n = len(kids(o))
    return n * star_size(o) + (n - 1) * 16


def is_list(o):
    """Many texts the game fills in or keeps for itself (a hidden list of names)."""
    ks = kids(o)
    return len(ks) >= 6 and all(is_text(k) for k in ks) and not active(o)

# ---------------------------------------------------------------------------------------------------
# A widget's own parts: a button's label, shade, padlock and glow


def parts(o):
    for k in kids(o):
        name = k.get("name", "")
        if is_text(k) and name == "Label" or re.match(r"(glow|shade|frame|fill)", name, re.I):
            fill(k)
        elif label_of(k) or is_text(k):
            # A caption over the widget's foot: "LOCKED", "SELECTED".
            rect(k, (0, 0), (1, 0), (0.5, 0), (0, 44), (0, 6))
        elif re.match(r"gauge", name, re.I):
            rect(k, (0, 0), (1, 0), (0.5, 0), (-24, 16), (0, 10))
        else:
            pin(k, "tr", 56, 56, -6, 6)
        parts(k)

# ---------------------------------------------------------------------------------------------------
# The check every generated file passes


def unplaced(objects, under_canvas=False, path=""):
    """The paths of the objects under a canvas that draw something and have no rectangle."""
    out = []
    for o in objects:
        p = f"{path}/{o.get('name', o.get('template'))}"
        inside = under_canvas or "Canvas" in classes(o)
        if inside and "Canvas" not in classes(o) and draws(o) and not has_rect(o):
            out.append(p)
        out += unplaced(o.get("children", []), inside, p)
    return out
