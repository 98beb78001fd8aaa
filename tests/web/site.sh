#!/usr/bin/env bash
# The web build as a host serves it: one folder with the page, its script and its WebAssembly
# (the pictures and fonts inside), and the fonts' licence; at most 200 KB gzip in all.
# Usage: site.sh SITE-FOLDER
set -euo pipefail
site=$1
cd "$site"
files=$(ls | sort | tr '\n' ' ')
[ "$files" = "LICENSE-fonts.txt fervolino.js fervolino.wasm index.html " ] \
    || { echo "FAIL: the folder holds $files" >&2; exit 1; }
total=0
for file in *; do
    size=$(gzip -9 -c "$file" | wc -c)
    printf '%-18s %7d bytes, %7d gzip\n' "$file" "$(wc -c <"$file")" "$size"
    total=$((total + size))
done
echo "in all: $total bytes gzip"
[ "$total" -le 200000 ] || { echo "FAIL: over 200 KB gzip" >&2; exit 1; }
