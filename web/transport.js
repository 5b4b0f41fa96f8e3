// How the page reaches the game. Served by `ridgeline serve`, the game runs in the server and the
// page talks to it over HTTP (net.js). Opened from a static copy (`ridgeline export-web`), there is
// no server: the game itself runs in the page as WebAssembly, the same state messages and input
// behind the same two calls, and its save is kept in IndexedDB. The page finds out which by asking
// for the state: only the server answers with the game's JSON.
//
//   connect(onMessage, onLink)   onMessage(message): the first whole, then what changed
//   send(input)                  resolves to null when taken, else the reason it was not
import * as server from "./net.js";

const SAVE_DIR = "/save";
const SAVE_FILE = SAVE_DIR + "/save.db";
const DB_NAME = "ridgeline";
const DB_STORE = "files";
// Frames a page may run at once to catch up with the clock: more after a stall only replays time
// the player did not see.
const MOST_FRAMES_AT_ONCE = 8;

// For tests and measurement: which way the page went, and the module when it runs in the page.
const probe = { mode: null, module: null, startupMs: 0, firstFrameMs: 0 };
window.RidgelineTransport = probe;

let sendImpl = server.send;

async function servedHere() {
  try {
    const res = await fetch("state", { cache: "no-store" });
    if (!res.ok || !(res.headers.get("Content-Type") || "").startsWith("application/json")) return false;
    const state = await res.json();
    return !!state && typeof state === "object";
  } catch (e) {
    return false;
  }
}

// What the player must know (a save moved aside, storage refused), in the page's message line.
let noticeTimer = 0;
function notice(text) {
  const t = document.getElementById("toast");
  if (!t) return console.warn(text);
  t.textContent = text;
  t.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => { t.hidden = true; }, 10000);
}

// ---- the save in IndexedDB -------------------------------------------------------------------
// One record per file of the save's folder (the save, and any save moved aside as unreadable),
// keyed by file name, holding its bytes.

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function openDb() {
  const req = indexedDB.open(DB_NAME, 1);
  req.onupgradeneeded = () => req.result.createObjectStore(DB_STORE);
  return request(req);
}

async function readStored(db) {
  const tx = db.transaction(DB_STORE, "readonly");
  const store = tx.objectStore(DB_STORE);
  const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
  return keys.map((k, i) => [k, values[i]]);
}

// The page's copy of the save folder, and what was last stored of each file.
class SaveKeeper {
  constructor(db, fs) {
    this.db = db;
    this.fs = fs;
    this.stored = new Map(); // name -> bytes as last written
    this.pending = new Set(); // names changed since the last store
    this.failed = false;
  }

  load(records) {
    this.fs.mkdirTree(SAVE_DIR);
    for (const [name, bytes] of records) {
      if (typeof name !== "string" || name.includes("/") || !(bytes instanceof Uint8Array)) continue;
      this.fs.writeFile(SAVE_DIR + "/" + name, bytes);
      this.stored.set(name, bytes);
    }
  }

  changed(path) {
    if (path.startsWith(SAVE_DIR + "/")) this.pending.add(path.slice(SAVE_DIR.length + 1));
  }

  // Every file of the folder that is not stored as it is: after the opening, which may have moved
  // an unreadable save aside and started a new one.
  sweep() {
    for (const name of this.fs.readdir(SAVE_DIR)) {
      const st = this.fs.stat(SAVE_DIR + "/" + name);
      if (this.fs.isFile(st.mode) && !name.endsWith("-journal")) this.pending.add(name);
    }
  }

  // One transaction for what changed. Started at once, in the order the game committed, so that
  // a reload right after a commit finds it stored.
  flush() {
    if (this.pending.size === 0) return;
    const tx = this.db.transaction(DB_STORE, "readwrite");
    const store = tx.objectStore(DB_STORE);
    for (const name of this.pending) {
      let bytes;
      try {
        bytes = this.fs.readFile(SAVE_DIR + "/" + name);
      } catch (e) {
        continue; // gone meanwhile
      }
      const before = this.stored.get(name);
      if (before && sameBytes(before, bytes)) continue;
      store.put(bytes, name);
      this.stored.set(name, bytes);
    }
    this.pending.clear();
    tx.onerror = () => {
      if (!this.failed) notice("The browser refused to store the save: " + (tx.error || "no reason given"));
      this.failed = true;
      this.stored.clear(); // written again whole next time
    };
    if (tx.commit) tx.commit();
  }
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// ---- standalone: the game in the page --------------------------------------------------------

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement("script");
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error("cannot load " + src));
    document.head.appendChild(s);
  });
}

// Installable and offline: the manifest, and the service worker that keeps every file.
function becomeApp() {
  if (!document.querySelector('link[rel="manifest"]')) {
    const link = document.createElement("link");
    link.rel = "manifest";
    link.href = "manifest.webmanifest";
    document.head.appendChild(link);
  }
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("no offline copy:", e));
  }
  // Asked, not required: a browser that says no may clear the save under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

async function connectPage(onMessage, onLink) {
  becomeApp();
  const started = performance.now();
  await loadScript("ridgeline.js");
  let keeper = null;
  const mod = await RidgelineModule({
    onSaveFlushed: (file) => keeper && keeper.changed(file),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  const db = await openDb();
  keeper = new SaveKeeper(db, mod.FS);
  keeper.load(await readStored(db));

  const start = JSON.parse(mod.ccall("rl_start", "string", ["string"], [SAVE_FILE]));
  if (start.error) throw new Error(start.error);
  keeper.sweep();
  keeper.flush();
  if (start.notice) notice(start.notice);

  const frameMs = mod.ccall("rl_frame_seconds", "number", [], []) * 1000;
  const recent = []; // frame times in the last second
  let quit = false;
  let next = performance.now();
  const publish = () => {
    const now = performance.now();
    while (recent.length && recent[0] <= now - 1000) recent.shift();
    const text = mod.ccall("rl_message", "string", ["number"], [recent.length]);
    let msg;
    try {
      msg = JSON.parse(text);
    } catch (e) {
      return console.error("the game's state did not read:", e);
    }
    if (msg.error) return console.error(msg.error);
    onMessage(msg);
  };
  const stop = () => {
    if (quit) return;
    quit = true;
    const failed = mod.ccall("rl_stop", "string", [], []);
    keeper.changed(SAVE_FILE);
    keeper.flush();
    if (failed) notice("The save failed: " + failed);
    publish();
  };
  const tick = () => {
    if (quit) return;
    const now = performance.now();
    if (now >= next) {
      let due = Math.floor((now - next) / frameMs) + 1;
      // After a stall (a hidden page, a slow frame) pacing starts again from now.
      if (due > MOST_FRAMES_AT_ONCE) {
        due = MOST_FRAMES_AT_ONCE;
        next = now;
      }
      next += due * frameMs;
      for (let i = 0; i < due; ++i) recent.push(now);
      const asked = mod.ccall("rl_frames", "number", ["number"], [due]);
      keeper.flush();
      publish();
      if (asked) return stop();
    }
    requestAnimationFrame(tick);
  };
  // Whatever input wrote since the last frame is committed and stored before the page goes.
  const keep = () => {
    if (quit) return;
    mod.ccall("rl_commit", "string", [], []);
    keeper.flush();
  };
  window.addEventListener("pagehide", keep);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") keep();
    else next = performance.now();
  });

  sendImpl = async (input) => {
    if (quit) return "the game has stopped";
    const r = JSON.parse(mod.ccall("rl_input", "string", ["string"], [JSON.stringify(input)]));
    keeper.flush();
    if (r.status === 200) return null;
    try {
      return JSON.parse(r.body).error || `the game refused the input (${r.status})`;
    } catch (e) {
      return `the game refused the input (${r.status})`;
    }
  };
  probe.module = mod;
  probe.startupMs = performance.now() - started;
  publish();
  onLink(true);
  probe.firstFrameMs = performance.now();
  requestAnimationFrame(tick);
}

// Finds the game and hands onMessage its state messages from then on.
export async function connect(onMessage, onLink) {
  if (await servedHere()) {
    probe.mode = "server";
    return server.connect(onMessage, onLink);
  }
  probe.mode = "page";
  try {
    await connectPage(onMessage, onLink);
  } catch (e) {
    console.error(e);
    notice("The game did not start: " + (e.message || e));
  }
  return () => {};
}

// One input ({action, target, ...}); resolves to null when taken, else the reason it was not.
export function send(input) {
  return sendImpl(input);
}
