// The page: the game's state arrives as server-sent events (one JSON snapshot a frame); the widgets
// are built from its "ui" lines, the world is drawn from its "world" shapes, and every click, hold
// and key goes back as POST /input.
"use strict";

const $ = (id) => document.getElementById(id);
let state = null;        // the latest snapshot
let lastWorld = null;    // the world last drawn, with its scene
let uiShape = "";        // the UI's structure last built: rebuilt only when it changes
const widgets = new Map();  // path -> {item, el, update}
const held = new Set();     // targets held down by the pointer
const keysDown = new Set(); // game keys held by the keyboard

// ---- input ---------------------------------------------------------------------------------------

let toastTimer = 0;
function toast(text) {
  const t = $("toast");
  t.textContent = text;
  t.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { t.hidden = true; }, 3500);
}

async function send(input) {
  try {
    const res = await fetch("/input", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(input),
    });
    if (!res.ok) {
      const body = await res.json().catch(() => ({}));
      toast(body.error || `the game refused the input (${res.status})`);
    }
    return res.ok;
  } catch (e) {
    toast("the game is not reachable");
    return false;
  }
}

function hold(path, el) {
  el && el.classList.add("down");
  if (held.has(path)) return;
  held.add(path);
  send({ action: "hold", target: path });
}

function release(path) {
  if (!held.delete(path)) return;
  const w = widgets.get(path);
  w && w.el.classList.remove("down");
  send({ action: "release", target: path });
}

function releaseAll() {
  for (const name of [...keyHolds.keys()]) pressKey(name, false);
  for (const p of [...held]) release(p);
  for (const k of [...keysDown]) setKey(k, false);
}

function setKey(key, down) {
  if (down === keysDown.has(key)) return;
  down ? keysDown.add(key) : keysDown.delete(key);
  send({ action: "key", key, down });
}

// The keyboard: arrows ride, space is the nitro (and a gun's trigger), Escape pauses. A key holds the
// game's own key and the on-screen controls of the same name, whichever the vehicle listens to.
const keyMap = {
  ArrowUp: { keys: ["up"], controls: /^(gas|accelerat|throttle)/i },
  ArrowDown: { keys: ["down"], controls: /^brake/i },
  ArrowLeft: { keys: ["left"], controls: /^left$/i },
  ArrowRight: { keys: ["right"], controls: /^right$/i },
  " ": { keys: ["left shift", "f"], controls: /^(nitro|boost|fire|shoot)/i },
};
const keyHolds = new Map();  // keyboard key -> the controls it holds

function holdable(w) {
  return w.item.kind === "hold" || (w.item.kind === "button" && w.item.held);
}

function pressKey(name, down) {
  const m = keyMap[name];
  if (!m) return false;
  for (const k of m.keys) setKey(k, down);
  if (down && !keyHolds.has(name)) {
    const paths = [];
    for (const [path, w] of widgets)
      if (holdable(w) && m.controls.test(w.item.name)) { paths.push(path); hold(path, w.el); }
    keyHolds.set(name, paths);
  } else if (!down && keyHolds.has(name)) {
    for (const p of keyHolds.get(name)) release(p);
    keyHolds.delete(name);
  }
  return true;
}

// Escape pauses, and resumes when the pause dialog is up.
function pauseButton() {
  for (const re of [/^(resume|continue)/i, /pause/i])
    for (const [path, w] of widgets)
      if (re.test(w.item.name) && w.item.clickable) return path;
  return null;
}

window.addEventListener("keydown", (ev) => {
  if (ev.target instanceof HTMLInputElement && ev.target.type === "text") return;
  if (ev.key === "Escape") {
    const p = pauseButton();
    if (p) send({ action: "press", target: p });
    ev.preventDefault();
    return;
  }
  if (pressKey(ev.key, true)) ev.preventDefault();
});
window.addEventListener("keyup", (ev) => {
  if (pressKey(ev.key, false)) ev.preventDefault();
});
// A page put away cannot keep the gas held.
window.addEventListener("blur", releaseAll);
document.addEventListener("visibilitychange", () => { if (document.hidden) releaseAll(); });

// ---- the widgets ---------------------------------------------------------------------------------

function shapeOf(ui) {
  return ui.map((i) => [i.path, i.kind, i.depth, i.clickable ? 1 : 0, i.held ? 1 : 0].join("|")).join("\n");
}

function labelText(item) {
  if (item.label !== undefined && item.label !== "") return item.label;
  return item.name;
}

function numberTag(item) {
  const n = document.createElement("span");
  n.className = "num";
  n.textContent = item.number ? String(item.number) : "";
  return n;
}

function makeWidget(item) {
  const path = item.path;
  let el, update;
  switch (item.kind) {
    case "canvas": {
      el = document.createElement("div");
      el.className = "canvas";
      const h = document.createElement("h2");
      h.textContent = item.name;
      el.append(h);
      update = () => {};
      break;
    }
    case "panel": {
      el = document.createElement("div");
      el.className = "panel";
      const title = document.createElement("div");
      title.className = "title";
      title.textContent = item.name;
      const bar = document.createElement("div");
      bar.className = "bar";
      const fill = document.createElement("span");
      bar.append(fill);
      el.append(title);
      update = (it) => {
        const partly = it.fill !== undefined && it.fill < 1;
        el.classList.toggle("filled", partly);
        if (partly) {
          title.dataset.fill = Math.round(it.fill * 100) + "%";
          fill.style.width = (it.fill * 100).toFixed(1) + "%";
          if (!bar.isConnected) el.insertBefore(bar, title.nextSibling);
        } else if (bar.isConnected) {
          bar.remove();
        }
      };
      break;
    }
    case "text": {
      el = document.createElement("p");
      el.className = "text";
      const who = document.createElement("span");
      who.className = "who";
      who.textContent = item.name;
      const body = document.createElement("span");
      el.append(who, body);
      if (/^(title|header|heading)/i.test(item.name)) el.classList.add("heading");
      update = (it) => { body.textContent = it.label || ""; };
      break;
    }
    case "button":
    case "hold": {
      el = document.createElement("button");
      el.className = "widget" + (item.kind === "hold" || item.held ? " hold" : "");
      const num = numberTag(item);
      const body = document.createElement("span");
      el.append(num, body);
      if (item.kind === "hold" || item.held) {
        // Held while pressed, by mouse or finger.
        el.addEventListener("pointerdown", (ev) => {
          ev.preventDefault();
          el.setPointerCapture && el.setPointerCapture(ev.pointerId);
          hold(path, el);
        });
        for (const up of ["pointerup", "pointercancel", "lostpointercapture"])
          el.addEventListener(up, () => release(path));
        el.addEventListener("contextmenu", (ev) => ev.preventDefault());
      } else {
        el.addEventListener("click", () => send({ action: "press", target: path }));
      }
      update = (it) => {
        body.textContent = labelText(it);
        num.textContent = it.number ? String(it.number) : "";
        el.disabled = it.kind === "button" && !it.clickable;
        // Down as the game has it: held here, by a key, or from another page.
        if (it.down !== undefined) el.classList.toggle("down", it.down || held.has(path));
      };
      break;
    }
    case "toggle": {
      el = document.createElement("label");
      el.className = "toggle";
      const box = document.createElement("input");
      box.type = "checkbox";
      const body = document.createElement("span");
      el.append(box, body);
      box.addEventListener("change", () => send({ action: "toggle", target: path, on: box.checked }));
      update = (it) => {
        body.textContent = labelText(it);
        box.checked = !!it.on;
        box.disabled = !it.clickable;
        el.classList.toggle("off", !it.clickable);
      };
      break;
    }
    case "slider": {
      el = document.createElement("label");
      el.className = "slider";
      const name = document.createElement("span");
      name.textContent = item.name;
      const range = document.createElement("input");
      range.type = "range";
      const shown = document.createElement("span");
      el.append(name, range, shown);
      range.addEventListener("change", () =>
        send({ action: "slide", target: path, value: Number(range.value) }));
      update = (it) => {
        range.min = it.min;
        range.max = it.max;
        range.step = it.whole ? 1 : (it.max - it.min) / 100 || 0.01;
        if (document.activeElement !== range) range.value = it.value;
        shown.textContent = it.whole ? String(it.value) : Number(it.value).toFixed(2);
        range.disabled = !it.clickable;
        el.classList.toggle("off", !it.clickable);
      };
      break;
    }
    case "input": {
      el = document.createElement("label");
      el.className = "input";
      const name = document.createElement("span");
      name.textContent = item.name;
      const field = document.createElement("input");
      field.type = "text";
      el.append(name, field);
      field.addEventListener("change", () => send({ action: "type", target: path, text: field.value }));
      update = (it) => {
        if (document.activeElement !== field) field.value = it.label || "";
        field.disabled = !it.clickable;
      };
      break;
    }
    default: {
      // A scrollbar: where it stands.
      el = document.createElement("p");
      el.className = "text";
      update = (it) => { el.textContent = `${it.name}: ${Number(it.value || 0).toFixed(2)}`; };
    }
  }
  el.dataset.path = path;
  el.dataset.kind = item.kind;
  return { item, el, update };
}

function buildUi(ui) {
  const root = $("ui");
  root.replaceChildren();
  widgets.clear();
  // The lines come in order with their depth; each hangs under the nearest shallower line.
  const stack = [];
  for (const item of ui) {
    const w = makeWidget(item);
    while (stack.length && stack[stack.length - 1].depth >= item.depth) stack.pop();
    (stack.length ? stack[stack.length - 1].el : root).append(w.el);
    if (item.kind === "canvas" || item.kind === "panel") stack.push({ depth: item.depth, el: w.el });
    widgets.set(item.path, w);
  }
  // A panel with nothing under it (an icon, a life) is a chip in the row, not a heading.
  for (const el of root.querySelectorAll(".panel"))
    if (el.children.length === 1) el.classList.add("leaf");
  // A control gone from the screen cannot stay held; one that came while its key is down (the gas
  // after the countdown) is held at once.
  for (const p of [...held]) if (!widgets.has(p)) release(p);
  for (const [name, paths] of keyHolds)
    for (const [path, w] of widgets)
      if (holdable(w) && keyMap[name].controls.test(w.item.name) && !paths.includes(path)) {
        paths.push(path);
        hold(path, w.el);
      }
}

function showUi(ui) {
  const shape = shapeOf(ui);
  if (shape !== uiShape) {
    buildUi(ui);
    uiShape = shape;
  }
  for (const item of ui) {
    const w = widgets.get(item.path);
    if (!w) continue;
    w.item = item;
    w.update(item);
  }
}

function showState(s) {
  state = s;
  $("scene").textContent = s.scene ? `${s.scene} · frame ${s.frame}` : "no scene";
  $("hud-coins").textContent = s.hud.coins;
  $("hud-gems").textContent = s.hud.gems;
  $("status").textContent = s.quit ? "The game quit." : s.fault ? `game error: ${s.fault}` : s.hud.status;
  const link = $("link");
  link.textContent = s.running ? `${s.fps.toFixed(0)} fps` : "paused";
  link.classList.remove("down");
  // The rider hidden at the finish or a fall leaves the world as it last was, until the scene changes.
  if (s.world) lastWorld = { scene: s.scene, world: s.world };
  else if (lastWorld && lastWorld.scene !== s.scene) lastWorld = null;
  $("world-box").hidden = !lastWorld;
  showUi(s.ui);
}

// ---- the world -----------------------------------------------------------------------------------

const look = {
  ground: { fill: "#6b8f47", line: "#3f5a28" },
  vehicle: { fill: "#ff8c1a", line: "#7a3d00" },
  wheel: { fill: "#22262e", line: "#0b0c0f" },
  coin: { fill: "#ffd24a", line: "#a87b00" },
  gem: { fill: "#58e0ff", line: "#1b7f99" },
  pickup: { fill: "#ffe07a", line: "#a87b00", label: true },
  checkpoint: { fill: "rgba(80,140,255,.25)", line: "#3d6fe0", label: true },
  finish: { fill: "rgba(255,255,255,.35)", line: "#ffffff", label: true },
  hazard: { fill: "rgba(255,70,70,.12)", line: "rgba(200,40,40,.5)" },
  stunt: { fill: "rgba(180,90,255,.18)", line: "#9a5cf0", label: true },
  prop: { fill: "rgba(120,120,140,.25)", line: "#5b6070", label: true },
  enemy: { fill: "rgba(230,40,60,.55)", line: "#8a0d1c", label: true },
};
const drawOrder = ["hazard", "ground", "stunt", "prop", "checkpoint", "finish", "coin", "gem", "pickup", "enemy",
                   "vehicle", "wheel"];
const camera = { x: 0, y: 0, ready: false };

function drawWorld() {
  requestAnimationFrame(drawWorld);
  const w = lastWorld && lastWorld.world;
  if (!w) return;
  const cv = $("world");
  const box = cv.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const W = Math.max(320, Math.round(box.width * dpr)), H = Math.round(W * 9 / 16);
  if (cv.width !== W || cv.height !== H) { cv.width = W; cv.height = H; }
  const ctx = cv.getContext("2d");
  // The camera eases after the rider, looking ahead along the track.
  const tx = w.focus.x + 12, ty = w.focus.y + 4;
  if (!camera.ready || Math.abs(tx - camera.x) > 60 || Math.abs(ty - camera.y) > 40) {
    camera.x = tx; camera.y = ty; camera.ready = true;
  }
  camera.x += (tx - camera.x) * 0.2;
  camera.y += (ty - camera.y) * 0.12;
  const scale = W / 34;  // metres across the view
  const sx = (x) => W / 2 + (x - camera.x) * scale;
  const sy = (y) => H / 2 - (y - camera.y) * scale;

  const sky = ctx.createLinearGradient(0, 0, 0, H);
  sky.addColorStop(0, "#5d9ee0");
  sky.addColorStop(1, "#cfe6f7");
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, W, H);
  // Far hills drift slower than the track.
  ctx.fillStyle = "rgba(70,110,90,.35)";
  ctx.beginPath();
  ctx.moveTo(0, H);
  for (let px = 0; px <= W; px += 8) {
    const wx = (px - W / 2) / scale + camera.x * 0.4;
    ctx.lineTo(px, H * 0.62 - Math.sin(wx * 0.05) * H * 0.06 - Math.sin(wx * 0.13) * H * 0.025);
  }
  ctx.lineTo(W, H);
  ctx.fill();

  const objs = [...w.objects].sort((a, b) => drawOrder.indexOf(a.kind) - drawOrder.indexOf(b.kind));
  const labels = [];
  ctx.lineJoin = "round";
  for (const o of objs) {
    const st = look[o.kind] || look.prop;
    ctx.fillStyle = st.fill;
    ctx.strokeStyle = st.line;
    ctx.lineWidth = Math.max(1, scale * 0.06);
    let top;
    if (o.poly) {
      ctx.beginPath();
      o.poly.forEach(([x, y], i) => (i ? ctx.lineTo(sx(x), sy(y)) : ctx.moveTo(sx(x), sy(y))));
      ctx.closePath();
      ctx.fill();
      ctx.stroke();
      if (o.kind === "ground") {
        // Grass along the top edge.
        ctx.save();
        ctx.clip();
        ctx.strokeStyle = "#8fc25a";
        ctx.lineWidth = scale * 0.5;
        ctx.stroke();
        ctx.restore();
      }
      top = [sx((o.poly[2][0] + o.poly[3][0]) / 2), Math.min(...o.poly.map((p) => sy(p[1])))];
    } else {
      const x = sx(o.x), y = sy(o.y), r = Math.max(2, o.r * scale);
      if (o.kind === "gem") {
        ctx.beginPath();
        ctx.moveTo(x, y - r); ctx.lineTo(x + r * .75, y); ctx.lineTo(x, y + r); ctx.lineTo(x - r * .75, y);
        ctx.closePath();
      } else {
        ctx.beginPath();
        ctx.arc(x, y, r, 0, Math.PI * 2);
      }
      ctx.fill();
      ctx.stroke();
      if (o.kind === "wheel") {
        ctx.fillStyle = "#9aa3b5";
        ctx.beginPath();
        ctx.arc(x, y, r * 0.4, 0, Math.PI * 2);
        ctx.fill();
      }
      top = [x, y - r];
    }
    if (st.label) labels.push([o.name.replace(/\(Clone\)$/, ""), top[0], top[1], st.line]);
  }
  ctx.font = `600 ${Math.max(11, Math.round(scale * 0.5))}px system-ui, sans-serif`;
  ctx.textAlign = "center";
  for (const [name, x, y, colour] of labels) {
    if (x < -80 || x > W + 80) continue;
    ctx.lineWidth = 3;
    ctx.strokeStyle = "rgba(0,0,0,.55)";
    ctx.strokeText(name, x, y - 6);
    ctx.fillStyle = colour === "#ffffff" ? "#fff" : "#f4f6fb";
    ctx.fillText(name, x, y - 6);
  }
}

// ---- the connection ------------------------------------------------------------------------------

function connect() {
  const events = new EventSource("/events");
  events.onmessage = (ev) => {
    try {
      showState(JSON.parse(ev.data));
    } catch (e) {
      console.error(e);
    }
  };
  events.onerror = () => {
    const link = $("link");
    link.textContent = "reconnecting…";
    link.classList.add("down");
  };
}

fetch("/state").then((r) => r.json()).then(showState).catch(() => {});
connect();
requestAnimationFrame(drawWorld);
