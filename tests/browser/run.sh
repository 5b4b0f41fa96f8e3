#!/usr/bin/env bash
# The browser test's runner for CTest: puppeteer-core goes into the build tree (no browser is
# downloaded: the system's chromium is driven), then the test plays the served game.
# usage: run.sh RIDGELINE CONTENT_DIR BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/browser_env.sh"
dir="$3/browser-test"
install_puppeteer "$dir"
CHROMIUM="$chromium" NODE_PATH="$dir/node_modules" exec node "$here/play_test.js" "$1" "$2" "$dir"
