#!/usr/bin/env bash
# Checks that includes point down the layers: a folder includes its own headers and those of
# folders in earlier layers, never a later one. Folders in one layer know nothing of each other.
#   scripts/check-layers.sh SOURCE_DIR "engine platform" data bridges ...
# Each argument after the source folder is one layer, lowest first; a layer may name several
# folders separated by blanks. tests/ and bench/ may include anything and are not checked.
#
#   scripts/check-layers.sh SOURCE_DIR --within platform base "tween services" time ...
# checks the inner folders of one folder the same way (includes written "platform/time/...").
#
#   scripts/check-layers.sh SOURCE_DIR --door engine "facade.h notation.h" data bridges ...
# checks that the folders named last include only the given headers of that folder: the
# engine's public door for game code.
#
#   scripts/check-layers.sh SOURCE_DIR --header-door engine "" data ui ...
# checks the same for the headers of those folders only (an empty list: no header of that folder
# at all), so what reads the engine stays in their .cpp files and a touch of an engine header
# rebuilds only those.
set -euo pipefail
src=$1
shift

if [ "${1:-}" = "--door" ] || [ "${1:-}" = "--header-door" ]; then
  kinds=(--include='*.h' --include='*.cpp')
  [ "$1" = "--header-door" ] && kinds=(--include='*.h')
  inner=$2
  allowed=" $3 "
  shift 3
  faults=0
  for dir in "$@"; do
    [ -d "$src/$dir" ] || continue
    while IFS= read -r hit; do
      file=${hit%%:*}
      rest=${hit#*:}
      line=${rest%%:*}
      header=$(sed -E "s/.*#include \"$inner\/([^\"]+)\".*/\1/" <<<"$rest")
      case "$allowed" in
        *" $header "*) ;;
        *)
          if [ -z "${allowed// /}" ]; then
            echo "${file#"$src"/}:$line: no header of $dir/ may include $inner/ ($header)"
          else
            echo "${file#"$src"/}:$line: $dir/ may reach $inner/ only through:$allowed(not $header)"
          fi
          faults=$((faults + 1))
          ;;
      esac
    done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include \"$inner/" "$src/$dir" "${kinds[@]}" ||
      true)
  done
  if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) go past the door of $inner/; the door is in the top-level CMakeLists.txt"
    exit 1
  fi
  if [ -z "${allowed// /}" ]; then
    echo "$*: no header includes $inner/"
  else
    echo "$*: $inner/ only through$allowed"
  fi
  exit 0
fi

prefix=""
if [ "${1:-}" = "--within" ]; then
  prefix="$2/"
  shift 2
fi
declare -A level
n=0
for layer in "$@"; do
  for dir in $layer; do level[$dir]=$n; done
  n=$((n + 1))
done
faults=0
for dir in "${!level[@]}"; do
  [ -d "$src/$prefix$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E "s|.*#include \"$prefix([^/\"]+)/.*|\1|" <<<"$rest")
    [ -n "${level[$target]+set}" ] || continue
    if [ "$target" != "$dir" ] && [ "${level[$target]}" -ge "${level[$dir]}" ]; then
      echo "${file#"$src"/}:$line: $prefix$dir/ may not include $prefix$target/ (a layer at or above its own)"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include \"$prefix[^/\"]+/" "$src/$prefix$dir" \
    --include='*.h' --include='*.cpp' || true)
done
if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) point up the layers; the order is in the top-level CMakeLists.txt"
  exit 1
fi
echo "includes point down the layers: ${prefix:+$prefix: }$*"
