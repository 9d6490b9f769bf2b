#!/usr/bin/env bash
# Checks that includes point down the layers: a folder includes its own headers and those of
# folders in earlier layers, never a later one. Folders in one layer know nothing of each other.
#   scripts/check-layers.sh SOURCE_DIR "engine platform" data bridges ...
# Each argument after the source folder is one layer, lowest first; a layer may name several
# folders separated by blanks. tests/ and bench/ may include anything and are not checked.
set -euo pipefail
src=$1
shift
declare -A level
n=0
for layer in "$@"; do
  for dir in $layer; do level[$dir]=$n; done
  n=$((n + 1))
done
faults=0
for dir in "${!level[@]}"; do
  [ -d "$src/$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$rest")
    [ -n "${level[$target]+set}" ] || continue
    if [ "$target" != "$dir" ] && [ "${level[$target]}" -ge "${level[$dir]}" ]; then
      echo "${file#"$src"/}:$line: $dir/ may not include $target/ (a layer at or above its own)"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include "[^/"]+/' "$src/$dir" --include='*.h' --include='*.cpp' || true)
done
if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) point up the layers; the order is in the top-level CMakeLists.txt"
  exit 1
fi
echo "includes point down the layers: $*"
