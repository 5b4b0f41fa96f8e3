#pragma once
// The `ridgeline` command line: play, serve, run, demo, inspect and monkey.
namespace rl::app {

// Exit status: 0 all well, 1 an expectation failed (or the save is held by another game), 2 a
// script, content or command-line error.
int main(int argc, char** argv);

}  // namespace rl::app
