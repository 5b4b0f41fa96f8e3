#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) on a seed corpus made of the project's own content
# and scenarios. Build first: cmake --preset fuzz && cmake --build --preset fuzz
# A crash leaves its input in build/fuzz/artifacts/ and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build/fuzz/fuzz
work=build/fuzz/corpus
art=build/fuzz/artifacts
rm -rf "$work"
mkdir -p "$work"/{scenario,content,format}/seed "$art"
cp scenarios/*.scn "$work/scenario/seed/"
cp content/scenes/*.json content/prefabs/*.json "$work/content/seed/"
# Format seeds: eight bytes of a double, then the format text.
i=0
for fmt in F0 F1 F2 D2 0.0 0 00 0.00 "" F99 D; do
  { printf '\x00\x00\x00\x00\x00\x00\xf8\x3f'; printf '%s' "$fmt"; } > "$work/format/seed/$i"
  i=$((i + 1))
done
status=0
for t in scenario content format; do
  echo "fuzz: $t for ${seconds}s"
  mkdir -p "$work/$t/found"
  if ! "$bin/fuzz_$t" -seed=1 -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=262144 \
      -print_final_stats=1 -artifact_prefix="$art/$t-" "$work/$t/found" "$work/$t/seed" \
      > "build/fuzz/$t.log" 2>&1; then
    echo "fuzz: $t found a fault:"; tail -n 40 "build/fuzz/$t.log"; status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "build/fuzz/$t.log" | tail -n 2
  fi
done
exit $status
