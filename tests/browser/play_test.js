// Plays the served game in headless chromium as a person would, in three parts, each against a
// server of its own:
//   desktop  a fresh save at a desktop's 1280x720 and a phone's 844x390 window: consent, the menu, a
//            career level from the garage, the gas key held until the level-complete panel shows,
//            then the hangar and a flight, and the highway;
//   race     a save that has the multiplayer open (prepared with the terminal game): the easy race
//            from the line-up, the gas held while the cars run;
//   phone    a fresh save on an emulated phone (touch, a mobile viewport, two device pixels a CSS
//            pixel): consent and the menu tapped, a career ride on the on-screen gas held by a
//            finger, and the phone held upright, which asks to be turned.
// On every screen: no object's name shows unless it is that widget's own text, and every visible
// button lies inside the window, uncovered; a screen at fault is kept as fault-*.png and the play
// goes on, so that the test fails at its end naming every screen at fault. During a ride the 3D
// view is drawn and changes as the vehicle moves. Screenshots of each screen are kept under
// WORK_DIR/screenshots, and the page's frames a second during the career ride are printed.
// usage: node play_test.js RIDGELINE CONTENT_DIR WORK_DIR   (NODE_PATH finds puppeteer-core;
//        PLAY_TEST_PARTS=race,phone plays only those parts)
"use strict";

const { spawn, spawnSync } = require("child_process");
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
// Switching to a mobile emulation reloads the page, which would let go of the held gas: in the
// desktop and race parts the phone's size is checked as a window of that size, and the phone part
// emulates the phone from the start.
const PHONE = { width: 844, height: 390 };
const MOBILE = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const MOBILE_UPRIGHT = { ...MOBILE, width: 390, height: 844 };

// The running server ({proc, out}), the browser, and the page the helpers below act on.
let server = null;
let browser = null;
let page = null;

function log(text) {
  console.log(`[${(process.uptime()).toFixed(1)}s] ${text}`);
}

// Stops the server and checks that it stopped on SIGTERM and saved; a fault is returned.
async function stopServer() {
  const srv = server;
  server = null;
  if (!srv || srv.proc.exitCode !== null) return srv && srv.proc.exitCode ? `the server exited with ${srv.proc.exitCode}` : null;
  const exited = new Promise((resolve) => srv.proc.once("exit", resolve));
  srv.proc.kill("SIGTERM");
  const status = await Promise.race([exited, new Promise((r) => setTimeout(() => r("timeout"), 15000))]);
  if (status === "timeout") {
    srv.proc.kill("SIGKILL");
    return "the server did not stop within 15 s of SIGTERM";
  }
  if (status !== 0) return `the server exited with ${status}`;
  if (!/Saved to /.test(srv.out)) return "the server did not say it saved";
  return null;
}

async function finish(code, why) {
  if (why) console.error(`FAILED: ${why}`);
  if (code && page) {
    await page.screenshot({ path: path.join(shots, "failure.png") }).catch(() => {});
    const ui = await page.$eval("#stage", (el) => el.innerText).catch(() => "");
    console.error(`the page showed:\n${ui}`);
  }
  if (browser) await browser.close().catch(() => {});
  const out = server ? server.out : "";
  const fault = await stopServer();
  if (fault && !code) {
    code = 1;
    console.error(`FAILED: ${fault}`);
  }
  if (code) console.error(`server output:\n${out}`);
  fs.rmSync(saveDir, { recursive: true, force: true });
  fs.rmSync(profileDir, { recursive: true, force: true });
  process.exit(code);
}

// The whole test is bounded, whatever hangs.
setTimeout(() => finish(1, "the test took longer than 300 s"), 300000).unref();

// Serves the game from the save at `save` (a fresh one when `fresh`); resolves to the page's address.
function startServer(save, fresh) {
  return new Promise((resolve, reject) => {
    const args = ["serve", "--port", "0", ...(fresh ? ["--fresh"] : []), "--save", save, "--content", contentDir];
    const srv = { proc: spawn(ridgeline, args, { stdio: ["ignore", "pipe", "pipe"] }), out: "" };
    server = srv;
    const timer = setTimeout(() => reject(new Error("the server printed no address within 30 s")), 30000);
    const take = (chunk) => {
      srv.out += chunk.toString();
      const m = srv.out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) { clearTimeout(timer); resolve(m[0]); }
    };
    srv.proc.stdout.on("data", take);
    srv.proc.stderr.on("data", take);
    srv.proc.on("exit", (status) => { clearTimeout(timer); reject(new Error(`the server exited with ${status}`)); });
  });
}

// Ends a part: its page closed, its server stopped and checked.
async function endPart(what) {
  if (page) await page.close().catch(() => {});
  page = null;
  const out = server ? server.out : "";
  const fault = await stopServer();
  if (fault) throw new Error(`${what}: ${fault}\nserver output:\n${out}`);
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

// The screens that failed their check, each with its faults.
const screenFaults = [];

// What a player sees on this screen, checked: no object name shows as text unless it is that
// widget's own text, and every visible button lies in the window and is the thing under its centre.
// Where something is drawn over the whole game on purpose (the "turn your phone" card), `covered`
// false checks only that the buttons lie in the window.
async function checkScreen(what, { covered = true } = {}) {
  const faults = await page.evaluate((covered) => {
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
    // What is drawn on the screen besides the buttons' own faces: text and icons.
    const marks = [...document.querySelectorAll("#stage *")].filter((e) =>
      (e.dataset.icon || [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim())) && visible(e));
    for (const b of document.querySelectorAll("#stage button")) {
      if (!visible(b)) continue;
      const r = b.getBoundingClientRect();
      const label = b.innerText.trim() || b.getAttribute("aria-label") || b.dataset.path;
      if (r.left < -1 || r.top < -1 || r.right > W + 1 || r.bottom > H + 1) {
        out.push(`button ${label} lies outside the window (${Math.round(r.left)},${Math.round(r.top)} - ` +
                 `${Math.round(r.right)},${Math.round(r.bottom)})`);
        continue;
      }
      // Behind an open dialog a button is dimmed and out of reach on purpose.
      if (!covered || b.closest("[inert]")) continue;
      const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      const hit = document.elementFromPoint(x, y);
      if (!hit || !(hit === b || b.contains(hit))) {
        out.push(`button ${label} is covered by ${hit && (hit.dataset.path || hit.className)}`);
        continue;
      }
      // Text or an icon that lets touches through still hides the button where it is drawn over it:
      // each one under the centre is made to take the touch for a moment to see whether it is on top.
      for (const c of marks) {
        if (c === b || b.contains(c) || c.contains(b)) continue;
        const cr = c.getBoundingClientRect();
        if (x < cr.left || x > cr.right || y < cr.top || y > cr.bottom) continue;
        const was = [c.style.getPropertyValue("pointer-events"), c.style.getPropertyPriority("pointer-events")];
        c.style.setProperty("pointer-events", "auto", "important");
        const top = document.elementFromPoint(x, y);
        c.style.setProperty("pointer-events", was[0], was[1]);
        if (top && (top === c || c.contains(top)))
          out.push(`button ${label} is covered by ${c.dataset.icon ? `the icon ${c.dataset.icon}` : `the text "${c.innerText.trim()}"`}`);
      }
    }
    return out;
  }, covered);
  if (faults.length) {
    // The play goes on, so that one run lists every screen at fault; the test fails at its end.
    screenFaults.push(`${what}: ${faults.join("; ")}`);
    console.error(`FAULT: ${what}: ${faults.join("; ")}`);
    await shot(`fault-${what.replace(/[^a-z0-9]+/gi, "-")}`);
    return;
  }
  log(`${what}: no object names shown, every button on screen${covered ? " and uncovered" : ""}`);
}

async function shot(name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// The screen checked and kept at the desktop's size, then as a phone's window (which it is left at).
async function atBothSizes(what, file) {
  await checkScreen(`${what} at 1280x720`);
  await shot(file);
  await page.setViewport(PHONE);
  await sleep(600);
  await checkScreen(`${what} at 844x390`);
  await shot(`${file}-844x390`);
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

// A new page on the running server, sized (or emulated) before it loads; its errors are kept.
async function openPage(url, viewport, context = browser) {
  page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.ridgeline && window.ridgeline.state.head, { timeout: 30000 })
    .catch(() => { throw new Error("the page got no game state within 30 s"); });
}

function pageErrors(what) {
  if (page.errors.length) throw new Error(`${what}: the page threw: ${page.errors.join("; ")}`);
}

async function desktopPart() {
  const url = await startServer(path.join(saveDir, "desktop.db"), true);
  log(`desktop: server at ${url}`);
  await openPage(url, DESKTOP);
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
  await atBothSizes("riding", "riding");
  await page.setViewport(DESKTOP);

  await waitFor("Panels/WinDialouge/Title", 90000);
  await page.keyboard.up("ArrowUp");
  const title = await page.$eval(sel("Panels/WinDialouge/Title"), (e) => e.innerText);
  if (!/LEVEL COMPLETE/.test(title)) throw new Error(`the panel's title reads ${JSON.stringify(title)}`);
  await sleep(1500);
  await atBothSizes("level complete", "level-complete");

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
  pageErrors("desktop");
  await endPart("desktop");
}

// The game's state as the page holds it.
const head = () => page.evaluate(() => window.ridgeline.state.head);
const status = () => page.evaluate(() => document.getElementById("status").textContent);

// The race: a save prepared with the terminal game as a player who has opened the multiplayer (and
// has the coins for its entry) would have it, served; the easy race from its line-up, the gas held.
async function racePart() {
  const save = path.join(saveDir, "race.db");
  const prep = spawnSync(ridgeline, ["play", "--fresh", "--save", save, "--content", contentDir], {
    input: "pref set @firstTime int 1\npref set TotalCoins int 3000\npref set UnlockLevelMulti int 1\nquit\n",
    encoding: "utf8", timeout: 60000,
  });
  if (prep.status !== 0 || !/Saved to /.test(prep.stdout + prep.stderr))
    throw new Error(`race: preparing the save failed (${prep.status}):\n${prep.stdout}${prep.stderr}`);
  const url = await startServer(save, false);
  log(`race: server at ${url}`);
  await openPage(url, DESKTOP);
  await page.waitForFunction(() => /^(Consent|MainMenu)$/.test(window.ridgeline.state.head.scene), { timeout: 20000 });
  if ((await scene()) === "Consent") await clickLabel(/^yes$/);
  await clickLabel(/^play$/, 30000);
  const coins = (await head()).hud.coins;
  if (coins !== 3000) throw new Error(`race: the prepared save's wallet shows ${coins} coins, not 3000`);
  await clickLabel(/^multiplayer$/);
  await sleep(600);
  await checkScreen("multiplayer at 1280x720");
  await clickLabel(/^easy\b/);
  // The line-up gathers its rivals before the race can start.
  await waitButton(/^(race|start)$/, 20000);
  await sleep(300);
  await checkScreen("line-up at 1280x720");
  await shot("line-up");
  await clickLabel(/^(race|start)$/);
  await waitButton(/^gas$/, 20000);
  await page.keyboard.down("ArrowUp");
  log("race: holding the gas key");
  // The status line counts down, then tells the lap once the race is on.
  await page.waitForFunction(() => /\blap \d/i.test(document.getElementById("status").textContent), { timeout: 20000 })
    .catch(() => { throw new Error("race: the countdown did not end within 20 s"); });
  await sleep(1000);
  const a = await viewSample();
  const from = (await head()).camera;
  if (a.differ < 100) throw new Error(`race: the 3D view is blank (${a.differ} of 2304 pixels differ)`);
  await sleep(1500);
  const b = await viewSample();
  const to = (await head()).camera;
  if (a.sum === b.sum) throw new Error("race: the 3D view did not change while the car ran");
  // The view rides behind the player's car: the camera moving is the car moving.
  const moved = Math.hypot(...to.p.map((v, k) => v - from.p[k]));
  if (!(moved > 3)) throw new Error(`race: the car moved ${moved.toFixed(1)} m in 1.5 s of gas`);
  const at = await page.evaluate(() => window.ridgeline.playerOnScreen());
  if (!at || at.x < 0 || at.y < 0 || at.x > DESKTOP.width || at.y > DESKTOP.height)
    throw new Error(`race: the player's car is not on screen (${JSON.stringify(at)})`);
  log(`race: the car's camera moved ${moved.toFixed(1)} m in 1.5 s, the car on screen at ` +
      `${Math.round(at.x)},${Math.round(at.y)}; ${await status()}`);
  await atBothSizes("race", "race");
  await page.keyboard.up("ArrowUp");
  pageErrors("race");
  await endPart("race");
}

// The visible, enabled button whose label (or, for a button that is only an icon, its accessible
// name) matches: its centre, or null.
async function buttonAt(re) {
  return page.evaluate((src) => {
    const r = new RegExp(src, "i");
    for (const b of document.querySelectorAll("#stage button:not([disabled])")) {
      const box = b.getBoundingClientRect();
      const label = b.innerText.trim() || b.getAttribute("aria-label") || "";
      if (box.width > 0 && box.height > 0 && r.test(label))
        return { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2, label, path: b.dataset.path };
    }
    return null;
  }, re.source);
}

async function waitButton(re, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const b = await buttonAt(re);
    if (b) return b;
    if (Date.now() > until) throw new Error(`no button reading ${re} within ${timeout / 1000} s`);
    await sleep(100);
  }
}

// Taps the button whose label matches with a finger, as a phone's player does.
async function tap(re, timeout = 20000) {
  const b = await waitButton(re, timeout);
  await page.touchscreen.tap(b.x, b.y);
  log(`tapped the button ${JSON.stringify(b.label)}`);
  return b;
}

// Taps until the page's status line matches: a tap on a widget being replaced is lost.
async function tapUntil(re, done, what, timeout = 20000) {
  const until = Date.now() + timeout;
  while (!done.test(await status())) {
    if (Date.now() > until) throw new Error(`phone: tapping ${re} did not lead to ${what}`);
    await tap(re, Math.max(1000, until - Date.now()));
    await sleep(700);
  }
}

// A phone: emulated before the page loads (touch, a mobile viewport, twice the pixels), played
// with a finger: consent and the menu into a career ride, the gas held on screen; then held upright.
async function phonePart() {
  const url = await startServer(path.join(saveDir, "phone.db"), true);
  log(`phone: server at ${url}`);
  const context = await browser.createBrowserContext();
  await openPage(url, MOBILE, context);
  const mobile = await page.evaluate(() => ({ touch: navigator.maxTouchPoints, dpr: window.devicePixelRatio,
                                               coarse: matchMedia("(pointer: coarse)").matches }));
  if (!(mobile.touch > 0) || mobile.dpr !== 2) throw new Error(`phone: the emulation did not take (${JSON.stringify(mobile)})`);
  await page.waitForFunction(() => window.ridgeline.state.head.scene === "Consent", { timeout: 20000 });
  await sleep(500);
  await checkScreen("consent on the phone");
  await tap(/^yes$/);
  await page.waitForFunction(() => window.ridgeline.state.head.scene === "MainMenu", { timeout: 20000 });
  await sleep(800);
  await checkScreen("menu on the phone");
  await shot("menu-phone");
  await tap(/^play$/);
  await tap(/^career$/);
  // The career's list is up once its own action shows; its first level is the tile reading 1.
  await waitButton(/^ride this level$/);
  await tap(/^1$/);
  await tapUntil(/^ride this level$/, /^Garage/, "the garage");
  await sleep(500);
  await checkScreen("garage on the phone");
  await tap(/^select$/);
  await tap(/^ok$/, 30000);
  // The gas pedal under the right thumb, held by a finger through the countdown.
  const gas = await waitButton(/^gas$/, 30000);
  await page.touchscreen.touchStart(gas.x, gas.y);
  log(`phone: a finger on ${gas.path}`);
  await page.waitForFunction(() => {
    const s = document.getElementById("status").textContent;
    return /km\/h/.test(s) && !/\| 0 km\/h/.test(s);
  }, { timeout: 30000 }).catch(() => { throw new Error("phone: the vehicle did not move within 30 s of the finger on the gas"); });
  const down = await page.evaluate((p) => window.ridgeline.state.ui.find((i) => i.path === p), gas.path);
  if (!down || !down.down) throw new Error("phone: the game does not have the gas down under the finger");
  await sleep(800);
  const a = await viewSample();
  const s0 = await status();
  if (a.differ < 100) throw new Error(`phone: the 3D view is blank while riding (${a.differ} of 2304 pixels differ)`);
  await sleep(1500);
  const b = await viewSample();
  const s1 = await status();
  if (a.sum === b.sum) throw new Error("phone: the 3D view did not change while the vehicle moved");
  if (s0 === s1) throw new Error(`phone: the HUD did not change while riding (${s1})`);
  log(`phone: riding, ${s1}`);
  await checkScreen("riding on the phone");
  await shot("riding-phone");
  await page.touchscreen.touchEnd();
  await sleep(400);
  const up = await page.evaluate((p) => window.ridgeline.state.ui.find((i) => i.path === p), gas.path);
  if (up && up.down) throw new Error("phone: the gas stayed down after the finger lifted");

  // Held upright: the card asks to turn the phone, and nothing is pushed off the screen.
  await page.setViewport(MOBILE_UPRIGHT);
  await sleep(800);
  const card = await page.evaluate(() => {
    const t = document.getElementById("turn");
    const r = t.getBoundingClientRect();
    return { shown: !t.hidden && getComputedStyle(t).display !== "none" && r.width >= window.innerWidth - 1 &&
                    r.height >= window.innerHeight - 1, text: t.innerText };
  });
  if (!card.shown || !/turn your phone/i.test(card.text))
    throw new Error(`phone: held upright, the page does not ask to turn the phone (${JSON.stringify(card)})`);
  await checkScreen("upright on the phone", { covered: false });
  await shot("upright-phone");
  await page.setViewport(MOBILE);
  await sleep(800);
  if (await page.$eval("#turn", (t) => !t.hidden)) throw new Error("phone: turned back, the card still shows");
  // The ride waited, paused, while the phone was upright; it goes on from the pause dialog.
  await checkScreen("turned back on the phone");
  await shot("turned-back-phone");
  await tap(/^(resume|continue)$/);
  await page.waitForFunction(() => !document.body.classList.contains("has-dialog"), { timeout: 10000 })
    .catch(() => { throw new Error("phone: the ride did not go on after RESUME was tapped"); });
  pageErrors("phone");
  await endPart("phone");
  await context.close();
}

async function main() {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profileDir,
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const parts = { desktop: desktopPart, race: racePart, phone: phonePart };
  const chosen = (process.env.PLAY_TEST_PARTS || Object.keys(parts).join(",")).split(",");
  for (const name of chosen) {
    if (!parts[name]) throw new Error(`no part named ${name} (${Object.keys(parts).join(", ")})`);
    await parts[name]();
  }
  log(`screenshots in ${shots}`);
  if (screenFaults.length)
    throw new Error(`${screenFaults.length} screens at fault:\n  ${screenFaults.join("\n  ")}`);
}

main().then(() => finish(0), (e) => finish(1, e.message));
