# The commands a developer needs. Everything installs its own Debian packages first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# The fuzzing build: only the folders the fuzz programs need, with clang.
FUZZ_ONLY := engine;app/xiangqi-engine;data;platform;tests/fuzz
FUZZ_TARGETS ?= fen uci notation settings json_table script date http game_file
FUZZ_SECONDS ?= 60
FUZZ_MAX_LEN ?= 8192
# ThreadSanitizer: the engine's tests, the table's and the review's, where a search runs on a
# worker thread (the scripts through the whole program stay with the other builds).
TSAN_ONLY := engine;app/xiangqi-engine;platform;profile;data;ui;bridges;table;modes;menus;tests/engine;tests/table_game_pad;tests/table_sound;tests/table_ui;tests/table_scenarios;tests/modes
# The web build: the game's folders, without tests, benchmarks or the tools.
WEB_ONLY := engine;platform;data;bridges;profile;ui;table;modes;menus;account;diagnostics;app/xiangqi

.PHONY: all deps build test test-release test-asan test-tsan test-fuzz fuzz-build fuzz bench play format format-check clean \
  web web-serve test-web bench-web

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Release tests, then the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (with every fuzz seed replayed once through its fuzz program), then the engine and table tests
# under ThreadSanitizer, then the web build in a headless browser.
test: test-release test-asan test-tsan test-web

test-release: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DXQ_SANITIZE=ON -DXQ_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DXQ_TSAN=ON -DXQ_BUILD_BENCH=OFF \
	  -DXQ_ONLY="$(TSAN_ONLY)" $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) --timeout 300 -E '^TableScript\.'

# The fuzzing build needs clang and its libFuzzer (scripts/deps-fuzz.txt).
fuzz-build: deps
	@scripts/install-deps.sh scripts/deps-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DXQ_FUZZ=ON -DXQ_BUILD_BENCH=OFF -DXQ_ONLY="$(FUZZ_ONLY)" $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)

# Each seed of tests/fuzz/corpus once through the libFuzzer programs (make test replays them in
# the sanitizer build without clang): seconds.
test-fuzz: fuzz-build
	ctest --test-dir build-fuzz --output-on-failure -j $(JOBS)

# Each fuzz program for FUZZ_SECONDS on top of its seeds (make fuzz FUZZ_TARGETS=uci
# FUZZ_SECONDS=600). A finding does not end the run (libFuzzer's fork mode goes on past it), so
# a seed that still fails does not keep a program from fuzzing. New inputs are kept in
# build-fuzz/corpus/<name>, findings in build-fuzz/findings/<name>/; a finding belongs in
# tests/fuzz/corpus/<name> once minimised
# (build-fuzz/bin/fuzz_<name> -minimize_crash=1 -runs=10000 <finding>).
fuzz: fuzz-build
	@found=""; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t build-fuzz/findings/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  before=$$(ls build-fuzz/findings/$$t | wc -l); \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-fuzz/bin/fuzz_$$t -fork=1 -ignore_crashes=1 \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -timeout=20 \
	    -artifact_prefix=build-fuzz/findings/$$t/ build-fuzz/corpus/$$t tests/fuzz/corpus/$$t \
	    2>&1 | grep -E '^#[0-9]+:|ERROR|fuzz check|INFO: fuzzed' | tail -n 4; \
	  after=$$(ls build-fuzz/findings/$$t | wc -l); \
	  [ "$$after" -gt "$$before" ] && found="$$found $$t($$((after - before)))"; \
	done; \
	if [ -n "$$found" ]; then echo "fuzz: findings in$$found, see build-fuzz/findings/"; exit 1; fi; \
	echo "fuzz: no findings"

# The web build (build-web/: index.html, xiangqi.js, .wasm, .worker.js, .data). Its libraries are
# built once from Debian's source packages into XQ_WEB_CACHE (scripts/web-deps.sh).
# emscripten's tools load Debian's node modules, which a Node.js from elsewhere does not see.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
WEB_PORT ?= 8080

web: deps
	JOBS=$(JOBS) scripts/web-deps.sh build-web/web-deps.cmake
	$(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DXQ_WEB_DEPS=$(CURDIR)/build-web/web-deps.cmake -DXQ_ONLY="$(WEB_ONLY)" $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

# Serves build-web/ on 127.0.0.1 with the cross-origin isolation headers the page needs.
web-serve: web
	python3 scripts/web-serve.py build-web --port $(WEB_PORT)

# The game in Debian's headless Chromium, played through the page (tests/web/).
test-web: web
	scripts/web-test.sh

bench-web: web
	scripts/web-bench.sh

bench: build
	@scripts/install-deps.sh scripts/deps-tools.txt
	scripts/run-bench.sh

play: build
	@if [ -x build/bin/xiangqi ]; then build/bin/xiangqi; else build/bin/xiangqi-engine; fi

SOURCES_CMD = find engine platform profile table data modes menus account bridges diagnostics ui app \
  tools tests bench \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null

format:
	$(SOURCES_CMD) | xargs -r clang-format -i

# Fails, naming each file, when a source file is not as `make format` would leave it (CI runs it).
format-check: deps
	$(SOURCES_CMD) | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build build-asan build-tsan build-fuzz build-web
