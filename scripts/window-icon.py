#!/usr/bin/env python3
"""The icon an X11 window carries (_NET_WM_ICON: what a window manager shows in the title bar and
the task bar; Wine puts a Windows window's icon there), compared with the program's icon.

    scripts/window-icon.py WINDOW_ID OUT

Keeps each image as OUT-<width>x<height>.png and exits 1 unless the largest is the program's icon
drawn at that size (resources/icons/draw_icons.py), within rounding. (Wine makes its 16 px image
from a larger one, without smoothing: that one is not compared.)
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
    if w == h:
        draw_icons.png(f"{out}-{w}x{h}.png", w, rgba)
w, h, rgba = max(images)
want = draw_icons.render(w, draw_icons.program_icon()) if w == h else []
# compared as composited over black, which is what the eye meets; alpha rounding aside
diff = max((abs(a * rgba[i - i % 4 + 3] - b * want[i - i % 4 + 3]) / 255
            for i, (a, b) in enumerate(zip(rgba, want)) if i % 4 != 3), default=999)
same = len(rgba) == len(want) and diff <= 8
print(f"window-icon: window {window}: {', '.join(f'{w}x{h}' for w, h, _ in images)} px; "
      + (f"the largest is the program's icon" if same else
         f"the largest is not the program's icon (differs by up to {diff:.0f})"))
sys.exit(0 if same else 1)
