#!/usr/bin/env bash
# Whether the README's pictures (docs/) and the page's link preview (resources/preview.png) still
# show what the program draws: holds the pictures that a build's test has just taken from the real
# program, as script/screenshots takes them, byte for byte to those committed. They are drawn on the
# release that docs/screenshots.release names; another release draws the faces otherwise, and there
# the test is skipped (status 77).
# Usage: pictures.sh TAKEN-FOLDER
set -euo pipefail
taken=$1
source=$(cd "$(dirname "$0")/.." && pwd)
drawn_on=$(cat "$source/docs/screenshots.release")
here_on=$(. /etc/os-release && echo "$VERSION_CODENAME")
if [ "$here_on" != "$drawn_on" ]; then
    echo "pictures: drawn on $drawn_on, and this is $here_on: not compared"
    exit 77
fi
stale=()
count=0
for picture in "$taken"/*.png; do
    name=$(basename "$picture")
    if [ "$name" = preview.png ]; then committed=resources/preview.png; else committed=docs/$name; fi
    cmp -s "$picture" "$source/$committed" || stale+=("$committed")
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "pictures: none taken in $taken" >&2; exit 1; }
if [ ${#stale[@]} -gt 0 ]; then
    echo "pictures: no longer what the program draws: ${stale[*]}; remake them with script/screenshots" >&2
    exit 1
fi
echo "pictures: the program draws what the $count committed pictures show"
