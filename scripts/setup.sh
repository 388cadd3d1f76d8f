#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need, and any packages named
# as arguments; does nothing when they are all there already.
set -euo pipefail

packages=(
  build-essential cmake
  jq                                               # the scripts read programs.json
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri   # GLUT, GLU and Mesa's software OpenGL
  libgtest-dev libgmock-dev libbenchmark-dev       # unit tests and benchmarks
  xvfb xauth libx11-dev libxext-dev libxtst-dev libpng-dev  # headless runs, end-to-end harness
  clang-format                                     # the layout check
  clang                                            # the second compiler (preset clang)
  ffmpeg                                           # scripts/record.sh: video, GIF and PNG
  shellcheck                                       # the scripts' lint check
  locales                                          # localedef: a recording under a comma locale
)
packages+=("$@")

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
