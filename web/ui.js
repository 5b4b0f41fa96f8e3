// The game's interface over the 3D view, as DOM elements on a stage 1080 reference pixels high
// (as wide as the screen makes it), scaled to the screen. Every widget sits at the layout rectangle
// the content gives it, anchored to the stage's real edges; the frame of a group says what is drawn
// behind it (a dialog's panel, a soft box, nothing for a whole screen). What a widget is (a title, a
// balance, the main action, the way back) only chooses its look; a widget the content did not place
// goes to the corner its kind suggests. An object's name only chooses a look and an icon: the
// player sees its text.
import * as Icons from "./icons.js";

const REF_H = 1080;
// The least size of a touch target, in CSS pixels: a button, a pedal, a button beside the pedals.
const MIN_TOUCH = 52, MIN_PEDAL = 124, MIN_SIDE = 96;
const PRIMARY = /^(play|next|ok|select|resume|continue|start|retry|restart|go|yes|claim|collect|confirm|quick play|ride|fly|race|buy|unlock|accept|i agree|agree|done|play now|drive|let.s go|race now)\b/i;
// Of two main actions side by side, the one that starts something.
const STRONG = /^(go|play|start|race|drive|ride|fly|resume|claim|yes|select)\b/i;
const isHeld = (i) => i.kind === "hold" || (i.kind === "button" && i.held);
const isControl = (i) => i.kind === "button" || i.kind === "toggle" || i.kind === "slider" || i.kind === "input";

// The icon a reading of the HUD wears, by its name (and its holder's), when it shows a figure.
function hudIcon(item) {
  const n = item.name, holder = item.path.split("/").slice(-2, -1)[0] || "";
  if (/badge/i.test(holder)) return "flag";
  if (/^speed$/i.test(n)) return "speed";
  if (/^(timer|time|clock)$|countdown/i.test(n)) return "clock";
  if (/score/i.test(n)) return "trophy";
  if (/distance/i.test(n)) return "flag";
  if (/near/i.test(n)) return "star";
  return "";
}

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
    this.placed = [];
    const zones = {};
    const zone = (name) => {
      if (!zones[name]) {
        zones[name] = document.createElement("div");
        zones[name].className = `zone ${name}`;
        stage.append(zones[name]);
      }
      return zones[name];
    };
    // Each widget goes where its rectangle says, inside the widget that holds it (a button's padlock
    // in the button, a dialog's parts in its panel); what the content did not place goes to the
    // corner its kind suggests.
    const stack = [];  // {path, w, item}
    this.mains = [];
    let cards = 0;
    for (let idx = 0; idx < items.length; ++idx) {
      const item = items[idx];
      if (item.kind === "canvas") { stack.length = 0; continue; }
      if (item.kind === "scrollbar") continue;
      while (stack.length && !item.path.startsWith(stack[stack.length - 1].path + "/")) stack.pop();
      let holder = null;
      for (let s = stack.length - 1; s >= 0 && !holder; --s) if (stack[s].w.kids) holder = stack[s];
      const inCard = stack.some((s) => s.item.frame === "card");
      const inScreen = stack.some((s) => s.item.frame === "screen");
      const hasKids = idx + 1 < items.length && items[idx + 1].path.startsWith(item.path + "/");
      const w = this.make(item, hasKids);
      if (item.kind !== "frame") this.widgets.set(item.path, w);
      stack.push({ path: item.path, w, item });
      // A dialog's or screen's own parts (not a part of a part) get its titles and balances.
      const top = !!(holder && /^(card|screen)$/.test(holder.item.frame || ""));
      const owner = [...stack].reverse().find((s) => /^(card|screen)$/.test(s.item.frame || ""));
      this.dress(w, item, { inCard, inScreen, top, owner: owner ? owner.path : "" });
      const el = w.outer || w.el;
      if (item.frame === "card") {
        cards++;
        // What lies behind a dialog is dimmed and takes no clicks (a popup of a menu screen, a tyre
        // picker or a line-up, leaves the screen's way back in reach).
        if (!inCard) {
          const dim = document.createElement("div");
          dim.className = "backdrop";
          (holder && holder.item.rect ? holder.w.kids : stage).append(dim);
        }
      }
      if (holder && holder.item.frame === "grid") {
        holder.w.kids.append(el);  // flowed in rows by the grid
      } else if (item.rect) {
        el.classList.add("at");
        const parent = holder && holder.item.rect ? holder.item : null;
        // A widget of the ride's HUD keeps its corner's look (its slot's kind), as before it had a
        // rectangle.
        if (ride && !parent && !inCard && !item.frame) {
          const role = zoneOf(item, item.path.split("/")[1]);
          const slot = document.createElement("div");
          slot.className = `zone ${role} slot at`;
          slot.append(el);
          stage.append(slot);
          this.placed.push({ el: slot, item, parent, role, held: isHeld(item), top: true });
        } else {
          (parent ? holder.w.kids : stage).append(el);
          this.placed.push({ el, item, parent, top: !parent });
          // Outside any screen or dialog: the HUD, which steps aside while a dialog is up.
          if (!parent && !inCard && !inScreen && !item.frame) el.classList.add("hud");
        }
      } else if (holder) {
        holder.w.kids.append(el);
      } else {
        zone(zoneOf(item, item.path.split("/")[1])).append(el);
      }
    }
    this.hasDialog = cards > 0;
    // One main action stands out in each screen or dialog: the one in the main action's place (the
    // tallest), not another that only says "next".
    const tallest = new Map(), strong = new Set();
    for (const m of this.mains) tallest.set(m.owner, Math.max(tallest.get(m.owner) || 0, m.h));
    for (const m of this.mains) if (m.h >= tallest.get(m.owner) && STRONG.test(m.label)) strong.add(m.owner);
    for (const m of this.mains)
      if (m.h < tallest.get(m.owner) || (strong.has(m.owner) && !STRONG.test(m.label)))
        m.el.classList.remove("primary", "long", "small");
    // Two whole screens up at once (a calendar opened over the main menu): the later one is drawn
    // over the other, which is hidden rather than seen through it.
    const screens = [...stage.children].filter((e) => e.classList.contains("frame-screen"));
    for (const s of screens.slice(0, -1)) { s.classList.add("under"); s.inert = true; }
    this.behindDialogs();
    this.place();
  }

  // An open dialog (and its dim) goes last in its holder, so that it lies over every other part of
  // the screen it opens on, and what lies behind it is inert: out of reach of clicks, keys and
  // screen readers until it closes.
  behindDialogs() {
    const cards = [...this.stage.querySelectorAll(".frame-card")].filter((c) => !c.parentElement.closest(".frame-card"));
    if (!cards.length) return;
    const reach = new Set();
    for (const c of cards) {
      const dim = c.previousElementSibling;
      const holder = c.parentElement;
      if (dim && dim.classList.contains("backdrop")) holder.append(dim);
      holder.append(c);
      if (holder.closest(".frame-screen"))
        for (const b of [...holder.children].filter((e) => e.classList.contains("back"))) { holder.append(b); reach.add(b); }
    }
    for (const el of this.stage.querySelectorAll("[data-path]")) {
      if (el.closest(".frame-card") || reach.has(el) || [...reach].some((b) => b.contains(el))) continue;
      if (!cards.some((c) => el.contains(c))) el.inert = true;
    }
  }

  // The look of a widget by what it is and where it sits: a dialog's title, a balance with its
  // currency's icon, the way back, the main action, the arrows of a garage.
  dress(w, item, { inCard, inScreen, top, owner }) {
    const el = w.el, label = (item.label || "").trim(), n = item.name;
    const [, , rw = 0, rh = 0] = item.rect || [];
    if (inCard) el.classList.add("in-card");
    if (inScreen) el.classList.add("in-screen");
    if (item.kind === "text") {
      // A figure wears what it counts: coins, gems, a time.
      const counts = /^(coins?|gems?)$/i.test(n) || /(coins|gems)text$/i.test(n) && (inCard || inScreen) ? n
        : inCard && /^(time|reward|bonus|amount|prize)$/i.test(n) ? n : "";
      // A reading of the ride's HUD wears what it reads: a clock, the speed, the score, the level.
      const reads = !inCard && !inScreen && hudIcon(item);
      if (counts || reads) {
        const icon = reads || (/gem/i.test(n) ? "gem" : /time/i.test(n) ? "clock" : "coin");
        // The pill hugs the figure inside the widget's rectangle.
        const slot = document.createElement("div");
        slot.className = `figure-slot${inCard ? " in-card" : ""}${reads ? " reading" : ""}`;
        const chip = document.createElement("div");
        chip.className = `figure ${icon}`;
        chip.append(Icons.svg(icon), el);
        slot.append(chip);
        w.outer = slot;
      } else if (/title|header|heading|question/i.test(n) && top) {
        el.classList.add("title");
      }
    } else if (item.kind === "button") {
      if (/^(<|>)$/.test(label)) el.classList.add("side-arrow", label === ">" ? "right" : "left");
      else if (/^(back|close|no|cancel|exit|later|never|x|done)$/i.test(label)) el.classList.add("back");
      else if (PRIMARY.test(label) && (!item.rect || rw >= 300)) {
        el.classList.add("primary");
        this.mains.push({ el, owner, h: rh, label });
        // The main action's big letters fit its rectangle: smaller for a long label or a narrow one.
        if (label.length > 7) el.classList.add("long");
        if (item.rect && rw < label.length * 26 + 140) el.classList.add("small");
      }
      else if (item.rect && !isHeld(item) && !/^\d+$/.test(label) && rw / Math.max(1, rh) < 1.5) el.classList.add("stack");
    }
  }

  // Every placed widget at its rectangle on the stage as it is now: the content's are on 1920 x 1080,
  // and "grow" says how each edge follows a stage wider or taller than that. A touch target on the
  // stage never drops under its least size: one that must grow grows with its offset from the
  // anchor, so a row of buttons in a corner grows apart rather than into each other.
  place() {
    if (!this.placed || !this.placed.length) return;
    const W = this.stage.offsetWidth || 1920, H = this.stage.offsetHeight || REF_H;
    const dw = W - 1920, dh = H - REF_H;
    const boxOf = (item) => {
      const [x0, y0, w0, h0] = item.rect;
      const [gx, gy, gw, gh] = item.grow || [0, 0, 0, 0];
      return [x0 + gx * dw, y0 + gy * dh, w0 + gw * dw, h0 + gh * dh];
    };
    for (const { el, item, parent, role, held, top } of this.placed) {
      let [x, y, w, h] = boxOf(item);
      // Only what takes a touch: a gauge drawn as a slider keeps its size.
      const touch = held || (isControl(item) && item.clickable !== false);
      const least = !top || !touch ? 0 : (held ? (/-top$/.test(role || "") ? MIN_SIDE : MIN_PEDAL) : MIN_TOUCH) / this.k;
      const nw = Math.max(w, least), nh = Math.max(h, least), s = Math.max(nw / Math.max(1, w), nh / Math.max(1, h));
      if (s > 1) {
        // The point the widget hangs from (its anchor's, as far across as its growth says) stays.
        const [gx, gy] = item.grow || [0, 0];
        const ax = Math.min(1, Math.max(0, gx)) * W, ay = Math.min(1, Math.max(0, gy)) * H;
        const px = x + w * gx, py = y + h * gy;  // the widget's own point over that anchor
        x = ax + (px - ax) * s - nw * gx;
        y = ay + (py - ay) * s - nh * gy;
        w = nw; h = nh;
      }
      if (parent) {
        const [px, py] = boxOf(parent);
        x -= px; y -= py;
      }
      Object.assign(el.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
      // A HUD text hugs its words, at the side of its rectangle its anchor is on.
      if (role) {
        const gx = (item.grow || [0])[0];
        el.style.justifyContent = gx <= 0.01 ? "flex-start" : gx >= 0.99 ? "flex-end" : "center";
      }
    }
  }

  make(item, hasKids) {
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
        // A level tile says its number; a pedal or an action wears its icon.
        const icon = /^\d+$/.test(item.label || "") ? null : Icons.svg(iconOf() || "");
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
          // The label a look may hide (an icon button of the HUD) stays the button's name.
          if (shown) el.setAttribute("aria-label", shown);
          else if (icon) el.setAttribute("aria-label", icon.dataset.icon);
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
        // A gauge that fills (the nitro left) is drawn as a bar, not as its sprite's icon.
        const gauge = item.fill !== undefined && /gauge|bar|meter/i.test(`${item.sprite || ""} ${item.name}`) &&
          !/^(power|damage|range|grip)$/i.test(item.name) && !hasKids;
        const iconName = gauge ? "" : Icons.forSprite(item.sprite) || Icons.forWidget("", item.name);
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
      case "frame": {
        el = document.createElement("div");
        // A row of stars shows every star it can hold, empty, under the ones the game lit: slots as
        // tall as the row, 16 apart, as the content lays its stars.
        if (item.frame === "stars" && item.rect) {
          const [, , w, h] = item.rect;
          const n = Math.max(1, Math.round((w + 16) / (h + 16)));
          for (let i = 0; i < n; ++i) {
            const slot = Icons.svg("starEmpty");
            slot.classList.add("star-slot");
            Object.assign(slot.style, { left: `${i * (h + 16)}px`, width: `${h}px`, height: `${h}px` });
            el.append(slot);
          }
        }
        kids = document.createElement("div");
        kids.className = "kids";
        el.append(kids);
        update = () => {};
        break;
      }
      default:
        el = document.createElement("div");
        update = () => {};
    }
    if (item.frame) el.classList.add("frame", `frame-${item.frame}`);
    el.dataset.path = path;
    el.dataset.kind = item.kind;
    return { item, el, update, kids };
  }
}
