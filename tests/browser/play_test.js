// Plays the served game in headless chromium as a person would: consent, the menu, a career level,
// the garage, the gas key held until the level-complete panel shows; then the coins on the page are
// checked against GET /state and a screenshot is kept.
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
setTimeout(() => finish(1, "the test took longer than 200 s"), 200000).unref();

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
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitFor(p, timeout) {
  await page.waitForSelector(sel(p), { timeout }).catch(() => {
    throw new Error(`${p} did not show within ${timeout / 1000} s`);
  });
  log(`saw ${p}`);
}

async function state(base) {
  const r = await fetch(new URL("/state", base));
  if (!r.ok) throw new Error(`GET /state: ${r.status}`);
  return r.json();
}

async function main() {
  const url = await startServer();
  log(`server at ${url}`);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profileDir,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: "domcontentloaded" });

  await click("ConsentCanvas/Consent/ConsentDialog/Yes");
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
  await page.screenshot({ path: path.join(shots, "garage.png") });
  await click("MenuCanvas/Garage/Select");

  // The level: the mission box's OK once the mission is typed, then the gas through the countdown.
  await click("HUD/MissionBox/MissionOK", 30000);
  await page.keyboard.down("ArrowUp");
  log("holding the gas key");
  await page.waitForFunction(() => {
    const s = document.getElementById("status").textContent;
    return /km\/h/.test(s) && !/\| 0 km\/h/.test(s);
  }, { timeout: 30000 }).catch(() => { throw new Error("the vehicle did not move within 30 s of the gas"); });
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: path.join(shots, "riding.png") });
  const riding = await state(url);
  if (!riding.nodes || !riding.nodes.some((o) => o.k === "vehicle" && o.player))
    throw new Error("the state has no player's vehicle in the world while riding");
  log(`riding at ${riding.fps} fps, ${riding.nodes.length} drawn objects`);
  await waitFor("Panels/WinDialouge/Title", 90000);
  await page.keyboard.up("ArrowUp");
  const title = await page.$eval(sel("Panels/WinDialouge/Title"), (e) => e.innerText);
  if (!/LEVEL COMPLETE/.test(title)) throw new Error(`the panel's title reads ${JSON.stringify(title)}`);

  // The page's coins are the game's: the count settles as the reward is paid.
  let pageCoins = null, gameCoins = null;
  for (let i = 0; i < 100; ++i) {
    gameCoins = (await state(url)).hud.coins;
    pageCoins = await page.evaluate(() => window.ridgeline.state.head.hud.coins);
    if (pageCoins === gameCoins) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  if (pageCoins !== gameCoins) throw new Error(`the page shows ${pageCoins} coins, GET /state says ${gameCoins}`);
  if (!(gameCoins > 500)) throw new Error(`the level paid nothing: ${gameCoins} coins`);
  log(`coins ${pageCoins} on the page and in GET /state`);
  await page.screenshot({ path: path.join(shots, "level-complete.png") });
  if (errors.length) throw new Error(`the page threw: ${errors.join("; ")}`);
  log(`screenshots in ${shots}`);
}

main().then(() => finish(0), (e) => finish(1, e.message));
