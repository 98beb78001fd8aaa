#!/usr/bin/env bash
# Whether the README's pictures (docs/) and the page's link preview (resources/preview.png) still
# show what the program draws: takes a build's pictures again, from the real program, as
# script/screenshots does, and holds them byte for byte to those committed. They are drawn on the
# release that docs/screenshots.release names; another release draws the faces otherwise, and there
# the test is skipped (status 77).
# Usage: pictures.sh linux BUILD-FOLDER | win32 BUILD-FOLDER | web BUILD-FOLDER
set -euo pipefail
platform=$1
build=$2
source=$(cd "$(dirname "$0")/.." && pwd)
drawn_on=$(cat "$source/docs/screenshots.release")
here_on=$(. /etc/os-release && echo "$VERSION_CODENAME")
if [ "$here_on" != "$drawn_on" ]; then
    echo "pictures: drawn on $drawn_on, and this is $here_on: not compared"
    exit 77
fi
taken=$(mktemp -d)
prefix=""
cleanup() {
    [ -n "$prefix" ] && { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"; }
    rm -rf "$taken"
}
trap cleanup EXIT

case $platform in
linux)
    for scale in 1 2; do
        /usr/bin/python3 "$source/tests/e2e/screenshots.py" "$build/fervolino" "$taken" "$scale" >/dev/null
    done
    ;;
win32)
    prefix=$(mktemp -d)
    WINEPREFIX=$prefix WINEDEBUG=-all wineboot -i >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
    for scale in 1 2; do
        /usr/bin/python3 "$source/tests/e2e/screenshots.py" --wine "$prefix" "$build/fervolino.exe" \
            "$taken" "$scale" >/dev/null
    done
    ;;
web)
    node "$source/tests/web/screenshots.mjs" "$build/site" "$taken" "$taken/preview.png" >/dev/null
    ;;
*)
    echo "usage: pictures.sh linux|win32|web BUILD-FOLDER" >&2
    exit 2
    ;;
esac
stale=()
for picture in "$taken"/*.png; do
    name=$(basename "$picture")
    if [ "$name" = preview.png ]; then committed=resources/preview.png; else committed=docs/$name; fi
    cmp -s "$picture" "$source/$committed" || stale+=("$committed")
done
if [ ${#stale[@]} -gt 0 ]; then
    echo "pictures: no longer what the $platform build draws: ${stale[*]}; remake them with script/screenshots" >&2
    exit 1
fi
echo "pictures: the $platform build draws what $(ls "$taken" | wc -l) committed pictures show"
