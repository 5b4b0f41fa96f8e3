// The 3D view: the game's world drawn with three.js through the game's own camera. The game's
// axes are left-handed (+z forward); the page mirrors z, so a position (x, y, z) is drawn at
// (x, y, -z) and a rotation (x, y, z, w) as (-x, -y, z, w).
import * as THREE from "three";
import * as M from "./models.js";
import { Effects } from "./effects.js";

const v3 = (p) => new THREE.Vector3(p[0], p[1], -p[2]);
const q4 = (q) => new THREE.Quaternion(-q[0], -q[1], q[2], q[3]);
const one = new THREE.Vector3(1, 1, 1);

// Many copies of one shape in one draw call; a slot per node, kept dense (the last fills a gap).
class Pool {
  constructor(scene, geometry, material, capacity = 64) {
    this.scene = scene;
    this.geometry = geometry;
    this.material = material;
    this.ids = [];
    this.slot = new Map();
    this.make(capacity);
  }
  make(capacity) {
    const old = this.mesh;
    this.mesh = new THREE.InstancedMesh(this.geometry, this.material, capacity);
    this.mesh.instanceMatrix.setUsage(THREE.DynamicDrawUsage);
    this.mesh.count = this.ids.length;
    this.mesh.frustumCulled = false;
    this.mesh.setColorAt(0, new THREE.Color(1, 1, 1));
    if (old) {
      for (let i = 0; i < this.ids.length; ++i) {
        const m = new THREE.Matrix4(), c = new THREE.Color();
        old.getMatrixAt(i, m);
        old.getColorAt(i, c);
        this.mesh.setMatrixAt(i, m);
        this.mesh.setColorAt(i, c);
      }
      this.scene.remove(old);
      old.dispose();
    }
    this.scene.add(this.mesh);
  }
  set(id, matrix, colour) {
    let i = this.slot.get(id);
    if (i === undefined) {
      if (this.ids.length >= this.mesh.instanceMatrix.count) this.make(this.mesh.instanceMatrix.count * 2);
      i = this.ids.length;
      this.ids.push(id);
      this.slot.set(id, i);
      this.mesh.count = this.ids.length;
    }
    this.mesh.setMatrixAt(i, matrix);
    if (colour !== undefined) {
      this.mesh.setColorAt(i, colour);
      this.mesh.instanceColor.needsUpdate = true;
    }
    this.mesh.instanceMatrix.needsUpdate = true;
  }
  remove(id) {
    const i = this.slot.get(id);
    if (i === undefined) return;
    const last = this.ids.length - 1;
    if (i !== last) {
      const m = new THREE.Matrix4(), c = new THREE.Color();
      this.mesh.getMatrixAt(last, m);
      this.mesh.getColorAt(last, c);
      this.mesh.setMatrixAt(i, m);
      this.mesh.setColorAt(i, c);
      this.ids[i] = this.ids[last];
      this.slot.set(this.ids[i], i);
    }
    this.ids.pop();
    this.slot.delete(id);
    this.mesh.count = this.ids.length;
    this.mesh.instanceMatrix.needsUpdate = true;
    if (this.mesh.instanceColor) this.mesh.instanceColor.needsUpdate = true;
  }
  clear() {
    this.ids = [];
    this.slot.clear();
    this.mesh.count = 0;
  }
}

function hash(n) {
  let h = (n % 2147483647) | 0;
  h = Math.imul(h ^ (h >>> 16), 0x45d9f3b);
  h = Math.imul(h ^ (h >>> 16), 0x45d9f3b);
  return (h ^ (h >>> 16)) >>> 0;
}

const TRAFFIC_PAINT = [0xe5484d, 0x3d7be0, 0xf2f2ee, 0x2b2f38, 0x3ccb6b, 0xffc531, 0x8a5cf0, 0x9aa3b5];
const RACE_PAINT = [0xff9a1f, 0x3d7be0, 0x3ccb6b, 0xa259f0, 0xe5484d, 0xffc531];

// Terrain around the track: green valleys to brown and rocky tops, built once per scene around
// where the camera first looks.
function terrain(cx, cz, base) {
  const size = 3000, seg = 90;
  const g = new THREE.PlaneGeometry(size, size, seg, seg);
  g.rotateX(-Math.PI / 2);
  const pos = g.attributes.position;
  const col = new Float32Array(pos.count * 3);
  const c = new THREE.Color();
  const green = new THREE.Color(0x5f9e45), dry = new THREE.Color(0x9c8a52), rock = new THREE.Color(0x7d6a58);
  for (let i = 0; i < pos.count; ++i) {
    const x = pos.getX(i) + cx, z = pos.getZ(i) + cz;
    const away = Math.max(0, Math.abs(x - cx) - 45);
    const hills = (Math.sin(x * 0.011) * Math.cos(z * 0.009) + 0.6 * Math.sin(x * 0.023 + z * 0.017) +
                   0.3 * Math.sin(z * 0.041 - x * 0.007)) * 0.5 + 0.6;
    const h = base - 14 + Math.min(1, away / 220) * hills * 90 + Math.min(away, 30) * 0.15;
    pos.setY(i, h);
    const t = Math.min(1, Math.max(0, (h - base + 10) / 70));
    c.copy(green).lerp(dry, Math.min(1, t * 1.6));
    if (t > 0.6) c.lerp(rock, (t - 0.6) * 2.5);
    col[i * 3] = c.r; col[i * 3 + 1] = c.g; col[i * 3 + 2] = c.b;
  }
  g.setAttribute("color", new THREE.BufferAttribute(col, 3));
  g.computeVertexNormals();
  const m = new THREE.Mesh(g.toNonIndexed(), M.vertexColoured);
  m.geometry.computeVertexNormals();
  m.position.set(cx, 0, cz);
  return m;
}

function skyDome() {
  const g = new THREE.SphereGeometry(1800, 16, 10);
  const col = new Float32Array(g.attributes.position.count * 3);
  g.setAttribute("color", new THREE.BufferAttribute(col, 3));
  const mat = new THREE.MeshBasicMaterial({ vertexColors: true, side: THREE.BackSide, fog: false, depthWrite: false });
  const m = new THREE.Mesh(g, mat);
  m.renderOrder = -1;
  return m;
}

function paintSky(dome, top, horizon) {
  const pos = dome.geometry.attributes.position, col = dome.geometry.attributes.color;
  const c = new THREE.Color();
  for (let i = 0; i < pos.count; ++i) {
    const t = Math.max(0, pos.getY(i) / 1800);
    c.copy(horizon).lerp(top, Math.pow(t, 0.6));
    col.setXYZ(i, c.r, c.g, c.b);
  }
  col.needsUpdate = true;
}

// The highway's road piece: asphalt with lane dashes, edge lines and verges, 100 m long.
function roadGeometry() {
  return M.shared("road", () => {
    const parts = [];
    const b = (w, h, d, colour, x, y, z) => {
      const g = M.painted(new THREE.BoxGeometry(w, h, d), colour);
      g.translate(x, y, z);
      return g;
    };
    parts.push(b(15, 0.2, 100, 0x3a3d44, 0, -0.1, 0));
    parts.push(b(0.2, 0.02, 100, 0xf2f2ee, -7.1, 0.01, 0), b(0.2, 0.02, 100, 0xf2f2ee, 7.1, 0.01, 0));
    parts.push(b(0.25, 0.02, 100, 0xffc531, -0.15, 0.01, 0), b(0.25, 0.02, 100, 0xffc531, 0.15, 0.01, 0));
    for (const x of [-3.5, 3.5]) for (let z = -47.5; z < 50; z += 10) parts.push(b(0.18, 0.02, 4, 0xf2f2ee, x, 0.01, z));
    parts.push(b(30, 0.2, 100, 0x6aa04a, -22.5, -0.3, 0), b(30, 0.2, 100, 0x6aa04a, 22.5, -0.3, 0));
    parts.push(b(0.4, 0.8, 100, 0xb8bec9, -7.8, 0.3, 0), b(0.4, 0.8, 100, 0xb8bec9, 7.8, 0.3, 0));
    return M.merged(parts);
  });
}

function stripes() {
  return M.shared("stripes", () => {
    const c = document.createElement("canvas");
    c.width = 64; c.height = 64;
    const x = c.getContext("2d");
    x.fillStyle = "#ffffff"; x.fillRect(0, 0, 64, 64);
    x.fillStyle = "#ff9a1f";
    for (let i = -64; i < 128; i += 32) { x.beginPath(); x.moveTo(i, 0); x.lineTo(i + 16, 0); x.lineTo(i - 48, 64); x.lineTo(i - 64, 64); x.fill(); }
    const t = new THREE.CanvasTexture(c);
    t.wrapS = t.wrapT = THREE.RepeatWrapping;
    t.colorSpace = THREE.SRGBColorSpace;
    return t;
  });
}

export class World {
  constructor(canvas) {
    this.canvas = canvas;
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: false, powerPreference: "high-performance",
                                              preserveDrawingBuffer: true });
    this.maxRatio = Math.min(window.devicePixelRatio || 1, 1.5);
    this.ratio = this.maxRatio;
    this.renderer.setPixelRatio(this.ratio);
    this.adaptFrames = 0;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(60, 16 / 9, 0.2, 4000);
    this.hemi = new THREE.HemisphereLight(0xcfe8ff, 0x5a6a3a, 1.4);
    this.sun = new THREE.DirectionalLight(0xfff2dd, 2.2);
    this.sun.position.set(-0.5, 1, 0.35);
    this.scene.add(this.hemi, this.sun, this.sun.target);
    this.sky = skyDome();
    this.scene.add(this.sky);
    this.scene.fog = new THREE.Fog(0xcfe6f7, 160, 1400);
    this.effects = new Effects(this.scene);
    this.shake = 0;
    this.time = 0;
    this.items = new Map();  // id -> {n, kind, obj?, pool?}
    this.makePools();
    this.reset({});
    this.resize();
    window.addEventListener("resize", () => this.resize());
  }

  makePools() {
    const s = this.scene;
    const boxMat = new THREE.MeshLambertMaterial({ flatShading: true });
    const rampMat = new THREE.MeshLambertMaterial({ flatShading: true, map: stripes() });
    this.pools = {
      box: new Pool(s, M.boxGeometry(), boxMat, 256),
      ramp: new Pool(s, M.boxGeometry(), rampMat, 32),
      coin: new Pool(s, M.coinGeometry(), new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true,
                                                                           emissive: 0x4a3000 }), 128),
      gem: new Pool(s, M.gemGeometry(), new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true,
                                                                         emissive: 0x0a3a44 }), 64),
      ring: new Pool(s, M.ringGeometry(), new THREE.MeshLambertMaterial({ flatShading: true, emissive: 0x222222 }), 128),
      arch: new Pool(s, M.archGeometry(), new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true }), 16),
      wheel: new Pool(s, M.wheelGeometry(), M.vertexColoured, 64),
      sedan: new Pool(s, M.trafficGeometry("sedan"), M.vertexColoured, 128),
      van: new Pool(s, M.trafficGeometry("van"), M.vertexColoured, 64),
      hatch: new Pool(s, M.trafficGeometry("hatch"), M.vertexColoured, 64),
    };
  }

  resize() {
    const w = window.innerWidth, h = window.innerHeight;
    this.renderer.setSize(w, h, false);
    this.camera.aspect = w / h;
    this.camera.updateProjectionMatrix();
  }

  reset(head) {
    for (const it of this.items.values()) if (it.obj) this.scene.remove(it.obj);
    this.items.clear();
    for (const p of Object.values(this.pools)) p.clear();
    this.effects.clear();
    if (this.ground) { this.scene.remove(this.ground); this.ground = null; }
    this.groundPlaced = false;
    this.menu = /menu|consent/i.test(head.scene || "");
    const env = head.env || {};
    const top = new THREE.Color(env.skyColour || "#5d9ee0");
    if (/night/i.test(env.sky || "")) top.multiplyScalar(0.4);
    const horizon = top.clone().lerp(new THREE.Color(0xffffff), 0.55);
    paintSky(this.sky, top, horizon);
    this.scene.fog.color.copy(horizon);
    this.renderer.setClearColor(horizon);
    this.minY = Infinity;
    this.rings = [];
  }

  matrixOf(n, centre, size) {
    const m = new THREE.Matrix4().compose(v3(n.p), q4(n.q), new THREE.Vector3(...(n.s || [1, 1, 1])));
    if (centre || size) {
      const local = new THREE.Matrix4().compose(centre ? v3(centre) : new THREE.Vector3(),
                                                new THREE.Quaternion(),
                                                size ? new THREE.Vector3(...size) : one);
      m.multiply(local);
    }
    return m;
  }

  addObject(n, obj) {
    this.scene.add(obj);
    this.items.set(n.id, { n, obj });
    this.place(this.items.get(n.id));
  }

  add(n) {
    const k = n.k;
    const colour = n.c ? new THREE.Color(n.c) : new THREE.Color(0x9aa3b5);
    const item = { n, kind: k };
    const usePool = (name, col) => { item.pool = this.pools[name]; item.colour = col; };
    switch (k) {
      case "vehicle": {
        const helmet = n.player ? M.PLAYER_COLOUR : 0xf2f2ee;
        const g = new THREE.Group();
        g.add(new THREE.Mesh(M.vehicleGeometry(n.model || "", colour.getHex(), helmet), M.vertexColoured));
        item.obj = g;
        item.bike = M.isBike(n.model || "");
        break;
      }
      case "plane": {
        const g = new THREE.Group();
        g.add(new THREE.Mesh(M.planeGeometry(n.model || "", colour.getHex()), M.vertexColoured));
        const prop = new THREE.Mesh(M.propellerGeometry(), M.vertexColoured);
        prop.position.set(0, 0, -3.6);
        g.add(prop);
        item.prop = prop;
        item.obj = g;
        break;
      }
      case "racecar": {
        const g = new THREE.Group();
        const paint = n.player ? M.PLAYER_COLOUR : RACE_PAINT[1 + (hash(n.id) % (RACE_PAINT.length - 1))];
        g.add(new THREE.Mesh(M.raceCarGeometry(n.c && !n.player ? colour.getHex() : paint), M.vertexColoured));
        g.scale.setScalar(1 / Math.max(0.2, Math.max(...(n.s || [1]))));
        if (n.player) {
          const mark = new THREE.Mesh(new THREE.ConeGeometry(0.45, 0.9, 4), M.flat(M.PLAYER_COLOUR, { emissive: 0x663300 }));
          mark.rotation.x = Math.PI;
          mark.position.y = 2.6;
          g.add(mark);
          item.mark = mark;
        }
        item.obj = g;
        break;
      }
      case "car": {
        const g = new THREE.Group();
        g.add(new THREE.Mesh(M.playerCarGeometry(n.player ? M.PLAYER_COLOUR : colour.getHex()), M.vertexColoured));
        item.obj = g;
        break;
      }
      case "traffic": {
        const shape = /van/i.test(n.model) ? "van" : /hatch/i.test(n.model) ? "hatch" : "sedan";
        usePool(shape, new THREE.Color(TRAFFIC_PAINT[hash(n.id) % TRAFFIC_PAINT.length]));
        item.y = 0.0;
        break;
      }
      case "wheel":
        usePool("wheel", new THREE.Color(1, 1, 1));
        item.spin = 0;
        break;
      case "coin":
        usePool("coin", new THREE.Color(1, 1, 1));
        item.spinning = true;
        break;
      case "gem":
        usePool("gem", new THREE.Color(1, 1, 1));
        item.spinning = true;
        break;
      case "pickup":
        if (/coin/i.test(n.m || "")) { usePool("coin", new THREE.Color(1, 1, 1)); item.spinning = true; item.lift = 0.8; }
        else {
          const tint = /clock/i.test(n.tag + n.m) ? 0xf2f2ee : /magnet/i.test(n.m || "") ? 0xe5484d : 0x38a8f0;
          const g = new THREE.Group();
          const can = new THREE.Mesh(new THREE.CylinderGeometry(0.45, 0.45, 1.1, 10), M.flat(tint, { emissive: 0x111111 }));
          can.position.y = 0.8;
          g.add(can);
          item.obj = g;
          item.bob = can;
        }
        break;
      case "checkpoint":
        usePool("arch", new THREE.Color(0x3d8bff));
        item.arch = true;
        break;
      case "finish": {
        const size = n.size || [12, 4, 2];
        const g = new THREE.Group();
        const mat = new THREE.MeshLambertMaterial({ map: M.chequers(), flatShading: true });
        const tex = M.chequers();
        tex.repeat.set(Math.round(size[0] / 2), 1);
        const top = new THREE.Mesh(new THREE.BoxGeometry(size[0] + 0.6, 1.2, 0.3), mat);
        top.position.y = size[1] + 1.4 - 1.5;
        for (const x of [-size[0] / 2, size[0] / 2]) {
          const post = new THREE.Mesh(new THREE.BoxGeometry(0.35, size[1] + 1.4, 0.35), M.flat(0xf2f2ee));
          post.position.set(x, (size[1] + 1.4) / 2 - 1.5, 0);
          g.add(post);
        }
        const flag = new THREE.Mesh(new THREE.PlaneGeometry(2.2, 1.4), new THREE.MeshLambertMaterial({ map: M.chequers(), side: THREE.DoubleSide }));
        flag.position.set(size[0] / 2 + 1.1, size[1] + 1.6, 0);
        g.add(top, flag);
        item.flag = flag;
        item.obj = g;
        break;
      }
      case "ring":
        if (n.bound) return;
        usePool("ring", new THREE.Color(0xdfe8f5));
        this.rings.push(item);
        break;
      case "enemy": {
        const g = new THREE.Group();
        const size = n.size || [2, 1.5, 3];
        const body = new THREE.Mesh(new THREE.BoxGeometry(size[0], size[1] * 0.6, size[2]), M.flat(0x6b7a3a));
        body.position.y = size[1] * 0.3;
        const turret = new THREE.Mesh(new THREE.BoxGeometry(size[0] * 0.6, size[1] * 0.4, size[2] * 0.5), M.flat(0x56632e));
        turret.position.y = size[1] * 0.75;
        const gun = new THREE.Mesh(new THREE.CylinderGeometry(0.1, 0.1, size[2] * 0.7, 6), M.flat(0x2a2d33));
        gun.rotation.x = Math.PI / 2;
        gun.position.set(0, size[1] * 0.75, -size[2] * 0.5);
        g.add(body, turret, gun);
        item.obj = g;
        break;
      }
      case "ground":
      case "prop": {
        // A tilted box is a ramp: striped. A flat one is ground, its colour from its material.
        const q = n.q;
        const tilt = Math.abs(q[0]) > 0.02 || Math.abs(q[2]) > 0.02;
        usePool(tilt ? "ramp" : "box", colour);
        item.size = n.size;
        item.centre = n.center;
        if (n.k === "ground") {
          const top = n.p[1] + (n.center ? n.center[1] : 0) + (n.size ? n.size[1] / 2 : 0);
          if (n.size && n.size[0] * n.size[2] > 200) this.minY = Math.min(this.minY, top);
        }
        break;
      }
      case "ball": {
        const r = n.r || 0.5;
        const m = new THREE.Mesh(new THREE.IcosahedronGeometry(r, 1), M.flat(colour.getHex()));
        item.obj = m;
        break;
      }
      case "mesh":
        if (!this.addMesh(n, item, colour)) return;
        break;
      case "fx":
        this.effects.add(n);
        this.items.set(n.id, { n, kind: "fx" });
        return;
      default:
        return;
    }
    this.items.set(n.id, item);
    if (item.obj) this.scene.add(item.obj);
    this.place(item);
  }

  // Shapes without a collider, told apart by their material and name (never shown).
  addMesh(n, item, colour) {
    const what = `${n.n || ""} ${n.m || ""}`;
    if (/^Wheels$/.test(n.n) || /Driver|Robot|Transformation|Guns?$/.test(n.n || "")) return false;
    if (/asphalt/i.test(what)) {
      item.obj = new THREE.Mesh(roadGeometry(), M.vertexColoured);
      this.minY = Math.min(this.minY, n.p[1]);
      return true;
    }
    if (/water|lake|pond/i.test(what)) {
      item.obj = new THREE.Mesh(new THREE.BoxGeometry(1, 0.05, 1),
                                new THREE.MeshLambertMaterial({ color: n.c || 0x3d8fd8, transparent: true, opacity: 0.85 }));
      item.scaled = true;
      return true;
    }
    if (/planet/i.test(what)) {
      item.obj = new THREE.Mesh(new THREE.IcosahedronGeometry(0.5, 2), M.flat(colour.getHex()));
      item.scaled = true;
      return true;
    }
    if (/floor|showroom/i.test(what)) {
      const g = new THREE.Group();
      const disc = new THREE.Mesh(new THREE.CylinderGeometry(3.4, 3.6, 0.3, 24), M.flat(colour.getHex()));
      disc.position.y = -0.15;
      const rim = new THREE.Mesh(new THREE.TorusGeometry(3.5, 0.06, 4, 32), M.flat(M.PLAYER_COLOUR, { emissive: 0x663300 }));
      rim.rotation.x = Math.PI / 2;
      g.add(disc, rim);
      item.obj = g;
      return true;
    }
    const gk = M.groundKind(n.n || ""), pk = M.planeKind(n.n || "");
    if (gk) {
      const g = new THREE.Group();
      const model = new THREE.Mesh(M.vehicleGeometry(gk, colour.getHex(), M.PLAYER_COLOUR), M.vertexColoured);
      model.position.y = 0.35;
      g.add(model);
      const wg = M.wheelGeometry();
      const bike = M.isBike(gk);
      const spots = bike ? [[0, -0.8], [0, 0.75]] : [[-0.7, -0.75], [0.7, -0.75], [-0.7, 0.75], [0.7, 0.75]];
      for (const [x, z] of spots) {
        const w = new THREE.Mesh(wg, M.vertexColoured);
        w.scale.set(bike ? 0.16 : 0.3, 0.36, 0.36);
        w.position.set(x, 0.36, z);
        g.add(w);
      }
      item.obj = g;
      return true;
    }
    if (pk) {
      const g = new THREE.Group();
      g.add(new THREE.Mesh(M.planeGeometry(pk, colour.getHex()), M.vertexColoured));
      const prop = new THREE.Mesh(M.propellerGeometry(), M.vertexColoured);
      prop.position.set(0, 0, -3.6);
      g.add(prop);
      item.prop = prop;
      item.obj = g;
      return true;
    }
    if (/check|flag/i.test(what)) {
      const tex = M.chequers();
      item.obj = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), new THREE.MeshLambertMaterial({ map: tex }));
      item.scaled = true;
      return true;
    }
    if (/arrow/i.test(what)) {
      const m = new THREE.Mesh(new THREE.ConeGeometry(0.5, 1, 4), M.flat(M.PLAYER_COLOUR, { emissive: 0x552200 }));
      m.rotation.x = Math.PI;
      const g = new THREE.Group();
      g.add(m);
      item.obj = g;
      item.bobbing = m;
      return true;
    }
    item.pool = this.pools.box;
    item.colour = colour;
    return true;
  }

  place(item) {
    const n = item.n;
    if (item.pool) {
      if (item.kind === "wheel") return this.placeWheel(item);
      let m;
      if (item.arch) {
        const size = n.size || [12, 4, 2];
        m = this.matrixOf(n, [0, (n.center ? n.center[1] : 0) - size[1] / 2 - 0.3, 0], [size[0], size[1] + 1.5, 1]);
      } else if (item.kind === "ring") {
        const size = n.size || [10, 10, 2];
        const r = Math.min(size[0], size[1]) * 0.5;
        m = this.matrixOf(n, n.center, [r, r, r]);
      } else if (item.spinning) {
        item.base = v3(n.p);
        if (item.lift) item.base.y += item.lift;
        return this.spin(item);
      } else {
        m = this.matrixOf(n, item.centre, item.size);
      }
      item.pool.set(n.id, m, item.colour);
      return;
    }
    if (!item.obj) return;
    item.obj.position.copy(v3(n.p));
    item.obj.quaternion.copy(q4(n.q));
    if (item.scaled) item.obj.scale.set(...n.s);
    if (item.kind === "racecar") item.obj.scale.setScalar(1);
  }

  spin(item) {
    const a = this.time * 2.5 + (item.n.id % 7);
    const m = new THREE.Matrix4().compose(
      item.base.clone().setY(item.base.y + Math.sin(this.time * 2 + (item.n.id % 5)) * 0.15),
      new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), a), one);
    item.pool.set(item.n.id, m, item.colour);
  }

  placeWheel(item) {
    const n = item.n;
    const p = v3(n.p), q = q4(n.q);
    const owner = this.items.get(n.of);
    if (item.last) {
      const d = p.clone().sub(item.last);
      const fwd = new THREE.Vector3(0, 0, -1).applyQuaternion(q);
      item.spin -= d.dot(fwd) / Math.max(0.1, n.r);
    }
    item.last = p.clone();
    let at = p;
    if (owner && owner.bike && owner.obj) {
      // A bike's wheels are one at the front and one at the back, on its centre line.
      const inv = owner.obj.quaternion.clone().invert();
      const local = p.clone().sub(owner.obj.position).applyQuaternion(inv);
      if (local.x > 0.01) { item.pool.remove(n.id); return; }
      local.x = 0;
      at = local.applyQuaternion(owner.obj.quaternion).add(owner.obj.position);
    }
    const steer = n.front && n.steer ? new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), -n.steer * Math.PI / 180)
                                     : new THREE.Quaternion();
    const rot = q.clone().multiply(steer).multiply(new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(1, 0, 0), item.spin));
    const r = n.r || 0.35;
    const width = owner && owner.bike ? r * 0.45 : r * 0.8;
    item.pool.set(n.id, new THREE.Matrix4().compose(at, rot, new THREE.Vector3(width, r, r)), item.colour);
  }

  move(n) {
    const item = this.items.get(n.id);
    if (!item) return;
    item.n = n;
    if (item.kind === "fx") return this.effects.move(n);
    this.place(item);
  }

  remove(id) {
    const item = this.items.get(id);
    if (!item) return;
    if (item.kind === "fx") this.effects.remove(id);
    if (item.pool) item.pool.remove(id);
    if (item.obj) this.scene.remove(item.obj);
    if (item.kind === "ring") this.rings = this.rings.filter((r) => r !== item);
    this.items.delete(id);
  }

  // Where the player is on screen (CSS pixels), or null: for the tests and the HUD.
  playerOnScreen(id) {
    let item = this.items.get(id);
    // A race tags its car below a root that draws nothing: the drawn item marked as the player's.
    if (!item) for (const i of this.items.values()) if (i.n && i.n.player) { item = i; break; }
    if (!item) return null;
    const p = item.obj ? item.obj.position.clone() : item.base ? item.base.clone() : v3(item.n.p);
    p.project(this.camera);
    if (p.z > 1) return null;
    return { x: (p.x + 1) / 2 * window.innerWidth, y: (1 - p.y) / 2 * window.innerHeight };
  }

  // Holds the frame rate on a slow device: the view is drawn at fewer pixels (and scaled up) while
  // frames take longer than a 45th of a second, and at more again once they are quick.
  adapt(dt) {
    this.adaptTime = (this.adaptTime || 0) + dt;
    if (++this.adaptFrames < 30) return;
    const mean = this.adaptTime / this.adaptFrames;
    this.adaptTime = 0;
    this.adaptFrames = 0;
    let r = this.ratio;
    if (mean > 1 / 42) r = Math.max(0.5, r * 0.8);
    else if (mean < 1 / 56) r = Math.min(this.maxRatio, r * 1.1);
    if (Math.abs(r - this.ratio) > 1e-3) {
      this.ratio = r;
      this.renderer.setPixelRatio(r);
      this.resize();
    }
  }

  frame(head, dt) {
    this.time += dt;
    this.adapt(dt);
    const cam = head && head.camera;
    if (cam) {
      this.camera.position.copy(v3(cam.p));
      this.camera.quaternion.copy(q4(cam.q));
      if (Math.abs(this.camera.fov - cam.fov) > 0.01) {
        this.camera.fov = cam.fov;
        this.camera.updateProjectionMatrix();
      }
      if (!this.groundPlaced && this.minY !== Infinity && !this.menu) {
        this.ground = terrain(this.camera.position.x, this.camera.position.z, this.minY);
        this.scene.add(this.ground);
        this.groundPlaced = true;
      }
    }
    if (this.shake > 0) {
      this.shake = Math.max(0, this.shake - dt);
      const a = this.shake * 0.6;
      this.camera.position.x += (Math.random() - 0.5) * a;
      this.camera.position.y += (Math.random() - 0.5) * a;
    }
    this.sky.position.copy(this.camera.position);
    this.sun.position.copy(this.camera.position).add(new THREE.Vector3(-60, 120, 40));
    this.sun.target.position.copy(this.camera.position);
    for (const item of this.items.values()) {
      if (item.spinning) this.spin(item);
      if (item.prop) item.prop.rotation.z += dt * 40;
      if (item.mark) item.mark.position.y = 2.6 + Math.sin(this.time * 4) * 0.2;
      if (item.bob) { item.bob.rotation.y += dt * 2; item.bob.position.y = 0.8 + Math.sin(this.time * 3) * 0.15; }
      if (item.bobbing) item.bobbing.rotation.y += dt * 2;
      if (item.flag) item.flag.rotation.y = Math.sin(this.time * 3) * 0.25;
    }
    this.lightRings();
    this.effects.frame(dt, this.camera, head);
    this.renderer.render(this.scene, this.camera);
  }

  // The next ring to fly through is bright, the rest dim.
  lightRings() {
    if (!this.rings.length) return;
    let next = null;
    for (const r of this.rings) if (r.n.num !== undefined && (!next || r.n.num < next.n.num)) next = r;
    if (!next) next = this.rings[0];
    if (this.nextRing === next) return;
    this.nextRing = next;
    const bright = new THREE.Color(0xff9a1f), dim = new THREE.Color(0x9fb3c8);
    for (const r of this.rings) {
      r.colour = r === next ? bright : dim;
      this.place(r);
    }
  }

  drawCalls() {
    return this.renderer.info.render.calls;
  }
}
