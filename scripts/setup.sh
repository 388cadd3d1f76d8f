#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when they
# are all there already:
#   scripts/setup.sh [web|windows|package|media|all]...
# With no argument, what the desktop build, its tests and its scripts need; each named stage adds
# its own tools: web (emscripten, the X fixed font, Chromium and node for the browser tests),
# windows (MinGW-w64 and wine), package (the Debian packaging tools), media (what the README's
# live-flown clip is made with; "all" leaves it out, as no test needs it). scripts/test.sh installs
# "all" before it configures anything, so no build ever looks for a tool that comes later.
set -euo pipefail

packages=(
  build-essential cmake
  jq                                               # the scripts read programs.json
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri   # GLUT, GLU and Mesa's software OpenGL
  libgtest-dev libgmock-dev libbenchmark-dev       # unit tests and benchmarks
  libtinyobjloader-dev libstb-dev                  # models/: OBJ and MTL reading, images
  assimp-utils                                     # a second OBJ reader for the model tests
  xvfb xauth libx11-dev libxext-dev libxtst-dev libxdamage-dev libpng-dev  # headless runs, end-to-end harness
  clang-format                                     # the layout check
  clang                                            # the second compiler (preset clang)
  ffmpeg                                           # scripts/record.sh: video, GIF and PNG
  zlib1g-dev                                       # replays are gzip-compressed (tools/recorder)
  shellcheck                                       # the scripts' lint check
  locales                                          # localedef: a recording under a comma locale
)
web=(
  emscripten                 # the compiler (preset web)
  xfonts-base pcf2bdf python3  # the X fixed font the programs' 8x13 text is generated from
  chromium nodejs            # the browser tests, driven from node
)
# npm: where node came without it.
command -v npm >/dev/null || web+=(npm)
windows=(
  g++-mingw-w64-x86-64 wine wine64  # the cross compiler, and wine to run what it makes
  dpkg-dev googletest               # freeglut's source package unpacked; GoogleTest's sources
)
package=(dpkg-dev file lintian desktop-file-utils)  # dpkg-shlibdeps, lintian, menu entries
media=(xdotool)  # scripts/fly-through-fires.sh: keys and pointer through the X server's input

for stage in "$@"; do
  case "$stage" in
    web) packages+=("${web[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    package) packages+=("${package[@]}") ;;
    media) packages+=("${media[@]}") ;;
    all) packages+=("${web[@]}" "${windows[@]}" "${package[@]}") ;;
    *)
      echo "setup.sh: unknown stage '$stage' (web, windows, package, media or all)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
