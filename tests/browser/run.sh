#!/usr/bin/env bash
# The browser test's runner for CTest: puppeteer-core goes into the build tree (no browser is
# downloaded: the system's chromium is driven), then the test plays the served game.
# usage: run.sh RIDGELINE CONTENT_DIR BUILD_DIR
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
dir="$3/browser-test"
mkdir -p "$dir"
if ! cmp -s "$here/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/puppeteer-core" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$dir/"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
CHROMIUM="$chromium" NODE_PATH="$dir/node_modules" exec node "$here/play_test.js" "$1" "$2" "$dir"
