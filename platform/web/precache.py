#!/usr/bin/env python3
"""Writes the page's service worker into the site's folder: the worker of TEMPLATE with the list
of the folder's files and a hash of their contents, so that every build that differs in any file
has a worker, and a cache, of its own. Usage: precache.py TEMPLATE SITE"""

import hashlib
import os
import sys

# What a visitor never fetches: the worker itself and the host's headers.
NOT_CACHED = {"sw.js", "_headers"}


def main(template, site):
    names = sorted(name for name in os.listdir(site)
                   if name not in NOT_CACHED and os.path.isfile(os.path.join(site, name)))
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(site, name), "rb") as file:
            digest.update(name.encode() + b"\0" + file.read() + b"\0")
    # The page itself is asked for by the folder's address.
    files = ["./" if name == "index.html" else name for name in names]
    with open(template, encoding="utf-8") as file:
        worker = file.read()
    worker = worker.replace("/*FILES*/", ", ".join(f'"{name}"' for name in files))
    worker = worker.replace("/*BUILD*/", digest.hexdigest()[:16])
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as file:
        file.write(worker)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: precache.py TEMPLATE SITE")
    main(*sys.argv[1:])
