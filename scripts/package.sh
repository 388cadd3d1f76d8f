#!/usr/bin/env bash
# Makes the release packages in dist/, named with the project's version (CMakeLists.txt):
#   scripts/package.sh
# - emberloom_<version>_amd64.deb: the three programs from the optimised build, with their menu
#   entries, icons and the README; its dependencies are those of the libraries the programs link
#   (dpkg-shlibdeps). lintian checks it and any error fails the script.
# - emberloom-<version>-windows-x86_64.zip: the Windows programs (scripts/build-windows.sh), the
#   keys, and the notices of the libraries linked into them.
# - emberloom-<version>-web.zip: the web site, when scripts/build-web.sh has made build/web.
# Installs what it needs and builds what is missing; builds already made are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

# CPack's dependency list needs dpkg-shlibdeps (dpkg-dev) and file; the Windows build its tool
# chain and freeglut.
scripts/setup.sh package
scripts/setup-windows.sh

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -rf dist build/package
# Each workflow configures its build, builds the programs and has CPack write the package to
# dist/ (EMBER_DIST_DIR).
cmake --workflow --preset package >/dev/null
cmake --workflow --preset package-windows >/dev/null
work="$PWD/build/package"
dist="$PWD/dist"
deb=$(cd dist && echo emberloom_*.deb)
version=$(dpkg-deb -f "dist/$deb" Version)

echo "lintian on $deb (warnings and notes, if any):"
status=0
lintian --fail-on error "dist/$deb" >"$work/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian" || true
[ "$status" -eq 0 ] || { echo "package.sh: lintian reports errors" >&2; exit 1; }

if [ -d build/web ] && [ -n "$(ls -A build/web)" ]; then
  cp -r build/web "$work/emberloom-$version-web"
  (cd "$work" && cmake -E tar cf "$dist/emberloom-$version-web.zip" --format=zip \
    "emberloom-$version-web")
else
  echo "No web site in build/web (scripts/build-web.sh makes it): no web zip."
fi
rm -rf "$work"
ls -l dist
