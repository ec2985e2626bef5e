#!/usr/bin/env bash
# Builds the Debian package with cpack, unpacks it into a scratch root and runs what it
# installed: linwerk-cli --help, a route on the installed example network, and the desktop
# program offscreen for two seconds (it waits at its start-up notice; still running then counts
# as started). Also checks the package's dependencies and the files a desktop needs.
# Usage: scripts/package-test.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev desktop-file-utils man-db
build=${1:-build-package}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(realpath "$build"/packages/*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

fail() { echo "package test: $*" >&2; exit 1; }

for path in usr/bin/linwerk usr/bin/linwerk-cli usr/share/applications/linwerk.desktop \
            usr/share/icons/hicolor/32x32/apps/linwerk.png usr/share/man/man1/linwerk-cli.1.gz \
            usr/share/man/man1/linwerk.1.gz usr/share/doc/linwerk/user-guide.md \
            usr/share/doc/linwerk/examples/metro.ntw usr/share/doc/linwerk/examples/metro.scr; do
  [ -e "$root/$path" ] || fail "/$path is not in the package"
done
desktop-file-validate "$root/usr/share/applications/linwerk.desktop"
MANWIDTH=80 man -l "$root/usr/share/man/man1/linwerk-cli.1.gz" | grep -q "linwerk-cli route" ||
  fail "the manual page of linwerk-cli does not render"

# Every dependency must be a package this machine's package lists know, so that apt can
# install the package on a fresh machine.
depends=$(dpkg-deb --field "$deb" Depends)
[ -n "$depends" ] || fail "the package declares no dependencies"
apt-get install --simulate --no-install-recommends "$deb" >/dev/null ||
  fail "apt cannot resolve the package's dependencies: $depends"

echo "== linwerk-cli --help"
"$root/usr/bin/linwerk-cli" --help | head -3
echo "== linwerk-cli route (installed example)"
"$root/usr/bin/linwerk-cli" route "$root/usr/share/doc/linwerk/examples/metro.ntw" \
  University Westdale | tail -1

echo "== linwerk, offscreen, for 2 s"
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/linwerk" || status=$?
[ "$status" -eq 124 ] || fail "linwerk ended with status $status instead of running"
echo "started and still running after 2 s"
echo "package test: passed"
