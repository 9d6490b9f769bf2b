#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its image, font and sound libraries,
# FreeType, SQLite, OpenSSL's libcrypto, PCRE2, Dear ImGui) for WebAssembly with Debian's
# emscripten, from Debian's own source packages (apt-get source). Each is built once into
# $XQ_WEB_CACHE/<name>-<Debian version>[-<what it was built on>] and found there by later runs, so a
# new Debian version builds afresh and anything else is skipped. Writes the CMake file that
# tells the web build where they are (argument 1, default build-web/web-deps.cmake).
#
#   scripts/web-deps.sh [OUT.cmake]      XQ_WEB_CACHE (default ~/.cache/xiangqi-web), JOBS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${1:-$root/build-web/web-deps.cmake}
cache=${XQ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/xiangqi-web}
jobs=${JOBS:-$(nproc)}
mkdir -p "$cache" "$(dirname "$out")"

"$here/install-deps.sh" "$here/deps-web.txt"
# emscripten's JavaScript tools load Debian's node modules (acorn); a Node.js from elsewhere
# does not look in Debian's folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
# Source packages come from the same suites and mirror as the machine's binary packages.
ensure_deb_src() {
  if apt-get source --print-uris --only-source libsdl2 2>/dev/null | grep -q '\.dsc'; then
    return
  fi
  local list=/etc/apt/sources.list.d/xiangqi-web-src.sources
  echo "web-deps: adding deb-src entries ($list)"
  local tmp
  tmp=$(mktemp)
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    # deb822 files: the same entries with Types: deb-src.
    cat /etc/apt/sources.list.d/*.sources | sed -n '/^Types:.*deb/,/^$/p' |
      sed -e 's/^Types:.*/Types: deb-src/' >"$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${tmp}.list" || true
    [ -s "${tmp}.list" ] && $sudo cp "${tmp}.list" /etc/apt/sources.list.d/xiangqi-web-src.list
    rm -f "${tmp}.list"
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$list"
  rm -f "$tmp"
  $sudo apt-get update
}
ensure_deb_src

# The Debian version apt would fetch for a source package, from its .dsc name.
src_version() {
  apt-get source --print-uris --only-source "$1" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -n 1 |
    sed -e "s/'//g" -e 's|.*/||' -e 's/\.dsc$//' -e 's/^[^_]*_//' -e 's/%2b/+/g' -e 's/%7e/~/g'
}

# fetch NAME: unpacks the source package into a fresh folder and prints that folder.
fetch() {
  local name=$1 work
  work=$(mktemp -d "$cache/src-$name.XXXXXX")
  (cd "$work" && apt-get source --only-source "$name" >/dev/null 2>&1) ||
    { echo "web-deps: apt-get source $name failed" >&2; exit 1; }
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Every object is compiled for the shared-memory build (the engine's worker is a pthread).
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
cmake_lib() {  # cmake_lib SRC PREFIX [cmake options...]
  local src=$1 prefix=$2
  shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$deps_roots" -DCMAKE_PREFIX_PATH="$deps_roots" "$@" >"$src/web-configure.log" 2>&1 ||
    { tail -n 40 "$src/web-configure.log"; exit 1; }
  cmake --build "$src/build-web" -j "$jobs" >"$src/web-build.log" 2>&1 ||
    { tail -n 40 "$src/web-build.log"; exit 1; }
  cmake --install "$src/build-web" >/dev/null
}

declare -A prefix_of
deps_roots=""
# build NAME KEY-SUFFIX: builds package NAME unless its prefix is already complete.
build() {
  local name=$1 extra=${2:-} version prefix
  version=$(src_version "$name")
  [ -n "$version" ] || { echo "web-deps: no source package $name" >&2; exit 1; }
  prefix="$cache/$name-$version${extra:+-$extra}"
  prefix_of[$name]=$prefix
  if [ ! -f "$prefix/.complete" ]; then
    echo "web-deps: building $name $version"
    local started=$SECONDS src
    rm -rf "$prefix"
    src=$(fetch "$name")
    "build_$(echo "$name" | tr '-' '_')" "$src" "$prefix"
    rm -rf "$(dirname "$src")"
    echo "$version" >"$prefix/.complete"
    echo "web-deps: $name built in $((SECONDS - started)) s"
  fi
  deps_roots="${deps_roots:+$deps_roots;}$prefix"
}

build_libsdl2() {
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
    -DSDL_PTHREADS=ON
}
build_freetype() {
  cmake_lib "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2_ttf() {
  cmake_lib "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# PNG (all the game's pictures) through the stb_image copy inside SDL2_image; nothing else.
build_libsdl2_image() {
  cmake_lib "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF
}
# WAV sounds and Ogg Vorbis music (through the stb_vorbis copy inside SDL2_mixer). The game
# compiles stb_vorbis itself as well (the music's length), so the mixer's copy, built for SDL's
# streams, takes other names.
build_libsdl2_mixer() {
  local rename="$1/stb-vorbis-names.h"
  grep -o 'stb_vorbis_[a-z0-9_]*' "$1/src/codecs/stb_vorbis/stb_vorbis.h" | sort -u |
    sed 's/.*/#define & sdlmixer_&/' >"$rename"
  CFLAGS="$CFLAGS -include $rename" cmake_lib "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
# The amalgamation is made by SQLite's own build (host compiler and tclsh), then compiled for
# the web. The browser's file system has no shared memory for a WAL index, so this SQLite has no
# WAL: a database asking for it keeps the rollback journal, which the in-memory file system
# under IndexedDB handles.
build_sqlite3() {
  local src=$1 prefix=$2
  (cd "$src" && ./configure --disable-tcl >"$src/web-configure.log" 2>&1 &&
    make sqlite3.c >"$src/web-build.log" 2>&1) || { tail -n 40 "$src/web-build.log"; exit 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -pthread -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_OMIT_WAL=1 \
    -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
}
# Only libcrypto (the game's MD5, AES-128-CBC, SHA-256 HMAC and Base64), in C without assembler,
# with no threads, sockets, engines or the ciphers and protocols the game never uses.
build_openssl() {
  local src=$1 prefix=$2
  (cd "$src" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="-O2 -pthread" CXXFLAGS= ./Configure \
    linux-generic32 --prefix="$prefix" --libdir=lib no-asm no-shared no-dso no-engine \
    no-threads no-async no-sock no-tests no-ui-console no-afalgeng no-module \
    no-legacy no-deprecated no-cms no-ct no-ocsp no-srp no-ts no-comp no-dtls no-ssl3 \
    no-tls1 no-tls1_1 no-tls1_2 no-tls1_3 no-aria no-bf no-camellia no-cast no-idea \
    no-md4 no-mdc2 no-rc2 no-rc4 no-rmd160 no-seed no-sm2 no-sm3 no-sm4 no-whirlpool no-siv \
    no-ocb no-gost no-ec no-dh no-dsa no-cmp no-des no-chacha no-poly1305 \
    no-blake2 no-ec2m no-srtp no-nextprotoneg no-psk no-sctp no-padlockeng no-capieng \
    >"$src/web-configure.log" 2>&1 &&
    make -j "$jobs" build_generated >"$src/web-build.log" 2>&1 &&
    make -j "$jobs" libcrypto.a >>"$src/web-build.log" 2>&1) ||
    { tail -n 40 "$src/web-configure.log" "$src/web-build.log"; exit 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$src/libcrypto.a" "$prefix/lib/"
  cp -r "$src/include/openssl" "$prefix/include/"
}
build_pcre2() {
  cmake_lib "$1" "$2" -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF \
    -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_BUILD_PCRE2_8=ON
}
# Dear ImGui and the SDL backends Debian's libimgui-dev ships, as one library.
build_imgui() {
  local src=$1 prefix=$2 f objs=()
  mkdir -p "$prefix/include/imgui/backends" "$prefix/lib"
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib \
    backends/imgui_impl_sdl backends/imgui_impl_sdlrenderer; do
    em++ -O2 -pthread -std=c++17 -I"$src" -I"${prefix_of[libsdl2]}/include/SDL2" -w \
      -c "$src/$f.cpp" -o "$src/$(basename "$f").o" &
    objs+=("$src/$(basename "$f").o")
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$src"/*.h "$src"/misc/cpp/imgui_stdlib.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_sdlrenderer.h \
    "$prefix/include/imgui/backends/"
}

started=$SECONDS
build libsdl2
sdl_key=$(basename "${prefix_of[libsdl2]}" | sed 's/^libsdl2-//')
build freetype
ft_key=$(basename "${prefix_of[freetype]}" | sed 's/^freetype-//')
build libsdl2-ttf "sdl$sdl_key-ft$ft_key"
build libsdl2-image "sdl$sdl_key"
build libsdl2-mixer "sdl$sdl_key"
build sqlite3
build openssl r2
build pcre2
build imgui "sdl$sdl_key"

{
  echo "# Written by scripts/web-deps.sh: where the web build's libraries are."
  for name in "${!prefix_of[@]}"; do
    echo "set(XQ_WEB_PREFIX_$(echo "$name" | tr 'a-z-' 'A-Z_') \"${prefix_of[$name]}\")"
  done
  echo "set(XQ_WEB_PREFIXES \"$deps_roots\")"
} >"$out"
echo "web-deps: libraries ready in $((SECONDS - started)) s ($cache)"
