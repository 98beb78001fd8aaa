#!/usr/bin/env bash
# Installs the build into a temporary folder and validates what it puts there, builds the Debian
# package and checks it, then plays the chase with the executable taken out of the package.
# Nothing is installed onto the machine itself. Usage: check.sh BUILD-FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >/dev/null
app_id=$(sed -n 's/^ *<id>\(.*\)<\/id>/\1/p' "$work"/dest/usr/share/metainfo/*.metainfo.xml)
[ -f "$work/dest/usr/share/applications/$app_id.desktop" ] || fail "no desktop entry named $app_id"
for size in 16 32 48 64 128 256; do
    icon="$work/dest/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon"
done
[ -x "$work/dest/usr/games/fervolino" ] || fail "no executable in /usr/games"
zcat "$work/dest/usr/share/man/man6/fervolino.6.gz" | grep -q '^\.SH FILES' || fail "man page"
zcat "$work/dest/usr/share/man/man6/fervolino.6.gz" | mandoc -Tlint -W style || fail "mandoc's lint"
desktop-file-validate "$work/dest/usr/share/applications/$app_id.desktop"
# Its only notes are on the reserved domain of the id, which is the example's own; and, from a
# validator older than AppStream 1.0 (Debian 12's), on its developer, which 1.0 gives a tag of its
# own, and which the older one does not know.
metainfo="$work/dest/usr/share/metainfo/$app_id.metainfo.xml"
known=(-e 'cid-maybe-not-rdns .*' -e 'cid-contains-uppercase-letter .*')
appstreamcli --version | grep -q 'version: 0\.' && known+=(-e 'unknown-tag developer')
notes=$(appstreamcli validate --no-net --pedantic --format=yaml "$metainfo" \
    | awk '/^- tag: / { if (tag) print tag, hint; tag = $3; hint = "" } /^  hint: / { hint = $2 }
           END { if (tag) print tag, hint }' \
    | grep -v -x "${known[@]}" || true)
[ -z "$notes" ] || { appstreamcli validate --no-net --pedantic "$metainfo"; fail "appstream: $notes"; }
echo "install: desktop entry, metainfo, icons and manual in place and valid"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks the Qt widgets library: $depends"
# The faces that stand in for the windows' own come with the package on this release: each face's
# package, as this machine has it, satisfies an alternative of one of the Depends.
brings() {
    local owner version clause alternative name relation wanted
    owner=$(dpkg-query -S "$1" | cut -d: -f1)
    version=$(dpkg-query -W -f='${Version}' "$owner")
    while IFS= read -r clause; do
        while IFS= read -r alternative; do
            read -r name relation wanted <<<"$(tr -d '()' <<<"$alternative")"
            [ "$name" = "$owner" ] || continue
            [ -z "$relation" ] && return 0
            dpkg --compare-versions "$version" "$relation" "$wanted" && return 0
        done < <(tr '|' '\n' <<<"$clause")
    done < <(tr ',' '\n' <<<"$depends")
    return 1
}
for face in /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf \
        /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf; do
    brings "$face" || fail "Depends brings no package of $face: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland" ] || fail "Recommends"
[ "$(dpkg-deb -f "$deb" Version)" = "${FERVOLINO_VERSION:?}" ] || fail "version $(dpkg-deb -f "$deb" Version)"
# Every level of lintian's, the pedantic and the experimental among them.
report=$(lintian --pedantic --display-info --display-experimental "$deb" 2>&1 \
    | grep -v 'running with root privileges' || true)
[ -z "$report" ] || { echo "$report" >&2; fail "lintian has something to say"; }
echo "package: $(basename "$deb"), Depends: $depends; lintian clean at every level"

dpkg-deb -x "$deb" "$work/root"
"$here/hardening.sh" "$work/root/usr/games/fervolino"
/usr/bin/python3 "$here/../e2e/chase.py" "$work/root/usr/games/fervolino"
