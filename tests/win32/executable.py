#!/usr/bin/env python3
"""The Windows program seen from outside, as Explorer and the loader see it: a GUI-subsystem
PE32+ for x86-64 that imports only DLLs that every Windows has (and nothing newer than Windows 7
by name) and that says so in its header, stripped and small, with the STOP-sign icon, its version,
its manifest and the faces that it carries, each the face that the build made, renamed, a subset
of its Liberation face with the characters of the main window's headline and no others, and with no library inside it
whose notice the zip lacks.
Usage: executable.py FERVOLINO.EXE FERVOLINO.ICO CARRIED-FOLDER"""

import io
import json
import os
import re
import struct
import sys

import pefile
from fontTools.ttLib import TTFont

# DLLs that every Windows from 7 on has.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "ole32.dll", "oleaut32.dll",
               "msvcrt.dll", "advapi32.dll", "shell32.dll", "comctl32.dll"}
# Functions that Windows 7 lacks: they are looked up at run time, never imported.
NEWER_THAN_WINDOWS_7 = {b"GetDpiForWindow", b"AdjustWindowRectExForDpi",
                        b"SetProcessDpiAwarenessContext", b"GetSystemMetricsForDpi"}
# The exe carries a face of a few KiB, just the characters that it draws in it.
MAX_SIZE = 400 * 1024
# Windows 7 is 6.1.
OLDEST_WINDOWS = (6, 1)
# Portuguese (Brazil), the language of every text among the resources.
BRAZILIAN_PORTUGUESE = 0x0416


def resource_ids():
    """The ids that the resource script and the program share, by name."""
    header = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "win32", "resources.h")
    with open(header) as f:
        return {name: int(value) for name, value in re.findall(r"#define (\w+) (\d+)", f.read())}

TERMINAL_SERVER_AWARE = 0x8000

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def resources(pe, kind):
    """{id or name: [(language, bytes)]} of one resource type, known by its id."""
    found = {}
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            key = named.id if named.name is None else str(named.name)
            for language in named.directory.entries:
                data = language.data.struct
                found.setdefault(key, []).append(
                    (language.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def ico_images(path):
    """{(width, height, bit count): image bytes} of an ICO file."""
    with open(path, "rb") as f:
        ico = f.read()
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    assert kind == 1
    images = {}
    for i in range(count):
        width, height, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        images[(width or 256, height or 256, bits)] = ico[offset:offset + size]
    return images


def headline():
    """The main window's headline, as the fixture has it: the text that the carried face draws."""
    fixture = os.path.join(os.path.dirname(__file__), "..", "fixtures", "texts.json")
    with open(fixture, encoding="utf-8") as texts:
        main = next(w for w in json.load(texts)["windows"] if w["shownBy"] == "start")
    return "".join(label["caption"] for label in main["labels"].values())


def main(exe, ico, made):
    size = os.path.getsize(exe)
    pe = pefile.PE(exe)
    header = pe.OPTIONAL_HEADER
    expect(pe.FILE_HEADER.Machine == 0x8664, "not an x86-64 executable")
    expect(header.Magic == 0x20B, "not a PE32+")
    expect(header.Subsystem == 2, "not in the GUI subsystem (a console would open)")
    claimed = {"subsystem": (header.MajorSubsystemVersion, header.MinorSubsystemVersion),
               "system": (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)}
    for what, version in claimed.items():
        expect(version == OLDEST_WINDOWS, f"the header's {what} version is {version}, "
                                          f"not Windows 7's {OLDEST_WINDOWS}")
    expect(header.DllCharacteristics & TERMINAL_SERVER_AWARE, "not aware of Remote Desktop")
    expect(pe.FILE_HEADER.PointerToSymbolTable == 0 and
           not any(s.Name.startswith(b".debug") for s in pe.sections), "not stripped")
    expect(size < MAX_SIZE, f"{size} bytes, over {MAX_SIZE}")
    print(f"GUI-subsystem PE32+, stripped, {size / 1024:.0f} KiB")

    dlls = {entry.dll.decode().lower(): entry for entry in pe.DIRECTORY_ENTRY_IMPORT}
    expect(set(dlls) <= SYSTEM_DLLS, f"imports DLLs beyond the system's: {set(dlls) - SYSTEM_DLLS}")
    imported = {i.name for entry in dlls.values() for i in entry.imports}
    expect(not imported & NEWER_THAN_WINDOWS_7,
           f"imports what Windows 7 lacks: {imported & NEWER_THAN_WINDOWS_7}")
    print("imports only " + ", ".join(sorted(dlls)))

    # The icon group: the 32 and 16 px images at 4 bits per pixel, the very images of the ICO.
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    icons = {key: value[0][1] for key, value in resources(pe, pefile.RESOURCE_TYPE["RT_ICON"]).items()}
    icon = resource_ids()["FERVOLINO_ICON"]
    expect(icon in groups, f"no icon group {icon}, the executable's own icon")
    group = groups.get(icon, [(0, b"\0" * 6)])[0][1]
    _, _, count = struct.unpack_from("<HHH", group, 0)
    entries = {}
    for i in range(count):
        width, height, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        entries[(width, height, bits)] = icons.get(icon_id)
    expected = ico_images(ico)
    expect(set(entries) == {(32, 32, 4), (16, 16, 4)}, f"icon images {sorted(entries)}")
    for key, image in expected.items():
        expect(entries.get(key) == image, f"the {key[0]} px icon image differs from the ICO's")
        # A 4-bit DIB with its AND mask: header, 16-colour palette, colour and mask rows.
        width, height, bits = key
        colour_row, mask_row = (width * bits + 31) // 32 * 4, (width + 31) // 32 * 4
        expect(len(image) == 40 + 16 * 4 + (colour_row + mask_row) * height,
               f"the {width} px icon image is not 4-bit with a mask")
    print("icon group: 32 and 16 px, 4 bits per pixel with masks, equal to the ICO's")

    # The version that the build gives the program, in four numbers ("1.00" is 1.0.0.0),
    # "Fervolino", in Portuguese (Brazil), Unicode.
    numbers = [int(part) for part in os.environ["FERVOLINO_VERSION"].split(".")] + [0, 0]
    quad = ".".join(str(n) for n in numbers[:4])
    most, least = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]
    fixed = pe.VS_FIXEDFILEINFO[0]
    expect((fixed.FileVersionMS, fixed.FileVersionLS) == (most, least), f"file version not {quad}")
    expect((fixed.ProductVersionMS, fixed.ProductVersionLS) == (most, least),
           f"product version not {quad}")
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            expect(table.LangID.lower() == b"041604b0", f"version strings in {table.LangID}")
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    expect(strings.get("ProductName") == "Fervolino", f"product name {strings.get('ProductName')}")
    expect(strings.get("FileVersion") == quad, f"file version {strings.get('FileVersion')}")
    expect(strings.get("ProductVersion") == quad, "product version string")
    expect(len(strings.get("FileDescription", "")) > 10, "no file description")
    print(f"version {quad}, \"{strings.get('ProductName')}\": {strings.get('FileDescription')}")

    manifest = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"]).get(1, [(0, b"")])[0][1].decode()
    for needed in ("PerMonitorV2", "Microsoft.Windows.Common-Controls",
                   "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):  # Windows 10 and 11
        expect(needed in manifest, f"the manifest lacks {needed}")
    pictures = resources(pe, pefile.RESOURCE_TYPE["RT_RCDATA"])
    for name in ("REWARD.JPG", "ABOUT.GIF"):
        with open(os.path.join(os.path.dirname(ico), name.lower()), "rb") as f:
            expect(pictures.get(name, [(0, b"")])[0][1] == f.read(), f"picture {name} differs")
    print("manifest: per-monitor DPI, common controls 6, Windows 7 to 11; both pictures inside")
    print("header: Windows 7 (6.1) and later, aware of Remote Desktop")

    ids = resource_ids()
    carried = {name: images[0][1] for name, images in resources(pe, ids["FERVOLINO_FACE"]).items()}
    faces = [name for name in os.listdir(made) if name.endswith(".ttf")]
    expect(sorted(carried) == sorted(name.upper() for name in faces), f"carries faces {sorted(carried)}")
    for name in faces:
        with open(os.path.join(made, name), "rb") as f:
            expect(carried.get(name.upper()) == f.read(), f"the face {name} is not the one made")
        face = TTFont(io.BytesIO(carried.get(name.upper(), b"")))
        family = face["name"].getDebugName(1)
        # Its names: family, unique, full, PostScript and typographic ones.
        names = " ".join(str(n) for n in face["name"].names if n.nameID in (1, 3, 4, 6, 16, 17))
        expect("Liberation" not in names,
               f"{name} keeps the name Liberation, which a modified face may not: {names}")
        has = {chr(c) for c in face.getBestCmap()}
        lacking, beyond = sorted(set(headline()) - has), sorted(has - set(headline()) - {" "})
        expect(not lacking, f"{name} cannot draw {''.join(lacking)!r} of the headline")
        expect(not beyond, f"{name} carries {''.join(beyond)!r}, which the headline does not have")
        print(f"face carried: {name}, \"{family}\", {len(face.getGlyphOrder())} glyphs")
    # Such a library's source paths stay in the exe; the zip carries no notice of one.
    with open(exe, "rb") as f:
        expect(b"winpthreads" not in f.read(), "the POSIX threads library is inside")

    languages = {language.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                 for named in entry.directory.entries for language in named.directory.entries}
    expect(languages == {BRAZILIAN_PORTUGUESE},
           f"resources in languages {sorted(hex(l) for l in languages)}")
    print("every resource in Portuguese (Brazil)")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
