#pragma once
// The one place the game connects to the kits' signals. Components that hear a kit only while they
// are enabled (the highway results panel, the highway kill counter) connect themselves; everything
// the game hears for the whole run is wired here.

namespace game {

// Called by the session before its first scene. Calling it again replaces the connections instead
// of doubling them, so a relaunch or a second session in the same process hears each signal once.
void install();

}  // namespace game
