// What a "GamePlay" frame costs in the page against natively: the riding frames of wasm_script.json
// (the steps marked timed), run natively by snapshot_driver and in headless chromium by the wasm
// preset's module, several times each; prints every run and the medians. The frames alone are timed
// (rl_frames); the snapshot JSON the page reads after a frame (rl_state) is timed apart. A measurement
// run by hand (wasm_speed.sh), not a test: the figures depend on the machine and its load.
// usage: [WARM=N] [JS_FLAGS=...] node wasm_speed.js SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR [RUNS]
// WARM: the untimed runs of the script in the page before the timed one (8); JS_FLAGS: chromium's
// --js-flags, e.g. --no-liftoff to compile everything optimised at once (the figure WARM approaches).
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [driver, contentDir, moduleDir, runsArg] = process.argv.slice(2);
if (!moduleDir) {
  console.error("usage: node wasm_speed.js SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsArg || 5);
const warm = Number(process.env.WARM || 8);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const script = path.join(__dirname, "wasm_script.json");
const { steps } = JSON.parse(fs.readFileSync(script, "utf8"));
const temp = fs.mkdtempSync(path.join(fs.existsSync("/dev/shm") ? "/dev/shm" : os.tmpdir(), "ridgeline-speed-"));

const types = { ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const page = `<!doctype html><meta charset="utf-8"><script src="ridgeline.js"></script>`;

function serve() {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const name = path.basename(new URL(req.url, "http://x").pathname);
      if (name === "" || name === "index.html") {
        res.writeHead(200, { "Content-Type": "text/html" });
        return res.end(page);
      }
      const file = path.join(moduleDir, name);
      if (!fs.existsSync(file)) {
        res.writeHead(404);
        return res.end();
      }
      res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      fs.createReadStream(file).pipe(res);
    });
    server.listen(0, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// The script WARM times on one module, then once more timed. The browser compiles a function first
// with its quick baseline compiler and only later, once it has run enough, with its optimising one;
// a player rides for minutes, so the figure wanted is the optimised code's: one run of the script
// before the timed one (as wasm_test.js does) leaves about a third of the frame in baseline code.
async function inPage(browser, url) {
  const tab = await browser.newPage();
  await tab.goto(url, { waitUntil: "load" });
  const r = await tab.evaluate(async (steps, warm) => {
    const mod = await RidgelineModule({ print() {}, printErr() {} });
    let frameMs = 0, frames = 0, stateMs = 0, states = 0;
    for (let run = 0; run <= warm; ++run) {
      const start = JSON.parse(mod.ccall("rl_start", "string", ["string"], [`/save/speed${run}.db`]));
      if (start.error) return { error: start.error };
      for (const step of steps) {
        if (step.frames === undefined) {
          mod.ccall("rl_input", "string", ["string"], [JSON.stringify(step.input)]);
          continue;
        }
        const t0 = performance.now();
        mod.ccall("rl_frames", "number", ["number"], [step.frames]);
        const t1 = performance.now();
        JSON.parse(mod.ccall("rl_state", "string", ["number"], [0]));
        const t2 = performance.now();
        if (run === warm && step.timed) frameMs += t1 - t0, frames += step.frames, stateMs += t2 - t1, ++states;
      }
      mod.ccall("rl_stop", "string", [], []);
    }
    return { frameUs: (frameMs * 1000) / frames, stateUs: (stateMs * 1000) / states };
  }, steps, warm);
  await tab.close();
  if (r.error) throw new Error(`the module did not start: ${r.error}`);
  return r;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const { server, url } = await serve();
  const native = [], wasm = [], state = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const out = JSON.parse(execFileSync(driver, [contentDir, script, path.join(temp, `native${i}.db`)],
                                          { maxBuffer: 1 << 28 }).toString());
      const browser = await puppeteer.launch({
        executablePath: chromium, headless: true, userDataDir: fs.mkdtempSync(path.join(temp, "profile-")),
        args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio",
               ...(process.env.JS_FLAGS ? [`--js-flags=${process.env.JS_FLAGS}`] : [])],
      });
      let r;
      try {
        r = await inPage(browser, url);
      } finally {
        await browser.close().catch(() => {});
      }
      native.push(out.usPerFrame), wasm.push(r.frameUs), state.push(r.stateUs);
      console.log(`run ${i + 1}: native ${out.usPerFrame.toFixed(2)} us, page ${r.frameUs.toFixed(2)} us ` +
                  `(${(r.frameUs / out.usPerFrame).toFixed(2)}x); the page's state JSON ${r.stateUs.toFixed(1)} us`);
    }
  } finally {
    server.close();
    fs.rmSync(temp, { recursive: true, force: true });
  }
  const n = median(native), w = median(wasm);
  console.log(`median of ${runs}: a GamePlay frame ${n.toFixed(2)} us native, ${w.toFixed(2)} us in the page, ` +
              `${(w / n).toFixed(2)}x; the page's state JSON ${median(state).toFixed(1)} us a read`);
})().catch((e) => {
  console.error(`wasm_speed: ${e.stack || e}`);
  process.exit(1);
});
