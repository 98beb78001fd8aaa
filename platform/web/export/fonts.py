#!/usr/bin/env python3
"""Makes the web fonts that the page carries, as WOFF2: the Liberation faces that stand in for the
faces that the windows name, each subset to just the characters that the program shows in it.
TEXTS, written by the program's texts tool (texts.cpp), gives the faces and every text of the
program with the face it is drawn in; the page gives the sentences and labels that it shows itself,
its templates among them. A subset is a modified font, and the Liberation licence asks that a
modified version carry neither the Liberation name nor Red Hat's marks (Liberation 1), or not the
reserved name Liberation (Liberation 2), so each face is renamed as TEXTS says. OUTPUT-FOLDER/
faces.json lists the faces made, each with its file, family and weight, and what the page's first
frame is laid out with at build time: each character's advance and the kerning between two
characters, in the face's units. OUTPUT-FOLDER/LICENSE-fonts.txt says what each face was made from,
followed by the licence of each Liberation release that a face comes from, out of LICENCE-FOLDER: a
release's fonts-liberation may carry Liberation 1 or 2, and the narrow face is Liberation 1 in both.
Usage: fonts.py FONT-FOLDER LICENCE-FOLDER TEXTS OUTPUT-FOLDER PAGE..."""

import json
import os
import sys
from html.parser import HTMLParser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "resources"))
import faces as carried  # noqa: E402  (the faces that every build carries, made the same way)

HEADER = """The fonts inside this page
==========================

The page carries three web fonts, "Fervolino Sans" (regular and bold) and "Fervolino Sans Narrow"
(bold). Each is a Liberation face of the Debian system that built the page, subset to the characters
that the program shows in it and without hinting by platform/web/export/fonts.py, and renamed as
its licence asks of a modified version. Their source is those font files, with that script:

"""

# Where the page's own look (fervolino.css) draws a text: title bars bold, menus, boxes and the
# page's sentences regular.
LOOK = {"title": ("Fervolino Sans", 700), "menu": ("Fervolino Sans", 400),
        "box": ("Fervolino Sans", 400), "page": ("Fervolino Sans", 400)}
# Drawn by the style itself: the close box's cross, in the title bars' face.
STYLE_TEXTS = [("title", "\u00d7")]


class Text(HTMLParser):
    """The text of a page, templates included, that the page shows."""

    def __init__(self):
        super().__init__()
        self.parts, self.hidden = [], 0

    def handle_starttag(self, tag, attributes):
        self.hidden += tag in ("title", "script", "style")

    def handle_endtag(self, tag):
        self.hidden -= tag in ("title", "script", "style")

    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)


def page_texts(path):
    parser = Text()
    with open(path, encoding="utf-8") as file:
        parser.feed(file.read())
    return parser.parts


def metrics(font, characters):
    """A face's measures of its characters: the units to its em, each character's advance, and the
    kerning of each pair that its pair positioning moves apart or together."""
    cmap = font.getBestCmap()
    glyphs = {cmap[ord(c)]: c for c in characters if ord(c) in cmap}
    advances = {c: font["hmtx"][glyph][0] for glyph, c in glyphs.items()}
    kerning = {}
    if "GPOS" in font:
        table = font["GPOS"].table
        for record in table.FeatureList.FeatureRecord:
            if record.FeatureTag != "kern":
                continue
            for index in record.Feature.LookupListIndex:
                for subtable in table.LookupList.Lookup[index].SubTable:
                    if subtable.Format != 1:
                        sys.exit("fonts.py: a kerning by classes, which the first frame cannot measure")
                    for first, pairs in zip(subtable.Coverage.glyphs, subtable.PairSet):
                        for pair in pairs.PairValueRecord:
                            value = getattr(pair.Value1, "XAdvance", 0) if pair.Value1 else 0
                            if value and first in glyphs and pair.SecondGlyph in glyphs:
                                kerning[glyphs[first] + glyphs[pair.SecondGlyph]] = value
    return {"unitsPerEm": font["head"].unitsPerEm, "advances": advances, "kerning": kerning}


def main(source, licences, texts_path, output, page_files):
    faces, shown = [], []
    with open(texts_path, encoding="utf-8") as file:
        for line in file:
            entry = json.loads(line)
            if "face" in entry:
                faces.append(entry["face"])
            elif "where" in entry:
                shown.append((LOOK[entry["where"]], entry["text"]))
            else:
                shown.append(((entry["family"], entry["weight"]), entry["text"]))
    shown += [(LOOK[where], text) for where, text in STYLE_TEXTS]
    for path in page_files:
        shown += [(LOOK["page"], text) for text in page_texts(path)]

    def face_of(family, weight):
        bold = weight >= 600
        for face in faces:
            if face["family"] == family and (face["weight"] >= 600) == bold:
                return face
        sys.exit(f"fonts.py: no face {family} {weight} is shipped")

    characters = {face["file"]: {" "} for face in faces}
    for (family, weight), text in shown:
        characters[face_of(family, weight)["file"]].update(
            c for c in text if c.isprintable() or c == "\u00a0")

    os.makedirs(output, exist_ok=True)
    made, sources, needed = [], [], []
    for face in faces:
        wanted = characters[face["file"]]
        # Without hinting, which is for small sizes on old rasterisers: browsers draw these faces
        # well without it.
        face_made = carried.make(source, face["family"], face["weight"], face["standsFor"], wanted,
                                 flavor="woff2")
        sources.append(face_made.described(
            f"{face['family']} {carried.style_of(face['weight']).lower()}"))
        if face_made.major not in needed:
            needed.append(face_made.major)
        face_made.font.save(os.path.join(output, face["file"]))
        print(f"{face['file']}: {len(wanted)} characters")
        made.append({"file": face["file"], "family": face["family"], "weight": face["weight"],
                     "metrics": metrics(face_made.font, wanted)})
    with open(os.path.join(output, "faces.json"), "w", encoding="utf-8") as listing:
        json.dump(made, listing, indent=1, ensure_ascii=False, sort_keys=True)
        listing.write("\n")
    with open(os.path.join(output, "LICENSE-fonts.txt"), "w", encoding="utf-8") as notice:
        notice.write(HEADER + "\n".join(sources) + "\n" + carried.licence_texts(licences, needed))


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: fonts.py FONT-FOLDER LICENCE-FOLDER TEXTS OUTPUT-FOLDER PAGE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
