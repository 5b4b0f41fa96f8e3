// How the page reaches the game. Served by `ridgeline serve`, the game runs in the server and the
// page talks to it over HTTP (GET state, the events stream, POST input). Opened from a static copy
// (`ridgeline export-web`), there is no server: the game itself runs in the page as WebAssembly,
// the same snapshot and input code behind the same JSON, and its save is kept in IndexedDB. The page
// finds out which by asking for the state: only the server answers with the game's JSON.
//
//   const link = await RidgelineTransport.connect({ state(snapshot), link(up, text), notice(text) });
//   link.mode                          // "server" or "page"
//   const r = await RidgelineTransport.send({ action: "press", target: "..." });  // {ok, status, body}
"use strict";

(function () {
  const SAVE_DIR = "/save";
  const SAVE_FILE = SAVE_DIR + "/save.db";
  const DB_NAME = "ridgeline";
  const DB_STORE = "files";
  // Frames a page may run at once to catch up with the clock: more after a stall only replays time
  // the player did not see.
  const MOST_FRAMES_AT_ONCE = 8;

  let handlers = { state() {}, link() {}, notice() {} };
  let mode = null;
  let sendImpl = async () => ({ ok: false, status: 503, body: { error: "the game is not connected" } });

  // ---- served: the game in `ridgeline serve` ---------------------------------------------------

  async function askServer() {
    try {
      const res = await fetch("state", { cache: "no-store" });
      if (!res.ok || !(res.headers.get("Content-Type") || "").startsWith("application/json")) return null;
      const snapshot = await res.json();
      return snapshot && typeof snapshot.scene === "string" ? snapshot : null;
    } catch (e) {
      return null;
    }
  }

  function connectServer(first) {
    handlers.state(first);
    const events = new EventSource("events");
    events.onopen = () => handlers.link(true, "");
    events.onmessage = (ev) => {
      try {
        handlers.state(JSON.parse(ev.data));
      } catch (e) {
        console.error(e);
      }
    };
    events.onerror = () => handlers.link(false, "reconnecting…");
    sendImpl = async (input) => {
      try {
        const res = await fetch("input", {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify(input),
        });
        const body = await res.json().catch(() => ({}));
        return { ok: res.ok, status: res.status, body };
      } catch (e) {
        return { ok: false, status: 0, body: { error: "the game is not reachable" } };
      }
    };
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
        if (!this.failed) handlers.notice("The browser refused to store the save: " + (tx.error || "no reason given"));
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

  async function connectPage() {
    handlers.link(false, "loading the game…");
    becomeApp();
    await loadScript("ridgeline.js");
    let keeper = null;
    const started = performance.now();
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
    if (start.notice) handlers.notice(start.notice);

    const frameMs = mod.ccall("rl_frame_seconds", "number", [], []) * 1000;
    const recent = []; // frame times in the last second
    let quit = false;
    let next = performance.now();
    const publish = () => {
      const now = performance.now();
      while (recent.length && recent[0] <= now - 1000) recent.shift();
      const snapshot = JSON.parse(mod.ccall("rl_state", "string", ["number"], [recent.length]));
      if (!snapshot.error) handlers.state(snapshot);
    };
    const stop = (why) => {
      if (quit) return;
      quit = true;
      const failed = mod.ccall("rl_stop", "string", [], []);
      keeper.changed(SAVE_FILE);
      keeper.flush();
      handlers.link(false, failed ? "the save failed: " + failed : why);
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
        if (asked) return stop("the game quit");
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
      if (quit) return { ok: false, status: 503, body: { error: "the game has stopped" } };
      const r = JSON.parse(mod.ccall("rl_input", "string", ["string"], [JSON.stringify(input)]));
      keeper.flush();
      let body = {};
      try {
        body = JSON.parse(r.body);
      } catch (e) {}
      return { ok: r.status === 200, status: r.status, body };
    };
    RidgelineTransport.startupMs = performance.now() - started;
    publish();
    handlers.link(true, "");
    RidgelineTransport.firstFrameMs = performance.now();
    requestAnimationFrame(tick);
    // For tests and measurement: the module itself.
    RidgelineTransport.module = mod;
  }

  const RidgelineTransport = {
    latest: null, // the last state handed on
    get mode() {
      return mode;
    },
    // Finds the game, hands the first state to handlers.state, and keeps handing it states.
    async connect(h) {
      const given = Object.assign({ state() {}, link() {}, notice() {} }, h);
      handlers = Object.assign({}, given, {
        state(snapshot) {
          RidgelineTransport.latest = snapshot;
          given.state(snapshot);
        },
      });
      const first = await askServer();
      if (first) {
        mode = "server";
        connectServer(first);
      } else {
        mode = "page";
        try {
          await connectPage();
        } catch (e) {
          console.error(e);
          handlers.link(false, "the game did not start: " + (e.message || e));
          handlers.notice("The game did not start: " + (e.message || e));
        }
      }
      return { mode };
    },
    // One input, as POST /input takes it; resolves to {ok, status, body}.
    send(input) {
      return sendImpl(input);
    },
  };
  globalThis.RidgelineTransport = RidgelineTransport;
})();
