// Every call the page makes to the game, in one place: connect to its state stream, send an input.
// A page that runs the game some other way swaps this module's two functions.

// Calls onMessage(message) for every state message (the first whole, then what changed) and
// onLink(up) when the stream goes down or comes back.
export function connect(onMessage, onLink) {
  const events = new EventSource("/events");
  events.onopen = () => onLink(true);
  events.onmessage = (ev) => {
    let msg;
    try {
      msg = JSON.parse(ev.data);
    } catch (e) {
      console.error(e);
      return;
    }
    onMessage(msg);
  };
  // The stream reconnects by itself; a new connection starts with a whole state.
  events.onerror = () => onLink(false);
  return () => events.close();
}

// Sends one input ({action, target, ...}); resolves to null when taken, else the reason it was not.
export async function send(input) {
  try {
    const res = await fetch("/input", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(input),
    });
    if (res.ok) return null;
    const body = await res.json().catch(() => ({}));
    return body.error || `the game refused the input (${res.status})`;
  } catch (e) {
    return "the game is not reachable";
  }
}
