#!/usr/bin/python3
"""Prints the characters that each face holds, as JSON: {"file": "characters"}.
Usage: glyphs.py FONT..."""

import json
import os
import sys

from fontTools.ttLib import TTFont

print(json.dumps({os.path.basename(path): "".join(sorted(map(chr, TTFont(path).getBestCmap())))
                  for path in sys.argv[1:]}))
