#!/usr/bin/env bash
# Copies the page's library (three, at the version package-lock.json holds) into web/vendor/, so the
# served page loads nothing from the network. Installs into a folder of the build tree and copies
# only the two module files the page imports. usage: vendor.sh WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1
if ! command -v npm >/dev/null 2>&1; then
  echo "vendor.sh: npm is not installed (./setup.sh installs it): the page will have no 3D view" >&2
  exit 0
fi
mkdir -p "$work"
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [ ! -f "$work/node_modules/three/build/three.module.js" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p "$here/vendor"
for f in three.module.js three.core.js; do
  cmp -s "$work/node_modules/three/build/$f" "$here/vendor/$f" || cp "$work/node_modules/three/build/$f" "$here/vendor/$f"
done
cp "$work/node_modules/three/LICENSE" "$here/vendor/three.LICENSE.txt" 2>/dev/null || true
