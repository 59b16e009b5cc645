#!/usr/bin/env bash
# Builds the web build's libraries once, from Debian's source packages, with
# emscripten, into a cache outside the repo keyed by their versions:
#
#   ~/.cache/brasmoor-web/<key>/prefix/{include,lib}
#
# Prints the prefix on its last line. A second run with the same versions
# only prints it. BRASMOOR_WEB_CACHE moves the cache.
#
# emscripten's own ports download from the internet at build time; these are
# built here instead, so the web build needs only Debian's archive.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH=/usr/share/nodejs # emcc -O2 finds Debian's acorn there
cache_root="${BRASMOOR_WEB_CACHE:-$HOME/.cache/brasmoor-web}"
jobs=$("$here/jobs.sh")

source_packages=(libsdl2 libsdl2-ttf freetype bullet recastnavigation sqlite3 pugixml)
# Header-only (or header-mode) libraries come from the installed -dev packages.
header_dirs=(/usr/include/glm /usr/include/nlohmann /usr/include/fmt /usr/include/stb)

# The sources list with deb-src added, in a private apt state so the
# machine's own lists stay as they are.
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && sed 's/^Types: deb$/Types: deb deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done
if [ -s /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)$/deb \1\ndeb-src \1/p' /etc/apt/sources.list > "$apt_dir/parts/one-line.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
if [ -z "$(ls "$apt_dir/lists" 2>/dev/null | grep -v partial)" ]; then
  apt-get "${apt_opts[@]}" update -q >&2
fi

versions=$(for p in "${source_packages[@]}"; do
  apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | head -1 | sed "s/^/$p=/"
done)
versions+=$'\n'"emcc=$(emcc --version | head -1)"
versions+=$'\n'"recipe=$(sha256sum "$0" | cut -c1-16)"
for d in "${header_dirs[@]}"; do versions+=$'\n'"$d=$(dpkg -S "$d" | head -1 | cut -d: -f1)"; done
key=$(echo "$versions" | sha256sum | cut -c1-16)
prefix="$cache_root/$key/prefix"
if [ -e "$cache_root/$key/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "Building the web libraries into $cache_root/$key:" >&2
echo "$versions" >&2
work="$cache_root/$key/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
echo "$versions" > "$cache_root/$key/versions"

fetch() { # the unpacked source directory of a Debian source package, patches applied
  (cd "$work" && apt-get "${apt_opts[@]}" source -q "$1" >/dev/null 2>&1)
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1
}
build() { # source dir, then CMake options
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$src/web-build" -j "$jobs" >&2
  cmake --install "$src/web-build" >&2
}

sdl=$(fetch libsdl2)
build "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF

ft=$(fetch freetype)
build "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

ttf=$(fetch libsdl2-ttf)
build "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON

bullet=$(fetch bullet)
build "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF

recast=$(fetch recastnavigation)
build "$recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite: the amalgamation is made from the source tree on the host (its
# generators are C and Tcl programs), then compiled for the web. One tab is
# one process: exclusive locking keeps the write-ahead log's index in memory,
# where the browser's file system has no shared memory to map.
sqlite=$(fetch sqlite3)
(cd "$sqlite" && mkdir -p host && cd host && ../configure -q >/dev/null && make -s sqlite3.c >&2)
emcc -O2 -c "$sqlite/host/sqlite3.c" -o "$sqlite/host/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/host/sqlite3.o"
cp "$sqlite/host/sqlite3.h" "$sqlite/host/sqlite3ext.h" "$prefix/include/"

pugi=$(fetch pugixml)
build "$pugi" -DPUGIXML_BUILD_TESTS=OFF

for d in "${header_dirs[@]}"; do cp -r "$d" "$prefix/include/"; done

rm -rf "$work"
touch "$cache_root/$key/done"
echo "$prefix"
