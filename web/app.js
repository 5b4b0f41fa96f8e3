// The page: the game's state comes as a stream (transport.js: from the server through net.js, or
// from the game running in the page), is kept whole (state.js), and is drawn
// as a 3D world (world.js) under the game's interface (ui.js), with its sounds (sound.js); every
// click, hold and key goes back to the game (input.js through net.js).
import { connect, send } from "./transport.js";
import { GameState } from "./state.js";
import { Ui } from "./ui.js";
import { Input } from "./input.js";
import { Sound } from "./sound.js";

const $ = (id) => document.getElementById(id);

let toastTimer = 0;
function toast(text) {
  const t = $("toast");
  t.textContent = text;
  t.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { t.hidden = true; }, 3500);
}

// The 3D view needs WebGL; without it the interface still plays.
let world = null;
const worldless = { reset() {}, add() {}, move() {}, remove() {}, frame() {}, drawCalls: () => 0, playerOnScreen: () => null };
try {
  const { World } = await import("./world.js");
  world = new World($("world"));
} catch (e) {
  console.error("no 3D view:", e);
  world = worldless;
  document.body.classList.add("no-3d");
}

const sound = new Sound();
sound.onCrash = () => { world.shake = 0.5; };
const game = new GameState(world);
let ui = null;
const input = new Input(send, () => (ui ? ui.widgets : new Map()));
input.onRefused = toast;
ui = new Ui($("stage"), input);

// Figures the tests read.
const figures = { frames: 0, fps: 0, messages: 0, bytes: 0, drawCalls: 0 };
window.ridgeline = { figures, state: game, world, ui, playerOnScreen: () => world.playerOnScreen(game.head && game.head.player) };

function onMessage(msg) {
  figures.messages++;
  const changed = game.apply(msg);
  const head = game.head;
  ui.show(game.ui, changed.structure, head);
  if (changed.structure) input.rebuilt();
  $("status").textContent = head.quit ? "The game quit." : head.fault ? `Game error: ${head.fault}` : head.hud.status;
  document.body.classList.toggle("slow", head.timeScale > 0 && head.timeScale < 0.9);
  document.body.classList.toggle("has-dialog", !!ui.hasDialog);
  sound.setVolume(head.volume ?? 1);
  if (msg.loops) sound.setLoops(game.loops);
  for (const s of changed.sounds) sound.play(s);
}

function onLink(up) {
  const l = $("link");
  l.hidden = up;
  l.textContent = "Reconnecting…";
}

connect(onMessage, onLink);

// Held upright, a phone shows the "turn your phone" card.
function orientation() {
  const upright = window.innerHeight > window.innerWidth && window.innerWidth < 700;
  $("turn").hidden = !upright;
  // A ride held upright waits, paused, for the phone to turn.
  if (upright && ui.ride && !ui.hasDialog) {
    const pause = input.pauseButton();
    if (pause && !/resume|continue/i.test(pause)) input.press(pause);
  }
  document.body.classList.toggle("upright", upright);
}
window.addEventListener("resize", orientation);
orientation();

let last = performance.now(), second = last, count = 0;
function frame(now) {
  requestAnimationFrame(frame);
  const dt = Math.min(0.1, (now - last) / 1000);
  last = now;
  if (game.head) {
    world.frame(game.head, dt);
    sound.frame(game.head.speed || 0);
  }
  figures.frames++;
  figures.drawCalls = world.drawCalls();
  if (++count && now - second >= 1000) {
    figures.fps = (count * 1000) / (now - second);
    count = 0;
    second = now;
  }
}
requestAnimationFrame(frame);
