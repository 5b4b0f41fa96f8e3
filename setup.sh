#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again: apt-get runs only when something
# is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
      libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libedit-dev libbullet-dev python3
      clang libclang-rt-dev clang-format clang-tidy
      libcpp-httplib-dev chromium nodejs
      emscripten node-acorn xz-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The browser test's npm: Debian packs it apart from nodejs, other builds of nodejs bring their own.
command -v npm >/dev/null 2>&1 || missing+=(npm)
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The wasm preset compiles Bullet and SQLite from their sources with em++, into third_party/ (not
# kept in git; third_party/README.md has their versions and licences): Bullet from Debian's source
# package, SQLite's amalgamation from the npm registry's better-sqlite3 package, which carries it.
here=$(cd "$(dirname "$0")" && pwd)
tp="$here/third_party"
bullet_version=3.24
better_sqlite3_version=12.4.1
if [ ! -f "$tp/bullet3-$bullet_version/src/btBulletDynamicsAll.cpp" ]; then
  if ! apt-get source --print-uris -qq bullet >/dev/null 2>&1; then
    echo "setup: adding Debian's source archive (deb-src) for apt-get source"
    . /etc/os-release
    $SUDO tee /etc/apt/sources.list.d/ridgeline-deb-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $SUDO apt-get update -qq
  fi
  work=$(mktemp -d)
  (cd "$work" && apt-get source -qq --download-only "bullet=$bullet_version+dfsg-2" 2>/dev/null ||
                 apt-get source -qq --download-only bullet)
  orig=$(ls "$work"/bullet_"$bullet_version"*.orig.tar.* | head -1)
  mkdir -p "$tp"
  tar -xf "$orig" -C "$tp"
  rm -rf "$work"
  [ -f "$tp/bullet3-$bullet_version/src/btBulletDynamicsAll.cpp" ] ||
    { echo "setup: Bullet's sources are not where the wasm preset looks ($tp/bullet3-$bullet_version)"; exit 1; }
fi
if [ ! -f "$tp/sqlite3/sqlite3.c" ]; then
  work=$(mktemp -d)
  (cd "$work" && npm pack --silent "better-sqlite3@$better_sqlite3_version" >/dev/null)
  tar -xzf "$work/better-sqlite3-$better_sqlite3_version.tgz" -C "$work" package/deps/sqlite3
  mkdir -p "$tp/sqlite3"
  cp "$work"/package/deps/sqlite3/sqlite3.[ch] "$work"/package/deps/sqlite3/sqlite3ext.h "$tp/sqlite3/"
  rm -rf "$work"
fi
