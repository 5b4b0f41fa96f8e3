// The game's sounds, made here with Web Audio: each clip the game plays is mapped by its name to a
// synthesized sound. Looping clips (engines, music) run while the game's source loops; one-shots
// play as the game starts them. Nothing sounds before the player's first touch or key.
const NOTE = (n) => 440 * Math.pow(2, (n - 69) / 12);

export class Sound {
  constructor() {
    this.ctx = null;
    this.voices = new Map();  // looping source id -> voice
    this.master = null;
    this.volume = 1;
    this.speed = 0;
    this.onCrash = null;
    const start = () => this.start();
    for (const ev of ["pointerdown", "keydown", "touchstart"]) window.addEventListener(ev, start, { once: false, capture: true });
  }

  start() {
    if (this.ctx) {
      if (this.ctx.state === "suspended") this.ctx.resume();
      return;
    }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    this.ctx = new AC();
    this.master = this.ctx.createGain();
    this.master.gain.value = this.volume;
    const comp = this.ctx.createDynamicsCompressor();
    this.master.connect(comp).connect(this.ctx.destination);
    this.noiseBuf = this.ctx.createBuffer(1, this.ctx.sampleRate, this.ctx.sampleRate);
    const d = this.noiseBuf.getChannelData(0);
    for (let i = 0; i < d.length; ++i) d[i] = Math.random() * 2 - 1;
    if (this.pendingLoops) this.setLoops(this.pendingLoops);
  }

  // The listener's master volume, as the game's settings have it.
  setVolume(v) {
    this.volume = v;
    if (this.master) this.master.gain.setTargetAtTime(v, this.ctx.currentTime, 0.05);
  }

  tone(freq, t0, dur, { type = "sine", gain = 0.3, to = null, attack = 0.005 } = {}) {
    const c = this.ctx, o = c.createOscillator(), g = c.createGain();
    o.type = type;
    o.frequency.setValueAtTime(freq, t0);
    if (to) o.frequency.exponentialRampToValueAtTime(to, t0 + dur);
    g.gain.setValueAtTime(0.0001, t0);
    g.gain.exponentialRampToValueAtTime(gain, t0 + attack);
    g.gain.exponentialRampToValueAtTime(0.0001, t0 + dur);
    o.connect(g).connect(this.out);
    o.start(t0);
    o.stop(t0 + dur + 0.05);
  }

  noise(t0, dur, { type = "bandpass", freq = 1000, to = null, q = 1, gain = 0.4 } = {}) {
    const c = this.ctx, s = c.createBufferSource(), f = c.createBiquadFilter(), g = c.createGain();
    s.buffer = this.noiseBuf;
    s.loop = true;
    f.type = type;
    f.frequency.setValueAtTime(freq, t0);
    if (to) f.frequency.exponentialRampToValueAtTime(to, t0 + dur);
    f.Q.value = q;
    g.gain.setValueAtTime(gain, t0);
    g.gain.exponentialRampToValueAtTime(0.0001, t0 + dur);
    s.connect(f).connect(g).connect(this.out);
    s.start(t0);
    s.stop(t0 + dur + 0.05);
  }

  // One start of a clip.
  play({ clip, volume = 1, pitch = 1 }) {
    if (!this.ctx || this.ctx.state !== "running") return;
    const c = this.ctx, t = c.currentTime + 0.01;
    const g = c.createGain();
    g.gain.value = Math.max(0, Math.min(1.5, volume));
    g.connect(this.master);
    this.out = g;
    const p = pitch || 1;
    const name = clip || "";
    if (/coin/i.test(name)) {               // the coin: E6, the gem a fifth above
      this.tone(NOTE(88) * p, t, 0.25, { type: "triangle", gain: 0.35 });
      this.tone(NOTE(100) * p, t + 0.06, 0.3, { type: "sine", gain: 0.2 });
    } else if (/gem|ring/i.test(name)) {
      this.tone(NOTE(95) * p, t, 0.35, { type: "triangle", gain: 0.35 });
      this.tone(NOTE(107) * p, t + 0.08, 0.4, { type: "sine", gain: 0.2 });
    } else if (/reward/i.test(name)) {
      [88, 92, 95, 100].forEach((n, i) => this.tone(NOTE(n), t + i * 0.07, 0.25, { type: "triangle", gain: 0.25 }));
    } else if (/countvoicego/i.test(name)) {
      this.tone(NOTE(81), t, 0.5, { type: "square", gain: 0.18 });
    } else if (/countvoice/i.test(name)) {
      this.tone(NOTE(69), t, 0.18, { type: "square", gain: 0.18 });
    } else if (/win/i.test(name)) {
      [72, 76, 79, 84].forEach((n, i) => this.tone(NOTE(n), t + i * 0.13, 0.35, { type: "square", gain: 0.12 }));
      this.tone(NOTE(88), t + 0.55, 0.7, { type: "triangle", gain: 0.25 });
    } else if (/lose/i.test(name)) {
      [67, 63, 60, 55].forEach((n, i) => this.tone(NOTE(n), t + i * 0.18, 0.4, { type: "triangle", gain: 0.22 }));
    } else if (/crash|boom|blast|thunder|rocket/i.test(name)) {
      this.noise(t, 0.7, { type: "lowpass", freq: 1500, to: 120, gain: 0.7 });
      this.tone(80, t, 0.5, { type: "sine", gain: 0.6, to: 35 });
      if (this.onCrash) this.onCrash();
    } else if (/splash/i.test(name)) {
      this.noise(t, 0.6, { type: "highpass", freq: 900, to: 3000, gain: 0.45 });
    } else if (/whoosh|hiss|roar|spin|pickup|versus/i.test(name)) {
      this.noise(t, 0.5, { type: "bandpass", freq: 300, to: 3000, q: 2, gain: 0.5 });
    } else if (/horn|honk/i.test(name)) {
      this.tone(NOTE(64), t, 0.4, { type: "square", gain: 0.12 });
      this.tone(NOTE(68), t, 0.4, { type: "square", gain: 0.12 });
    } else if (/skid/i.test(name)) {
      this.noise(t, 0.6, { type: "bandpass", freq: 2500, q: 8, gain: 0.3 });
    } else if (/gun|rattle/i.test(name)) {
      for (let i = 0; i < 4; ++i) this.noise(t + i * 0.07, 0.05, { type: "highpass", freq: 1500, gain: 0.4 });
    } else if (/cheer|clap/i.test(name)) {
      for (let i = 0; i < 10; ++i) this.noise(t + i * 0.09 + Math.random() * 0.04, 0.06, { freq: 1800, q: 1, gain: 0.3 });
    } else if (/denied/i.test(name)) {
      this.tone(110, t, 0.25, { type: "sawtooth", gain: 0.15 });
    } else if (/alarm/i.test(name)) {
      for (let i = 0; i < 3; ++i) this.tone(NOTE(84), t + i * 0.2, 0.1, { type: "square", gain: 0.12 });
    } else if (/tocar|torobot/i.test(name)) {
      this.tone(/robot/i.test(name) ? 200 : 900, t, 0.5, { type: "sawtooth", gain: 0.12, to: /robot/i.test(name) ? 900 : 200 });
    } else if (/landing|thud|land/i.test(name)) {
      this.tone(90, t, 0.2, { type: "sine", gain: 0.5, to: 40 });
    } else {
      // Taps, ticks, clicks: a short blip.
      this.tone(/back/i.test(name) ? NOTE(72) : NOTE(79), t, 0.06, { type: "triangle", gain: 0.2 });
    }
  }

  // The looping sounds as the game has them now: started, changed or stopped to match.
  setLoops(loops) {
    if (!this.ctx) { this.pendingLoops = loops; return; }
    const want = new Map(loops.map((l) => [l.id, l]));
    for (const [id, v] of this.voices) if (!want.has(id)) { v.stop(); this.voices.delete(id); }
    for (const l of loops) {
      let v = this.voices.get(l.id);
      if (!v || v.clip !== l.clip) {
        if (v) v.stop();
        v = this.loopVoice(l);
        this.voices.set(l.id, v);
      }
      v.set(l);
    }
  }

  loopVoice(l) {
    const c = this.ctx;
    const g = c.createGain();
    g.gain.value = 0;
    g.connect(this.master);
    const name = l.clip;
    if (/engine|propeller|sputter/i.test(name)) {
      // The engine: a sawtooth and a square an octave down, through a low-pass, pitched by speed.
      const a = c.createOscillator(), b = c.createOscillator(), f = c.createBiquadFilter();
      a.type = "sawtooth"; b.type = "square";
      f.type = "lowpass"; f.frequency.value = 900;
      const gb = c.createGain(); gb.gain.value = 0.5;
      a.connect(f); b.connect(gb).connect(f); f.connect(g);
      a.start(); b.start();
      const base = /propeller/i.test(name) ? 70 : /bike/i.test(name) ? 62 : 48;
      const v = {
        clip: name, engine: true,
        set: (x) => { v.volume = x.volume; v.pitch = x.pitch || 1; },
        tick: (speed) => {
          const f0 = (base + Math.min(60, speed) * 2.4) * v.pitch;
          a.frequency.setTargetAtTime(f0, c.currentTime, 0.08);
          b.frequency.setTargetAtTime(f0 / 2, c.currentTime, 0.08);
          f.frequency.setTargetAtTime(500 + speed * 40, c.currentTime, 0.1);
          g.gain.setTargetAtTime(0.08 * v.volume, c.currentTime, 0.1);
        },
        stop: () => { g.gain.setTargetAtTime(0, c.currentTime, 0.05); a.stop(c.currentTime + 0.3); b.stop(c.currentTime + 0.3); },
      };
      return v;
    }
    // Music: a calm pad in the menus, a driving bass line in a ride; a small sequencer.
    const calm = /menu|skyward|theme/i.test(name) && !/race|highway/i.test(name) && /menu|skyward/i.test(name);
    const seq = calm ? [60, 64, 67, 71, 69, 67, 64, 62] : [45, 45, 57, 45, 48, 48, 60, 50];
    const step = calm ? 0.45 : 0.18;
    let i = 0, next = c.currentTime + 0.05, timer = 0;
    const v = {
      clip: name,
      set: (x) => { v.volume = x.volume; g.gain.setTargetAtTime(0.5 * x.volume, c.currentTime, 0.1); },
      tick: () => {
        while (next < c.currentTime + 0.3) {
          const n = seq[i % seq.length];
          this.out = g;
          if (calm) {
            this.tone(NOTE(n), next, step * 1.8, { type: "triangle", gain: 0.06, attack: 0.05 });
            if (i % 4 === 0) this.tone(NOTE(n - 24), next, step * 4, { type: "sine", gain: 0.08, attack: 0.1 });
          } else {
            this.tone(NOTE(n), next, step * 0.9, { type: "sawtooth", gain: 0.05 });
            if (i % 2 === 0) this.noise(next, 0.04, { type: "highpass", freq: 6000, gain: 0.05 });
            if (i % 4 === 0) this.tone(60, next, 0.15, { type: "sine", gain: 0.2, to: 40 });
          }
          next += step;
          ++i;
        }
      },
      stop: () => { clearInterval(timer); g.gain.setTargetAtTime(0, c.currentTime, 0.1); },
    };
    timer = setInterval(() => v.tick(), 100);
    return v;
  }

  frame(speed) {
    if (!this.ctx) return;
    for (const v of this.voices.values()) if (v.engine) v.tick(speed);
  }
}
