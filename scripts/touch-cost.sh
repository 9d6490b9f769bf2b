#!/usr/bin/env bash
# Counts the build steps a touch of each given file costs in a configured Ninja build dir, the
# way `ninja -n` would if the build did not first re-check its globbed folders (that check is
# always due, and a dry run stops after it).
#   scripts/touch-cost.sh BUILD_DIR FILE...
# Prints, per file: the steps, of them the compiles, and the steps of a whole build. The build
# must be up to date; each file's time stamp is put back after it is counted.
set -euo pipefail
build=$1
shift
manifest=touch-cost.ninja
# build.ninja without its own re-run edge (the edge line and its indented variables).
awk '/^build build\.ninja:/ { skip = 1; next } skip && /^  / { next } { skip = 0; print }' \
  "$build/build.ninja" >"$build/$manifest"
dry() { ninja -C "$build" -f "$manifest" -n "$@" | grep '^\[' || true; }
pending=$(dry | wc -l)
if [ "$pending" -ne 0 ]; then
  echo "touch-cost: $build is not up to date ($pending steps pending); build it first" >&2
  exit 1
fi
total=$(ninja -C "$build" -f "$manifest" -t commands | wc -l)
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
for file in "$@"; do
  touch -r "$file" "$stamp"
  touch "$file"
  steps=$(dry)
  touch -r "$stamp" "$file"
  all=$(grep -c . <<<"$steps" || true)
  compiles=$(grep -c 'Building CXX' <<<"$steps" || true)
  echo "$file: $all of $total steps ($compiles compiles)"
done
