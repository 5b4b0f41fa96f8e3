// The game's interface over the 3D view, as DOM elements on a stage 1080 reference pixels high
// (as wide as the screen makes it), scaled to the screen. A widget with a layout rectangle in the
// content sits there; the others are placed as a game lays them out: dialogs centred, menus as
// screens (title at the top, actions at the bottom, the 3D view left free in the middle), the HUD
// in the screen's corners and the pedals under the thumbs. An object's name only chooses where a
// widget goes and which icon it wears: the player sees its text.
import * as Icons from "./icons.js";

const REF_H = 1080;
// The least size of a touch target, in CSS pixels: a button, a pedal, a button beside the pedals.
const MIN_TOUCH = 52, MIN_PEDAL = 124, MIN_SIDE = 96;
const PRIMARY = /^(play|next|ok|select|resume|continue|start|retry|restart|go|yes|claim|collect|confirm|quick play|ride|fly|race|buy|unlock|accept|i agree|agree|done|play now|drive|let.s go|race now)\b/i;
const isHeld = (i) => i.kind === "hold" || (i.kind === "button" && i.held);
const isControl = (i) => i.kind === "button" || i.kind === "toggle" || i.kind === "slider" || i.kind === "input";

// Where an item of the HUD goes, by its name (and its group's), never shown.
function zoneOf(item, group) {
  const n = `${item.name} ${group || ""}`, l = item.label || "";
  if (isHeld(item)) {
    if (/nitro|boost|nos|fire|shoot|jump|gun|missile/i.test(n)) return "br-top";
    if (/gas|accel|throttle|right|forward|up\b/i.test(n)) return "br";
    if (/brake|left|reverse|back|down\b|handbrake/i.test(n)) return "bl";
    if (/horn/i.test(n)) return "bl-top";
    return "br-top";
  }
  if (item.kind === "button" && /fire|shoot|gun|missile|robot|transform|jump/i.test(n)) return "br-top";
  if (/^ii$/i.test(l) || /pause/i.test(n)) return "tl";
  if (item.kind === "button" && /setting|music|sound|reset|restart|camera|view|horn|menu|home/i.test(n))
    return /horn/i.test(n) ? "bl-top" : "tl";
  if (/li(fe|ves)\d*|health|heart|fuel|armou?r/i.test(n)) return "tl2";
  if (/coin|gem|cash|money/i.test(n)) return "tr";
  if (/count|big\d|small\d|^go\b|message|toast|notice|combo|bonus|stunt|slow|tip|warning|alert|nitro.?text/i.test(n)) return "c";
  if (/mission/i.test(n)) return "c";
  if (/speed|km|gauge|rpm/i.test(n)) return "bc";
  if (item.kind === "button") return "tr2";
  return "tc";
}

// A text's role inside a dialog or screen.
function textRole(item, first) {
  const n = item.name;
  if (/coin/i.test(n) && /^\d+$/.test(item.label || "")) return "coins";
  if (/gem/i.test(n) && /^\d+$/.test(item.label || "")) return "gems";
  if (/title|header|heading|caption/i.test(n) || first) return "title";
  return "text";
}

export class Ui {
  constructor(stage, input) {
    this.stage = stage;
    this.input = input;  // {press(path), hold(path, el), release(path), toggle, slide, type}
    this.widgets = new Map();
    this.onResize = () => this.fit();
    window.addEventListener("resize", this.onResize);
    this.fit();
  }

  fit() {
    const W = window.innerWidth, H = window.innerHeight;
    // Scaled to the screen's height; a screen narrower than 4:3 is fitted by its width instead.
    const k = W / H >= 4 / 3 ? H / REF_H : W / 1440;
    this.k = k;
    this.stage.style.width = `${W / k}px`;
    this.stage.style.height = `${H / k}px`;
    this.stage.style.transform = `scale(${k})`;
    this.stage.style.setProperty("--inv", String(1 / k));
    this.place();
  }

  // items: the UI in screen order; rebuilt when its structure changed, else updated in place.
  show(items, structure, head) {
    const ride = !!(head && head.player !== undefined && head.camera);
    if (structure || ride !== this.ride) this.build(items, ride);
    for (const item of items) {
      const w = this.widgets.get(item.path);
      if (w) { w.item = item; w.update(item); }
    }
    this.stage.classList.toggle("ride", ride);
  }

  build(items, ride) {
    this.ride = ride;
    const stage = this.stage;
    stage.replaceChildren();
    this.widgets.clear();
    this.slots = [];
    const zones = {};
    const zone = (name) => {
      if (!zones[name]) {
        zones[name] = document.createElement("div");
        zones[name].className = `zone ${name}`;
        stage.append(zones[name]);
      }
      return zones[name];
    };
    // Which groups (the objects right under a canvas) are dialogs or screens: those with controls
    // that are clicked rather than held.
    const groupOf = (i) => {
      const s = i.path.split("/");
      return s.length >= 3 ? `${s[0]}/${s[1]}` : null;
    };
    const cardGroups = new Set(), controlGroups = new Set();
    // A group with held controls is the pedals' panel: its other buttons (fire, a transform) are
    // the HUD's too.
    for (const i of items) if (isHeld(i) && groupOf(i)) controlGroups.add(groupOf(i));
    for (const i of items) {
      const g = groupOf(i);
      if (g && !controlGroups.has(g) && isControl(i) && !isHeld(i) && !/pause/i.test(i.name) &&
          !(i.kind === "slider" && !i.clickable))
        cardGroups.add(g);
    }
    // In a ride, a group of buttons with nothing to read and no main action (the landing gear and
    // the view) is part of the HUD, not a dialog.
    if (ride)
      for (const g of [...cardGroups]) {
        const mine = items.filter((i) => groupOf(i) === g);
        const says = mine.some((i) => i.kind === "text" && (i.label || "").trim());
        const main = mine.some((i) => i.kind === "button" && PRIMARY.test(i.label || ""));
        if (!says && !main) cardGroups.delete(g);
      }
    const cards = new Map();
    let backdrop = null;
    const card = (g, canvas) => {
      if (cards.has(g)) return cards.get(g);
      const screen = !ride && /menu/i.test(canvas);
      const el = document.createElement("section");
      el.className = screen ? "screen" : "card";
      const parts = {};
      for (const p of ["head", "body", "side", "grid", "foot"]) {
        parts[p] = document.createElement("div");
        parts[p].className = `part ${p}`;
      }
      parts.info = document.createElement("div");
      parts.info.className = "info";
      parts.body.append(parts.info, parts.grid);
      parts.figures = document.createElement("div");
      parts.figures.className = "figures";
      parts.title = document.createElement("div");
      parts.title.className = "titles";
      parts.head.append(parts.title, parts.figures);
      parts.actions = document.createElement("div");
      parts.actions.className = "actions";
      parts.minor = document.createElement("div");
      parts.minor.className = "minor";
      parts.back = document.createElement("div");
      parts.back.className = "backs";
      parts.foot.append(parts.back, parts.minor, parts.actions);
      el.append(parts.head, parts.body, parts.side, parts.foot);
      if (!screen && !backdrop) {
        backdrop = document.createElement("div");
        backdrop.className = "backdrop";
        stage.append(backdrop);
      }
      stage.append(el);
      const c = { el, parts, screen, titles: 0, buttons: [] };
      cards.set(g, c);
      return c;
    };

    const stack = [];  // {depth, item, w}
    let canvas = "";
    for (let idx = 0; idx < items.length; ++idx) {
      const item = items[idx];
      if (item.kind === "canvas") { canvas = item.name; stack.length = 0; continue; }
      if (item.kind === "scrollbar") continue;
      while (stack.length && stack[stack.length - 1].depth >= item.depth) stack.pop();
      const parent = stack.length ? stack[stack.length - 1] : null;
      const hasKids = idx + 1 < items.length && items[idx + 1].depth > item.depth && items[idx + 1].kind !== "canvas";
      const g = groupOf(item);
      const inCard = g && cardGroups.has(g);
      // A panel that only holds a dialog's parts together is not drawn: its parts take their places
      // in the dialog. A grid of level tiles or a bar keeps what it holds.
      if (item.kind === "panel" && hasKids && cardGroups.has(item.path)) continue;
      if (inCard && item.kind === "panel" && hasKids && !(item.fill < 1)) {
        let tiles = false;
        for (let j = idx + 1; j < items.length && items[j].depth > item.depth; ++j)
          if (items[j].kind === "button" && /^\d+$/.test(items[j].label || "")) tiles = true;
        if (!tiles) continue;
      }
      const w = this.make(item, hasKids, inCard);
      this.widgets.set(item.path, w);
      stack.push({ depth: item.depth, item, w });
      // A widget of the HUD with a rectangle sits there, in a slot of its corner's kind so it keeps
      // that corner's look; inside a dialog the dialog lays it out.
      if (item.rect && !inCard && !(parent && parent.w.kids)) {
        const role = zoneOf(item, g ? g.split("/")[1] : "");
        const slot = document.createElement("div");
        slot.className = `zone ${role} slot`;
        slot.append(w.el);
        stage.append(slot);
        this.slots.push({ slot, item, role, held: isHeld(item) });
        continue;
      }
      if (parent && parent.w.kids) {
        parent.w.kids.append(w.el);
        continue;
      }
      if (inCard) {
        const c = card(g, canvas);
        const p = c.parts;
        if (item.kind === "text") {
          const role = textRole(item, c.titles === 0 && !item.label?.match(/^\d+$/));
          if (role === "title") { c.titles++; w.el.classList.add("title"); p.title.append(w.el); }
          else if (role === "coins" || role === "gems") {
            // A balance wears its currency's icon; the number stays the widget's own text.
            const chip = document.createElement("div");
            chip.className = `figure ${role}`;
            chip.append(Icons.svg(role === "coins" ? "coin" : "gem"), w.el);
            p.figures.append(chip);
          }
          else p.info.append(w.el);
        } else if (item.kind === "button") {
          const label = item.label || "";
          if (/^(<|>)$/.test(label) || /^(prev|previous|next|left|right)$/i.test(item.name) && /^(<|>|)$/.test(label)) {
            w.el.classList.add("side-arrow", /^(>|next|right)/i.test(label || item.name) ? "right" : "left");
            p.side.append(w.el);
          } else if (/^back$|^close$|^no$|^cancel$|^exit$/i.test(label)) {
            w.el.classList.add("back");
            p.back.append(w.el);
          } else {
            c.buttons.push(w);
            p.minor.append(w.el);
          }
        } else if (item.kind === "panel" && hasKids && !(item.fill < 1)) {
          w.el.classList.add("group");
          p.grid.append(w.el);
        } else if (w.star) {
          // Stars stand in a row, filled one after another. The bonus stars end the row, smaller and
          // set apart: six alike would read as a six-star result.
          if (!c.stars) {
            c.stars = document.createElement("div");
            c.stars.className = "stars";
            p.info.append(c.stars);
          }
          if (/^bonus/i.test(item.name || "")) {
            if (!c.bonusStars) {
              c.bonusStars = document.createElement("div");
              c.bonusStars.className = "bonus";
              c.stars.append(c.bonusStars);
            }
            c.bonusStars.append(w.el);
          } else if (c.bonusStars) c.stars.insertBefore(w.el, c.bonusStars);
          else c.stars.append(w.el);
        } else {
          p.info.append(w.el);
        }
        continue;
      }
      zone(zoneOf(item, g ? g.split("/")[1] : "")).append(w.el);
    }
    // The main action of each dialog or screen stands out: its one primary button, big.
    for (const c of cards.values()) {
      let primary = c.buttons.filter((b) => PRIMARY.test(b.item.label || ""));
      if (!primary.length && c.buttons.length === 1) primary = c.buttons;
      const main = primary[0];
      if (main) { main.el.classList.add("primary"); c.parts.actions.append(main.el); }
      if (c.buttons.length - (main ? 1 : 0) > 4) c.parts.minor.classList.add("many");
      if (!c.parts.grid.children.length) c.parts.grid.remove();
      c.el.classList.toggle("has-grid", c.parts.grid.isConnected);
    }
    this.hasDialog = [...cards.values()].some((c) => !c.screen && c.el.querySelector("[data-path]"));
    this.place();
  }

  // The slots on the stage as it is now: each rectangle anchored to the stage's real width and
  // height (the content's are on 1920 x 1080), and never under a touch target's least size. A
  // widget that must grow grows with its offset from the anchor, so a row of buttons in a corner
  // grows apart rather than into each other.
  place() {
    if (!this.slots || !this.slots.length) return;
    const W = this.stage.offsetWidth || 1920, H = this.stage.offsetHeight || REF_H;
    const dw = W - 1920, dh = H - REF_H;
    for (const { slot, item, role, held } of this.slots) {
      const [x0, y0, w0, h0] = item.rect;
      const [gx, gy, gw, gh] = item.grow || [0, 0, 0, 0];
      let x = x0 + gx * dw, y = y0 + gy * dh, w = w0 + gw * dw, h = h0 + gh * dh;
      const least = (held ? (/-top$/.test(role) ? MIN_SIDE : MIN_PEDAL) : isControl(item) ? MIN_TOUCH : 0) / this.k;
      // Each side grows to the least size on its own (a wide button only gets taller); the offset
      // grows with the larger of the two.
      const nw = Math.max(w, least), nh = Math.max(h, least), s = Math.max(nw / Math.max(1, w), nh / Math.max(1, h));
      if (s > 1) {
        // The point the widget hangs from (its anchor's, as far across as its growth says) stays.
        const ax = Math.min(1, Math.max(0, gx)) * W, ay = Math.min(1, Math.max(0, gy)) * H;
        const px = x + w * gx, py = y + h * gy;  // the widget's own point over that anchor
        x = ax + (px - ax) * s - nw * gx;
        y = ay + (py - ay) * s - nh * gy;
        w = nw; h = nh;
      }
      Object.assign(slot.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
    }
  }

  make(item, hasKids, inCard) {
    const path = item.path;
    const input = this.input;
    let el, update, kids = null;
    const iconOf = () => Icons.forWidget(item.label, item.name) || Icons.forSprite(item.sprite);
    switch (item.kind) {
      case "button":
      case "hold": {
        el = document.createElement("button");
        el.className = "btn";
        const held = isHeld(item);
        if (held) el.classList.add("pedal");
        const icon = Icons.svg(iconOf() || "");
        if (icon) el.append(icon);
        const label = document.createElement("span");
        label.className = "label";
        el.append(label);
        kids = document.createElement("span");
        kids.className = "kids";
        el.append(kids);
        if (/^\d+$/.test(item.label || "")) el.classList.add("tile");
        if (held) {
          el.addEventListener("pointerdown", (ev) => {
            ev.preventDefault();
            el.setPointerCapture && el.setPointerCapture(ev.pointerId);
            input.hold(path, el);
          });
          for (const up of ["pointerup", "pointercancel", "lostpointercapture"])
            el.addEventListener(up, () => input.release(path));
          el.addEventListener("contextmenu", (ev) => ev.preventDefault());
        } else {
          el.addEventListener("click", () => input.press(path));
        }
        update = (it) => {
          const text = it.label || "";
          // "II" is how the pause button writes itself: its icon says it.
          const shown = /^ii$/i.test(text) ? "" : text;
          if (label.textContent !== shown) label.textContent = shown;
          el.classList.toggle("icon-only", !shown);
          if (!shown && icon) el.setAttribute("aria-label", icon.dataset.icon);
          const off = it.kind === "button" && !it.clickable;
          el.disabled = off;
          el.classList.toggle("locked", off);
          if (it.down !== undefined) el.classList.toggle("down", it.down || input.isHeld(path));
        };
        break;
      }
      case "text": {
        el = document.createElement("div");
        el.className = "txt";
        update = (it) => {
          const t = it.label || "";
          if (el.textContent !== t) el.textContent = t;
          el.classList.toggle("empty", !t);
          el.classList.toggle("number", /^[\d:.+\-x ]+$/.test(t) && t.length < 8);
          el.classList.toggle("warn", /time|clock/i.test(item.name) && /^\d+$/.test(t) && Number(t) < 10);
        };
        break;
      }
      case "panel": {
        el = document.createElement("div");
        el.className = "img";
        const iconName = Icons.forSprite(item.sprite) || Icons.forWidget("", item.name);
        const star = iconName === "star";
        let icon = iconName ? Icons.svg(iconName) : null;
        if (icon) el.append(icon);
        const bar = document.createElement("div");
        bar.className = "bar";
        const fill = document.createElement("span");
        bar.append(fill);
        kids = document.createElement("div");
        kids.className = "kids";
        el.append(kids);
        if (!icon && !hasKids) el.classList.add("deco");
        if (/shade/i.test(item.name)) el.classList.add("shade");
        update = (it) => {
          const partly = it.fill !== undefined && it.fill < 1 && !icon;
          if (partly) {
            if (!bar.isConnected) el.prepend(bar);
            fill.style.width = `${(it.fill * 100).toFixed(1)}%`;
            el.classList.remove("deco");
            el.classList.add("meter");
          } else if (bar.isConnected) bar.remove();
          if (star) {
            const alpha = Number((it.color || "").split(",")[3]?.replace(")", "") ?? 1);
            const on = (it.fill === undefined || it.fill >= 0.5) && !(alpha < 0.5);
            const want = on ? "star" : "starEmpty";
            if (icon.dataset.icon !== want) { const n = Icons.svg(want); icon.replaceWith(n); icon = n; }
          }
        };
        break;
      }
      case "toggle": {
        el = document.createElement("label");
        el.className = "toggle";
        const box = document.createElement("input");
        box.type = "checkbox";
        const knob = document.createElement("span");
        knob.className = "switch";
        const label = document.createElement("span");
        el.append(box, knob, label);
        box.addEventListener("change", () => input.toggle(path, box.checked));
        update = (it) => {
          label.textContent = it.label || "";
          box.checked = !!it.on;
          box.disabled = !it.clickable;
        };
        break;
      }
      case "slider": {
        el = document.createElement("div");
        el.className = "slider";
        const range = document.createElement("input");
        range.type = "range";
        const icon = Icons.svg(Icons.forWidget("", item.name) || "");
        if (icon) el.append(icon);
        el.append(range);
        range.addEventListener("change", () => input.slide(path, Number(range.value)));
        update = (it) => {
          range.min = it.min;
          range.max = it.max;
          range.step = it.whole ? 1 : (it.max - it.min) / 100 || 0.01;
          if (document.activeElement !== range) range.value = it.value;
          range.disabled = !it.clickable;
          el.classList.toggle("meter-like", !it.clickable);
          const f = (it.value - it.min) / ((it.max - it.min) || 1);
          el.style.setProperty("--f", String(Math.max(0, Math.min(1, f))));
        };
        break;
      }
      case "input": {
        el = document.createElement("input");
        el.type = "text";
        el.className = "field";
        el.addEventListener("change", () => input.type(path, el.value));
        update = (it) => {
          if (document.activeElement !== el) el.value = it.label || "";
          el.disabled = !it.clickable;
        };
        break;
      }
      default:
        el = document.createElement("div");
        update = () => {};
    }
    el.dataset.path = path;
    el.dataset.kind = item.kind;
    return { item, el, update, kids, inCard, group: hasKids, star: el.querySelector("[data-icon^=star]") !== null };
  }
}
