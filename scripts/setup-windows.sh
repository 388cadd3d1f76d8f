#!/usr/bin/env bash
# Installs the Windows tool chain (MinGW-w64 cross compiler, wine) next to what scripts/setup.sh
# installs, and builds freeglut for Windows once from Debian's own source package into
# build/windows-deps (kept between runs; delete the folder to rebuild it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows

deps="$PWD/build/windows-deps"
prefix="$deps/freeglut"
[ -f "$prefix/.complete" ] && exit 0

# The source comes through a private apt state holding one deb-src line for this release, so the
# machine's own apt configuration is left as it was.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. /etc/os-release
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
echo "deb-src http://deb.debian.org/debian $VERSION_CODENAME main" >"$work/sources.list"
apt_private=(
  -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/none"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
)
[ "$(id -u)" -eq 0 ] && apt_private+=(-o "APT::Sandbox::User=root")
apt-get -qq "${apt_private[@]}" update
(cd "$work/src" && apt-get -qq "${apt_private[@]}" source freeglut >/dev/null)
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*' | head -n 1)

echo "Building freeglut for Windows from $(basename "$source_dir")"
rm -rf "$prefix"
cmake -S "$source_dir" -B "$work/build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
  -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF >/dev/null
cmake --build "$work/build" -j 2 >/dev/null
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
