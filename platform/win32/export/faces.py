#!/usr/bin/env python3
"""Makes the faces that the exe carries, as TrueType: each Liberation face that a carried face
stands in for, subset to the characters that the program draws in it and renamed (resources/
faces.py), with its hinting, which Windows draws small text with. SHOWN, read out of the shown
object, lists for each caption drawn in a carried face that face's family, weight and stand-in, and
the caption, each ended by a NUL (an empty list: the program draws nothing in a carried face).
Writes into OUTPUT-FOLDER each face and faces.rc, the lines of the resource script that put them in
the exe; and NOTICE, the zip's notice of them: what each was made from, and the licence of its
Liberation release, out of LICENCE-FOLDER, with Windows' line ends and a byte-order mark, as the
zip's other texts.
Usage: faces.py FONT-FOLDER LICENCE-FOLDER SHOWN OUTPUT-FOLDER NOTICE"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "resources"))
import faces as carried  # noqa: E402  (the faces that every build carries, made the same way)

HEADER = """The fonts inside fervolino.exe
==============================

fervolino.exe carries the faces below, and draws in each the captions whose own face Windows
lacks. Each is a Liberation face of the Debian system that built it, subset to the characters that
the program draws in it by resources/faces.py, and renamed as its licence asks of a modified
version. Their source is those font files, with that script:

"""


def main(source, licences, shown_path, output, notice_path):
    # The section is padded with NULs to its alignment, and no caption in it is empty.
    with open(shown_path, "rb") as file:
        listed = file.read().rstrip(b"\0").decode("utf-8")
    parts = listed.split("\0") if listed else []
    if len(parts) % 4 != 0:
        sys.exit(f"faces.py: {shown_path} is not a list of faces and captions")
    wanted = {}
    for at in range(0, len(parts), 4):
        family, weight, stands_for, text = parts[at:at + 4]
        wanted.setdefault((family, int(weight), stands_for), {" "}).update(
            c for c in text if c.isprintable())
    os.makedirs(output, exist_ok=True)
    lines, sources, majors = [], [], []
    for (family, weight, stands_for), characters in sorted(wanted.items()):
        made = carried.make(source, family, weight, stands_for, characters, hinting=True)
        name = carried.source_file(family, weight)
        made.font.save(os.path.join(output, name))
        lines.append(f'{name.upper()} FERVOLINO_FACE "{os.path.join(output, name)}"')
        sources.append(made.described(f"{family} {carried.style_of(weight)}"))
        if made.major not in majors:
            majors.append(made.major)
        print(f"{name}: {len(characters)} characters")
    with open(os.path.join(output, "faces.rc"), "w", encoding="utf-8") as script:
        script.write("\n".join(lines) + "\n")
    notice = HEADER + "\n".join(sources) + "\n" + carried.licence_texts(licences, majors)
    with open(notice_path, "w", encoding="utf-8-sig", newline="\r\n") as file:
        file.write(notice)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: faces.py FONT-FOLDER LICENCE-FOLDER SHOWN OUTPUT-FOLDER NOTICE")
    main(*sys.argv[1:])
