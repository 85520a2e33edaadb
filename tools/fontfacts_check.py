#!/usr/bin/env python3
"""Compares the facts the Info tab shows for each font with fontTools.

Runs `quillmere-names --facts` over font files and reads the same facts
with fontTools (Debian's python3-fonttools), an independent reader: outlines,
glyph count, units per em, font revision, vendor ID, fsType, the fvar axes
and named instances, and the scripts and features of GSUB and GPOS with the
names of stylistic sets and character variants. Prints each difference and a
closing count; exits 1 when any fact differs or fontTools cannot open a
face that the program reads.

    tools/fontfacts_check.py [--names PATH] [FILE or FOLDER ...]

Without files it checks every font file fontconfig lists (fc-list). A table
that fontTools cannot decompile counts as "damaged" on its side.
"""

import argparse
import os
import shutil
import subprocess
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("fontfacts_check: fontTools is missing (apt install python3-fonttools)")

FONT_EXTENSIONS = (".ttf", ".otf", ".ttc", ".otc")
# Both sides give values to three decimals; fontTools keeps the exact
# 16.16 value and a half thousandth may round either way.
TOLERANCE = 0.0005 + 1e-9


def font_files(arguments):
    """The font files named, those under the folders named, or fontconfig's."""
    if not arguments:
        listed = subprocess.run(["fc-list", "--format", "%{file}\n"], capture_output=True, text=True, check=True)
        arguments = sorted(set(listed.stdout.splitlines()))
    files = []
    for item in arguments:
        if os.path.isdir(item):
            for folder, _, names in os.walk(item):
                files.extend(os.path.join(folder, n) for n in sorted(names))
        else:
            files.append(item)
    return [f for f in files if f.lower().endswith(FONT_EXTENSIONS) and os.path.isfile(f)]


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r", "0": "\0"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def ours(names_binary, files):
    """{(path, face): {key: value}} from quillmere-names --facts."""
    facts = {}
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([names_binary, "--facts", "--"] + batch, capture_output=True)
        for raw in run.stdout.decode("utf-8", "replace").splitlines():
            # The path may hold no tab; the values may (escaped as \t).
            path, face, key, *values = raw.split("\t")
            values = [unescape(v) for v in values]
            face_facts = facts.setdefault((path, int(face)), {"axis": [], "instance": [], "GSUB.name": {}, "GPOS.name": {}})
            if key in ("axis", "instance"):
                face_facts[key].append(values)
            elif key.endswith(".name"):
                face_facts[key][values[0]] = values[1]
            else:
                face_facts[key] = values[0] if values else ""
    return facts


def english_name(font, name_id):
    """The first platform 3, English (United States) record of name_id, as the program reads it."""
    if "name" not in font:
        return ""
    try:
        for record in font["name"].names:
            if record.platformID == 3 and record.langID == 0x409 and record.nameID == name_id:
                return record.toUnicode()
    except Exception:  # a damaged naming table has no names
        pass
    return ""


def outlines(font):
    if "glyf" in font:
        return "TrueType"
    if "CFF2" in font:
        return "CFF2"
    if "CFF " in font:
        return "CFF"
    if any(tag in font for tag in ("EBDT", "CBDT", "sbix")):
        return "bitmap"
    return "none"


def vendor(os2):
    text = os2.achVendID
    if isinstance(text, bytes):
        text = text.decode("latin-1")
    text = text.rstrip(" \0")
    return "".join(c if " " <= c <= "~" else "?" for c in text)


def table(font, tag, read):
    """read(font[tag]) or "damaged" when fontTools cannot decompile it; None when absent."""
    if tag not in font:
        return None
    try:
        return read(font[tag])
    except Exception:
        return "damaged"


def layout(font, tag):
    def read(t):
        t = t.table
        scripts = sorted({r.ScriptTag for r in t.ScriptList.ScriptRecord}) if t.ScriptList else []
        features, names = set(), {}
        for record in t.FeatureList.FeatureRecord if t.FeatureList else []:
            features.add(record.FeatureTag)
            params = record.Feature.FeatureParams
            name_id = getattr(params, "UINameID", None) or getattr(params, "FeatUILabelNameID", None)
            tag4 = record.FeatureTag
            if name_id and tag4[:2] in ("ss", "cv") and tag4[2:].isdigit() and tag4 not in names:
                name = english_name(font, name_id)
                if name:
                    names[tag4] = name
        return {"scripts": ",".join(scripts), "features": ",".join(sorted(features)), "names": names}

    return table(font, tag, read)


def theirs(path, face):
    """The same facts from fontTools, or the reason it cannot open the face."""
    font = TTFont(path, fontNumber=face, lazy=True)
    facts = {"outlines": outlines(font), "size": str(os.path.getsize(path))}
    facts["glyphs"] = table(font, "maxp", lambda t: str(t.numGlyphs))
    facts["unitsPerEm"] = table(font, "head", lambda t: str(t.unitsPerEm))
    facts["revision"] = table(font, "head", lambda t: t.fontRevision)
    facts["vendor"] = table(font, "OS/2", vendor)
    facts["fsType"] = table(font, "OS/2", lambda t: str(t.fsType))

    def read_fvar(t):
        axes = [[a.axisTag, a.minValue, a.defaultValue, a.maxValue, english_name(font, a.axisNameID)] for a in t.axes]
        instances = [[str(i.subfamilyNameID), english_name(font, i.subfamilyNameID)] for i in t.instances]
        return {"axes": axes, "instances": instances}

    facts["fvar"] = table(font, "fvar", read_fvar)
    facts["GSUB"] = layout(font, "GSUB")
    facts["GPOS"] = layout(font, "GPOS")
    return facts


def close(a, b):
    try:
        return abs(float(a) - float(b)) <= TOLERANCE
    except (TypeError, ValueError):
        return a == b


def compare(mine, other):
    """Yields (fact, ours, fontTools) for each fact that differs."""
    for key in ("outlines", "size", "glyphs", "unitsPerEm", "vendor", "fsType"):
        if mine.get(key) != other[key]:
            yield key, mine.get(key), other[key]
    if not close(mine.get("revision"), other["revision"]):
        yield "revision", mine.get("revision"), other["revision"]

    fvar = other["fvar"]
    if fvar is None or fvar == "damaged":
        if mine.get("fvar") != ("damaged" if fvar else None):
            yield "fvar", mine.get("fvar"), fvar
    elif mine.get("fvar") != "read":
        yield "fvar", mine.get("fvar"), "read"
    else:
        if len(mine["axis"]) != len(fvar["axes"]):
            yield "axis count", len(mine["axis"]), len(fvar["axes"])
        for a, b in zip(mine["axis"], fvar["axes"]):
            if a[0] != b[0] or a[4] != b[4] or not all(close(x, y) for x, y in zip(a[1:4], b[1:4])):
                yield "axis", a, b
        if mine["instance"] != fvar["instances"]:
            yield "instances", mine["instance"], fvar["instances"]

    for tag in ("GSUB", "GPOS"):
        other_layout = other[tag]
        if other_layout is None or other_layout == "damaged":
            if mine.get(tag) != ("damaged" if other_layout else None):
                yield tag, mine.get(tag), other_layout
            continue
        if mine.get(tag) != "read":
            yield tag, mine.get(tag), "read"
            continue
        for part in ("scripts", "features"):
            if mine.get(tag + "." + part) != other_layout[part]:
                yield tag + " " + part, mine.get(tag + "." + part), other_layout[part]
        if mine[tag + ".name"] != other_layout["names"]:
            yield tag + " names", mine[tag + ".name"], other_layout["names"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--names", help="the quillmere-names binary (default: build/quillmere-names, then PATH)")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    names_binary = args.names or next(
        (p for p in (os.path.join(here, "..", "build", "quillmere-names"), shutil.which("quillmere-names"))
         if p and os.access(p, os.X_OK)), None)
    if not names_binary:
        sys.exit("fontfacts_check: quillmere-names not found (build it, or give --names)")

    files = font_files(args.files)
    facts = ours(names_binary, files)
    faces = differences = unreadable = 0
    for (path, face), mine in sorted(facts.items()):
        try:
            other = theirs(path, face)
        except Exception as error:  # fontTools cannot open the face at all
            unreadable += 1
            print(f"{path}#{face}: fontTools cannot read it: {error}")
            continue
        faces += 1
        for fact, a, b in compare(mine, other):
            differences += 1
            print(f"{path}#{face}: {fact}: ours {a!r}, fontTools {b!r}")
    print(f"{len(files)} files, {faces} faces compared, {differences} differences, "
          f"{unreadable} faces fontTools could not read")
    return 1 if differences or unreadable else 0


if __name__ == "__main__":
    sys.exit(main())
