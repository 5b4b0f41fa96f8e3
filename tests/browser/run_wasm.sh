#!/usr/bin/env bash
# The page's WebAssembly test for CTest (wasm_test.js): needs the wasm preset's module. Skipped (77)
# when node, npm, chromium or the module is missing, except in CI (CI set), where a missing module
# is a failure: CI builds the wasm preset before this runs.
# usage: run_wasm.sh RIDGELINE SNAPSHOT_DRIVER CONTENT_DIR MODULE_DIR BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
chromium=${CHROMIUM:-/usr/bin/chromium}
for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (./setup.sh installs it)"
    exit 77
  fi
done
if [ ! -x "$chromium" ]; then
  echo "SKIPPED: no chromium at $chromium (./setup.sh installs it; CHROMIUM=PATH names another)"
  exit 77
fi
if [ ! -f "$4/ridgeline.wasm" ]; then
  echo "no WebAssembly module in $4: cmake --preset wasm && cmake --build --preset wasm builds it"
  [ -n "${CI:-}" ] && exit 1
  echo "SKIPPED"
  exit 77
fi
dir="$5/browser-test"
mkdir -p "$dir"
# One install of puppeteer-core for both browser tests; the lock decides when it is done again.
(
  flock 9
  if ! cmp -s "$here/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/puppeteer-core" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$dir/"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
) 9>"$dir/.install-lock"
CHROMIUM="$chromium" NODE_PATH="$dir/node_modules" exec node "$here/wasm_test.js" "$1" "$2" "$3" "$4" "$dir/wasm"
