// The game in the page (the exported static site) in headless chromium:
//   snapshots  the page's module and the native build give the same states after the same steps
//              (wasm_script.json), and what a "GamePlay" frame costs in each;
//   reload     the save is there after a reload, an immediate reload (the input's write is not yet
//              committed by a frame when the page goes) and a browser restart; each check is also
//              run on a browser that never had the save (a fresh profile), where it must fail;
//   offline    after one visit the game starts with the site's server stopped (and, as the
//              control, does not in a browser that never visited);
//   touch      a touch held on the gas, in a phone's landscape screen, holds it down and rides.
// The site is served by a small static file server of this test's own (as any static host would
// serve it), which the offline part stops.
// usage: node wasm_test.js RIDGELINE SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR WORK_DIR
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [ridgeline, driver, contentDir, moduleDir, work] = process.argv.slice(2);
if (!work) {
  console.error("usage: node wasm_test.js RIDGELINE SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR WORK_DIR");
  process.exit(2);
}
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const shots = path.join(work, "screenshots");
fs.mkdirSync(shots, { recursive: true });
const temp = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeline-wasm-"));
const site = path.join(temp, "site");
const figures = {};
let failures = 0, passes = 0;
const browsers = new Set();

function log(text) {
  console.log(`[${process.uptime().toFixed(1)}s] ${text}`);
}
function pass(what) {
  ++passes;
  log(`ok: ${what}`);
}
function fail(what) {
  ++failures;
  console.error(`FAILED: ${what}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the static file server ------------------------------------------------------------------

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".json": "application/json",
                ".wasm": "application/wasm", ".png": "image/png", ".svg": "image/svg+xml",
                ".webmanifest": "application/manifest+json", ".data": "application/octet-stream" };
// A page of the test's own beside the site, to drive the module frame by frame.
const modulePage = `<!doctype html><meta charset="utf-8"><script src="ridgeline.js"></script>`;
let server = null, port = 0;

function startServer() {
  return new Promise((resolve) => {
    server = http.createServer((req, res) => {
      let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
      if (p === "/module-test.html") {
        res.writeHead(200, { "Content-Type": "text/html" });
        return res.end(modulePage);
      }
      if (p.endsWith("/")) p += "index.html";
      const file = path.join(site, path.normalize(p));
      if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        return res.end("not found");
      }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      fs.createReadStream(file).pipe(res);
    });
    server.keepAliveTimeout = 500;
    server.listen(port, "127.0.0.1", () => {
      port = server.address().port;
      resolve(`http://127.0.0.1:${port}/`);
    });
  });
}
function stopServer() {
  return new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
}

// ---- the browser -------------------------------------------------------------------------------

async function launch(profile, device) {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio"],
  });
  browsers.add(browser);
  return browser;
}
async function close(browser) {
  browsers.delete(browser);
  await browser.close().catch(() => {});
}
function profile(name) {
  return fs.mkdtempSync(path.join(temp, `profile-${name}-`));
}

// Opens the site's page and waits for the game's first state.
async function openGame(browser, url, device) {
  const page = await browser.newPage();
  if (device) await page.emulate(device);
  else await page.setViewport({ width: 1280, height: 800 });
  page.on("pageerror", (e) => fail(`the page threw: ${e}`));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.ridgeline && ridgeline.state.head, { timeout: 30000 });
  return page;
}

// The page keeps the game's state whole (window.ridgeline.state: head and ui) from the messages.
const scene = (page) => page.evaluate(() => ridgeline.state.head.scene);
// Through the page's own input path; resolves to {ok, error}.
const send = (page, input) =>
  page.evaluate(async (i) => {
    const { send } = await import("./transport.js");
    const why = await send(i);
    return { ok: !why, error: why };
  }, input);
async function until(page, fn, arg, what, timeout = 15000) {
  await page.waitForFunction(fn, { timeout }, arg).catch(() => {
    throw new Error(`${what} did not happen within ${timeout / 1000} s`);
  });
}
const uiItem = (page, p) =>
  page.evaluate((p) => (ridgeline.state.ui || []).find((i) => i.path === p) || null, p);

// ---- the steps and checks ----------------------------------------------------------------------

const SETTINGS = "MenuCanvas/SettingsPanel";
const STEERING = `${SETTINGS}/Sensitivity`;

async function pastConsent(page) {
  if ((await scene(page)) === "Consent") {
    const r = await send(page, { action: "press", target: "ConsentCanvas/Consent/ConsentDialog/Yes" });
    if (!r.ok) throw new Error(`consent: ${r.error}`);
  }
  await until(page, () => ridgeline.state.head.scene === "MainMenu" &&
    ridgeline.state.ui.some((i) => i.path === "MenuCanvas/MainPanel/Settings" && i.clickable),
    null, "the main menu");
}

async function openSettings(page) {
  const r = await send(page, { action: "press", target: "MenuCanvas/MainPanel/Settings" });
  if (!r.ok) throw new Error(`settings: ${r.error}`);
  await until(page, (p) => ridgeline.state.ui.some((i) => i.path === p), STEERING, "the settings panel");
}

// The stored steering sensitivity as the settings panel shows it, or null when the game starts
// from nothing (the consent dialog: no save).
async function storedSteering(page) {
  if ((await scene(page)) === "Consent") return null;
  await pastConsent(page);
  await openSettings(page);
  const v = (await uiItem(page, STEERING)).value;
  await send(page, { action: "press", target: `${SETTINGS}/Close` });
  return v;
}

async function setSteering(page, value, { thenReload = false } = {}) {
  await pastConsent(page);
  await openSettings(page);
  // The slide and the reload in one go: no frame runs between them, so only the page's going
  // (pagehide) can commit and store the write.
  const r = await page.evaluate(async (t, v, reload) => {
    window.beforeReload = true;
    const { send } = await import("./transport.js");
    const why = await send({ action: "slide", target: t, value: v });
    if (reload) location.reload();
    return { ok: !why, error: why };
  }, STEERING, value, thenReload).catch((e) => {
    // The page went before the answer came back: the reload it was asked for.
    if (thenReload && /context|navigat|Target closed/i.test(e.message)) return { ok: true };
    throw e;
  });
  if (!r.ok) throw new Error(`slide: ${r.error}`);
  if (thenReload) {
    await until(page, () => !window.beforeReload && window.ridgeline && ridgeline.state.head, null,
                "the game after the immediate reload", 30000);
  }
}

// A save check and its control: the check must hold on the browser that kept the save, and fail on
// one that never had it.
async function checkSaved(what, page, want, controlPage) {
  const got = await storedSteering(page);
  if (got === want) pass(`${what}: the steering sensitivity ${want} is still stored`);
  else fail(`${what}: the stored steering sensitivity is ${got}, not ${want}`);
  const control = await storedSteering(controlPage);
  if (control !== want) pass(`${what}, control: a browser without the save reads ${control}, so the check would catch a lost save`);
  else fail(`${what}, control: a browser without the save also reads ${want}: the check proves nothing`);
}

// JSON with every object's keys in order: the two sides may build objects in different orders.
function canonical(v) {
  if (Array.isArray(v)) return `[${v.map(canonical).join(",")}]`;
  if (v && typeof v === "object")
    return `{${Object.keys(v).sort().map((k) => `${JSON.stringify(k)}:${canonical(v[k])}`).join(",")}}`;
  return JSON.stringify(v);
}

async function snapshots(url) {
  const script = path.join(__dirname, "wasm_script.json");
  const { steps } = JSON.parse(fs.readFileSync(script, "utf8"));
  // The native save in memory too, where there is a memory file system: the page's is, and a disk's
  // flush is no part of a frame's cost.
  const shm = fs.existsSync("/dev/shm") ? fs.mkdtempSync("/dev/shm/ridgeline-") : temp;
  const native = JSON.parse(execFileSync(driver, [contentDir, script, path.join(shm, "native.db")],
                                         { maxBuffer: 1 << 28 }).toString());
  if (shm !== temp) fs.rmSync(shm, { recursive: true, force: true });
  const browser = await launch(profile("module"));
  const page = await browser.newPage();
  page.on("pageerror", (e) => fail(`the module page threw: ${e}`));
  await page.goto(url + "module-test.html", { waitUntil: "load" });
  const inPage = await page.evaluate(async (steps) => {
    const mod = await RidgelineModule({ print() {}, printErr() {} });
    const out = { replies: [], snapshots: [] };
    let timedMs = 0, timedFrames = 0;
    // The states of the first run; the cost of the last's. The browser compiles a function with its
    // optimising compiler only once it has run a while, and a player rides for minutes: with one run
    // before the timed one, about a third of the frame was still baseline code (wasm_speed.js).
    const last = 8;
    for (let run = 0; run <= last; ++run) {
      const start = JSON.parse(mod.ccall("rl_start", "string", ["string"], [run ? `/save/again${run}.db` : "/save/save.db"]));
      if (start.error) return { error: start.error };
      for (const step of steps) {
        if (step.frames !== undefined) {
          const t0 = performance.now();
          mod.ccall("rl_frames", "number", ["number"], [step.frames]);
          if (run === last && step.timed) timedMs += performance.now() - t0, timedFrames += step.frames;
          if (run) continue;
        } else {
          const r = JSON.parse(mod.ccall("rl_input", "string", ["string"], [JSON.stringify(step.input)]));
          if (run) continue;
          out.replies.push({ status: r.status, body: JSON.parse(r.body) });
        }
        out.snapshots.push(JSON.parse(mod.ccall("rl_state", "string", ["number"], [0])));
      }
      mod.ccall("rl_stop", "string", [], []);
    }
    out.usPerFrame = (timedMs * 1000) / timedFrames;
    return out;
  }, steps);
  await close(browser);
  if (inPage.error) throw new Error(`the module did not start: ${inPage.error}`);
  let same = true;
  for (let i = 0; i < steps.length && same; ++i) {
    const a = canonical(native.snapshots[i]), b = canonical(inPage.snapshots[i]);
    if (a !== b) {
      same = false;
      let at = 0;
      while (a[at] === b[at]) ++at;
      fail(`snapshots: after step ${i + 1} (${JSON.stringify(steps[i])}) the page and native differ at ` +
           `character ${at}:\n  native: …${a.slice(Math.max(0, at - 80), at + 80)}\n  page:   …${b.slice(Math.max(0, at - 80), at + 80)}`);
    }
  }
  if (canonical(native.replies) !== canonical(inPage.replies)) {
    same = false;
    fail(`snapshots: the replies differ:\n  native: ${JSON.stringify(native.replies)}\n  page:   ${JSON.stringify(inPage.replies)}`);
  }
  const last = native.snapshots[native.snapshots.length - 1];
  if (!native.snapshots.some((s) => s.scene === "GamePlay" && /[1-9]\d* km\/h/.test(s.hud.status)))
    fail("snapshots: the script never rode in a level, so the comparison covers no riding");
  if (same) pass(`snapshots: the page and native agree on all ${steps.length} states (the last in ${last.scene}) and replies`);
  figures.gameplayUsPage = +inPage.usPerFrame.toFixed(1);
  figures.gameplayUsNative = +native.usPerFrame.toFixed(1);
  figures.gameplayRatio = +(inPage.usPerFrame / native.usPerFrame).toFixed(2);
  log(`a GamePlay frame riding: ${figures.gameplayUsPage} us in the page, ${figures.gameplayUsNative} us native`);
}

async function saves(url) {
  const kept = profile("kept");
  let browser = await launch(kept);
  const controls = await launch(profile("control"));
  let page = await openGame(browser, url);
  figures.firstFrameMs = Math.round(await page.evaluate(() => RidgelineTransport.firstFrameMs));
  figures.startupMs = Math.round(await page.evaluate(() => RidgelineTransport.startupMs));
  if ((await page.evaluate(() => RidgelineTransport.mode)) !== "page") fail("the static site did not run the game in the page");
  await page.screenshot({ path: path.join(shots, "page-consent.png") });

  // A reload a while after the change.
  await setSteering(page, 1.5);
  await sleep(1000);
  await page.reload({ waitUntil: "load" });
  await until(page, () => window.ridgeline && ridgeline.state.head, null, "the game after the reload", 30000);
  let control = await openGame(controls, url);
  await checkSaved("reload", page, 1.5, control);
  await control.close();

  // A reload at once: the slide's write is stored when the page goes.
  await setSteering(page, 0.5, { thenReload: true });
  control = await openGame(controls, url);
  await checkSaved("immediate reload", page, 0.5, control);
  await control.close();
  await page.screenshot({ path: path.join(shots, "page-menu.png") });

  // The browser closed and started again on the same profile.
  await setSteering(page, 1.75);
  await sleep(300);
  await close(browser);
  browser = await launch(kept);
  page = await openGame(browser, url);
  control = await openGame(controls, url);
  await checkSaved("browser restart", page, 1.75, control);
  await control.close();
  await close(controls);

  // The offline copy: the service worker has the whole site once it controls a page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: "load" });
  await until(page, () => navigator.serviceWorker.controller && window.ridgeline && ridgeline.state.head, null,
              "the service worker", 30000);
  await page.close();
  await stopServer();
  log("the site's server is stopped");
  const offline = await openGame(browser, url).then((p) => p, (e) => { fail(`offline: ${e.message}`); return null; });
  if (offline) {
    const s = await scene(offline);
    const steering = await storedSteering(offline);
    if (s && steering === 1.75) pass(`offline: the game started in ${s} with the server stopped, its save there`);
    else fail(`offline: scene ${s}, steering ${steering}`);
    await offline.screenshot({ path: path.join(shots, "page-offline.png") });
  }
  await close(browser);
  const fresh = await launch(profile("never"));
  const p = await fresh.newPage();
  const reached = await p.goto(url).then(() => true, () => false);
  if (!reached) pass("offline, control: a browser that never visited cannot open the site with the server stopped");
  else fail("offline, control: the site opened with its server stopped in a browser that never visited");
  await close(fresh);
}

async function touch(url) {
  const device = puppeteer.KnownDevices["Pixel 5 landscape"];
  const browser = await launch(profile("phone"));
  const page = await openGame(browser, url, device);
  await pastConsent(page);
  for (const t of ["MenuCanvas/MainPanel/Play", "MenuCanvas/ModeSelection/Career",
                   "MenuCanvas/CareerList/Levels/Career1", "MenuCanvas/CareerList/SelectLevel",
                   "MenuCanvas/Garage/Select"]) {
    await until(page, (t) => ridgeline.state.ui.some((i) => i.path === t && i.clickable), t, t, 30000);
    const r = await send(page, { action: "press", target: t });
    if (!r.ok) throw new Error(`${t}: ${r.error}`);
  }
  const ok = "HUD/MissionBox/MissionOK";
  await until(page, (t) => ridgeline.state.ui.some((i) => i.path === t && i.clickable), ok, "the mission box", 30000);
  await send(page, { action: "press", target: ok });
  // The gas as the page shows it: a held control whose name says so.
  await until(page, () => ridgeline.state.ui.some((i) => (i.held || i.kind === "hold") && /gas|race|accel/i.test(i.name)),
              null, "the gas pedal", 30000);
  const gas = await page.evaluate(() =>
    ridgeline.state.ui.find((i) => (i.held || i.kind === "hold") && /gas|race|accel/i.test(i.name)).path);
  const el = await page.waitForSelector(`[data-path="${gas}"]`, { visible: true, timeout: 10000 });
  await el.evaluate((e) => e.scrollIntoView({ block: "center" }));
  await sleep(300);
  const box = await el.boundingBox();
  const speed = () => page.evaluate(() => {
    const m = /(\d+) km\/h/.exec(ridgeline.state.head.hud.status || "");
    return m ? Number(m[1]) : 0;
  });
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  log(`touching ${gas}`);
  // Through the countdown, then riding.
  await sleep(6000);
  const held = await uiItem(page, gas);
  const riding = await speed();
  await page.screenshot({ path: path.join(shots, "phone-gas.png") });
  await page.touchscreen.touchEnd();
  await sleep(300);
  const after = await uiItem(page, gas);
  if (held && held.down && riding > 10) pass(`touch: the gas held down by a touch rides at ${riding} km/h`);
  else fail(`touch: the gas ${held && held.down ? "was" : "was not"} down, the rider at ${riding} km/h`);
  if (after && !after.down) pass("touch: lifting the finger lets the gas go");
  else fail("touch: the gas stayed down after the finger lifted");
  await close(browser);
}

async function main() {
  execFileSync(ridgeline, ["export-web", site, "--content", contentDir, "--module", moduleDir], { stdio: "inherit" });
  for (const f of ["ridgeline.wasm", "ridgeline.data", "ridgeline.js"])
    figures[`${f}Gzip`] = require("zlib").gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const url = await startServer();
  log(`the site at ${url}`);
  for (const [name, part] of [["snapshots", snapshots], ["saves", saves]]) {
    try {
      await part(url);
    } catch (e) {
      fail(`${name}: ${e.message}`);
    }
  }
  if (!server.listening) await startServer();
  try {
    await touch(url);
  } catch (e) {
    fail(`touch: ${e.message}`);
  }
  log(`figures ${JSON.stringify(figures)}`);
}

setTimeout(() => { fail("the test took longer than 200 s"); finish(); }, 200000).unref();
async function finish() {
  for (const b of [...browsers]) await close(b);
  if (server && server.listening) await stopServer();
  fs.rmSync(temp, { recursive: true, force: true });
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures || !passes ? 1 : 0);
}
main().then(finish, (e) => { fail(e.message); finish(); });
