#!/usr/bin/env bash
# Checks the Debian package a build folder makes: scripts/check-package.sh BUILD
# Makes the package with CPack, unpacks it into a throwaway root with dpkg -x,
# checks that every file is in its place, runs the installed programs, and runs
# lintian (no errors), desktop-file-validate and appstreamcli validate on it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-package.sh BUILD}
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/tallyman_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

status=0
for f in usr/bin/tallyman usr/bin/tallyman-data usr/share/tallyman/Tlyhelp.html \
         usr/share/applications/net.tallyman.Tallyman.desktop usr/share/metainfo/net.tallyman.Tallyman.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tallyman.svg usr/share/icons/hicolor/48x48/apps/tallyman.png \
         usr/share/icons/hicolor/256x256/apps/tallyman.png usr/share/man/man1/tallyman.1.gz \
         usr/share/man/man1/tallyman-data.1.gz usr/share/doc/tallyman/copyright usr/share/doc/tallyman/changelog.gz; do
  [ -f "$root/$f" ] || { echo "package: $f is missing" >&2; status=1; }
done
for f in usr/bin/tallyman usr/bin/tallyman-data; do
  [ -x "$root/$f" ] || { echo "package: $f is not executable" >&2; status=1; }
done
for size in 48 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/tallyman.png" | grep -q "PNG image data, $size x $size" ||
    { echo "package: the ${size} px icon is not a ${size} x ${size} PNG" >&2; status=1; }
done
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || { echo "package: no dependencies from shlibdeps" >&2; status=1; }
dpkg-deb -f "$deb" Depends | grep -q "libqt6charts6" || { echo "package: Qt Charts is not a dependency" >&2; status=1; }

# The installed programs run from their place, without a display.
version=$(QT_QPA_PLATFORM= DISPLAY= "$root/usr/bin/tallyman-data" --version)
[ "$version" = "tallyman-data 1.0" ] || { echo "package: tallyman-data --version said '$version'" >&2; status=1; }
version=$(QT_QPA_PLATFORM= DISPLAY= "$root/usr/bin/tallyman" --version)
[ "$version" = "tallyman 1.0" ] || { echo "package: tallyman --version said '$version'" >&2; status=1; }
"$root/usr/bin/tallyman-data" create "$root/check.mdb" && "$root/usr/bin/tallyman-data" check "$root/check.mdb" >/dev/null ||
  { echo "package: the installed tallyman-data cannot make a data file" >&2; status=1; }

# Its tags are shown; only errors fail the check.
if ! report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1); then
  echo "package: lintian found errors" >&2
  status=1
fi
grep -v "running with root privileges" <<<"$report" || true
desktop-file-validate "$root/usr/share/applications/net.tallyman.Tallyman.desktop" || status=1
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/net.tallyman.Tallyman.metainfo.xml" >/dev/null || {
  appstreamcli validate --no-net "$root/usr/share/metainfo/net.tallyman.Tallyman.metainfo.xml" >&2
  status=1
}
[ $status -eq 0 ] && echo "package: $(basename "$deb") checked"
exit $status
