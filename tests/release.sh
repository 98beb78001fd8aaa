#!/usr/bin/env bash
# The next release: in the copy of the sources that the reproducible test built (BUILD-FOLDER/again),
# the project line set to the next version and nothing else changed, the platform's own script
# (script/package, script/win32 or script/web) run there, and what it makes named by, and
# carrying, that version. Usage: release.sh PRESET BUILD-FOLDER
set -euo pipefail
preset=$1
build=$(cd "$2" && pwd)
work=$build/again
next=1.01
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
[ -d "$work/source" ] || fail "no copy in $work: the reproducible test makes it"
cd "$work/source"
sed -i -E "s/^(project\(fervolino VERSION )[0-9.]+ /\1$next /" CMakeLists.txt
grep -q "^project(fervolino VERSION $next " CMakeLists.txt || fail "the project line takes no version"
case $preset in
linux)
    said=$(script/package 2>&1) || fail "script/package: $said"
    deb=build/linux/fervolino_${next}_amd64.deb
    [ -f "$deb" ] || fail "script/package made no $deb: $said"
    [ "$(dpkg-deb -f "$deb" Version)" = "$next" ] || fail "$deb says version $(dpkg-deb -f "$deb" Version)"
    grep -q " $(basename "$deb")$" build/linux/SHA256SUMS || fail "SHA256SUMS lists no $deb"
    made=$deb
    ;;
win32)
    said=$(script/win32 2>&1) || fail "script/win32: $said"
    zip=build/win32/fervolino-${next}-win64.zip
    [ -f "$zip" ] || fail "script/win32 made no $zip: $said"
    python3 -c 'import sys, zipfile; sys.exit(sys.argv[2] not in zipfile.ZipFile(sys.argv[1]).namelist())' \
        "$zip" "fervolino-${next}-win64/fervolino.exe" || fail "$zip holds no fervolino-${next}-win64/"
    # The version resource's strings, in UTF-16: 1.01 as the four numbers 1.1.0.0.
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
        build/win32/fervolino.exe "1.1.0.0" || fail "the exe's version resource says no 1.1.0.0"
    grep -q " $(basename "$zip")$" build/win32/SHA256SUMS || fail "SHA256SUMS lists no $zip"
    made=$zip
    ;;
web)
    said=$(script/web 2>&1) || fail "script/web: $said"
    grep -qa "$next" build/web/site/fervolino.*.wasm || fail "the program of the page says no $next"
    made=build/web/site
    ;;
*)
    fail "no release known for the preset $preset"
    ;;
esac
echo "the next release, $next, in a copy whose project line says it and nothing else: $made"
