#!/usr/bin/env bash
# The page's WebAssembly test for CTest (wasm_test.js): needs the wasm preset's module. Skipped (77)
# when node, npm, chromium or the module is missing, except in CI (CI set), where a missing module
# is a failure: CI builds the wasm preset before this runs.
# usage: run_wasm.sh RIDGELINE SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/browser_env.sh"
if [ ! -f "$4/ridgeline.wasm" ]; then
  echo "no WebAssembly module in $4: cmake --preset wasm && cmake --build --preset wasm builds it"
  [ -n "${CI:-}" ] && exit 1
  echo "SKIPPED"
  exit 77
fi
dir="$5/browser-test"
install_puppeteer "$dir"
CHROMIUM="$chromium" NODE_PATH="$dir/node_modules" exec node "$here/wasm_test.js" "$1" "$2" "$3" "$4" "$dir/wasm"
