// The game's models, made here from simple solids: flat-shaded, vertex-coloured, low-poly. Every
// model is built facing -Z (the page's forward: the game's +Z mirrored), with its origin where the
// game's object stands.
import * as THREE from "three";

export const PLAYER_COLOUR = 0xff9a1f;

// Geometry built once and shared by every model that uses it.
const cache = new Map();
export function shared(key, make) {
  if (!cache.has(key)) cache.set(key, make());
  return cache.get(key);
}

// A flat-shaded material per colour, shared.
const materials = new Map();
export function flat(colour, opts = {}) {
  const key = `${colour}|${JSON.stringify(opts)}`;
  if (!materials.has(key))
    materials.set(key, new THREE.MeshLambertMaterial({ color: colour, flatShading: true, ...opts }));
  return materials.get(key);
}
export const vertexColoured = new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true });

// Paints every vertex of a geometry one colour (for merged, vertex-coloured parts).
export function painted(geo, colour) {
  const g = geo.index ? geo.toNonIndexed() : geo.clone();
  const c = new THREE.Color(colour);
  const n = g.attributes.position.count;
  const cols = new Float32Array(n * 3);
  for (let i = 0; i < n; ++i) { cols[i * 3] = c.r; cols[i * 3 + 1] = c.g; cols[i * 3 + 2] = c.b; }
  g.setAttribute("color", new THREE.BufferAttribute(cols, 3));
  if (g.attributes.uv) g.deleteAttribute("uv");
  return g;
}

// Joins non-indexed geometries with position, normal and colour into one.
export function merged(parts) {
  let n = 0;
  for (const p of parts) n += p.attributes.position.count;
  const pos = new Float32Array(n * 3), nor = new Float32Array(n * 3), col = new Float32Array(n * 3);
  let at = 0;
  for (const p of parts) {
    if (!p.attributes.normal) p.computeVertexNormals();
    pos.set(p.attributes.position.array, at * 3);
    nor.set(p.attributes.normal.array, at * 3);
    col.set(p.attributes.color.array, at * 3);
    at += p.attributes.position.count;
  }
  const g = new THREE.BufferGeometry();
  g.setAttribute("position", new THREE.BufferAttribute(pos, 3));
  g.setAttribute("normal", new THREE.BufferAttribute(nor, 3));
  g.setAttribute("color", new THREE.BufferAttribute(col, 3));
  g.computeBoundingSphere();
  return g;
}

function box(w, h, d, colour, x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0) {
  const g = painted(new THREE.BoxGeometry(w, h, d), colour);
  if (rx || ry || rz) g.applyMatrix4(new THREE.Matrix4().makeRotationFromEuler(new THREE.Euler(rx, ry, rz)));
  g.translate(x, y, z);
  return g;
}

function cyl(rTop, rBottom, len, seg, colour, x, y, z, axis = "y") {
  const g = painted(new THREE.CylinderGeometry(rTop, rBottom, len, seg), colour);
  if (axis === "x") g.rotateZ(Math.PI / 2);
  if (axis === "z") g.rotateX(Math.PI / 2);
  g.translate(x, y, z);
  return g;
}

function ball(r, colour, x, y, z, seg = 8) {
  const g = painted(new THREE.IcosahedronGeometry(r, 1), colour);
  g.translate(x, y, z);
  return g;
}

// A chassis with bevelled edges: a rounded outline seen from the side, extruded across.
function bevelled(len, h, w, colour, y = 0, z = 0, nose = 0.25) {
  const s = new THREE.Shape();
  const r = Math.min(h, len) * 0.22;
  const x0 = -len / 2, x1 = len / 2;
  s.moveTo(x0 + r, 0);
  s.lineTo(x1 - r, 0);
  s.quadraticCurveTo(x1, 0, x1, r);
  s.lineTo(x1 - nose * h, h - r * 0.5);
  s.quadraticCurveTo(x1 - nose * h - r * 0.4, h, x1 - nose * h - r, h);
  s.lineTo(x0 + r, h);
  s.quadraticCurveTo(x0, h, x0, h - r);
  s.lineTo(x0, r);
  s.quadraticCurveTo(x0, 0, x0 + r, 0);
  const bev = Math.min(w, h) * 0.12;
  const g = new THREE.ExtrudeGeometry(s, { depth: w - bev * 2, bevelEnabled: true, bevelThickness: bev,
                                          bevelSize: bev, bevelSegments: 1, curveSegments: 2 });
  g.translate(0, 0, -(w - bev * 2) / 2);
  // The outline runs along x: turn it to run along -z (forward).
  g.rotateY(Math.PI / 2);
  g.translate(0, y, z);
  return painted(g, colour);
}

// A wheel: tyre with tread blocks of two shades (so the turning shows), a rim and hub. Axle on x.
export function wheelGeometry() {
  return shared("wheel", () => {
    const parts = [];
    const seg = 14;
    for (let i = 0; i < seg; ++i) {
      const a0 = (i / seg) * Math.PI * 2, a1 = ((i + 1) / seg) * Math.PI * 2;
      const g = painted(new THREE.CylinderGeometry(1, 1, 0.7, 1, 1, true, a0, a1 - a0), i % 2 ? 0x1d1f24 : 0x3a3e46);
      g.rotateZ(Math.PI / 2);
      parts.push(g);
    }
    parts.push(painted(new THREE.CircleGeometry(0.62, 10).rotateY(Math.PI / 2).translate(0.36, 0, 0), 0xb8bec9));
    parts.push(painted(new THREE.CircleGeometry(0.62, 10).rotateY(-Math.PI / 2).translate(-0.36, 0, 0), 0xb8bec9));
    parts.push(painted(new THREE.CircleGeometry(1, seg).rotateY(Math.PI / 2).translate(0.351, 0, 0), 0x22252b));
    parts.push(painted(new THREE.CircleGeometry(1, seg).rotateY(-Math.PI / 2).translate(-0.351, 0, 0), 0x22252b));
    parts.push(box(0.74, 0.22, 1.1, 0x8a919e));
    const all = parts.map((p) => (p.index ? p.toNonIndexed() : p));
    for (const p of all) p.computeVertexNormals();
    return merged(all);
  });
}

// A rider: body in the vehicle's trim, helmet in the player's colour.
function rider(helmet, suit, y, z, lean = 0.35) {
  return [
    box(0.42, 0.55, 0.3, suit, 0, y + 0.3, z, -lean),
    ball(0.2, helmet, 0, y + 0.72, z - 0.08),
    box(0.3, 0.1, 0.12, 0x1a1d24, 0, y + 0.72, z - 0.26),
    box(0.12, 0.42, 0.12, suit, -0.24, y + 0.28, z - 0.22, -1.0),
    box(0.12, 0.42, 0.12, suit, 0.24, y + 0.28, z - 0.22, -1.0),
    box(0.14, 0.4, 0.16, 0x2b3140, -0.16, y - 0.02, z - 0.12, 0.9),
    box(0.14, 0.4, 0.16, 0x2b3140, 0.16, y - 0.02, z - 0.12, 0.9),
  ];
}

// Each of the six ground vehicles has its own proportions and build; wheels are drawn apart.
const GROUND = {
  QuadRanger: { bike: false, len: 2.0, w: 1.2, h: 0.5, y: 0.0, rack: true },
  QuadBison: { bike: false, len: 2.2, w: 1.45, h: 0.62, y: 0.05, bull: true },
  QuadHornet: { bike: false, len: 1.9, w: 1.1, h: 0.38, y: -0.05, wing: true },
  DirtFalcon: { bike: true, len: 1.9, w: 0.34, h: 0.46, y: 0.2, tall: true },
  DirtViper: { bike: true, len: 2.0, w: 0.42, h: 0.5, y: 0.05, fairing: true },
  DirtComet: { bike: true, len: 1.6, w: 0.36, h: 0.4, y: 0.0, mini: true },
};

export function groundKind(name) {
  for (const k of Object.keys(GROUND)) if (name.startsWith(k)) return k;
  return null;
}
export function isBike(name) {
  const k = groundKind(name);
  return k ? GROUND[k].bike : /dirt|bike|moto/i.test(name);
}

export function vehicleGeometry(name, paint, helmet) {
  const kind = groundKind(name) || "QuadRanger";
  return shared(`veh|${kind}|${paint}|${helmet}`, () => {
    const s = GROUND[kind];
    const dark = new THREE.Color(paint).multiplyScalar(0.55).getHex();
    const parts = [];
    if (!s.bike) {
      parts.push(bevelled(s.len, s.h, s.w, paint, s.y - 0.1, 0, 0.5));
      parts.push(box(s.w * 1.15, 0.08, 0.55, dark, 0, s.y + s.h - 0.05, -s.len * 0.36));  // front fender
      parts.push(box(s.w * 1.15, 0.08, 0.6, dark, 0, s.y + s.h - 0.05, s.len * 0.34));   // rear fender
      parts.push(box(0.5, 0.16, 0.7, 0x23262d, 0, s.y + s.h + 0.02, 0.1));                // seat
      parts.push(cyl(0.035, 0.035, 0.9, 5, 0x2a2d33, 0, s.y + s.h + 0.3, -0.55, "x"));    // bars
      parts.push(cyl(0.04, 0.04, 0.4, 5, 0x2a2d33, 0, s.y + s.h + 0.12, -0.55));
      if (s.rack) parts.push(box(s.w * 0.9, 0.06, 0.5, 0x5b606b, 0, s.y + s.h + 0.12, s.len * 0.38));
      if (s.bull) parts.push(box(s.w * 0.9, 0.3, 0.1, 0x5b606b, 0, s.y + 0.2, -s.len * 0.52));
      if (s.wing) parts.push(box(s.w * 0.9, 0.05, 0.3, dark, 0, s.y + s.h + 0.45, s.len * 0.45));
      parts.push(...rider(helmet, dark, s.y + s.h + 0.1, 0.15));
    } else {
      parts.push(bevelled(s.len * 0.55, s.h, s.w, paint, s.y + 0.25, -0.1, 0.6));         // tank and body
      parts.push(box(0.3, 0.12, 0.8, 0x23262d, 0, s.y + 0.25 + s.h, 0.35));               // seat
      parts.push(box(0.16, 0.5, 0.16, 0x3d424c, 0, s.y + 0.05, 0.05));                    // engine
      parts.push(cyl(0.04, 0.04, s.tall ? 1.0 : 0.8, 5, 0xaab0bb, 0, s.y + 0.3, -0.72, "y"));  // fork
      parts.push(box(0.05, 0.05, 0.9, 0x3d424c, 0, s.y + 0.0, 0.55, -0.3));               // swingarm
      parts.push(cyl(0.03, 0.03, 0.7, 5, 0x2a2d33, 0, s.y + 0.78, -0.62, "x"));            // bars
      parts.push(box(0.26, 0.06, 0.5, dark, 0, s.y + (s.tall ? 0.75 : 0.58), -0.78));    // front mudguard
      if (s.fairing) parts.push(box(0.46, 0.4, 0.25, paint, 0, s.y + 0.65, -0.6, 0.5));
      if (s.tall) parts.push(box(0.3, 0.05, 0.5, dark, 0, s.y + 0.6, 0.9, 0.3));
      parts.push(...rider(helmet, dark, s.y + 0.35 + s.h, 0.2));
    }
    return merged(parts);
  });
}

// The three planes: a high-wing trainer, a biplane and a low-wing racer.
const PLANES = {
  Larkspur: { span: 9, wingY: 0.8, bi: false, len: 6.5, r: 0.6 },
  Gustrider: { span: 7.5, wingY: -0.3, bi: true, len: 5.6, r: 0.65 },
  Ridgehawk: { span: 7, wingY: -0.45, bi: false, len: 7, r: 0.5, sweep: true },
};
export function planeKind(name) {
  for (const k of Object.keys(PLANES)) if (name.startsWith(k)) return k;
  return null;
}
export function planeGeometry(name, paint) {
  const kind = planeKind(name) || "Larkspur";
  return shared(`plane|${kind}|${paint}`, () => {
    const s = PLANES[kind];
    const trim = new THREE.Color(paint).lerp(new THREE.Color(0xffffff), 0.6).getHex();
    const dark = new THREE.Color(paint).multiplyScalar(0.5).getHex();
    const parts = [];
    const body = painted(new THREE.CylinderGeometry(s.r * 0.45, s.r, s.len, 8), paint);
    body.rotateX(-Math.PI / 2);  // narrow end to +z (the tail)
    parts.push(body);
    parts.push(cyl(s.r * 0.9, s.r, 0.5, 8, dark, 0, 0, -s.len / 2 - 0.1, "z"));          // cowling
    parts.push(box(s.span, 0.14, 1.4, trim, 0, s.wingY, -0.6, 0, s.sweep ? 0 : 0));
    if (s.sweep) {
      parts.push(box(s.span * 0.35, 0.1, 1.0, paint, -s.span * 0.35, s.wingY, -0.1, 0, -0.35));
      parts.push(box(s.span * 0.35, 0.1, 1.0, paint, s.span * 0.35, s.wingY, -0.1, 0, 0.35));
    }
    if (s.bi) {
      parts.push(box(s.span, 0.12, 1.3, trim, 0, 1.25, -0.8));
      for (const x of [-2.6, 2.6]) parts.push(box(0.08, 1.5, 0.08, dark, x, 0.5, -0.7));
    }
    parts.push(box(2.6, 0.1, 0.8, trim, 0, 0.15, s.len / 2 - 0.4));                      // tailplane
    parts.push(box(0.1, 1.2, 0.9, paint, 0, 0.7, s.len / 2 - 0.4));                      // fin
    parts.push(box(0.7, 0.45, 1.0, 0x9fd8ff, 0, s.r * 0.75, -0.6));                      // canopy
    for (const x of [-1.2, 1.2]) parts.push(box(0.08, 0.8, 0.08, dark, x, -0.9, -0.6));  // gear legs
    return merged(parts);
  });
}
export function propellerGeometry() {
  return shared("prop", () => merged([box(0.14, 2.6, 0.06, 0x2a2d33), box(2.6, 0.14, 0.06, 0x2a2d33),
                                      cyl(0.18, 0.25, 0.4, 8, 0xd8dde6, 0, 0, 0, "z")]));
}

// Race cars: low wedges.
export function raceCarGeometry(paint) {
  return shared(`race|${paint}`, () => {
    const dark = new THREE.Color(paint).multiplyScalar(0.5).getHex();
    return merged([
      bevelled(3.6, 0.55, 1.7, paint, 0.1, 0, 1.6),
      box(1.1, 0.35, 1.2, 0x1c2330, 0, 0.75, 0.3),
      box(1.8, 0.08, 0.5, dark, 0, 0.95, 1.55),
      box(0.1, 0.35, 0.1, dark, -0.6, 0.75, 1.55),
      box(0.1, 0.35, 0.1, dark, 0.6, 0.75, 1.55),
      ...[[-0.85, -1.15], [0.85, -1.15], [-0.85, 1.15], [0.85, 1.15]].map(([x, z]) =>
        cyl(0.34, 0.34, 0.3, 10, 0x1d1f24, x, 0.2, z, "x")),
    ]);
  });
}

// Road cars of the highway: three shapes, in white for the per-car colour to tint.
export function trafficGeometry(model) {
  const shape = /van/i.test(model) ? "van" : /hatch/i.test(model) ? "hatch" : "sedan";
  return shared(`traffic|${shape}`, () => {
    const w = 0xffffff, glass = 0x26303d, tyre = 0x1d1f24;
    const wheels = [[-0.85, -1.35], [0.85, -1.35], [-0.85, 1.35], [0.85, 1.35]].map(([x, z]) =>
      cyl(0.34, 0.34, 0.28, 10, tyre, x, -0.35, z, "x"));
    if (shape === "van")
      return merged([box(1.9, 1.7, 4.6, w, 0, 0.45, 0), box(1.92, 0.5, 0.05, glass, 0, 0.85, -2.3),
                     box(1.95, 0.45, 2.8, glass, 0, 0.85, 0.4), ...wheels]);
    if (shape === "hatch")
      return merged([bevelled(3.6, 0.7, 1.7, w, -0.35, 0, 0.5), box(1.5, 0.55, 2.0, glass, 0, 0.55, 0.5), ...wheels]);
    return merged([bevelled(4.3, 0.65, 1.8, w, -0.35, 0, 0.6), box(1.55, 0.5, 2.1, glass, 0, 0.55, 0.2), ...wheels]);
  });
}
// The highway's own car, the player's.
export function playerCarGeometry(paint) {
  return shared(`pcar|${paint}`, () => merged([
    bevelled(4.2, 0.7, 1.8, paint, 0.2, 0, 1.0),
    box(1.5, 0.5, 1.8, 0x1c2330, 0, 1.05, 0.3),
    box(1.9, 0.1, 0.5, 0x222222, 0, 1.1, 1.9),
    ...[[-0.88, -1.35], [0.88, -1.35], [-0.88, 1.35], [0.88, 1.35]].map(([x, z]) =>
      cyl(0.36, 0.36, 0.3, 10, 0x1d1f24, x, 0.36, z, "x")),
  ]));
}

export function coinGeometry() {
  return shared("coin", () => {
    const g = merged([cyl(0.55, 0.55, 0.12, 16, 0xffc531, 0, 0, 0, "z"), cyl(0.38, 0.38, 0.14, 5, 0xffe27a, 0, 0, 0, "z")]);
    return g;
  });
}
export function gemGeometry() {
  return shared("gem", () => merged([painted(new THREE.OctahedronGeometry(0.6), 0x38d8f0)]));
}
export function ringGeometry() {
  return shared("ring", () => new THREE.TorusGeometry(1, 0.08, 6, 24));
}
export function archGeometry() {
  // A unit arch: posts at x = ±0.5, a bar on top at y = 1, to be scaled to the gate's size.
  return shared("arch", () => merged([
    box(0.06, 1, 0.06, 0xffffff, -0.5, 0.5, 0), box(0.06, 1, 0.06, 0xffffff, 0.5, 0.5, 0),
    box(1.06, 0.12, 0.08, 0xffffff, 0, 1.0, 0)]));
}
export function boxGeometry() {
  return shared("box", () => new THREE.BoxGeometry(1, 1, 1));
}

// A chequered texture for the finish.
export function chequers() {
  return shared("chequers", () => {
    const c = document.createElement("canvas");
    c.width = c.height = 64;
    const x = c.getContext("2d");
    for (let i = 0; i < 8; ++i) for (let j = 0; j < 8; ++j) {
      x.fillStyle = (i + j) % 2 ? "#111" : "#f4f4f4";
      x.fillRect(i * 8, j * 8, 8, 8);
    }
    const t = new THREE.CanvasTexture(c);
    t.magFilter = THREE.NearestFilter;
    t.wrapS = t.wrapT = THREE.RepeatWrapping;
    t.colorSpace = THREE.SRGBColorSpace;
    return t;
  });
}
