"""Where every UI object sits on its canvas: the layout pass the scene modules run over their canvases.

A scene module builds its canvases as object trees and hands each to one of three passes:
`screens(canvas, dialogs)` (a menu: every child a whole screen, except the named dialogs),
`dialogs(canvas)` (every child a dialog) and `ui_hud.hud(canvas)` (a ride's heads-up display). A pass gives
every object that draws something, or holds what does, a RectLayout on the 1920 x 1080 reference
screen, and keeps the rectangles a module placed by hand (`build.place`).

Inside a screen or a dialog an object's place follows its part, the way a game's screens are laid
out: the title top left (top centre in a dialog), the balances top right, the way back bottom left,
the main action bottom right and big, the other actions in a row between them, the arrows that page
through a garage at the middle of each side, and what there is to read in a column under the title
(a tile grid centred). A part is told from what the object is (a button, a text, a panel of tiles)
and its label, as the page's player would tell it; names only say which text is a balance.

A panel that holds a dialog of its own and starts hidden (a tyre picker, a line-up) is a popup: a
dialog centred on the screen. `frame` tells the page what to draw behind a group: "screen" nothing,
"card" a dialog's panel over a dimmed view, "box" a soft panel round a group, "grid" a panel whose
children come and go while the game runs and are flowed in rows by the page.
"""
import math
import re

from .build import REF_H, REF_W, SAFE_X, SAFE_Y, GeneratorError

# Of two main actions, the one that starts something comes first.
STRONG = re.compile(r"^(go|play|start|race|drive|ride|fly|resume|claim|yes|select)\b", re.I)
from .ui_parts import (
    BACK, FLOW_HEIGHT, GAP, PRIMARY, UI, active, at, button_width, classes, fill, is_bar,
    is_button, is_card, is_control, is_decor, is_flow, is_list, is_pair, is_popup, is_row_of_buttons, is_stars,
    is_text, is_tiles, kids, label_of, parts, pin, star_row_width, star_size, take_back, text_height,
    tile_grid,
)


# ---------------------------------------------------------------------------------------------------
# A block: a group inside a screen or dialog, laid out in the width it is given; returns its height


def block(o, width):
    """Lays out the children of `o` inside a block `width` wide; returns the block's height."""
    ks = kids(o)
    if is_tiles(o):
        head = [k for k in ks if is_text(k)]
        tiles = [k for k in ks if not is_text(k)]
        y = 0
        for h in head:
            at(h, 0, y, width, 64)
            parts(h)
            y += 64 + 8
        size = 144 if any(is_button(t) for t in tiles) else 100
        cols, rows, gw, gh = tile_grid(len(tiles), width, size)
        x0 = (width - gw) / 2
        for i, t in enumerate(tiles):
            at(t, x0 + (i % cols) * (size + 18), y + (i // cols) * (size + 18), size, size)
            parts(t)
        return y + gh
    if is_stars(o):
        size = star_size(o)
        n = len(ks)
        x0 = (width - (n * size + (n - 1) * 16)) / 2
        for i, k in enumerate(ks):
            at(k, x0 + i * (size + 16), 0, size, size)
        return size
    if is_row_of_buttons(o):
        return row(ks, width, 140)
    if len(ks) >= 5 and all(is_text(k) for k in ks):
        # A table's rows (the standings): close together.
        for i, k in enumerate(ks):
            at(k, 0, i * 58, width, 52)
        return len(ks) * 58 - 6
    if is_card(o) and all(is_text(k) for k in ks):
        for i, k in enumerate(ks):
            at(k, i * width / len(ks), 0, width / len(ks), 64)
        return 64
    if is_pair(o):
        a, b = ks
        at(a, 0, 0, width * 0.62, 60)
        at(b, width * 0.62, 0, width * 0.38, 60)
        return 60
    return column(ks, width)


def row(buttons, width, height, x=0, y=0, least=200):
    """Buttons in rows centred in `width`, wrapping; returns the rows' height."""
    lines, line, used = [], [], 0
    for b in buttons:
        w = min(width, button_width(label_of(b), least))
        if line and used + GAP + w > width:
            lines.append((line, used))
            line, used = [], 0
        used += (GAP if line else 0) + w
        line.append((b, w))
    if line:
        lines.append((line, used))
    for i, (line, used) in enumerate(lines):
        bx = x + (width - used) / 2
        for b, w in line:
            at(b, bx, y + i * (height + GAP), w, height)
            parts(b)
            bx += w + GAP
    return len(lines) * height + (len(lines) - 1) * GAP


def item_height(k, width):
    """Lays out one item of a column at full `width` and returns its height (0: placed elsewhere)."""
    if is_text(k):
        return text_height(label_of(k), width)
    if "Slider" in classes(k) or "Scrollbar" in classes(k):
        return 90
    if "InputField" in classes(k) or "Toggle" in classes(k):
        return 100
    if is_button(k):
        return 140
    if is_bar(k):
        return 96
    if not kids(k):
        return 140  # a picture
    return None  # a block


def lines_of(items):
    """The column's lines: an item alone, or a run of cards and short words side by side (YOU VS RIVAL),
    or two pairs side by side when there are many (a results table)."""
    pairs = sum(1 for k in items if kids(k) and is_pair(k))
    out, run = [], []

    def end_run():
        groups = sum(1 for r in run if kids(r))
        words = len(run) - groups
        return [run] if groups >= 2 or words >= 2 else [[r] for r in run]

    for k in items:
        # A run holds star rows, or cards and the short words between them (YOU VS RIVAL), or words.
        kind = "stars" if kids(k) and is_stars(k) else "card" if kids(k) and is_card(k) else \
            "word" if is_text(k) and 0 < len(label_of(k)) <= 6 else None
        kinds = {"stars" if kids(r) and is_stars(r) else "card" if kids(r) else "word" for r in run}
        if run and (kind is None or ("stars" in kinds) != (kind == "stars")):
            out += end_run()
            run = []
        if kind:
            run.append(k)
            continue
        if run:
            out += end_run()
            run = []
        if pairs >= 6 and kids(k) and is_pair(k) and out and len(out[-1]) == 1 and kids(out[-1][0]) and \
                is_pair(out[-1][0]):
            out[-1].append(k)
            continue
        out.append([k])
    if run:
        out += end_run()
    return out


def column(items, width, x=0, y=0, pin_to=None):
    """Items one under another from (x, y); returns the height used. `pin_to` ("tl" or "tc") pins each
    line to that point of a screen instead of its parent's top left."""
    top = y
    popups = [k for k in items if is_popup(k)]
    items = [k for k in items if k not in popups]

    def put(k, kx, ky, w, h, frame=""):
        if pin_to == "tc":
            pin(k, "tc", w, h, kx + w / 2 - REF_W / 2, ky, frame)
        elif pin_to == "tl":
            pin(k, "tl", w, h, kx, ky, frame)
        else:
            at(k, kx, ky, w, h, frame)

    for line in lines_of(items):
        if len(line) > 1:
            widths = [star_row_width(k) if is_stars(k) else min(360, width / len(line)) if kids(k) else 160
                      for k in line]
            total = sum(widths) + GAP * (len(widths) - 1)
            kx, lh = x + (width - total) / 2, 0
            hs = []
            for k, w in zip(line, widths):
                h = block(k, w) if kids(k) else text_height(label_of(k), w)
                hs.append(h)
            lh = max(hs)
            for k, w, h in zip(line, widths, hs):
                put(k, kx, y + (lh - h) / 2, w, h, "stars" if is_stars(k) else "box" if "Image" in classes(k) else "")
                if not kids(k):
                    parts(k)
                kx += w + GAP
            y += lh + GAP
            continue
        k = line[0]
        if is_flow(k):
            put(k, x, y, width, FLOW_HEIGHT, "grid")
            y += FLOW_HEIGHT + GAP
            continue
        if is_list(k):
            ks = kids(k)
            cols = 3
            rows = math.ceil(len(ks) / cols)
            cw = width / cols
            for i, t in enumerate(ks):
                at(t, (i % cols) * cw, (i // cols) * 48, cw, 48)
            # Kept by the game for itself and hidden: it takes no room from what shows.
            put(k, x, y, width, rows * 48, "grid")
            continue
        h = item_height(k, width)
        if h is None and is_stars(k):
            # A star row as wide as its stars, centred, so the page can draw each star's slot.
            sw = star_row_width(k)
            h = block(k, sw)
            put(k, x + (width - sw) / 2, y, sw, h, "stars")
        elif h is None:
            h = block(k, width)
            put(k, x, y, width, h, "box" if "Image" in classes(k) or is_tiles(k) else "")
        else:
            w = width
            if is_button(k):
                w = min(width, button_width(label_of(k)))
            elif not kids(k) and not is_text(k) and "Image" in classes(k) and not is_bar(k):
                w = h = 140
            elif is_bar(k):
                w = min(width, 560)
            put(k, x + (width - w) / 2 if is_button(k) or w == 140 else x, y, w, h)
            parts(k)
        y += h + GAP
    for p in popups:
        popup(p, x + width / 2, top)
    return max(0, y - top - GAP)


def popup(o, cx, top):
    """A dialog that opens over the group it belongs to, centred across it from its top."""
    w, h = dialog_size(o)
    at(o, cx - w / 2, top, w, h, frame="card")
    dialog_inside(o, w, h)


# ---------------------------------------------------------------------------------------------------
# Screens and dialogs


def sort_parts(o):
    """The parts of a screen or dialog: title, balances, arrows, backs, main action, actions, body."""
    p = {"title": [], "figures": [], "arrows": [], "backs": [], "primary": [], "actions": [], "body": [],
         "popups": [], "decor": []}
    texts = 0
    for k in kids(o):
        name, label = k.get("name", ""), label_of(k) or ""
        if is_popup(k):
            p["popups"].append(k)
        elif is_decor(k):
            p["decor"].append(k)
        elif is_button(k):
            if label in ("<", ">"):
                p["arrows"].append(k)
            elif BACK.match(label.strip()):
                p["backs"].append(k)
            elif PRIMARY.match(label) and len(p["primary"]) < 2:
                p["primary"].append(k)
            else:
                p["actions"].append(k)
        elif is_text(k) and re.search(r"coin|gem", name, re.I):
            p["figures"].append(k)
        elif is_text(k) and texts == 0 and (re.search(r"title|header|question", name, re.I) or not p["body"]):
            p["title"].append(k)
            texts += 1
        elif is_row_of_buttons(k) and active(k) and not is_tiles(k):
            p["actions"].append(k)
        else:
            if is_text(k):
                texts += 1
            p["body"].append(k)
    # The strongest main action first: GO before NEXT TIP.
    p["primary"].sort(key=lambda b: 0 if STRONG.match(label_of(b)) else 1)
    return p


def row_with_groups(items, width, height, x, y):
    """Like `row`, where an item may be a panel holding a row of buttons (laid out inside itself)."""
    sized = []
    for it in items:
        if is_button(it):
            sized.append((it, button_width(label_of(it), 180), None))
        else:
            bs = kids(it)
            ws = [button_width(label_of(b), 180) for b in bs]
            sized.append((it, sum(ws) + GAP * (len(ws) - 1), ws))
    lines, line, used = [], [], 0
    for it, w, ws in sized:
        w = min(w, width)
        if line and used + GAP + w > width:
            lines.append((line, used))
            line, used = [], 0
        used += (GAP if line else 0) + w
        line.append((it, w, ws))
    if line:
        lines.append((line, used))
    for i, (line, used) in enumerate(reversed(lines)):
        bx = x + (width - used) / 2
        by = y - i * (height + GAP) - height
        for it, w, ws in line:
            at(it, bx, by, w, height)
            if ws is None:
                parts(it)
            else:
                cx = 0
                for b, bw in zip(kids(it), ws):
                    at(b, cx, 0, bw, height)
                    parts(b)
                    cx += bw + GAP
            bx += w + GAP
    return len(lines) * height + max(0, len(lines) - 1) * GAP


def screen(o):
    """A whole screen: fills the canvas, parts pinned to its corners and edges so that a wider
    screen moves them apart."""
    fill(o, frame="screen")
    screen_parts(o)


def screen_parts(o):
    p = sort_parts(o)
    plain = [k for k in p["body"] if not (classes(k) & UI) and len(kids(k)) >= 3]
    if plain and len(p["body"]) == 1 and not any(p[x] for x in ("title", "backs", "primary", "actions", "arrows")):
        # A screen whose parts are all held by one group (the controller's object): the group's
        # parts are the screen's.
        fill(plain[0])
        screen_parts(plain[0])
        for q in p["popups"]:
            w, h = dialog_size(q)
            pin(q, "c", w, h, frame="card")
            dialog_inside(q, w, h)
        return
    title_h, foot_h = 120, 170
    for t in p["title"]:
        pin(t, "tl", 1000, title_h, SAFE_X, SAFE_Y)
    # A screen with nothing to do but close it (a profile, a calendar) closes from its top right
    # corner, so that what it shows has the whole height.
    corner = bool(p["backs"]) and not p["primary"] and not p["actions"] and \
        all(re.match(r"close|x|done|ok", label_of(b).strip(), re.I) for b in p["backs"])
    fx = SAFE_X
    if corner:
        for b in p["backs"]:
            w = button_width(label_of(b), 220)
            pin(b, "tr", w, 120, -fx, SAFE_Y)
            parts(b)
            fx += w + GAP
        p["backs"] = []
    for f in p["figures"]:
        pin(f, "tr", 250, 96, -fx, SAFE_Y + 12)
        fx += 250 + 16
    for a in p["arrows"]:
        pin(a, "cr" if label_of(a) == ">" else "cl", 150, 150, -SAFE_X if label_of(a) == ">" else SAFE_X, 0)
        parts(a)
    bx = SAFE_X
    for b in p["backs"]:
        w = button_width(label_of(b), 260)
        pin(b, "bl", w, 150, bx, -SAFE_Y)
        parts(b)
        bx += w + GAP
    # A second main action stands left of the first, or over it where the other actions need the
    # foot (the garage's buy over its select: one of them shows at a time).
    px, beside = SAFE_X, not p["actions"]
    for i, b in enumerate(p["primary"]):
        w = max(420, button_width(label_of(b), 420, 44))
        pin(b, "br", w, foot_h, -px if beside else -SAFE_X, -SAFE_Y - (0 if beside else i * (foot_h + GAP)))
        parts(b)
        px = px + w + GAP if beside else max(px, SAFE_X + w + GAP)
    # The actions between the way back and the main action, in rows centred on the screen.
    # The band between the way back and the main action.
    band_left, band_right = bx + 24, REF_W - px - 24 - GAP
    actions_h = 0
    if p["actions"]:
        actions_h = minor_rows(p["actions"], band_right - band_left, (band_left + band_right) / 2 - REF_W / 2)
    foot = max(foot_h, actions_h) if (p["backs"] or p["primary"] or p["actions"]) else 0
    # The body: a column under the title, beside the arrows; tile grids and rows use its whole width.
    left = SAFE_X + (170 if p["arrows"] else 0)
    top = SAFE_Y + title_h + 24
    bottom = REF_H - SAFE_Y - foot - 24
    body_layout(p["body"], left, top, bottom, o.get("name"))
    for d in p["decor"]:
        n = d.get("name", "")
        where = "cl" if re.search(r"left", n, re.I) else "cr" if re.search(r"right", n, re.I) else "br"
        dx = {"cl": SAFE_X + 170, "cr": -SAFE_X - 170, "br": -SAFE_X - 140}[where]
        pin(d, where, 120, 120, dx, -(SAFE_Y + foot_h + 24) if where == "br" else 0)
        for k in kids(d):
            fill(k)
    for q in p["popups"]:
        w, h = dialog_size(q)
        pin(q, "c", w, h, frame="card")
        dialog_inside(q, w, h)


def body_layout(items, left, top, bottom, where):
    """A screen's body between its title and its actions: one column under the title; too tall, the
    groups side by side; still too tall, the groups' parts in three or four columns."""
    wide = any(is_tiles(k) or (kids(k) and not is_bar(k) and not is_stars(k) and not is_card(k) and
                               not all(is_bar(b) for b in kids(k))) for k in items)
    width = REF_W - 2 * left if wide else min(760, REF_W - 2 * left)
    used = column(items, width, left, top, pin_to="tc" if wide else "tl")
    if used > bottom - top and len(items) > 1:
        for k in items:
            take_back(k)
        used = columns(items, REF_W - 2 * left, left, top)
    if used > bottom - top:
        # The groups that only hold parts together give them up (each fills the screen, so its
        # parts are placed on the screen) and the parts share the columns.
        for k in items:
            take_back(k)
        used = columns(flatten(items), REF_W - 2 * left, left, top, (3, 4))
    if used > bottom - top:
        raise GeneratorError(f"screen {where!r}: its parts need {used:.0f} px between the title and the "
                             f"actions, there are {bottom - top:.0f}")
    return used


def minor_rows(actions, band, centre=0):
    """The screen's smaller actions: icon buttons in rows at the bottom centre, growing upwards."""
    size = (180, 160)
    per_row = max(1, int((band + GAP) // (size[0] + GAP)))
    buttons = [a for a in actions if is_button(a)]
    groups = [a for a in actions if not is_button(a)]
    rows = [buttons[i:i + per_row] for i in range(0, len(buttons), per_row)]
    y = SAFE_Y
    for r in reversed(rows):
        total = len(r) * size[0] + (len(r) - 1) * GAP
        for i, b in enumerate(r):
            pin(b, "bc", size[0], size[1], centre - total / 2 + size[0] / 2 + i * (size[0] + GAP), -y)
            parts(b)
        y += size[1] + GAP
    for g in groups:
        bs = kids(g)
        ws = [button_width(label_of(b), 200) for b in bs]
        total = sum(ws) + GAP * (len(ws) - 1)
        pin(g, "bc", min(total, band), 150, centre, -y)
        cx = 0
        for b, bw in zip(bs, ws):
            at(b, cx, 0, bw, 150)
            parts(b)
            cx += bw + GAP
        y += 150 + GAP
    return y - SAFE_Y - GAP


def flatten(items):
    out = []
    for k in items:
        if kids(k) and not (classes(k) & UI) and not is_tiles(k) and not is_card(k) and not is_pair(k) \
                and not is_row_of_buttons(k) and not is_popup(k) and len(kids(k)) >= 2:
            fill(k)
            out += flatten(kids(k))
        else:
            out.append(k)
    return out


def columns(items, width, left, top, counts=(2, 3)):
    """The items in columns side by side, as even in height as they go: in reading order when that
    is as good, else the tallest first into the shortest column (each column still in order)."""
    import copy
    best = None
    for n in counts:
        cw = (width - GAP * 2 * (n - 1)) / n
        heights = [column(copy.deepcopy([k]), cw) for k in items]
        for runs in (split_runs(heights, n), pack_runs(heights, n)):
            tallest = max(sum(heights[i] for i in r) + GAP * (len(r) - 1) for r in runs if r)
            if best is None or tallest < best[0] - 1:
                best = (tallest, n, cw, runs)
    tallest, n, cw, runs = best
    for c, r in enumerate(runs):
        if r:
            column([items[i] for i in r], cw, left + c * (cw + 2 * GAP), top, pin_to="tl")
    return tallest


def pack_runs(heights, n):
    runs = [[] for _ in range(n)]
    for i in sorted(range(len(heights)), key=lambda i: -heights[i]):
        min(runs, key=lambda r: sum(heights[j] + GAP for j in r)).append(i)
    return [sorted(r) for r in runs]


def split_runs(heights, n):
    import itertools
    best = None
    idx = list(range(len(heights)))
    for cuts in itertools.combinations(range(1, len(heights)), min(n - 1, len(heights) - 1)):
        bounds = [0, *cuts, len(heights)]
        runs = [idx[bounds[i]:bounds[i + 1]] for i in range(len(bounds) - 1)]
        tallest = max(sum(heights[i] for i in r) for r in runs)
        if best is None or tallest < best[0]:
            best = (tallest, runs)
    return best[1]


def dialog_size(o):
    """The size a dialog needs for what it holds (a trial layout on copies)."""
    import copy
    trial = copy.deepcopy(o)
    for k in [trial, *descendants(trial)]:
        k["components"] = [c for c in k.get("components", []) if c["class"] != "RectLayout"]
    w = 1240 if len(kids(trial)) > 3 or any(len(label_of(k) or "") > 40 for k in kids(trial)) else 1000
    return w, dialog_inside(trial, w, None)


def descendants(o):
    for k in o.get("children", []):
        yield k
        yield from descendants(k)


def dialog_inside(o, w, h):
    """Lays out a dialog's parts inside w x h (h None: as tall as they need); returns the height."""
    pad = 44
    p = sort_parts(o)
    # One main action per dialog: a second one joins the others.
    p["actions"][:0] = p["primary"][1:]
    del p["primary"][1:]
    for d in p["decor"]:
        at(d, w - pad - 120, pad, 120, 120)
        for k in kids(d):
            fill(k)
    inner = w - 2 * pad
    y = pad
    for t in p["title"]:
        th = text_height(label_of(t), inner - 2 * 280 if p["figures"] else inner, 60)
        at(t, pad, y, inner, th)
        y += th + GAP
    fx = pad
    for f in p["figures"]:
        at(f, w - fx - 240, pad, 240, 90)
        fx += 256
    # Arrows go either side of the body.
    arrows = p["arrows"]
    body_x, body_w = pad + (170 if arrows else 0), inner - (340 if arrows else 0)
    body_top = y
    y += column(p["body"], body_w, body_x, y) + (GAP if p["body"] else 0)
    for a in arrows:
        at(a, pad if label_of(a) == "<" else w - pad - 150, body_top, 150, 150)
        parts(a)
    # Actions in rows, then the foot: the way back on the left, the main action on the right.
    minors = p["actions"]
    foot_h = 144 if (p["backs"] or p["primary"]) else 0
    backs_w = sum(button_width(label_of(b), 240) + GAP for b in p["backs"])
    prim_w = sum(max(340, button_width(label_of(b), 340, 36)) + GAP for b in p["primary"])
    in_foot = []
    if foot_h and minors and all(is_button(m) for m in minors):
        widths = [button_width(label_of(m), 200) for m in minors]
        if sum(widths) + GAP * len(widths) <= inner - backs_w - prim_w:
            in_foot, minors = list(zip(minors, widths)), []
    if minors:
        mh = measure_rows(minors, inner)
        top_of_minors = y
        y += mh + GAP
        row_with_groups(minors, inner, 124, pad, top_of_minors + mh)
    if foot_h:
        if h is not None:
            y = max(y, h - pad - foot_h)
        bx = pad
        for b in p["backs"]:
            bw = button_width(label_of(b), 240)
            at(b, bx, y, bw, foot_h)
            parts(b)
            bx += bw + GAP
        # A main action alone in the foot stands in its middle.
        px = (w + max(340, button_width(label_of(p["primary"][0]), 340, 36))) / 2 \
            if p["primary"] and not p["backs"] and not in_foot else w - pad
        for b in p["primary"]:
            bw = max(340, button_width(label_of(b), 340, 36))
            px -= bw
            at(b, px, y, bw, foot_h)
            parts(b)
            px -= GAP
        # The other actions between the way back and the main action.
        mx = bx + (px - bx - sum(w_ for _, w_ in in_foot) - GAP * (len(in_foot) - 1)) / 2 if in_foot else 0
        for m, mw in in_foot:
            at(m, mx, y, mw, foot_h)
            parts(m)
            mx += mw + GAP
        if backs_w + prim_w > inner + GAP:
            raise GeneratorError(f"dialog {o.get('name')!r}: its foot's buttons do not fit {inner} px")
        y += foot_h
    for q in p["popups"]:
        qw, qh = dialog_size(q)
        at(q, (w - qw) / 2, max(0, (y + pad - qh) / 2), qw, qh, frame="card")
        dialog_inside(q, qw, qh)
    return y + pad


def measure_rows(items, width):
    import copy
    return row_with_groups(copy.deepcopy(items), width, 124, 0, 0)


def dialog(o, where="c", dy=0):
    """A dialog: a card centred on the screen (or pinned `where`), as big as what it holds."""
    w, h = dialog_size(o)
    if h > REF_H - 2 * SAFE_Y:
        raise GeneratorError(f"dialog {o.get('name')!r} needs {h:.0f} px, more than the screen's height")
    pin(o, where, w, h, 0, dy, frame="card")
    dialog_inside(o, w, h)


# ---------------------------------------------------------------------------------------------------
# The passes


def holder_of_one(o):
    """A container that only holds one dialog (a controller's object with its dialog under it)."""
    ks = kids(o)
    return not (classes(o) & UI) and len(ks) == 1 and kids(ks[0])


def screens(canvas, dialogs=()):
    """A menu canvas: every child a whole screen, except the `dialogs` named."""
    for o in kids(canvas):
        if holder_of_one(o):
            fill(o)
            dialog(kids(o)[0])
        elif o.get("name") in dialogs:
            dialog(o)
        else:
            screen(o)
    return canvas


def dialogs(canvas):
    """A canvas of dialogs: each centred on the screen."""
    for o in kids(canvas):
        if not (classes(o) & UI) and all(not active(k) or holder_of_one(k) for k in kids(o)) and len(kids(o)) > 0 \
                and not any(is_text(k) or is_control(k) for k in kids(o)):
            fill(o)
            dialogs(o)
        else:
            dialog(o)
    return canvas


