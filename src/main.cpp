/*
 * Passes the process arguments to rl::app::main and returns its result as the exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) {
  return rl::app::main(argc, argv);
}
