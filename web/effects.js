// The game's particle effects as simple shapes: a nitro flame, blasts, splashes, sparks, the
// weather around the camera, confetti on a win. Which effect an emitter is comes from its object's
// name (never shown); an emitter is drawn while the game plays it.
import * as THREE from "three";

const v3 = (p) => new THREE.Vector3(p[0], p[1], -p[2]);

function points(count, colour, size, spread) {
  const g = new THREE.BufferGeometry();
  const pos = new Float32Array(count * 3);
  for (let i = 0; i < count * 3; ++i) pos[i] = (Math.random() - 0.5) * spread;
  g.setAttribute("position", new THREE.BufferAttribute(pos, 3));
  const m = new THREE.PointsMaterial({ color: colour, size, sizeAttenuation: true, transparent: true, opacity: 0.9,
                                       depthWrite: false });
  const p = new THREE.Points(g, m);
  p.frustumCulled = false;
  return p;
}

function kindOf(name) {
  if (/snow/i.test(name)) return "snow";
  if (/rain/i.test(name)) return "rain";
  if (/nos|nitro|boost|flame|exhaust/i.test(name)) return "flame";
  if (/splash|water/i.test(name)) return "splash";
  if (/blast|explo|boom|wreck|smoke|fire|burn/i.test(name)) return "blast";
  if (/confetti|win|finish|celebr|firework/i.test(name)) return "confetti";
  return "spark";
}

export class Effects {
  constructor(scene) {
    this.scene = scene;
    this.list = new Map();
  }
  clear() {
    for (const e of this.list.values()) this.scene.remove(e.obj);
    this.list.clear();
  }
  add(n) {
    const kind = kindOf(n.n || "");
    let obj;
    switch (kind) {
      case "snow": obj = points(1500, 0xffffff, 0.25, 80); break;
      case "rain": obj = points(1500, 0x9fc4e8, 0.12, 80); break;
      case "flame": {
        obj = new THREE.Group();
        const outer = new THREE.Mesh(new THREE.ConeGeometry(0.28, 1.6, 7),
                                     new THREE.MeshBasicMaterial({ color: 0xff7a1a, transparent: true, opacity: 0.85 }));
        const inner = new THREE.Mesh(new THREE.ConeGeometry(0.15, 1.0, 7), new THREE.MeshBasicMaterial({ color: 0xfff0a0 }));
        for (const c of [outer, inner]) { c.rotation.x = -Math.PI / 2; c.position.z = 0.8; }
        obj.add(outer, inner);
        break;
      }
      case "splash": obj = points(160, 0xe8f6ff, 0.35, 1); break;
      case "blast": {
        obj = new THREE.Mesh(new THREE.IcosahedronGeometry(1, 1),
                             new THREE.MeshBasicMaterial({ color: 0xffa030, transparent: true, opacity: 0.8 }));
        break;
      }
      case "confetti": {
        obj = points(400, 0xffffff, 0.3, 1);
        const cols = new Float32Array(400 * 3);
        const pal = [0xff9a1f, 0x3ccb6b, 0x38d8f0, 0xffc531, 0xe5484d].map((c) => new THREE.Color(c));
        for (let i = 0; i < 400; ++i) { const c = pal[i % pal.length]; cols.set([c.r, c.g, c.b], i * 3); }
        obj.geometry.setAttribute("color", new THREE.BufferAttribute(cols, 3));
        obj.material.vertexColors = true;
        break;
      }
      default: obj = points(40, 0xfff2b0, 0.2, 1.5);
    }
    const e = { n, kind, obj, age: 0, seeds: null };
    if (kind === "splash" || kind === "confetti") {
      const count = obj.geometry.attributes.position.count;
      e.seeds = new Float32Array(count * 3);
      for (let i = 0; i < count; ++i) {
        e.seeds[i * 3] = (Math.random() - 0.5) * (kind === "confetti" ? 14 : 5);
        e.seeds[i * 3 + 1] = Math.random() * (kind === "confetti" ? 12 : 6) + 2;
        e.seeds[i * 3 + 2] = (Math.random() - 0.5) * (kind === "confetti" ? 14 : 5);
      }
    }
    this.list.set(n.id, e);
    this.scene.add(obj);
    this.place(e);
  }
  place(e) {
    if (e.kind === "snow" || e.kind === "rain") return;
    e.obj.position.copy(v3(e.n.p));
    const q = e.n.q;
    e.obj.quaternion.set(-q[0], -q[1], q[2], q[3]);
  }
  move(n) {
    const e = this.list.get(n.id);
    if (!e) return;
    e.n = n;
    this.place(e);
  }
  remove(id) {
    const e = this.list.get(id);
    if (!e) return;
    this.scene.remove(e.obj);
    this.list.delete(id);
  }
  count() {
    return this.list.size;
  }
  frame(dt, camera) {
    for (const e of this.list.values()) {
      e.age += dt;
      switch (e.kind) {
        case "snow":
        case "rain": {
          // A box of falling flakes or drops that goes with the camera.
          e.obj.position.copy(camera.position);
          const pos = e.obj.geometry.attributes.position;
          const fall = e.kind === "rain" ? 30 : 3;
          for (let i = 0; i < pos.count; ++i) {
            let y = pos.getY(i) - fall * dt;
            if (y < -40) y += 80;
            pos.setY(i, y);
          }
          pos.needsUpdate = true;
          break;
        }
        case "flame": {
          const s = 0.8 + Math.random() * 0.5;
          e.obj.scale.set(s, s, 0.8 + Math.random() * 0.8);
          break;
        }
        case "blast": {
          const t = (e.age % 1.2) / 1.2;
          e.obj.scale.setScalar(1 + t * 5);
          e.obj.material.opacity = 0.85 * (1 - t);
          break;
        }
        case "splash":
        case "confetti": {
          const t = e.age % (e.kind === "confetti" ? 3 : 1.2);
          const pos = e.obj.geometry.attributes.position;
          for (let i = 0; i < pos.count; ++i) {
            pos.setXYZ(i, e.seeds[i * 3] * t, e.seeds[i * 3 + 1] * t - 4.9 * t * t * (e.kind === "confetti" ? 0.3 : 1),
                       e.seeds[i * 3 + 2] * t);
          }
          pos.needsUpdate = true;
          break;
        }
        default:
          e.obj.rotation.y += dt * 3;
      }
    }
  }
}
