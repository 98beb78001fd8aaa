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

from fontTools import subset
from fontTools.ttLib import TTFont

# Each Liberation release's licence, by the first number of its version: its name, and the file of
# the licence folder that holds it as Debian ships it.
LICENCES = {"1": ("the GNU GPL v2 with the font exception", "liberation-1.txt"),
            "2": ("the SIL Open Font License 1.1", "liberation-2.txt")}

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


def source_file(stands_for, weight):
    """The Liberation file of a face: "Liberation Sans Narrow", 700 -> LiberationSansNarrow-Bold.ttf."""
    return stands_for.replace(" ", "") + ("-Bold" if weight >= 600 else "-Regular") + ".ttf"


def release(font):
    """A Liberation face's version, "1.07.4", and the first number of it, which says its licence."""
    version = font["name"].getDebugName(5).removeprefix("Version ").split()[0]
    major = version.split(".")[0]
    if major not in LICENCES:
        sys.exit(f"fonts.py: a face of Liberation {version}, whose licence is not known here")
    return version, major


def rename(font, family, style, version, licence):
    full = f"{family} {style}" if style != "Regular" else family
    postscript = full.replace(" ", "-") if style != "Regular" else family.replace(" ", "")
    notice = (f"Derived from Liberation {version}: subset to the characters that the program "
              f"shows, and renamed. Under {licence}.")
    names = font["name"]
    keep = {0, 13, 14}  # copyright, licence, licence address
    names.names = [record for record in names.names if record.nameID in keep]
    for name_id, text in ((1, family), (2, style), (3, f"{postscript};subset"), (4, full),
                          (5, f"Version {version}"), (6, postscript), (10, notice)):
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
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # Hinting is for small sizes on old rasterisers; browsers draw these faces well without it.
    options.hinting = False
    made, sources, needed = [], [], []
    for face in faces:
        path = os.path.join(source, source_file(face["standsFor"], face["weight"]))
        font = TTFont(path)
        version, major = release(font)
        licence = LICENCES[major][0]
        style = "Bold" if face["weight"] >= 600 else "Regular"
        sources.append(f"- {face['family']} {style.lower()}: {font['name'].getDebugName(4)}, "
                       f"Liberation {version} ({os.path.basename(path)}), under {licence}.")
        if major not in needed:
            needed.append(major)
        wanted = characters[face["file"]]
        lacking = sorted(c for c in wanted if ord(c) not in font.getBestCmap())
        if lacking:
            sys.exit(f"fonts.py: {os.path.basename(path)} has no {' '.join(lacking)}")
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(ord(c) for c in wanted))
        subsetter.subset(font)
        rename(font, face["family"], style, version, licence)
        font.flavor = "woff2"
        font.save(os.path.join(output, face["file"]))
        print(f"{face['file']}: {len(wanted)} characters")
        made.append({"file": face["file"], "family": face["family"], "weight": face["weight"],
                     "metrics": metrics(font, wanted)})
    with open(os.path.join(output, "faces.json"), "w", encoding="utf-8") as listing:
        json.dump(made, listing, indent=1, ensure_ascii=False, sort_keys=True)
        listing.write("\n")
    with open(os.path.join(output, "LICENSE-fonts.txt"), "w", encoding="utf-8") as notice:
        notice.write(HEADER + "\n".join(sources) + "\n")
        for major in needed:
            name, licence_file = LICENCES[major]
            with open(os.path.join(licences, licence_file), encoding="utf-8") as text:
                notice.write(f"\n\nThe licence of the faces of Liberation {major}, {name}, as "
                             f"Debian ships it:\n\n" + text.read())


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: fonts.py FONT-FOLDER LICENCE-FOLDER TEXTS OUTPUT-FOLDER PAGE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
