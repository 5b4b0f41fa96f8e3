# Sourced by the browser tests' runners: the tools they need (a missing one skips the test, 77) and
# one install of puppeteer-core into the build tree, shared by every browser test (no browser is
# downloaded: the system's chromium is driven). Sets `chromium`.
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

# install_puppeteer DIR: puppeteer-core under DIR/node_modules, again only when the lock changed.
# Two tests starting together take turns.
install_puppeteer() {
  local dir=$1
  mkdir -p "$dir"
  (
    flock 9
    if ! cmp -s "$here/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/puppeteer-core" ]; then
      cp "$here/package.json" "$here/package-lock.json" "$dir/"
      (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
  ) 9>"$dir/.install-lock"
}
