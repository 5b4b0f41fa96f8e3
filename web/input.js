// The player's hands: clicks and holds on the widgets, and the keyboard on a desktop. A key holds
// the game's own key and the on-screen controls it stands for, whichever the vehicle listens to.
export class Input {
  constructor(send, widgets) {
    this.sendRaw = send;
    this.widgets = widgets;  // () => Map path -> {item, el}
    this.held = new Set();
    this.keysDown = new Set();
    this.keyHolds = new Map();
    this.onRefused = () => {};
    window.addEventListener("keydown", (ev) => this.keydown(ev));
    window.addEventListener("keyup", (ev) => { if (this.pressKey(ev.key, false)) ev.preventDefault(); });
    // A page put away cannot keep the gas held.
    window.addEventListener("blur", () => this.releaseAll());
    document.addEventListener("visibilitychange", () => { if (document.hidden) this.releaseAll(); });
  }

  async send(input) {
    const why = await this.sendRaw(input);
    if (why) this.onRefused(why);
    return !why;
  }

  press(path) { return this.send({ action: "press", target: path }); }
  toggle(path, on) { return this.send({ action: "toggle", target: path, on }); }
  slide(path, value) { return this.send({ action: "slide", target: path, value }); }
  type(path, text) { return this.send({ action: "type", target: path, text }); }
  isHeld(path) { return this.held.has(path); }

  hold(path, el) {
    el && el.classList.add("down");
    if (this.held.has(path)) return;
    this.held.add(path);
    this.send({ action: "hold", target: path });
  }
  release(path) {
    if (!this.held.delete(path)) return;
    const w = this.widgets().get(path);
    w && w.el.classList.remove("down");
    this.send({ action: "release", target: path });
  }
  releaseAll() {
    for (const name of [...this.keyHolds.keys()]) this.pressKey(name, false);
    for (const p of [...this.held]) this.release(p);
    for (const k of [...this.keysDown]) this.setKey(k, false);
  }
  setKey(key, down) {
    if (down === this.keysDown.has(key)) return;
    down ? this.keysDown.add(key) : this.keysDown.delete(key);
    this.send({ action: "key", key, down });
  }

  static holdable(w) {
    return w.item.kind === "hold" || (w.item.kind === "button" && w.item.held);
  }

  pressKey(name, down) {
    const m = KEYS[name];
    if (!m) return false;
    for (const k of m.keys) this.setKey(k, down);
    if (down && !this.keyHolds.has(name)) {
      const paths = [];
      for (const [path, w] of this.widgets())
        if (Input.holdable(w) && m.controls.test(w.item.name)) { paths.push(path); this.hold(path, w.el); }
      this.keyHolds.set(name, paths);
    } else if (!down && this.keyHolds.has(name)) {
      for (const p of this.keyHolds.get(name)) this.release(p);
      this.keyHolds.delete(name);
    }
    return true;
  }

  // After the widgets were rebuilt: a control gone cannot stay held; one that came while its key
  // is down (the gas after the countdown) is held at once.
  rebuilt() {
    const widgets = this.widgets();
    for (const p of [...this.held]) if (!widgets.has(p)) this.release(p);
    for (const [name, paths] of this.keyHolds)
      for (const [path, w] of widgets)
        if (Input.holdable(w) && KEYS[name].controls.test(w.item.name) && !paths.includes(path)) {
          paths.push(path);
          this.hold(path, w.el);
        }
  }

  // Escape pauses, and resumes when the pause dialog is up.
  pauseButton() {
    for (const re of [/^(resume|continue)/i, /pause/i])
      for (const [path, w] of this.widgets())
        if (re.test(w.item.name) && w.item.clickable) return path;
    return null;
  }

  keydown(ev) {
    if (ev.target instanceof HTMLInputElement && ev.target.type === "text") return;
    if (ev.key === "Escape") {
      const p = this.pauseButton();
      if (p) this.press(p);
      ev.preventDefault();
      return;
    }
    if (this.pressKey(ev.key, true)) ev.preventDefault();
  }
}

// Arrows ride, space is the nitro (and a gun's trigger).
const KEYS = {
  ArrowUp: { keys: ["up"], controls: /^(gas|accelerat|throttle)/i },
  ArrowDown: { keys: ["down"], controls: /^brake/i },
  ArrowLeft: { keys: ["left"], controls: /^left$/i },
  ArrowRight: { keys: ["right"], controls: /^right$/i },
  " ": { keys: ["left shift", "f"], controls: /^(nitro|boost|fire|shoot)/i },
};
