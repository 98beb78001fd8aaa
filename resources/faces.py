"""What makes the faces that the builds carry, the page's and the exe's: a Liberation face of the
system that builds them, subset to the characters that the program draws in it, without hinting
where the build asks for none, and renamed, since a subset is a modified font: the Liberation
licence asks that a modified version carry neither the Liberation name nor Red Hat's marks
(Liberation 1), or not the reserved name Liberation (Liberation 2)."""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Each Liberation release's licence, by the first number of its version: its name, and the file of
# the licence folder that holds it as Debian ships it.
LICENCES = {"1": ("the GNU GPL v2 with the font exception", "liberation-1.txt"),
            "2": ("the SIL Open Font License 1.1", "liberation-2.txt")}


def source_file(stands_for, weight):
    """The Liberation file of a face: "Liberation Sans Narrow", 700 -> LiberationSansNarrow-Bold.ttf."""
    return stands_for.replace(" ", "") + ("-Bold" if weight >= 600 else "-Regular") + ".ttf"


def style_of(weight):
    return "Bold" if weight >= 600 else "Regular"


def release(font):
    """A Liberation face's version, "1.07.4", and the first number of it, which says its licence."""
    version = font["name"].getDebugName(5).removeprefix("Version ").split()[0]
    major = version.split(".")[0]
    if major not in LICENCES:
        sys.exit(f"faces.py: a face of Liberation {version}, whose licence is not known here")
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


class Made:
    """A face made: the font, renamed, and what it was made from, for its licence's notice: the
    source's file and full name, and its Liberation release."""

    def __init__(self, font, path, name, version, major):
        self.font, self.path, self.name, self.version, self.major = font, path, name, version, major

    @property
    def licence(self):
        return LICENCES[self.major][0]

    def described(self, what):
        """A line of the notice: what the face is, from which file of which release, under what."""
        return (f"- {what}: {self.name}, Liberation {self.version} "
                f"({os.path.basename(self.path)}), under {self.licence}.")


def make(folder, family, weight, stands_for, characters, hinting=False, flavor=None):
    """The face that stands in for `stands_for` at `weight`, from FOLDER, subset to `characters`
    and renamed `family`; a character that the face lacks ends the build."""
    path = os.path.join(folder, source_file(stands_for, weight))
    font = TTFont(path)
    name = font["name"].getDebugName(4)
    version, major = release(font)
    lacking = sorted(c for c in characters if ord(c) not in font.getBestCmap())
    if lacking:
        sys.exit(f"faces.py: {os.path.basename(path)} has no {' '.join(lacking)}")
    options = subset.Options()
    options.flavor = flavor
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = hinting
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(font)
    rename(font, family, style_of(weight), version, LICENCES[major][0])
    font.flavor = flavor
    return Made(font, path, name, version, major)


def licence_texts(folder, majors):
    """The licence of each Liberation release among `majors`, as Debian ships it, for a notice."""
    parts = []
    for major in majors:
        name, licence_file = LICENCES[major]
        with open(os.path.join(folder, licence_file), encoding="utf-8") as text:
            parts.append(f"\n\nThe licence of the faces of Liberation {major}, {name}, as "
                         f"Debian ships it:\n\n" + text.read())
    return "".join(parts)
