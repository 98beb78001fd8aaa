#!/usr/bin/env bash
# Each fault of a description refused at compile time, by name: refused.cpp compiled with each
# REFUSE, the compiler's message naming the fault and the control, entry or binding at fault; and a
# sound description taken. Usage: refused.sh COMPILER SOURCE-DIR
set -uo pipefail
compiler=$1
source=$2
fail=0
compile() {
    "$compiler" -std=c++20 -fsyntax-only -I "$source" -DREFUSE="$1" "$source/tests/core/refused.cpp" 2>&1
}
compile 0 >/dev/null || { echo "FAIL: a sound description is refused"; fail=1; }
while read -r number fault name; do
    said=$(compile "$number") && { echo "FAIL: REFUSE=$number is taken"; fail=1; continue; }
    if ! grep -q "Refused<forms::Fault::$fault, forms::Named<[0-9]*>{\"$name\"}" <<<"$said"; then
        echo "FAIL: REFUSE=$number is refused without naming $fault and $name:"
        grep -m3 "error\|note" <<<"$said"
        fail=1
    else
        echo "refused, by name: $fault $name"
    fi
done <<'CASES'
1 NameTwice One
2 BindingToNothing Three
4 ItemUnbound EndItem
5 TabIndexTwice Two
6 ItemBeforeTitle EndItem
7 UnbuildableShortcut EndItem
CASES
exit $fail
