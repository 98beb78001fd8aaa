#!/usr/bin/env python3
"""Makes the web fonts that the page carries, as WOFF2: the Liberation faces that stand in for the
faces that the windows name, each subset to just the characters that the program shows in it.
TEXTS, written by the program's texts tool (texts.cpp), gives the faces and every text of the
program with the face it is drawn in; the page gives the sentences and labels that it shows itself,
its templates among them. A subset is a modified font, and the Liberation licence asks that a
modified version carry neither the Liberation name nor Red Hat's marks, so each face is renamed as
TEXTS says. OUTPUT-FOLDER/faces.json lists the faces made, each with its file, family and weight,
and what the page's first frame is laid out with at build time: each character's advance and the
kerning between two characters, in the face's units.
Usage: fonts.py FONT-FOLDER TEXTS OUTPUT-FOLDER PAGE..."""

import json
import os
import sys
from html.parser import HTMLParser

from fontTools import subset
from fontTools.ttLib import TTFont

NOTICE = ("Derived from Liberation 1.07 (Copyright (C) 2007 Red Hat, Inc.): subset to the "
          "characters that the program shows, and renamed. GNU GPL v2 with the font exception.")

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


def source_file(stands_for, weight):
    """The Liberation file of a face: "Liberation Sans Narrow", 700 -> LiberationSansNarrow-Bold.ttf."""
    return stands_for.replace(" ", "") + ("-Bold" if weight >= 600 else "-Regular") + ".ttf"


def rename(font, family, style):
    full = f"{family} {style}" if style != "Regular" else family
    postscript = full.replace(" ", "-") if style != "Regular" else family.replace(" ", "")
    names = font["name"]
    keep = {0, 13, 14}  # copyright, licence, licence address
    names.names = [record for record in names.names if record.nameID in keep]
    for name_id, text in ((1, family), (2, style), (3, f"{postscript};subset"), (4, full),
                          (5, "Version 1.07"), (6, postscript), (10, NOTICE)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)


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


def main(source, texts_path, output, page_files):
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
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # Hinting is for small sizes on old rasterisers; browsers draw these faces well without it.
    options.hinting = False
    made = []
    for face in faces:
        path = os.path.join(source, source_file(face["standsFor"], face["weight"]))
        font = TTFont(path)
        wanted = characters[face["file"]]
        lacking = sorted(c for c in wanted if ord(c) not in font.getBestCmap())
        if lacking:
            sys.exit(f"fonts.py: {os.path.basename(path)} has no {' '.join(lacking)}")
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(ord(c) for c in wanted))
        subsetter.subset(font)
        rename(font, face["family"], "Bold" if face["weight"] >= 600 else "Regular")
        font.flavor = "woff2"
        font.save(os.path.join(output, face["file"]))
        print(f"{face['file']}: {len(wanted)} characters")
        made.append({"file": face["file"], "family": face["family"], "weight": face["weight"],
                     "metrics": metrics(font, wanted)})
    with open(os.path.join(output, "faces.json"), "w", encoding="utf-8") as listing:
        json.dump(made, listing, indent=1, ensure_ascii=False, sort_keys=True)
        listing.write("\n")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: fonts.py FONT-FOLDER TEXTS OUTPUT-FOLDER PAGE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
