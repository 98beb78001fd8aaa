#!/usr/bin/env python3
"""Makes the page into one file that plays from file://, with no server and no network: the
site's index.html with its style, its start script, the program's script and its WebAssembly
inside it. What only a served page can use (the worker, the manifest and its icons) is left out.
Usage: single.py SITE OUTPUT"""

import base64
import os
import sys


def data_url(path, kind):
    with open(path, "rb") as file:
        return f"data:{kind};base64," + base64.b64encode(file.read()).decode("ascii")


def replace_once(page, old, new):
    if page.count(old) != 1:
        sys.exit(f"single.py: the page does not hold {old!r} once")
    return page.replace(old, new)


def main(site, output):
    def read(name):
        with open(os.path.join(site, name), encoding="utf-8") as file:
            return file.read()

    page = read("index.html")
    page = replace_once(page, '<link rel="stylesheet" href="fervolino.css">\n',
                        "<style>\n" + read("fervolino.css") + "</style>\n")
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "")
    page = replace_once(page, '<link rel="apple-touch-icon" href="apple-touch-icon.png">\n', "")
    start = read("start.js")
    if "</script" in start:
        sys.exit("single.py: start.js cannot be inlined")
    program = data_url(os.path.join(site, "fervolino.js"), "text/javascript")
    wasm = data_url(os.path.join(site, "fervolino.wasm"), "application/wasm")
    page = replace_once(page, '<script src="start.js" data-worker="sw.js"></script>',
                        f'<script data-program="{program}" data-wasm="{wasm}">\n{start}</script>')
    with open(output + ".new", "w", encoding="utf-8") as file:
        file.write(page)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: single.py SITE OUTPUT")
    main(*sys.argv[1:])
