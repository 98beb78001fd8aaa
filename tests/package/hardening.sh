#!/usr/bin/env bash
# Checks that an executable carries Debian's hardening: PIE, full RELRO with immediate binding,
# stack protection, fortified library calls, and no executable stack; and no run path, which could
# load a library from elsewhere than the system, nor the compilers' notes.
# Usage: hardening.sh EXECUTABLE
set -euo pipefail
binary=$1
fail() { echo "FAIL: $binary: $*" >&2; exit 1; }

header=$(readelf --file-header --wide "$binary")
grep -q 'Type: *DYN' <<<"$header" || fail "not a position-independent executable"
segments=$(readelf --program-headers --wide "$binary")
grep -q 'GNU_RELRO' <<<"$segments" || fail "no RELRO segment"
grep -E 'GNU_STACK' <<<"$segments" | grep -q 'RWE' && fail "an executable stack"
dynamic=$(readelf --dynamic --wide "$binary")
grep -E -q '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "no immediate binding (bind-now)"
grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic" && fail "a run path"
readelf --section-headers --wide "$binary" | grep -q ' \.comment ' && fail "a .comment section"
symbols=$(readelf --dyn-syms --wide "$binary")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -E -q '__[a-z]+_chk@' <<<"$symbols" || fail "no fortified library calls"
echo "$binary: PIE, full RELRO, bind-now, stack protector, fortified calls, no run path, no .comment"
