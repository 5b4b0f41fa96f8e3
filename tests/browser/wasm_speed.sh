#!/usr/bin/env bash
# What a "GamePlay" frame costs in the page against natively (wasm_speed.js), from the repository's
# root once the release and wasm presets are built and the browser tests have installed
# puppeteer-core (ctest --preset release -R browser does):
#   tests/browser/wasm_speed.sh [RUNS]          (5 runs unless told; prints each and the medians)
# BUILD (build/release) and MODULE (build/wasm/module) name other build directories.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build/release}
module=${MODULE:-$root/build/wasm/module}
modules="$build/browser-test/node_modules"
if [ ! -d "$modules/puppeteer-core" ]; then
  echo "no puppeteer-core in $modules: ctest --preset release -R browser installs it" >&2
  exit 1
fi
if [ ! -f "$module/ridgeline.wasm" ]; then
  echo "no WebAssembly module in $module: cmake --preset wasm && cmake --build --preset wasm builds it" >&2
  exit 1
fi
NODE_PATH="$modules" exec node "$root/tests/browser/wasm_speed.js" "$build/tests/browser/snapshot_driver" \
  "$root/content" "$module" "${1:-5}"
