"""The layout pass of a ride's heads-up display: what a scene module placed by hand (the pedals, the
corner buttons) stays; the rest goes to the zone its kind and name suggest."""
import re

from .build import SAFE_X, SAFE_Y
from .ui_layout import dialog
from .ui_parts import UI, active, at, classes, fill, has_rect, holds_button, is_control, is_popup, is_text, kids, \
    label_of, parts, pin


# The ride HUD's zones: where a widget goes by what it is, and how the zone stacks what it holds.
def hud_zone(o):
    n, label = o.get("name", ""), label_of(o) or ""
    if is_popup(o) or (not active(o) and holds_button(o)):
        return "dialog"
    if re.search(r"li(fe|ves)\d*|health|heart|fuel|armou?r|magnet", n, re.I):
        return "tl2"
    if re.search(r"coin|gem|cash|money|wallet", n, re.I):
        return "tr"
    if re.search(r"levelbadge", n, re.I):
        return "tl2"
    if re.search(r"popup|toast|message|warning|crash|cause|mission|^big|^small", n, re.I):
        return "c"
    if re.search(r"speed|gauge|km", n, re.I) and not is_control(o):
        return "bc"
    if is_control(o):
        return "tr2"
    return "tc"


def hud(canvas):
    """A ride's HUD: the corners keep what the module pinned; the rest goes by zone."""
    zones = {}
    for o in kids(canvas):
        if has_rect(o):
            parts(o)
            for k in kids(o):
                hud_kid(k)
            continue
        if not (classes(o) & UI) and kids(o) and all(has_rect(k) for k in kids(o)):
            # A holder of widgets placed one by one (the pedals).
            fill(o)
            for k in kids(o):
                parts(k)
            continue
        zones.setdefault(hud_zone(o), []).append(o)
    # The top left row (pause, settings...) is pinned by the module; lives and health go under it.
    # Under the top left row, clear of its buttons when a phone grows them.
    y = SAFE_Y + 168
    for o in zones.get("tl2", []):
        w, h = hud_size(o, 360, 80)
        pin(o, "tl", w, h, SAFE_X, y)
        hud_inside(o, w, h)
        y += h + 12
    y = SAFE_Y
    for o in zones.get("tr", []):
        pin(o, "tr", 260, 84, -SAFE_X, y)
        hud_inside(o, 260, 84)
        y += 84 + 12
    # The speed under the balances (the two of them, whichever canvas holds them): the bottom
    # centre is the pedals' on a phone.
    y = max(y, SAFE_Y + 2 * (84 + 12))
    for o in zones.get("bc", []):
        pin(o, "tr", 300, 84, -SAFE_X, y)
        hud_inside(o, 300, 84)
        y += 84 + 12
    for o in zones.get("tr2", []):
        pin(o, "tr", 200, 110, -SAFE_X, y)
        parts(o)
        y += 110 + 12
    # The top centre: one row of short readings (level, clock, distance), wrapping.
    row_items = zones.get("tc", [])
    x, y, line_h = 0, SAFE_Y, 84
    widths = [hud_size(o, 260, line_h)[0] for o in row_items]
    lines, line, used = [], [], 0
    for o, w in zip(row_items, widths):
        if line and used + 16 + w > 760:
            lines.append((line, used))
            line, used = [], 0
        used += (16 if line else 0) + w
        line.append((o, w))
    if line:
        lines.append((line, used))
    for i, (line, used) in enumerate(lines):
        bx = -used / 2
        for o, w in line:
            pin(o, "tc", w, line_h, bx + w / 2, SAFE_Y + i * (line_h + 12))
            hud_inside(o, w, line_h)
            bx += w + 16
    # The middle: messages and count-downs over one another (one shows at a time), big.
    for o in zones.get("c", []):
        n = o.get("name", "")
        if re.search(r"small", n, re.I):
            w, h, dy = 220, 220, -300
        elif re.search(r"big|count", n, re.I):
            w, h, dy = 420, 420, -40
        elif re.search(r"levelnumber", n, re.I):
            w, h, dy = 700, 140, -260
        else:
            w, h, dy = 1100, 120, -190
        if holds_button(o):
            dialog(o)
            continue
        pin(o, "c", w, h, 0, dy)
        hud_inside(o, w, h, stack=bool(re.search(r"big|small|count", n, re.I)))
    for o in zones.get("dialog", []):
        dialog(o)
    return canvas


def hud_kid(k):
    if not has_rect(k):
        fill(k)
    parts(k)


def hud_size(o, w, h):
    ks = kids(o)
    if is_text(o):
        # A text the game fills in while it runs (a mission's goal) gets room for a few words.
        return (max(w * 0.6, min(1000, len(label_of(o)) * 24 + 60)) if label_of(o) else 420), h
    if "Slider" in classes(o):
        return 360, 40
    if ks and all(not kids(k) and not is_text(k) for k in ks):
        return len(ks) * (h + 8), h  # a row of icons (lives)
    if ks and all(is_text(k) for k in ks):
        return max(w * 0.6, sum(max(50, len(label_of(k)) * 28 + 24) for k in ks)), h
    return w, h


def hud_inside(o, w, h, stack=False):
    """A HUD group's children: one over another (a count-down's numbers) or side by side."""
    ks = kids(o)
    if not ks:
        parts(o)
        return
    if stack:
        for k in ks:
            fill(k)
            parts(k)
        return
    if all(is_text(k) for k in ks) or all(not kids(k) for k in ks):
        # Side by side: an icon square, the texts sharing the rest by their length.
        texts = [k for k in ks if is_text(k)]
        icon_w = h if texts else w / len(ks)
        rest = w - icon_w * (len(ks) - len(texts))
        total = sum(max(1, len(label_of(k))) for k in texts)
        x = 0
        for k in ks:
            kw = rest * max(1, len(label_of(k))) / total if is_text(k) else icon_w
            at(k, x, 0, kw, h)
            parts(k)
            x += kw
        return
    for k in ks:
        fill(k)
        parts(k)
