#!/usr/bin/env bash
# The web build's benchmarks (bench/web/bench.mjs) in Debian's headless Chromium, against the
# native engine program of build/ (made first). The table lands in build-web/bench-web.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh scripts/deps-web.txt
[ -x build/bin/xiangqi-engine ] || { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build build --target xiangqi-engine; }
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
command -v npm >/dev/null || scripts/install-deps.sh <(echo npm)
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
port=${XQ_WEB_PORT:-18180}
python3 scripts/web-serve.py build-web --port "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
XQ_WEB_URL="http://127.0.0.1:$port/" XQ_ENGINE="$root/build/bin/xiangqi-engine" node bench/web/bench.mjs
