#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages linwerk and linwerk-cli with cpack and checks them:
#   - lintian -I: no errors and no warnings on either package, informational notes shown;
#   - linwerk-cli depends on no Qt library; apt can resolve both packages' dependencies;
#   - the files a desktop needs: the entry (desktop-file-validate), the metainfo (appstreamcli
#     validate), the file types (update-mime-database), the icons; each tool where installed;
#   - each package's copyright file and a changelog whose last entry is the package's version;
#   - the bash completion of linwerk-cli completes its commands when sourced;
#   - what they install runs: linwerk-cli on the installed example, linwerk --version, and
#     linwerk offscreen with the installed example network for two seconds (it waits at its
#     start-up notice; still running then counts as started).
# Usage: [JOBS=N] scripts/package-test.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev desktop-file-utils man-db lintian
build=${1:-build-package}

# The packages install under /usr, and the programs name the guide where it will be.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
gui=$(realpath "$build"/packages/linwerk_*.deb)
cli=$(realpath "$build"/packages/linwerk-cli_*.deb)

fail() { echo "package test: $*" >&2; exit 1; }
have() { command -v "$1" >/dev/null; }
skipped() { echo "($1 is not installed: skipped)"; }

for deb in "$gui" "$cli"; do
  echo "== $deb"
  dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Recommends Suggests
done

echo "== lintian"
if have lintian; then
  # Informational notes (-I) are shown but do not fail the test.
  lintian -I --fail-on error,warning "$gui" "$cli" || fail "lintian reports errors or warnings"
  echo "lintian: no errors, no warnings"
else
  skipped lintian
fi

depends=$(dpkg-deb --field "$cli" Depends)
case "$depends" in *qt*) fail "linwerk-cli depends on Qt: $depends" ;; esac
[ -n "$(dpkg-deb --field "$gui" Depends)" ] || fail "linwerk declares no dependencies"
# Every dependency must be a package this machine's package lists know, so that apt can
# install the packages on a fresh machine.
apt-get install --simulate --no-install-recommends "$gui" "$cli" >/dev/null ||
  fail "apt cannot resolve the packages' dependencies"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$gui" "$root"
dpkg-deb -x "$cli" "$root"

share=$root/usr/share
expected=(usr/bin/linwerk usr/bin/linwerk-cli usr/share/applications/linwerk.desktop
          usr/share/mime/packages/linwerk.xml usr/share/icons/hicolor/scalable/apps/linwerk.svg
          usr/share/man/man1/linwerk-cli.1.gz usr/share/man/man1/linwerk.1.gz
          usr/share/doc/linwerk/user-guide.md usr/share/doc/linwerk/examples/metro.ntw
          usr/share/doc/linwerk/examples/metro.scr usr/share/doc/linwerk-cli/examples/metro.ntw
          usr/share/bash-completion/completions/linwerk-cli)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/linwerk.png")
done
for path in "${expected[@]}"; do
  [ -e "$root/$path" ] || fail "/$path is not in the packages"
done
for package in linwerk linwerk-cli; do
  doc=$share/doc/$package
  grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$doc/copyright" || fail "$package has no machine-readable copyright file"
  version=$(dpkg-deb --field "$build/packages/${package}_"*.deb Version)
  zcat "$doc/changelog.gz" | head -1 | grep -q "^linwerk ($version) " ||
    fail "the changelog of $package does not begin with version $version"
done

echo "== desktop entry, metainfo, file types"
if have desktop-file-validate; then
  desktop-file-validate "$share/applications/linwerk.desktop" && echo "desktop entry: valid"
else
  skipped desktop-file-validate
fi
metainfo=("$share"/metainfo/*.metainfo.xml)
[ -e "${metainfo[0]}" ] || fail "no metainfo in the package"
if have appstreamcli; then
  appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli does not pass the metainfo"
else
  skipped appstreamcli
fi
if have update-mime-database; then
  mime=$(mktemp -d)
  mkdir "$mime/packages"
  cp "$share/mime/packages/linwerk.xml" "$mime/packages/"
  update-mime-database "$mime" >/dev/null 2>&1  # it notes that the folder is not searched
  grep -q "application/x-linwerk-network:\*\.ntw" "$mime/globs2" &&
    grep -q "text/x-linwerk-script:\*\.scr" "$mime/globs2" ||
    fail "the MIME database does not take the file types"
  rm -rf "$mime"
  echo "file types: taken"
else
  skipped update-mime-database
fi
MANWIDTH=80 man -l "$share/man/man1/linwerk-cli.1.gz" | grep -q "linwerk-cli route" ||
  fail "the manual page of linwerk-cli does not render"
MANWIDTH=200 man -l "$share/man/man1/linwerk.1.gz" | grep -q "/usr/share/doc/linwerk/user-guide.md" ||
  fail "the manual page of linwerk does not name the installed guide"

echo "== bash completion of linwerk-cli"
offered=$(bash --norc -c 'source "$1" && COMP_WORDS=(linwerk-cli r) COMP_CWORD=1 &&
  _linwerk_cli && echo "${COMPREPLY[*]}"' completion "$share/bash-completion/completions/linwerk-cli")
[ "$offered" = "route reach" ] || fail "the bash completion offers '$offered' for 'linwerk-cli r'"
echo "linwerk-cli r<Tab>: $offered"

echo "== linwerk-cli --help"
"$root/usr/bin/linwerk-cli" --help | head -3
echo "== linwerk-cli route (installed example)"
"$root/usr/bin/linwerk-cli" route "$share/doc/linwerk-cli/examples/metro.ntw" \
  University Westdale | tail -1

echo "== linwerk --version, --help"
"$root/usr/bin/linwerk" --version
"$root/usr/bin/linwerk" --help | grep "user guide: /usr/share/doc/linwerk/user-guide.md" ||
  fail "linwerk does not name the installed guide"

echo "== linwerk FILE, offscreen, for 2 s"
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/linwerk" \
  "$share/doc/linwerk/examples/metro.ntw" || status=$?
[ "$status" -eq 124 ] || fail "linwerk ended with status $status instead of running"
echo "started and still running after 2 s"
echo "package test: passed"
