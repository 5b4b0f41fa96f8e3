// The game's state as the stream gives it: a whole state, then deltas (what changed since the last
// message). The world hears of every node added, moved and gone; the UI is kept whole, in order.
export class GameState {
  constructor(world) {
    this.world = world;  // {reset(), add(node), move(node), remove(id)}
    this.head = null;
    this.ui = [];
    this.nodes = new Map();
    this.loops = [];
  }

  // Returns {ui: true} when the UI's items changed, {structure: true} when their order did.
  apply(msg) {
    const out = { ui: false, structure: false, sounds: msg.sounds || [] };
    const { type, ui, uiOrder, nodes, add, move, gone, loops, sounds, ...head } = msg;
    // Every message carries the whole head (figures, camera, HUD): what it leaves out is gone.
    this.head = head;
    if (type === "full") {
      this.ui = ui;
      out.ui = out.structure = true;
      this.nodes.clear();
      this.world.reset(this.head);
      for (const n of nodes) this.addNode(n);
    } else {
      if (ui.length || uiOrder) {
        const by = new Map(this.ui.map((i) => [i.path, i]));
        for (const i of ui) by.set(i.path, i);
        const order = uiOrder || this.ui.map((i) => i.path);
        this.ui = order.map((p) => by.get(p)).filter(Boolean);
        out.ui = true;
        out.structure = !!uiOrder || ui.some((i) => !this.seenPaths || !this.seenPaths.has(i.path));
      }
      for (const id of gone || []) {
        this.nodes.delete(id);
        this.world.remove(id);
      }
      for (const m of move) {
        const n = this.nodes.get(m[0]);
        if (!n) continue;
        n.p = [m[1], m[2], m[3]];
        if (m.length > 4) n.q = [m[4], m[5], m[6], m[7]];
        if (m.length > 8) { n.s = [m[8], m[9], m[10]]; n.steer = m[11]; }
        this.world.move(n);
      }
      for (const n of add) this.addNode(n);
    }
    if (out.structure) this.seenPaths = new Set(this.ui.map((i) => i.path));
    if (loops) this.loops = loops;
    return out;
  }

  addNode(n) {
    this.nodes.set(n.id, n);
    this.world.add(n);
  }
}
