#!/usr/bin/env bash
# The zip that a person downloads: cpack makes fervolino-1.00-win64.zip with the executable, the
# licence and the read-me under one folder, the texts in UTF-8 with a byte-order mark and Windows'
# line ends. Usage: zip.sh BUILD-FOLDER
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
/usr/bin/python3 - "$out/fervolino-1.00-win64.zip" "$build/fervolino.exe" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
folder = "fervolino-1.00-win64/"
names = sorted(name for name in archive.namelist() if not name.endswith("/"))
assert names == [folder + "LEIA-ME.txt", folder + "LICENSE.txt", folder + "fervolino.exe"], names
assert all(name.startswith(folder) for name in archive.namelist()), "a file outside the folder"
assert archive.read(folder + "fervolino.exe") == open(sys.argv[2], "rb").read(), "another executable"
for text in ("LEIA-ME.txt", "LICENSE.txt"):
    content = archive.read(folder + text)
    assert content.startswith(b"\xef\xbb\xbf"), f"{text}: no byte-order mark"
    assert b"\r\n" in content and b"\n" not in content.replace(b"\r\n", b""), f"{text}: line ends"
    content[3:].decode("utf-8")
read_me = archive.read(folder + "LEIA-ME.txt")[3:].decode("utf-8")
assert "já foram feitas" in read_me, "the read-me's accents"
print("fervolino-1.00-win64.zip: " + ", ".join(names))
PY
