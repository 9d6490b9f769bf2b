#!/usr/bin/env bash
# The web build's browser tests (tests/web/): serves build-web/ twice on 127.0.0.1 (with the
# cross-origin isolation headers, and once without them), then runs the tests in Debian's
# headless Chromium through puppeteer-core (npm ci; no browser is downloaded).
#
#   scripts/web-test.sh            after make web; shots land in build-web/shots/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh scripts/deps-web.txt
command -v npm >/dev/null || scripts/install-deps.sh <(echo npm)

# Numbers written on the web as on the desktop (the web build's own <charconv>).
float_dir=$(mktemp -d)
g++ -std=c++20 tests/web/float_text.cpp -o "$float_dir/native"
em++ -std=c++20 -sSINGLE_FILE=1 -Icmake/web-include tests/web/float_text.cpp -o "$float_dir/web.js"
diff <("$float_dir/native") <(node "$float_dir/web.js") ||
  { echo "web-test: the web build writes numbers unlike the desktop" >&2; exit 1; }
rm -rf "$float_dir"

export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_port() {
  local p
  for p in $(seq "$1" $(($1 + 50))); do
    if port_free "$p"; then echo "$p"; return; fi
  done
  echo "web-test: no free port from $1" >&2
  exit 1
}
port=$(pick_port "${XQ_WEB_PORT:-18080}")
python3 scripts/web-serve.py build-web --port "$port" &
server=$!
bare=$(pick_port $((port + 1)))
python3 scripts/web-serve.py build-web --port "$bare" --no-isolation &
bare_server=$!
trap 'kill "$server" "$bare_server" 2>/dev/null || true' EXIT
for p in "$port" "$bare"; do
  for _ in $(seq 50); do port_free "$p" || break; sleep 0.1; done
done

https_port=$(pick_port $((port + 2)))  # the HTTP tests' own HTTPS server (tests/web/https_server.py)
mkdir -p build-web/shots
XQ_WEB_URL="http://127.0.0.1:$port/" XQ_WEB_BARE_URL="http://127.0.0.1:$bare/" XQ_WEB_HTTPS_PORT=$https_port \
  XQ_WEB_SHOTS="$root/build-web/shots" node --test --test-reporter=spec tests/web/
