#!/usr/bin/env python3
"""Makes the web fonts that the page carries: Latin-1 subsets of the Liberation faces that stand
in for the faces that the windows name, as WOFF2. A subset is a modified font, and the Liberation
licence asks that a modified version carry neither the Liberation name nor Red Hat's marks, so
each subset is renamed "Fervolino Sans" or "Fervolino Sans Narrow".
Usage: fonts.py FONT-FOLDER OUTPUT-FOLDER"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# (source file, new family, style, output file)
FONTS = [
    ("LiberationSansNarrow-Bold.ttf", "Fervolino Sans Narrow", "Bold", "sans-narrow-bold.woff2"),
    ("LiberationSans-Regular.ttf", "Fervolino Sans", "Regular", "sans-regular.woff2"),
    ("LiberationSans-Bold.ttf", "Fervolino Sans", "Bold", "sans-bold.woff2"),
]

NOTICE = ("Derived from Liberation 1.07 (Copyright (C) 2007 Red Hat, Inc.): subset to Latin-1 "
          "and renamed. GNU GPL v2 with the font exception.")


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


def main(source, output):
    os.makedirs(output, exist_ok=True)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # Hinting is for small sizes on old rasterisers; browsers draw these faces well without it.
    options.hinting = False
    for file, family, style, out in FONTS:
        font = TTFont(os.path.join(source, file))
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=range(0x20, 0x100))
        subsetter.subset(font)
        rename(font, family, style)
        font.flavor = "woff2"
        font.save(os.path.join(output, out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
