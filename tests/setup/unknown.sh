#!/usr/bin/env bash
# The install step's test fails on a command that it cannot place: one added to script/run, which
# no package, shell or file of the project has, is named in the failure.
# Usage: unknown.sh SOURCE-FOLDER
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git -C "$source" ls-files -co --exclude-standard | tar -C "$source" -cf - -T - | tar -C "$work" -xf -
git -C "$work" init -q && git -C "$work" add -A
echo 'fervolino-no-such-command --now' >>"$work/script/run"
if report=$(/usr/bin/python3 "$(dirname "$0")/check.py" "$work" 2>&1); then
    echo "FAIL: the check passed over a command that nothing has" >&2
    exit 1
fi
grep -q "fervolino-no-such-command, which script/run calls, is no command" <<<"$report" || {
    echo "FAIL: the check failed, but not for the unknown command: $report" >&2
    exit 1
}
echo "setup: a command that nothing has fails the check, by name"
