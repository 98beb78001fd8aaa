#!/usr/bin/env bash
# The zip that a person downloads: cpack makes fervolino-VERSION-win64.zip with the executable, the
# licence, the licence of the face that the executable carries and the read-me under one folder,
# the texts in UTF-8 with a byte-order mark and Windows' line ends, each also beside the executable
# in the build; the read-me as it is written, with the version that the build gives it (in
# FERVOLINO_VERSION). Usage: zip.sh BUILD-FOLDER READ-ME
set -euo pipefail
build=$1
read_me=$2
version=${FERVOLINO_VERSION:?the version that the build gives the program}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
/usr/bin/python3 - "$out/fervolino-$version-win64.zip" "$build/fervolino.exe" "$read_me" "$version" <<'PY'
import os, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
version = sys.argv[4]
folder = f"fervolino-{version}-win64/"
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
written = open(sys.argv[3], encoding="utf-8").read().replace("@FERVOLINO_VERSION@", version)
assert read_me.replace("\r\n", "\n") == written, "the read-me is not as written, with its version"
fonts = archive.read(folder + "LICENSE-fonts.txt")[3:].decode("utf-8")
assert "Liberation Sans Narrow" in fonts and "GNU GENERAL PUBLIC LICENSE" in fonts, "the face's licence"
assert "subset" in fonts, "the notice does not say how the face was made"
print(f"fervolino-{version}-win64.zip: " + ", ".join(names))
PY
