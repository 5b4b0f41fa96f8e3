// The page's icon set, drawn here as SVG: one icon per meaning; sprite names, widget names and
// labels of the game's content pick the meaning (names choose, they are never shown).
const P = {
  coin: '<circle cx="12" cy="12" r="10" fill="#FFC531" stroke="#B8860B" stroke-width="1.5"/><circle cx="12" cy="12" r="6.5" fill="none" stroke="#B8860B" stroke-width="1.5"/><path d="M10.5 8.5h3v7h-3z" fill="#FFE27A"/>',
  gem: '<path d="M6 3h12l4 6-10 12L2 9z" fill="#38D8F0" stroke="#0E7C8F" stroke-width="1.2"/><path d="M2 9h20M8 3l4 18 4-18" fill="none" stroke="#0E7C8F" stroke-width="1"/>',
  star: '<path d="M12 2l3 6.5 7 .8-5.2 4.8 1.5 7L12 17.6 5.7 21.1l1.5-7L2 9.3l7-.8z" fill="#FFC531" stroke="#B8860B" stroke-width="1.2"/>',
  starEmpty: '<path d="M12 2l3 6.5 7 .8-5.2 4.8 1.5 7L12 17.6 5.7 21.1l1.5-7L2 9.3l7-.8z" fill="rgba(255,255,255,.12)" stroke="#8792a6" stroke-width="1.5"/>',
  lock: '<rect x="4" y="10" width="16" height="11" rx="2" fill="#c9ced8"/><path d="M8 10V7a4 4 0 018 0v3" fill="none" stroke="#c9ced8" stroke-width="2.5"/><circle cx="12" cy="15" r="1.8" fill="#3a3f4a"/>',
  quad: '<path d="M4 13l3-5h8l3 4h2v3H4z" fill="#FF9A1F"/><circle cx="6.5" cy="17" r="3" fill="#22252b" stroke="#fff" stroke-width="1"/><circle cx="17.5" cy="17" r="3" fill="#22252b" stroke="#fff" stroke-width="1"/><circle cx="11" cy="5" r="2" fill="#fff"/>',
  bike: '<circle cx="5.5" cy="16.5" r="3.5" fill="none" stroke="#fff" stroke-width="2"/><circle cx="18.5" cy="16.5" r="3.5" fill="none" stroke="#fff" stroke-width="2"/><path d="M5.5 16.5l4-6h6l3 6M9 10l2-3h3" fill="none" stroke="#FF9A1F" stroke-width="2.2" stroke-linejoin="round"/>',
  plane: '<path d="M2 12l8-1 3-8h2l-1 8 8 1v2l-8 1 1 5h-2l-3-5-8-1z" fill="#fff"/>',
  avatar: '<circle cx="12" cy="9" r="5" fill="#FFD8B0"/><path d="M3 22c1-5 5-7 9-7s8 2 9 7z" fill="#FF9A1F"/>',
  arrowLeft: '<path d="M15 4l-8 8 8 8" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
  arrowRight: '<path d="M9 4l8 8-8 8" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
  arrowUp: '<path d="M4 15l8-8 8 8" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
  arrowDown: '<path d="M4 9l8 8 8-8" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
  pause: '<rect x="6" y="4" width="4" height="16" rx="1" fill="#fff"/><rect x="14" y="4" width="4" height="16" rx="1" fill="#fff"/>',
  play: '<path d="M7 4l13 8-13 8z" fill="#fff"/>',
  settings: '<path d="M12 8a4 4 0 100 8 4 4 0 000-8zm9 5.5v-3l-2.4-.6-.9-2.1 1.3-2.1-2.1-2.1-2.1 1.3-2.1-.9L12.5 2h-3l-.6 2.4-2.1.9-2.1-1.3L2.6 6.1l1.3 2.1-.9 2.1L1 10.5v3l2.4.6.9 2.1-1.3 2.1 2.1 2.1 2.1-1.3 2.1.9.6 2.4h3l.6-2.4 2.1-.9 2.1 1.3 2.1-2.1-1.3-2.1.9-2.1z" fill="#fff" fill-rule="evenodd"/>',
  sound: '<path d="M3 9h4l5-4v14l-5-4H3z" fill="#fff"/><path d="M15.5 8.5a5 5 0 010 7M18 6a8.5 8.5 0 010 12" fill="none" stroke="#fff" stroke-width="2" stroke-linecap="round"/>',
  music: '<path d="M9 18V5l11-2v13" fill="none" stroke="#fff" stroke-width="2.2"/><circle cx="6.5" cy="18" r="2.8" fill="#fff"/><circle cx="17.5" cy="16" r="2.8" fill="#fff"/>',
  home: '<path d="M3 11l9-8 9 8v10h-6v-6H9v6H3z" fill="#fff"/>',
  retry: '<path d="M19 12a7 7 0 11-2.1-5" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round"/><path d="M18 2v6h-6" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>',
  gift: '<rect x="3" y="9" width="18" height="12" rx="1.5" fill="#E5484D"/><rect x="2" y="7" width="20" height="4" rx="1" fill="#ff6b6f"/><rect x="10.5" y="7" width="3" height="14" fill="#FFC531"/><path d="M12 7C9 2 5 4 8 7M12 7c3-5 7-3 4 0" fill="none" stroke="#FFC531" stroke-width="2"/>',
  map: '<path d="M2 5l6-2 8 3 6-2v15l-6 2-8-3-6 2z" fill="#3CCB6B"/><path d="M8 3v15M16 6v15" stroke="#1f7a3e" stroke-width="1.5"/><circle cx="12" cy="10" r="2" fill="#E5484D"/>',
  trophy: '<path d="M7 3h10v5a5 5 0 01-10 0z" fill="#FFC531"/><path d="M7 5H3a4 4 0 004 4M17 5h4a4 4 0 01-4 4" fill="none" stroke="#FFC531" stroke-width="2"/><rect x="10" y="13" width="4" height="5" fill="#FFC531"/><rect x="7" y="18" width="10" height="3" rx="1" fill="#FFC531"/>',
  exit: '<path d="M4 3h10v4h-2V5H6v14h6v-2h2v4H4z" fill="#fff"/><path d="M10 12h11M17 8l4 4-4 4" fill="none" stroke="#fff" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>',
  grid: '<rect x="3" y="3" width="8" height="8" rx="1.5" fill="#fff"/><rect x="13" y="3" width="8" height="8" rx="1.5" fill="#fff"/><rect x="3" y="13" width="8" height="8" rx="1.5" fill="#fff"/><rect x="13" y="13" width="8" height="8" rx="1.5" fill="#FF9A1F"/>',
  helmet: '<path d="M3 15a9 9 0 0118 0v3H3z" fill="#E5484D"/><path d="M12 9h8.5a9 9 0 01.5 4h-9z" fill="#1c2330"/>',
  nitro: '<path d="M9 2h6v3l2 2v14a1 1 0 01-1 1H8a1 1 0 01-1-1V7l2-2z" fill="#38A8F0"/><path d="M13 9l-3 5h3l-2 5 5-7h-3l2-3z" fill="#fff"/>',
  fire: '<circle cx="12" cy="12" r="8" fill="none" stroke="#fff" stroke-width="2"/><path d="M12 2v6M12 16v6M2 12h6M16 12h6" stroke="#fff" stroke-width="2"/><circle cx="12" cy="12" r="2" fill="#E5484D"/>',
  horn: '<path d="M3 10h3l9-6v16l-9-6H3z" fill="#FFC531"/><path d="M18 8l3-2M18 12h4M18 16l3 2" stroke="#FFC531" stroke-width="2" stroke-linecap="round"/>',
  gas: '<path d="M6 3h12l-2 18H8z" fill="#3CCB6B"/><path d="M9 7h6M9 11h6M9 15h6" stroke="#145c2e" stroke-width="1.6"/>',
  brake: '<rect x="4" y="6" width="16" height="12" rx="2" fill="#E5484D"/><path d="M7 10h10M7 14h10" stroke="#7a1d20" stroke-width="1.6"/>',
  // The dashboard's parking-brake lamp: a P in a circle between two brackets.
  handbrake: '<circle cx="12" cy="12" r="7" fill="#E5484D"/><path d="M10.2 16V8h2.4a2.3 2.3 0 010 4.6h-2.4" fill="none" stroke="#fff" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/><path d="M4.5 6.5a9.5 9.5 0 000 11M19.5 6.5a9.5 9.5 0 010 11" fill="none" stroke="#E5484D" stroke-width="2" stroke-linecap="round"/>',
  clock: '<circle cx="12" cy="12" r="9" fill="#fff"/><path d="M12 7v5l3 3" fill="none" stroke="#1c2330" stroke-width="2" stroke-linecap="round"/>',
  magnet: '<path d="M5 3v9a7 7 0 0014 0V3h-4v9a3 3 0 01-6 0V3z" fill="#E5484D"/><path d="M5 3h4v3H5zM15 3h4v3h-4z" fill="#dfe3ea"/>',
  check: '<circle cx="12" cy="12" r="10" fill="#3CCB6B"/><path d="M7 12l3.5 3.5L17 9" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>',
  flag: '<path d="M5 2v20" stroke="#fff" stroke-width="2"/><path d="M6 3h14v10H6z" fill="#fff"/><path d="M6 3h3.5v3.3H6zm7 0h3.5v3.3H13zm-3.5 3.3H13v3.4H9.5zm7 0H20v3.4h-3.5zM6 9.7h3.5V13H6zm7 0h3.5V13H13z" fill="#111"/>',
  shop: '<path d="M3 8l2-5h14l2 5v2a3 3 0 01-6 0 3 3 0 01-6 0 3 3 0 01-6 0z" fill="#FF9A1F"/><path d="M4 12v9h16v-9" fill="none" stroke="#fff" stroke-width="2"/>',
  video: '<rect x="2" y="5" width="14" height="14" rx="2" fill="#fff"/><path d="M16 10l6-4v12l-6-4z" fill="#fff"/>',
  wrench: '<path d="M21 6.5a5 5 0 01-6.8 4.7L6 19.4a2 2 0 01-2.8-2.8l8.2-8.2A5 5 0 0116.9 2l-3 3 .6 3.4 3.4.6z" fill="#fff"/>',
  paint: '<path d="M4 14c0-6 4-11 8-11s8 5 8 11a8 8 0 01-16 0z" fill="#FF9A1F"/><circle cx="9" cy="11" r="1.6" fill="#38D8F0"/><circle cx="14" cy="9" r="1.6" fill="#3CCB6B"/><circle cx="15" cy="14" r="1.6" fill="#E5484D"/>',
  tyre: '<circle cx="12" cy="12" r="10" fill="#22252b"/><circle cx="12" cy="12" r="5" fill="#9aa3b5"/><circle cx="12" cy="12" r="1.5" fill="#22252b"/>',
  user: '<circle cx="12" cy="8" r="4.5" fill="#fff"/><path d="M3 21c1-5 5-7 9-7s8 2 9 7z" fill="#fff"/>',
  info: '<circle cx="12" cy="12" r="10" fill="none" stroke="#fff" stroke-width="2"/><path d="M12 10v7M12 6.5v.5" stroke="#fff" stroke-width="2.4" stroke-linecap="round"/>',
  speed: '<path d="M3 17a9 9 0 0118 0" fill="none" stroke="#fff" stroke-width="2.4"/><path d="M12 17l5-6" stroke="#FF9A1F" stroke-width="2.6" stroke-linecap="round"/>',
  close: '<path d="M5 5l14 14M19 5L5 19" stroke="#fff" stroke-width="3" stroke-linecap="round"/>',
  camera: '<rect x="2" y="7" width="20" height="13" rx="2" fill="#fff"/><circle cx="12" cy="13.5" r="4" fill="#1c2330"/><path d="M8 7l2-3h4l2 3" fill="#fff"/>',
  ok: '<path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
};

export function svg(name, cls = "icon") {
  const body = P[name];
  if (!body) return null;
  const span = document.createElement("span");
  span.className = cls;
  span.dataset.icon = name;
  span.innerHTML = `<svg viewBox="0 0 24 24" aria-hidden="true">${body}</svg>`;
  return span;
}

export function has(name) {
  return name in P;
}

// The icon a sprite stands for; null for a sprite that is a backdrop (a panel, a glow).
export function forSprite(sprite) {
  const s = sprite || "";
  const rules = [
    [/coin/i, "coin"], [/gem/i, "gem"], [/star/i, "star"], [/padlock|lock/i, "lock"], [/avatar/i, "avatar"],
    [/arrow/i, "arrowRight"], [/life|helmet/i, "helmet"], [/pedal/i, "gas"], [/flag/i, "flag"],
    [/tick/i, "check"], [/prize|reward|gift/i, "gift"], [/magnet/i, "magnet"], [/gauge/i, "speed"],
    [/gear/i, "plane"], [/mission/i, "flag"], [/flight/i, "plane"],
  ];
  for (const [re, icon] of rules) if (re.test(s)) return icon;
  return null;
}

// The icon a control or image stands for, by its label and its name.
export function forWidget(label, name) {
  const l = (label || "").trim(), n = name || "";
  const rules = [
    [/^play$|^start|^go!?$|quick play|^ride|^fly$/i, "play"], [/garage/i, "quad"], [/hangar/i, "plane"],
    [/setting/i, "settings"], [/daily|reward|gift|claim|collect/i, "gift"], [/profile|avatar|nick/i, "user"],
    [/free coins|coins?$|buy coins/i, "coin"], [/gems?$/i, "gem"], [/map|stage/i, "map"], [/rate/i, "star"],
    [/more games/i, "grid"], [/exit|quit/i, "exit"], [/^back$|^<$|previous|prev/i, "arrowLeft"],
    [/^>$|^next$/i, "arrowRight"], [/pause|^ii$/i, "pause"], [/resume|continue/i, "play"],
    [/restart|retry|reset|again|replay/i, "retry"], [/home|menu/i, "home"], [/music/i, "music"],
    [/sound|sfx|volume|audio/i, "sound"], [/nitro|boost|nos/i, "nitro"], [/fire|shoot|gun/i, "fire"],
    [/horn/i, "horn"], [/gas|accel|throttle/i, "gas"], [/hand ?brake|parking/i, "handbrake"],
    [/brake|reverse/i, "brake"], [/^left$/i, "arrowLeft"],
    [/^right$/i, "arrowRight"], [/lock/i, "lock"], [/shop|store|buy|unlock/i, "shop"], [/video|watch|ad\b/i, "video"],
    [/tyre|tire|wheel/i, "tyre"], [/rim/i, "tyre"], [/paint|colour|color/i, "paint"], [/upgrade/i, "wrench"],
    [/camera|view/i, "camera"], [/^ok$|^yes$|select|confirm|done/i, "ok"], [/^no$|close|cancel|skip/i, "close"],
    [/race|multiplayer|versus/i, "flag"], [/career/i, "trophy"], [/flying|plane/i, "plane"],
    [/highway/i, "speed"], [/time ?trial|clock/i, "clock"], [/life|helmet/i, "helmet"], [/magnet/i, "magnet"],
    [/info|help|about/i, "info"], [/coin/i, "coin"], [/gem/i, "gem"], [/star/i, "star"],
  ];
  for (const [re, icon] of rules) if (re.test(l)) return icon;
  for (const [re, icon] of rules) if (re.test(n)) return icon;
  return null;
}
