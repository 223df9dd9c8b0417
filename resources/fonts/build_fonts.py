#!/usr/bin/python3
"""Builds the report font family "LiterationSans".

The four Liberation Sans faces get the two check-box squares of Font Awesome (U+F046 ticked,
U+F096 empty), scaled from its em to theirs. "Liberation" is a Reserved Font Name, so every name
record is rewritten and no record may keep the word. The licence texts of both font packages are
copied beside the result.

The faces carry the time stamp given in EPOCH_FILE (seconds since 1970, as SOURCE_DATE_EPOCH),
never the time of the build, so that two builds of the same sources give the same bytes.

Usage: build_fonts.py LIBERATION_DIR AWESOME_TTF LIBERATION_LICENCE AWESOME_LICENCE OUT_DIR EPOCH_FILE
Runs with Debian's interpreter, which holds the fontforge module.
"""
import os
import shutil
import sys

import fontforge
import psMat

FAMILY = "LiterationSans"
FACES = ("Regular", "Bold", "Italic", "BoldItalic")
SQUARES = (0xF046, 0xF096)
RESERVED = "Liberation"


def read_epoch(path):
    with open(path, encoding="ascii") as f:
        text = f.read().strip()
    if not text.isdigit():
        raise SystemExit("%s holds no time stamp: %r" % (path, text))
    return text


def merge_squares(font, awesome):
    scale = font.em / awesome.em
    for code in SQUARES:
        awesome.selection.select(code)
        awesome.copy()
        font.selection.select(code)
        font.paste()
        glyph = font[code]
        glyph.glyphname = "uni%04X" % code
        glyph.transform(psMat.scale(scale))
        glyph.width = int(round(awesome[code].width * scale))


def rename(font, face):
    style = {"BoldItalic": "Bold Italic"}.get(face, face)
    postscript = "%s-%s" % (FAMILY, face)
    font.familyname = FAMILY
    font.fontname = postscript
    font.fullname = "%s %s" % (FAMILY, style)
    font.appendSFNTName("English (US)", "Family", FAMILY)
    font.appendSFNTName("English (US)", "SubFamily", style)
    font.appendSFNTName("English (US)", "Fullname", "%s %s" % (FAMILY, style))
    font.appendSFNTName("English (US)", "PostScriptName", postscript)
    font.appendSFNTName("English (US)", "UniqueID", "%s %s" % (FAMILY, style))
    font.appendSFNTName("English (US)", "Preferred Family", FAMILY)
    font.appendSFNTName("English (US)", "Preferred Styles", style)
    # The trademark line and the description name the reserved font; the copyright stays.
    kept = [r for r in font.sfnt_names if RESERVED not in r[2]]
    font.sfnt_names = tuple(kept)
    left = [r for r in font.sfnt_names if RESERVED in r[2]]
    if left:
        raise SystemExit("name records still hold %r: %r" % (RESERVED, left))


def main(argv):
    if len(argv) != 7:
        raise SystemExit(__doc__)
    liberation_dir, awesome_path, liberation_licence, awesome_licence, out_dir, epoch_file = argv[1:]
    # fontforge stamps the faces it writes (head, FFTM) with SOURCE_DATE_EPOCH when it is set.
    os.environ["SOURCE_DATE_EPOCH"] = read_epoch(epoch_file)
    os.makedirs(out_dir, exist_ok=True)
    awesome = fontforge.open(awesome_path)
    for face in FACES:
        font = fontforge.open(os.path.join(liberation_dir, "LiberationSans-%s.ttf" % face))
        merge_squares(font, awesome)
        rename(font, face)
        target = os.path.join(out_dir, "%s-%s.ttf" % (FAMILY, face))
        # Written under a temporary name, so a half-built face is never loaded.
        font.generate(target + ".tmp.ttf", flags=("opentype",))
        os.replace(target + ".tmp.ttf", target)
        font.close()
    awesome.close()
    shutil.copyfile(liberation_licence, os.path.join(out_dir, "LICENSE-fonts-liberation2.txt"))
    shutil.copyfile(awesome_licence, os.path.join(out_dir, "LICENSE-fonts-font-awesome.txt"))


if __name__ == "__main__":
    main(sys.argv)
