"""The builders every scene of the content is made with: objects, components, references, finding
objects in a scene under construction, and the JSON layout the generated files share.

Anything a second scene could use belongs here (a new kind of object, a new reference form, a shape
made of colliders); a builder that only dresses one scene's widgets stays in that scene's module.
Every lookup by name fails loudly: a name the generator does not know is a GeneratorError naming what
was asked for and where, never silently dropped content.
"""
import json


class GeneratorError(Exception):
    """A table or a layout names something that does not exist."""


# ---------------------------------------------------------------------------------------------------
# Objects and components


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    for k in kw:
        if k not in ("tag", "active", "position", "rotation", "scale"):
            raise GeneratorError(f"object {name!r}: unknown object key {k!r}")
    for k in ("tag", "active", "position", "rotation", "scale"):
        if k in kw:
            o[k] = kw[k]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(cls, **fields):
    c = {"class": cls}
    c.update(fields)
    return c


def copy_of(template_name, name=None, **keys):
    """An object that is a copy of a template; `keys` are the object keys laid over it, in order."""
    o = {"template": template_name}
    if name is not None:
        o["name"] = name
    o.update(keys)
    return o


# ---------------------------------------------------------------------------------------------------
# Ground shapes: what a level is ridden on


def wedge(name, width, rise, run, position, material, thickness=0.6, components=(), **kw):
    """A ramp rising `rise` over `run` along +z from `position` (the foot of its surface, on the ground):
    one box tilted to the slope, its top face the riding surface, so a vehicle pitches up it and
    leaves its top edge at the slope's angle."""
    import math
    if rise <= 0 or run <= 0 or width <= 0:
        raise GeneratorError(f"wedge {name!r}: rise, run and width must be above zero")
    angle = math.atan2(rise, run)
    length = math.hypot(rise, run)
    # The box's centre: the middle of the top face, moved half the thickness in along its normal.
    nz, ny = -math.sin(angle), math.cos(angle)
    x, y, z = position
    centre = [x, round(y + rise / 2 - ny * thickness / 2, 4), round(z + run / 2 - nz * thickness / 2, 4)]
    return obj(name, [comp("BoxCollider", size=[width, thickness, round(length, 4)]),
                      comp("MeshRenderer", materials=[asset(material)]), *components],
               position=centre, rotation=[round(-math.degrees(angle), 4), 0, 0], **kw)


def strip(name, z_from, z_to, width, top=0.0, thickness=2.0, components=(), **kw):
    """Flat ground from z_from to z_to whose top face is at `top`: two strips with space between them
    make a gap to jump."""
    if z_to <= z_from:
        raise GeneratorError(f"strip {name!r}: it must end after it starts")
    return obj(name, [comp("BoxCollider", size=[width, thickness, z_to - z_from]), *components],
               position=[0, top - thickness / 2, (z_from + z_to) / 2], **kw)


def terrain(name, columns, rows, spacing, heights, position, components=(), **kw):
    """Hills: a grid of heights (row by row, `columns` per row) `spacing` apart, centred on `position`."""
    if len(heights) != columns * rows:
        raise GeneratorError(f"terrain {name!r}: {len(heights)} heights for {columns} x {rows}")
    return obj(name, [comp("TerrainCollider", columns=columns, rows=rows, spacing=spacing,
                           heights=[round(h, 3) for h in heights]), *components],
               position=list(position), **kw)


# ---------------------------------------------------------------------------------------------------
# References and bindings


def asset(name):
    return {"asset": name}


def template(name):
    return {"template": name}


def ref(path):
    return {"ref": path}


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def set_active(path, on):
    """A binding that shows or hides an object through its own SetActive."""
    return bind(path, "GameObject.SetActive", on)


# ---------------------------------------------------------------------------------------------------
# Finding things in a scene under construction


def child(parent, name):
    """The child of `parent` called `name`."""
    for c in parent.get("children", []):
        if c.get("name") == name:
            return c
    have = ", ".join(repr(c.get("name")) for c in parent.get("children", [])) or "none"
    raise GeneratorError(f"{parent.get('name')!r} has no child {name!r} (it has {have})")


def find(objects, path):
    """The object at a path such as "Panels/WinDialouge" (a leading "/" is allowed) in a list of roots."""
    names = path.strip("/").split("/")
    for o in objects:
        if o.get("name") == names[0]:
            node = o
            break
    else:
        raise GeneratorError(f"the scene has no root object {names[0]!r} (looking for {path!r})")
    for n in names[1:]:
        node = child(node, n)
    return node


def index_of(objects, name):
    """The position of the object called `name` in a list of objects."""
    for i, o in enumerate(objects):
        if o.get("name") == name:
            return i
    raise GeneratorError(f"no object {name!r} in the list")


def component(o, cls):
    """The first component of class `cls` on an object."""
    for c in o.get("components", []):
        if c["class"] == cls:
            return c
    raise GeneratorError(f"object {o.get('name')!r} has no {cls} component")


def add_components(o, *comps):
    o.setdefault("components", []).extend(comps)


# ---------------------------------------------------------------------------------------------------
# Output


def dump(x, indent=0):
    """JSON with anything short on one line, so a level reads as a handful of lines."""
    flat = json.dumps(x, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(x, (dict, list)) or not x:
        return flat
    pad = " " * (indent + 1)
    if isinstance(x, dict):
        items = [f"{pad}{json.dumps(k)}: {dump(v, indent + 1)}" for k, v in x.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1) for v in x]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


class Output:
    """One generated file: its path under the content folder, the header line and the document, kept
    as data until written so that passes over every file (the interface's layout) can still add to it."""

    def __init__(self, rel, header, doc, layout=dump):
        self.rel, self.header, self.doc, self.layout = rel, header, doc, layout

    def text(self):
        return f"// {self.header}\n{self.layout(self.doc)}\n"


def generated(rel, doc, module, what=None, layout=dump):
    """A generated file whose header names the module to edit."""
    header = f"Generated by tools/{module} (python3 -m tools): edit it and run the generator again."
    if what:
        header += f" {what}"
    return Output(rel, header, doc, layout)


# ---------------------------------------------------------------------------------------------------
# Layout of the interface: where a UI object sits on its canvas' 1920 x 1080 reference screen

REF_W, REF_H = 1920, 1080
# The safe margins (notches, rounded corners): 3% of each side.
SAFE_X, SAFE_Y = round(REF_W * 0.03), round(REF_H * 0.03)
_POINTS = {"tl": (0, 1), "tc": (0.5, 1), "tr": (1, 1), "cl": (0, 0.5), "c": (0.5, 0.5), "cr": (1, 0.5),
           "bl": (0, 0), "bc": (0.5, 0), "br": (1, 0)}


def layout(where, size, offset=(0, 0), safe=True):
    """A RectLayout pinning an object of `size` to a point of its parent ("tl" top left ... "c" centre
    ... "br" bottom right), kept inside the safe margins when `safe`; `offset` moves it inwards from
    there (x to the right, y up), so a row of buttons in a corner differs only in its offsets."""
    if where not in _POINTS:
        raise GeneratorError(f"layout: no point {where!r} (points: {', '.join(_POINTS)})")
    w, h = size
    if w <= 0 or h <= 0:
        raise GeneratorError(f"layout at {where!r}: the size {size} is not above zero")
    ax, ay = _POINTS[where]
    mx = (SAFE_X if ax == 0 else -SAFE_X if ax == 1 else 0) if safe else 0
    my = (SAFE_Y if ay == 0 else -SAFE_Y if ay == 1 else 0) if safe else 0
    return comp("RectLayout", anchorMin=[ax, ay, 0], anchorMax=[ax, ay, 0], pivot=[ax, ay, 0],
                size=[w, h, 0], offset=[mx + offset[0], my + offset[1], 0])


def place(o, where, size, offset=(0, 0), safe=True):
    """The object `o` with a layout rectangle added (see `layout`)."""
    add_components(o, layout(where, size, offset, safe))
    return o
