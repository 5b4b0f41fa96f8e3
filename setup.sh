#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again: apt-get runs only when something
# is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
      libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libedit-dev libbullet-dev python3
      clang libclang-rt-dev
      libcpp-httplib-dev chromium nodejs)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The browser test's npm: Debian packs it apart from nodejs, other builds of nodejs bring their own.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
