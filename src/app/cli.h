#pragma once
// The `ridgeline` command line: play, serve, run, demo, inspect and monkey.
namespace rl::app {

// Exit status: 0 all well, 1 an expectation failed (or the save is held by another game), 2 a
// script, content or command-line error.
// Set-up (the option table) runs before any handler that could report; an exception there is a
// programming error and ends the run.
int main(int argc, char** argv);  // NOLINT(bugprone-exception-escape)

}  // namespace rl::app
