#!/usr/bin/python3
"""Builds the report fonts twice, at least two seconds apart and under two time zones, and checks
that both builds and the build folder's faces are byte for byte the same, with the modification
date of every face's "head" table at the build's time stamp, not at the time of any build.

Usage: reproducible_test.py BUILD_FONTS_PY BUILT_FONTS_DIR EPOCH_FILE
"""
import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import time

FACES = ("Regular", "Bold", "Italic", "BoldItalic")
SECONDS_1904_TO_1970 = 2082844800
LIBERATION = "/usr/share/fonts/truetype/liberation2"
AWESOME = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
LICENCES = ("/usr/share/doc/fonts-liberation2/copyright",
            "/usr/share/doc/fonts-font-awesome/copyright")


def head_modified(path):
    with open(path, "rb") as f:
        data = f.read()
    (tables,) = struct.unpack(">H", data[4:6])
    for i in range(tables):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"head":
            (modified,) = struct.unpack(">q", data[offset + 28:offset + 36])
            return modified - SECONDS_1904_TO_1970
    raise AssertionError("%s has no head table" % path)


def build(script, out_dir, epoch_file, tz):
    env = dict(os.environ, TZ=tz)
    env.pop("SOURCE_DATE_EPOCH", None)
    subprocess.run([sys.executable, script, LIBERATION, AWESOME, *LICENCES, out_dir, epoch_file],
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(argv):
    script, built_dir, epoch_file = argv[1:]
    with open(epoch_file, encoding="ascii") as f:
        epoch = int(f.read())
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        first, second = os.path.join(tmp, "first"), os.path.join(tmp, "second")
        build(script, first, epoch_file, "UTC")
        time.sleep(2.5)
        build(script, second, epoch_file, "Pacific/Kiritimati")
        for face in FACES:
            name = "LiterationSans-%s.ttf" % face
            paths = [os.path.join(d, name) for d in (first, second, built_dir)]
            for path in paths:
                if head_modified(path) != epoch:
                    failures.append("%s: head modified %d, not the time stamp %d"
                                    % (path, head_modified(path), epoch))
            if not filecmp.cmp(paths[0], paths[1], shallow=False):
                failures.append("%s differs between two builds 2.5 s apart" % name)
            if not filecmp.cmp(paths[0], paths[2], shallow=False):
                failures.append("%s differs from the build folder's face" % name)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
