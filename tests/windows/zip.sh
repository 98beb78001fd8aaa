#!/usr/bin/env bash
# The zip that a person downloads: cpack makes fervolino-1.00-win64.zip with the executable, the
# licence and the read-me, the texts with Windows' line ends. Usage: zip.sh BUILD-FOLDER
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
/usr/bin/python3 - "$out/fervolino-1.00-win64.zip" "$build/fervolino.exe" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = sorted(archive.namelist())
assert names == ["LEIA-ME.txt", "LICENSE.txt", "fervolino.exe"], names
assert archive.read("fervolino.exe") == open(sys.argv[2], "rb").read(), "another executable"
for text in ("LEIA-ME.txt", "LICENSE.txt"):
    content = archive.read(text)
    assert b"\r\n" in content and b"\n" not in content.replace(b"\r\n", b""), f"{text}: line ends"
print("fervolino-1.00-win64.zip: " + ", ".join(names))
PY
