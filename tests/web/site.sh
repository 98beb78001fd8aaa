#!/usr/bin/env bash
# The web build as a host serves it: one folder with the page, its worker, its manifest, the host's
# headers, the fonts' licence and the link preview by their own names, and every other file (style
# and scripts, WebAssembly, faces, pictures, icons) named after a hash of its content; at most
# 160 KB gzip in all, besides the program as JavaScript alone, which only a browser without
# WebAssembly asks for, of at most 48 KB gzip. Beside it, the page as one file of at most 400 KB.
# Usage: site.sh SITE-FOLDER SINGLE-FILE
set -euo pipefail
site=$1
single=$2
# What the build made the folder from, beside it, and the faces that it carries (site.py).
files=$(/usr/bin/python3 -c '
import json, sys
made = json.load(open(sys.argv[1]))
print(" ".join(sorted(list(made["files"]) + [face["file"] for face in json.load(open(made["faces"]))])))
' "${site%/}.json")
cd "$site"
named="LICENSE-fonts.txt _headers index.html manifest.webmanifest preview.png sw.js"
expected=$(for f in $files; do
    if [[ " $named " == *" $f "* ]]; then echo "$f"; else echo "${f%.*}.HASH.${f##*.}"; fi
done | sort | tr '\n' ' ')
files=$(ls -A | sed -E 's/\.[0-9a-f]{12}\./.HASH./' | sort | tr '\n' ' ')
[ "$files" = "$expected" ] || { echo "FAIL: the folder holds $files" >&2; exit 1; }
total=0
for file in *; do
    size=$(gzip -9 -c "$file" | wc -c)
    printf '%-40s %7d bytes, %7d gzip\n' "$file" "$(wc -c <"$file")" "$size"
    case $file in
        fervolino-fallback.*) fallback=$size ;;
        *) total=$((total + size)) ;;
    esac
done
echo "in all: $total bytes gzip, and the program as JavaScript alone $fallback"
[ "$total" -le 160000 ] || { echo "FAIL: over 160 KB gzip" >&2; exit 1; }
[ "$fallback" -le 48000 ] || { echo "FAIL: the program as JavaScript alone is over 48 KB gzip" >&2; exit 1; }
# Nothing in the page that a strict security policy refuses: no inline script, style or handler.
if grep -n -E '<script>|<script [^>]*>[^<]|<style|[[:space:]]on[a-z]+=|style=' index.html; then
    echo "FAIL: index.html has inline script or style" >&2
    exit 1
fi
# Every file that the page, its manifest and its worker name is in the folder.
for name in $(grep -o -h -E '[a-z0-9-]+\.[0-9a-f]{12}\.[a-z0-9]+' index.html manifest.webmanifest sw.js | sort -u); do
    [ -f "$name" ] || { echo "FAIL: $name is named but not in the folder" >&2; exit 1; }
done
size=$(wc -c <"$single")
echo "$(basename "$single"): $size bytes"
[ "$size" -le 400000 ] || { echo "FAIL: the single file is over 400 KB" >&2; exit 1; }
