#!/usr/bin/env python3
"""The icon an X11 window carries (_NET_WM_ICON: what a window manager shows in the title bar and
the task bar; Wine puts a Windows window's icon there), compared with the program's icon.

    scripts/window-icon.py WINDOW_ID OUT.png

Keeps the largest image as OUT.png and exits 1 unless every image is the program's icon drawn at
that size (resources/icons/draw_icons.py), within rounding.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons"))
import draw_icons  # noqa: E402

window, out = sys.argv[1:3]
text = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                      capture_output=True, text=True).stdout
if "=" not in text:
    print(f"window-icon: window {window} has no icon")
    sys.exit(1)
values = [int(v) for v in text.split("=", 1)[1].replace("\n", " ").split(",") if v.strip()]
images = []
while len(values) >= 2:
    w, h = values[0], values[1]
    argb = values[2:2 + w * h]
    values = values[2 + w * h:]
    rgba = []
    for p in argb:
        rgba += [(p >> 16) & 255, (p >> 8) & 255, p & 255, (p >> 24) & 255]
    images.append((w, h, rgba))
w, h, rgba = max(images)
draw_icons.png(out, w, rgba)
faults = []
for w, h, rgba in images:
    want = draw_icons.render(w, draw_icons.program_icon())
    # compared as composited over black, which is what the eye meets; alpha rounding aside
    diff = max(abs(a * rgba[i - i % 4 + 3] - b * want[i - i % 4 + 3]) / 255
               for i, (a, b) in enumerate(zip(rgba, want)) if i % 4 != 3) if w == h else 999
    if diff > 8:
        faults.append(f"{w}x{h} (differs by up to {diff:.0f})")
print(f"window-icon: window {window}: {', '.join(f'{w}x{h}' for w, h, _ in images)} px"
      + (f"; not the program's icon: {', '.join(faults)}" if faults else ", the program's icon"))
sys.exit(1 if faults else 0)
