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

# CPack's dependency list needs dpkg-shlibdeps (dpkg-dev) and file.
scripts/setup.sh package
. scripts/program_path.sh
scripts/build.sh default "${all_programs[@]}" >/dev/null
scripts/build-windows.sh "${all_programs[@]}" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
[ -n "$version" ] || { echo "package.sh: no project version in build/release" >&2; exit 1; }
work="$PWD/build/package"
dist="$PWD/dist"
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"

cpack --config build/release/CPackConfig.cmake -B "$work" >/dev/null
cpack --config build/windows/CPackConfig.cmake -B "$work" >/dev/null
deb="emberloom_${version}_$(dpkg --print-architecture).deb"
mv "$work/$deb" "$work/emberloom-$version-windows-x86_64.zip" dist/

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
