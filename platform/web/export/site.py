#!/usr/bin/env python3
"""Makes the page's folder: each file given as NAME=PATH, by the name that the page knows it by, and
the faces that FACES (fonts.py's faces.json) lists, from its folder; with the page's first frame
(first-frame.mjs) where FRAME is given.
Every file that the page loads takes a name made from a hash of its content (fervolino.css becomes
fervolino.0123456789ab.css), so that a browser's cache, a preload or a worker can never mix two
builds; the page itself, its worker, its manifest, the host's headers and the files that people
look up by name keep theirs. Then:
- index.html: the first frame, its main window in the desktop and its taskbar, which the page then
  shows as it is until the program takes it over; every attribute that names a file of the folder
  names it by its new name, and data-files, a list of the names that the program asks for, becomes
  {"name": "new name"}; the faces are asked for right after the style; and the security policy of
  the headers' rule for the page in a meta element too, as far as one can carry it, so that a host
  that sends no headers still serves the page under it;
- fervolino.css: a rule for each face, its file by its new name, and the first frame's rules;
- manifest.webmanifest: its icons by their new names, and the page's language;
- sw.js: the lists of files that the worker keeps, the name of the program as JavaScript alone,
  which it keeps only for a browser without WebAssembly, and a hash of the whole build, its
  cache's name;
- _headers: the rules of the template, the page's own, with the language that the page says it is
  in, also for /index.html, and its policy for the worker, and how long a browser may keep each
  file.
Beside the folder, FOLDER.json keeps what it was made from ({"faces": FACES, "firstFrame": FRAME,
"files": {"name": "path"}}), for a test that makes another build the same way.
Usage: site.py FOLDER --faces FACES [--first-frame FRAME] NAME=PATH..."""

import hashlib
import html
import json
import os
import re
import shutil
import sys

# Files that keep their names: what hosts, browsers and people look up by name.
NAMED = ("index.html", "sw.js", "manifest.webmanifest", "_headers", "LICENSE-fonts.txt",
         "preview.png")
IMMUTABLE = "public, max-age=31536000, immutable"
FRESH = "no-cache"


def hashed_name(name, content):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(content).hexdigest()[:12]}{extension}"


def fail(message):
    sys.exit(f"site.py: {message}")


def first_frame(text, frame):
    """The page with its first frame, which shows with the taskbar until the program takes it over."""
    def once(old, new):
        if text.count(old) != 1:
            fail(f"the page does not hold {old!r} once")
        return text.replace(old, new)

    text = once('<div id="desktop" data-scale="1"></div>',
                f'<div id="desktop" data-scale="1">{frame["desktop"]}</div>')
    text = once('<script src="start.js"', f'{frame["taskbar"]}\n<script src="start.js"')
    return once("<body>", '<body class="first-frame tasks">')


def page(text, renamed, faces):
    preloads = "".join(f'<link rel="preload" href="{face}" as="font" type="font/woff2" crossorigin>\n'
                       for face in faces)
    last = text.index("\n", text.index('<link rel="stylesheet"')) + 1
    text = text[:last] + preloads + text[last:]

    def attribute(match):
        name, value = match.group(2), html.unescape(match.group(3))
        if name == "data-files":
            wanted = value.split()
            missing = [file for file in wanted if file not in renamed]
            if missing:
                fail(f"the page asks for {', '.join(missing)}, which the folder does not have")
            value = json.dumps({file: renamed[file] for file in wanted})
        elif value in renamed:
            value = renamed[value]
        return f'{match.group(1)}{name}="{html.escape(value, quote=True)}"'

    return re.sub(r'(\s)([a-z-]+)="([^"]*)"', attribute, text)


# What a policy in a meta element cannot say, which only the header does.
HEADER_ONLY = ("frame-ancestors", "report-uri", "report-to", "sandbox")


def meta_policy(text, header_rules):
    """The page with the policy of the headers' rule for it as its first element after its charset."""
    policy = [line.partition(":")[2].strip() for line in header_rules
              if line.startswith("Content-Security-Policy:")]
    if len(policy) != 1:
        fail("_headers does not give the page one Content-Security-Policy")
    kept = "; ".join(directive.strip() for directive in policy[0].split(";")
                     if directive.split()[0] not in HEADER_ONLY)
    charset = '<meta charset="utf-8">\n'
    if text.count(charset) != 1:
        fail(f"the page does not hold {charset!r} once")
    return text.replace(charset, charset + '<meta http-equiv="Content-Security-Policy" content="'
                        + html.escape(kept, quote=False).replace('"', "&quot;") + '">\n')


def style(text, renamed, faces):
    """The page's style, and the faces it draws in, each by the name of its file in the folder."""
    # A label is laid out in its face's measures, and a wider face would cut it off: while a face is
    # late, its text waits for it, unseen, rather than show in another.
    rules = "".join(f'@font-face {{ font-family: "{face["family"]}"; font-weight: {face["weight"]}; '
                    f'src: url({renamed[face["file"]]}) format("woff2"); font-display: block; }}\n'
                    for face in faces)
    return "/* The faces that the page carries. */\n" + rules + text


def manifest(text, renamed, language):
    data = json.loads(text)
    if language:
        data["lang"] = language
    for icon in data.get("icons", []):
        if icon["src"] not in renamed:
            fail(f"the manifest names {icon['src']}, which the folder does not have")
        icon["src"] = renamed[icon["src"]]
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def rules(text):
    """The rules of a _headers file: [(path, [header lines])], and its comment lines."""
    found, comments = [], []
    for line in text.splitlines():
        if line.startswith("#"):
            comments.append(line)
        elif line.strip() and not line[0].isspace():
            found.append((line.strip(), []))
        elif line.strip():
            found[-1][1].append(line.strip())
    return found, comments


def headers(text, renamed, language):
    template, comments = rules(text)
    own = dict(template)
    if "/" not in own:
        fail("_headers has no rule for the page, /")
    fresh = f"Cache-Control: {FRESH}"
    # The page's language as a header too, for the engines that take it from there alone.
    page = own["/"] + ([f"Content-Language: {language}"] if language else []) + [fresh]
    policy = [line for line in own["/"] if line.startswith("Content-Security-Policy:")]
    out = [(path, page if path == "/" else lines) for path, lines in template]
    out += [("/index.html", page), ("/sw.js", policy + [fresh])]
    for name in sorted(renamed):
        if name in ("index.html", "sw.js", "_headers"):
            continue
        out.append((f"/{renamed[name]}",
                    [f"Cache-Control: {FRESH if name in NAMED else IMMUTABLE}"]))
    lines = comments[:]
    for path, values in out:
        lines.append(path)
        lines += [f"  {value}" for value in values]
    return "\n".join(lines) + "\n"


def worker(text, renamed, contents):
    digest = hashlib.sha256()
    for name in sorted(renamed):
        if name not in ("sw.js", "_headers"):
            digest.update(renamed[name].encode() + b"\0" + contents[name] + b"\0")
    kept_hashed = sorted(renamed[name] for name in renamed if name not in NAMED)
    # The page itself is asked for by the folder's address.
    kept_named = ["./" if name == "index.html" else name for name in NAMED
                  if name in renamed and name not in ("sw.js", "_headers")]
    text = text.replace("/*HASHED*/", ", ".join(f'"{name}"' for name in kept_hashed))
    text = text.replace("/*NAMED*/", ", ".join(f'"{name}"' for name in kept_named))
    text = text.replace("/*FALLBACK*/", renamed.get("fervolino-fallback.js", ""))
    return text.replace("/*BUILD*/", digest.hexdigest()[:16])


def main(folder, faces_list, frame_file, items):
    with open(faces_list, encoding="utf-8") as listing:
        made = json.load(listing)
    frame = None
    if frame_file:
        with open(frame_file, encoding="utf-8") as file:
            frame = json.load(file)
    faces = [face["file"] for face in made]
    sources = dict(item.partition("=")[::2] for item in items)
    sources.update({face: os.path.join(os.path.dirname(faces_list), face) for face in faces})
    contents = {}
    for name, path in sources.items():
        with open(path, "rb") as file:
            contents[name] = file.read()
    renamed = {name: name if name in NAMED else hashed_name(name, content)
               for name, content in contents.items() if name != "fervolino.css"}
    # The style names the faces, so its own name comes once it holds their names.
    if "fervolino.css" in contents:
        sheet = style(contents["fervolino.css"].decode("utf-8"), renamed, made)
        contents["fervolino.css"] = (sheet + (frame["style"] if frame else "")).encode("utf-8")
        renamed["fervolino.css"] = hashed_name("fervolino.css", contents["fervolino.css"])
    if "index.html" in contents:
        text = contents["index.html"].decode("utf-8")
        if frame:
            text = first_frame(text, frame)
        text = page(text, renamed, faces)
        if "_headers" in contents:
            text = meta_policy(text, dict(rules(contents["_headers"].decode("utf-8"))[0]).get("/", []))
        contents["index.html"] = text.encode("utf-8")
    # The language that the page says it is in, which the manifest and the headers say too.
    said = re.search(r'<html lang="([^"]+)"', contents.get("index.html", b"").decode("utf-8"))
    language = said and said.group(1)
    if "manifest.webmanifest" in contents:
        contents["manifest.webmanifest"] = manifest(
            contents["manifest.webmanifest"].decode("utf-8"), renamed, language).encode("utf-8")
    if "_headers" in contents:
        contents["_headers"] = headers(contents["_headers"].decode("utf-8"), renamed,
                                       language).encode("utf-8")
    if "sw.js" in contents:
        contents["sw.js"] = worker(contents["sw.js"].decode("utf-8"), renamed,
                                   contents).encode("utf-8")
    # The folder holds this build's files and nothing else.
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, content in contents.items():
        with open(os.path.join(folder, renamed[name]), "wb") as file:
            file.write(content)
    with open(folder.rstrip("/") + ".json", "w", encoding="utf-8") as file:
        json.dump({"faces": os.path.abspath(faces_list),
                   "firstFrame": os.path.abspath(frame_file) if frame_file else None,
                   "files": {name: os.path.abspath(path) for name, path in sources.items()
                             if name not in faces}}, file, indent=2)


if __name__ == "__main__":
    arguments = sys.argv[2:]
    if len(arguments) < 2 or arguments[0] != "--faces":
        sys.exit("usage: site.py FOLDER --faces FACES [--first-frame FRAME] NAME=PATH...")
    frame_given = arguments[2:3] == ["--first-frame"]
    main(sys.argv[1], arguments[1], arguments[3] if frame_given else None,
         arguments[4:] if frame_given else arguments[2:])
