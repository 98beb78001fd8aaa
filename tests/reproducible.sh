#!/usr/bin/env bash
# Every artefact of a build, made a second time from the same sources in another folder, under
# another umask, time zone and locale, at another time, with the same build time: the same bytes.
# Usage: reproducible.sh PRESET BUILD-FOLDER SOURCE-DATE-EPOCH
#   linux: build/linux/fervolino and the .deb; win32: fervolino.exe and its zip; web: every
#   file of site/ and fervolino.html.
# The copy, built, stays in BUILD-FOLDER/again for the next release's test (release.sh), which
# removes it.
set -euo pipefail
preset=$1
build=$(cd "$2" && pwd)
epoch=$3
root=$(cd "$(dirname "$0")/.." && pwd)
work=$build/again
[ ! -e "$work" ] || { chmod -R u+rwX "$work" && rm -rf "$work"; }
mkdir "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The sources as they stand, the uncommitted ones too, without anything that a build left.
mkdir "$work/source"
(cd "$root" && git ls-files -co --exclude-standard -z | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done | xargs -0 cp --parents -t "$work/source")

# The packages as the scripts make them (script/setup's setup_pack), apart from the build folder,
# the second one from inside the other umask, time zone and locale.
source "$root/script/setup"
elsewhere() {
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=C SOURCE_DATE_EPOCH=$epoch
}

started=$(date +%s)
(
    elsewhere
    cd "$work/source"
    cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset "$preset" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
)
again="$work/source/build/$preset"

pairs=()
case $preset in
linux)
    pairs=("$build/fervolino" "$again/fervolino"
        "$(setup_pack "$build" DEB "$work/first")" "$(elsewhere && setup_pack "$again" DEB "$work/second")")
    ;;
win32)
    pairs=("$build/fervolino.exe" "$again/fervolino.exe"
        "$(setup_pack "$build" ZIP "$work/first")" "$(elsewhere && setup_pack "$again" ZIP "$work/second")")
    ;;
web)
    [ "$(cd "$build/site" && find . -type f | sort)" = "$(cd "$again/site" && find . -type f | sort)" ] \
        || fail "the two folders hold other files: $(diff <(cd "$build/site" && find . -type f | sort) <(cd "$again/site" && find . -type f | sort) | tr '\n' ' ')"
    while IFS= read -r file; do
        pairs+=("$build/site/$file" "$again/site/$file")
    done < <(cd "$build/site" && find . -type f | sed 's|^\./||' | sort)
    pairs+=("$build/fervolino.html" "$again/fervolino.html")
    ;;
*)
    fail "no artefacts known for the preset $preset"
    ;;
esac

for ((i = 0; i < ${#pairs[@]}; i += 2)); do
    first=${pairs[i]} second=${pairs[i + 1]}
    cmp -s "$first" "$second" || fail "$(basename "$first") differs between $first and $second: $(cmp "$first" "$second" | head -1)"
done
count=$((${#pairs[@]} / 2))
echo "$count artefacts of the $preset build, made again in $(( $(date +%s) - started )) s elsewhere under umask 077, TZ=Pacific/Kiritimati and LC_ALL=C: the same bytes"
for ((i = 0; i < ${#pairs[@]} && i < 8; i += 2)); do
    sha256sum "${pairs[i]}" | sed "s|  $build/|  |; s|  $work/first/|  |"
done
