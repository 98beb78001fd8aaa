#!/usr/bin/env bash
# The program's own code, checked statically: formatted as .clang-format says, and clean under the
# checks of .clang-tidy. Usage: check.sh format|tidy BUILD-FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
what=$1
build=$2
mapfile -t sources < <(git ls-files 'forms/*.cpp' 'program/*.cpp' 'main_window/*.cpp' 'platform/linux/*.cpp' 'resources/*.cpp' 2>/dev/null \
    || ls forms/*.cpp program/*.cpp main_window/*.cpp platform/linux/*.cpp resources/*.cpp)
mapfile -t everything < <(git ls-files '*.cpp' '*.h' 2>/dev/null || ls ./*/*.cpp ./*/*.h)
case $what in
format)
    clang-format-19 --dry-run --Werror "${everything[@]}"
    echo "format: ${#everything[@]} files as .clang-format says"
    ;;
tidy)
    printf '%s\n' "${sources[@]}" | { xargs -P "$(nproc)" -n 1 clang-tidy-19 -p "$build" --quiet 2>&1 || true; } \
        | { grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true; } \
        | { grep -v -E '^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' || true; } \
        | tee "$build/clang-tidy.log"
    [ ! -s "$build/clang-tidy.log" ] || { echo "FAIL: clang-tidy warnings, above" >&2; exit 1; }
    echo "tidy: ${#sources[@]} translation units and the headers they include, no warnings"
    ;;
esac
