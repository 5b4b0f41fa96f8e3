// Plays the served game in headless chromium as a person would, at a desktop's 1280x720 and a
// phone's 844x390: consent, the menu, a career level from the garage, the gas key held until the
// level-complete panel shows, then the hangar and a flight, and the highway. On every screen: no
// object's name shows unless it is that widget's own text, and every visible button lies inside the
// window, uncovered. During the ride the 3D view is drawn, changes as the vehicle moves, and shows
// the player's vehicle. Screenshots of each screen are kept under WORK_DIR/screenshots, and the
// page's frames a second during the ride are printed.
// usage: node play_test.js RIDGELINE CONTENT_DIR WORK_DIR   (NODE_PATH finds puppeteer-core)
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [ridgeline, contentDir, work] = process.argv.slice(2);
if (!ridgeline || !contentDir || !work) {
  console.error("usage: node play_test.js RIDGELINE CONTENT_DIR WORK_DIR");
  process.exit(2);
}
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const shots = path.join(work, "screenshots");
fs.mkdirSync(shots, { recursive: true });
const saveDir = fs.mkdtempSync(path.join(work, "save-"));
// A profile of its own each run: a run killed midway leaves a lock in its profile that would stop
// the next chromium.
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), "ridgeline-chromium-"));

const DESKTOP = { width: 1280, height: 720 };
// Switching to a mobile emulation reloads the page, which would let go of the held gas: the
// phone's size is checked as a window of that size.
const PHONE = { width: 844, height: 390 };

let server = null;
let serverOut = "";
let browser = null;
let page = null;

function log(text) {
  console.log(`[${(process.uptime()).toFixed(1)}s] ${text}`);
}

async function finish(code, why) {
  if (why) console.error(`FAILED: ${why}`);
  if (code && page) {
    await page.screenshot({ path: path.join(shots, "failure.png") }).catch(() => {});
    const ui = await page.$eval("#stage", (el) => el.innerText).catch(() => "");
    console.error(`the page showed:\n${ui}`);
  }
  if (browser) await browser.close().catch(() => {});
  if (server && server.exitCode === null) {
    const exited = new Promise((resolve) => server.once("exit", resolve));
    server.kill("SIGTERM");
    const status = await Promise.race([exited, new Promise((r) => setTimeout(() => r("timeout"), 15000))]);
    if (status === "timeout") {
      server.kill("SIGKILL");
      if (!code) { code = 1; console.error("FAILED: the server did not stop within 15 s of SIGTERM"); }
    } else if (status !== 0 && !code) {
      code = 1;
      console.error(`FAILED: the server exited with ${status}`);
    } else if (!code && !/Saved to /.test(serverOut)) {
      code = 1;
      console.error("FAILED: the server did not say it saved");
    }
  }
  if (code) console.error(`server output:\n${serverOut}`);
  fs.rmSync(saveDir, { recursive: true, force: true });
  fs.rmSync(profileDir, { recursive: true, force: true });
  process.exit(code);
}

// The whole test is bounded, whatever hangs.
setTimeout(() => finish(1, "the test took longer than 220 s"), 220000).unref();

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(ridgeline, ["serve", "--port", "0", "--fresh", "--save", path.join(saveDir, "save.db"),
                               "--content", contentDir], { stdio: ["ignore", "pipe", "pipe"] });
    const timer = setTimeout(() => reject(new Error("the server printed no address within 30 s")), 30000);
    const take = (chunk) => {
      serverOut += chunk.toString();
      const m = serverOut.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) { clearTimeout(timer); resolve(m[0]); }
    };
    server.stdout.on("data", take);
    server.stderr.on("data", take);
    server.on("exit", (status) => { clearTimeout(timer); reject(new Error(`the server exited with ${status}`)); });
  });
}

const sel = (p) => `[data-path="${p}"]`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Clicks the widget once it shows and takes input. The page rebuilds its widgets when the screen
// changes, so a click that lands on a widget just replaced is tried again.
async function click(p, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const el = await page.$(`${sel(p)}:not([disabled])`);
    if (el) {
      const done = await el.evaluate((e) => { if (!e.isConnected) return false; e.click(); return true; })
        .catch(() => false);
      if (done) { log(`clicked ${p}`); return; }
    }
    if (Date.now() > until) throw new Error(`${p} did not show as clickable within ${timeout / 1000} s`);
    await sleep(50);
  }
}

async function waitFor(p, timeout) {
  await page.waitForSelector(sel(p), { timeout }).catch(() => {
    throw new Error(`${p} did not show within ${timeout / 1000} s`);
  });
  log(`saw ${p}`);
}

async function scene() {
  return page.evaluate(() => window.ridgeline.state.head && window.ridgeline.state.head.scene);
}

// Presses the screen's main action (the one big button) until the scene is `name`.
async function mainActionUntil(name, timeout = 30000) {
  const until = Date.now() + timeout;
  while ((await scene()) !== name) {
    if (Date.now() > until) throw new Error(`pressing the main action did not lead to ${name}`);
    await page.evaluate(() => {
      const b = document.querySelector("#stage .btn.primary:not([disabled])");
      if (b) b.click();
    });
    await sleep(600);
  }
  log(`in ${name}`);
}

// Clicks the first enabled button whose label matches, as a player reading the screen would.
async function clickLabel(re, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const done = await page.evaluate((src) => {
      const r = new RegExp(src, "i");
      for (const b of document.querySelectorAll("#stage button:not([disabled])"))
        if (r.test(b.innerText.trim())) { b.click(); return b.innerText.trim(); }
      return null;
    }, re.source);
    if (done) { log(`clicked the button ${JSON.stringify(done)}`); return; }
    if (Date.now() > until) throw new Error(`no button reading ${re} within ${timeout / 1000} s`);
    await sleep(100);
  }
}

// What a player sees on this screen, checked: no object name shows as text unless it is that
// widget's own text, and every visible button lies in the window and is the thing under its centre.
async function checkScreen(what) {
  const faults = await page.evaluate(() => {
    const out = [];
    const ui = window.ridgeline.state.ui;
    const labels = new Set(ui.map((i) => (i.label || "").trim()).filter(Boolean));
    const names = new Set(ui.map((i) => i.name).filter((n) => !labels.has(n)));
    const visible = (el) => {
      for (let e = el; e && e !== document.body; e = e.parentElement) {
        const s = getComputedStyle(e);
        if (s.display === "none" || s.visibility === "hidden" || Number(s.opacity) === 0) return false;
      }
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    };
    const walker = document.createTreeWalker(document.getElementById("stage"), NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const t = n.textContent.trim();
      if (t && names.has(t) && visible(n.parentElement)) out.push(`the object name "${t}" shows`);
    }
    const W = window.innerWidth, H = window.innerHeight;
    for (const b of document.querySelectorAll("#stage button")) {
      if (!visible(b)) continue;
      const r = b.getBoundingClientRect();
      const label = b.innerText.trim() || b.getAttribute("aria-label") || b.dataset.path;
      if (r.left < -1 || r.top < -1 || r.right > W + 1 || r.bottom > H + 1) {
        out.push(`button ${label} lies outside the window (${Math.round(r.left)},${Math.round(r.top)} - ` +
                 `${Math.round(r.right)},${Math.round(r.bottom)})`);
        continue;
      }
      const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      const hit = document.elementFromPoint(x, y);
      if (!hit || !(hit === b || b.contains(hit))) out.push(`button ${label} is covered by ${hit && (hit.dataset.path || hit.className)}`);
    }
    return out;
  });
  if (faults.length) throw new Error(`${what}: ${faults.join("; ")}`);
  log(`${what}: no object names shown, every button on screen and uncovered`);
}

async function shot(name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// A small copy of the 3D view's pixels: how many differ from the first, and a checksum.
async function viewSample() {
  return page.evaluate(() => {
    const src = document.getElementById("world");
    const c = document.createElement("canvas");
    c.width = 64; c.height = 36;
    const x = c.getContext("2d");
    x.drawImage(src, 0, 0, 64, 36);
    const d = x.getImageData(0, 0, 64, 36).data;
    let differ = 0, sum = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) differ++;
      sum = (sum * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) >>> 0;
    }
    return { differ, sum };
  });
}

async function main() {
  const url = await startServer();
  log(`server at ${url}`);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profileDir,
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  page = await browser.newPage();
  await page.setViewport(DESKTOP);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: "domcontentloaded" });

  await waitFor("ConsentCanvas/Consent/ConsentDialog/Yes", 20000);
  await checkScreen("consent at 1280x720");
  await click("ConsentCanvas/Consent/ConsentDialog/Yes");
  await waitFor("MenuCanvas/MainPanel/Play", 20000);
  await sleep(800);
  for (const [size, name] of [[PHONE, "844x390"], [DESKTOP, "1280x720"]]) {
    await page.setViewport(size);
    await sleep(400);
    await checkScreen(`menu at ${name}`);
    await shot(`menu-${name}`);
  }
  await click("MenuCanvas/MainPanel/Play");
  await click("MenuCanvas/ModeSelection/Career");
  await click("MenuCanvas/CareerList/Levels/Career1");
  await click("MenuCanvas/CareerList/SelectLevel");
  // The garage: a look at the next vehicle, back to the first, and ride it.
  await click("MenuCanvas/Garage/Next");
  await page.waitForFunction(() => /Garage: .*\(2 of/.test(document.getElementById("status").textContent),
                             { timeout: 10000 });
  await click("MenuCanvas/Garage/Previous");
  await page.waitForFunction(() => /Garage: .*\(1 of/.test(document.getElementById("status").textContent),
                             { timeout: 10000 });
  await sleep(500);
  await checkScreen("garage at 1280x720");
  await shot("garage");
  await click("MenuCanvas/Garage/Select");

  // The level: the mission box's OK once the mission is typed, then the gas through the countdown.
  await click("HUD/MissionBox/MissionOK", 30000);
  await page.keyboard.down("ArrowUp");
  log("holding the gas key");
  await page.waitForFunction(() => {
    const s = document.getElementById("status").textContent;
    return /km\/h/.test(s) && !/\| 0 km\/h/.test(s);
  }, { timeout: 30000 }).catch(() => { throw new Error("the vehicle did not move within 30 s of the gas"); });
  await sleep(800);
  const a = await viewSample();
  if (a.differ < 100) throw new Error(`the 3D view is blank while riding (${a.differ} of 2304 pixels differ)`);
  const fps0 = await page.evaluate(() => window.ridgeline.figures.frames);
  const t0 = Date.now();
  await sleep(1500);
  const b = await viewSample();
  const frames = (await page.evaluate(() => window.ridgeline.figures.frames)) - fps0;
  const fps = (frames * 1000) / (Date.now() - t0);
  if (a.sum === b.sum) throw new Error("the 3D view did not change while the vehicle moved");
  const at = await page.evaluate(() => window.ridgeline.playerOnScreen());
  if (!at || at.x < 0 || at.y < 0 || at.x > DESKTOP.width || at.y > DESKTOP.height)
    throw new Error(`the player's vehicle is not on screen during the ride (${JSON.stringify(at)})`);
  const calls = await page.evaluate(() => window.ridgeline.figures.drawCalls);
  log(`riding: the page draws ${fps.toFixed(1)} frames a second at 1280x720, ${calls} draw calls; ` +
      `the vehicle on screen at ${Math.round(at.x)},${Math.round(at.y)}`);
  if (calls >= 200) throw new Error(`${calls} draw calls a frame`);
  await checkScreen("riding at 1280x720");
  await shot("riding");
  await page.setViewport(PHONE);
  await sleep(600);
  await checkScreen("riding at 844x390");
  await shot("riding-844x390");
  await page.setViewport(DESKTOP);

  await waitFor("Panels/WinDialouge/Title", 90000);
  await page.keyboard.up("ArrowUp");
  const title = await page.$eval(sel("Panels/WinDialouge/Title"), (e) => e.innerText);
  if (!/LEVEL COMPLETE/.test(title)) throw new Error(`the panel's title reads ${JSON.stringify(title)}`);
  await sleep(1500);
  await checkScreen("level complete at 1280x720");
  await shot("level-complete");
  await page.setViewport(PHONE);
  await sleep(500);
  await checkScreen("level complete at 844x390");
  await shot("level-complete-844x390");

  // The hangar and a flight, at the phone's size.
  await click("Panels/WinDialouge/Home");
  await click("MenuCanvas/MainPanel/Hangar", 30000);
  await sleep(800);
  await checkScreen("hangar at 844x390");
  await shot("hangar");
  await click("MenuCanvas/Hangar/Select");
  await mainActionUntil("GamePlayFly");
  await clickLabel(/^fly$/);
  await page.keyboard.down("ArrowUp");
  await sleep(4000);
  await checkScreen("flying at 844x390");
  await shot("flying");
  await page.keyboard.up("ArrowUp");
  // Back to the menu through the pause dialog.
  await page.keyboard.press("Escape");
  await clickLabel(/^(home|menu|main menu|quit|exit)$/);
  for (let i = 0; i < 100 && (await scene()) !== "MainMenu"; ++i) await sleep(100);

  // The highway: a mission driven for a few seconds.
  await click("MenuCanvas/MainPanel/Play", 30000);
  await click("MenuCanvas/ModeSelection/Highway");
  await mainActionUntil("HighWaySunny");
  await clickLabel(/^go$/);
  await page.keyboard.down("ArrowUp");
  await sleep(5000);
  await checkScreen("highway at 844x390");
  await shot("highway");
  await page.keyboard.up("ArrowUp");
  if (errors.length) throw new Error(`the page threw: ${errors.join("; ")}`);
  log(`screenshots in ${shots}`);
}

main().then(() => finish(0), (e) => finish(1, e.message));
