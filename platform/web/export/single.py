#!/usr/bin/env python3
"""Makes the page into one file that plays from file://, with no server and no network: the
folder's index.html with its style, its start script, its own script and the program's inside it,
and the WebAssembly, the faces, the pictures and the icon as data. What only a served page can use
(the worker, the manifest and its icons, preloads) is left out, and so is the program as
JavaScript alone, for a browser without WebAssembly: the file stays small, and such a browser is
told why it cannot play.
Usage: single.py SITE OUTPUT"""

import base64
import html
import json
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".woff2": "font/woff2", ".jpg": "image/jpeg",
         ".gif": "image/gif", ".ico": "image/x-icon", ".png": "image/png"}


def fail(message):
    sys.exit(f"single.py: {message}")


def main(site, output):
    def read(name, mode="r"):
        with open(os.path.join(site, name), mode, **({} if "b" in mode else {"encoding": "utf-8"})) as file:
            return file.read()

    def data_url(name):
        kind = TYPES[os.path.splitext(name)[1]]
        return f"data:{kind};base64," + base64.b64encode(read(name, "rb")).decode("ascii")

    def once(pattern, replace, page):
        found = re.findall(pattern, page)
        if len(found) != 1:
            fail(f"the page does not hold {pattern!r} once")
        return re.sub(pattern, replace, page)

    def inline(kind, name, attributes=""):
        text = read(name)
        if f"</{kind}" in text:
            fail(f"{name} cannot be inlined")
        if kind == "style":
            # The faces that the style names, as data.
            text = re.sub(r"url\(([^)]+\.woff2)\)", lambda m: f"url({data_url(m.group(1))})", text)
        return f"<{kind}{attributes}>\n{text}</{kind}>"

    page = read("index.html")
    page = once(r'<link rel="stylesheet" href="([^"]+)">',
                lambda m: inline("style", m.group(1)), page)
    page = once(r'<link rel="icon" href="([^"]+)">',
                lambda m: f'<link rel="icon" href="{data_url(m.group(1))}">', page)
    # The served page's policy, too, which its scripts and style inside it would break: a file
    # opened from the disk has no host's policy either; and the script that asks for the
    # program's files early, which the file carries.
    for dropped in (r'<link rel="manifest" [^>]*>\n', r'<link rel="apple-touch-icon" [^>]*>\n',
                    r'<!--[^>]*-->\n', r'<meta http-equiv="Content-Security-Policy" [^>]*>\n',
                    r'<script src="[^"]+" async></script>\n'):
        page = once(dropped, "", page)
    page = re.sub(r'<link rel="preload" [^>]*>\n', "", page)
    # The first frame's pictures, as the program itself will have them.
    page = re.sub(r'(<img [^>]*src=")([^"]+)"', lambda m: f'{m.group(1)}{data_url(m.group(2))}"', page)

    # The start script with the program's files as data, then the page's script and the program's
    # itself, which the start script runs once the first frame has painted, as a served page asks
    # for them then; no fallback for a browser without WebAssembly, which is told so.
    def start(match):
        script = read(match.group(1))
        if "</script" in script:
            fail(f"{match.group(1)} cannot be inlined")
        files = json.loads(html.unescape(match.group(5)))
        data = html.escape(json.dumps({name: data_url(url) for name, url in files.items()}),
                           quote=True)
        later = ' type="text/plain" data-after-paint'
        return (f'<script data-wasm="{data_url(match.group(4))}" data-files="{data}">\n'
                f'{script}</script>\n' + inline("script", match.group(2), later) + "\n"
                + inline("script", match.group(3), later))

    page = once(r'<script src="([^"]+)" data-desktop="([^"]+)" data-program="([^"]+)" '
                r'data-wasm="([^"]+)" data-fallback="[^"]+" data-files="([^"]+)" '
                r'data-worker="[^"]+"></script>', start, page)
    with open(output + ".new", "w", encoding="utf-8") as file:
        file.write(page)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: single.py SITE OUTPUT")
    main(*sys.argv[1:])
