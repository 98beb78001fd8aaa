#!/usr/bin/env bash
# The web build as a host serves it: one folder with the page, its style and scripts, its
# WebAssembly (the pictures and fonts inside), its worker, manifest, icons and preview, the fonts'
# licence and the host's headers; at most 200 KB gzip in all. Beside it, the page as one file of at
# most 400 KB. Usage: site.sh SITE-FOLDER SINGLE-FILE
set -euo pipefail
site=$1
single=$2
cd "$site"
files=$(ls -A | sort | tr '\n' ' ')
expected="LICENSE-fonts.txt _headers apple-touch-icon.png fervolino.css fervolino.js fervolino.wasm icon-192.png icon-512.png icon-maskable-512.png index.html manifest.webmanifest preview.png start.js sw.js "
[ "$files" = "$expected" ] || { echo "FAIL: the folder holds $files" >&2; exit 1; }
total=0
for file in *; do
    size=$(gzip -9 -c "$file" | wc -c)
    printf '%-22s %7d bytes, %7d gzip\n' "$file" "$(wc -c <"$file")" "$size"
    total=$((total + size))
done
echo "in all: $total bytes gzip"
[ "$total" -le 200000 ] || { echo "FAIL: over 200 KB gzip" >&2; exit 1; }
# Nothing in the page that a strict security policy refuses: no inline script, style or handler.
if grep -n -E '<script>|<script [^>]*>[^<]|<style|[[:space:]]on[a-z]+=|style=' index.html; then
    echo "FAIL: index.html has inline script or style" >&2
    exit 1
fi
size=$(wc -c <"$single")
echo "$(basename "$single"): $size bytes"
[ "$size" -le 400000 ] || { echo "FAIL: the single file is over 400 KB" >&2; exit 1; }
