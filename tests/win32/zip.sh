#!/usr/bin/env bash
# The zip that a person downloads: cpack makes fervolino-1.00-win64.zip with the executable, the
# licence, the licence of the face that the executable carries and the read-me under one folder,
# the texts in UTF-8 with a byte-order mark and Windows' line ends, each also beside the executable
# in the build. Usage: zip.sh BUILD-FOLDER
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
/usr/bin/python3 - "$out/fervolino-1.00-win64.zip" "$build/fervolino.exe" <<'PY'
import os, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
folder = "fervolino-1.00-win64/"
names = sorted(name for name in archive.namelist() if not name.endswith("/"))
texts = ["LEIA-ME.txt", "LICENSE-fonts.txt", "LICENSE.txt"]
assert names == sorted([folder + text for text in texts] + [folder + "fervolino.exe"]), names
assert all(name.startswith(folder) for name in archive.namelist()), "a file outside the folder"
assert archive.read(folder + "fervolino.exe") == open(sys.argv[2], "rb").read(), "another executable"
for text in texts:
    content = archive.read(folder + text)
    assert content == open(os.path.join(os.path.dirname(sys.argv[2]), text), "rb").read(), \
        f"{text} is not the one beside the executable"
    assert content.startswith(b"\xef\xbb\xbf"), f"{text}: no byte-order mark"
    assert b"\r\n" in content and b"\n" not in content.replace(b"\r\n", b""), f"{text}: line ends"
    content[3:].decode("utf-8")
read_me = archive.read(folder + "LEIA-ME.txt")[3:].decode("utf-8")
assert "já foram feitas" in read_me, "the read-me's accents"
fonts = archive.read(folder + "LICENSE-fonts.txt")[3:].decode("utf-8")
assert "Liberation Sans Narrow" in fonts and "GNU GENERAL PUBLIC LICENSE" in fonts, "the face's licence"
print("fervolino-1.00-win64.zip: " + ", ".join(names))
PY
