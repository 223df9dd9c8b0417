#!/usr/bin/env python3
"""Start-up of the program: time from start to the first frame, and peak memory.

Run under a display with the cairo renderer, from the repository root:
    GSK_RENDERER=cairo GDK_DEBUG=gl-disable GTK_A11Y=none \\
        xvfb-run -a -s "-screen 0 1600x1200x24" python3 bench/app/start_up.py [BUILD_DIR] [RUNS]

Each run starts the program from the build folder with a fresh data folder under /usr/bin/time -v,
waits for the log line the program writes after its first frame has been painted, lets it idle
for half a second, then ends it with SIGTERM. The first frame's time is the log line's time stamp
minus the moment of the start; the peak memory is time's maximum resident set size. Prints each
run and the medians. Beside it, the same for a window with only a title (GTK 4 through
/usr/bin/python3 and python3-gi), to its first "after-paint"; skipped when python3-gi is missing.
"""
import datetime
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def one_run(build):
    with tempfile.TemporaryDirectory() as xdg:
        env = dict(os.environ, XDG_DATA_HOME=xdg)
        log = os.path.join(xdg, "SW-TVK-310", "logs", "latest.log")
        started = time.time()
        timer = subprocess.Popen(["/usr/bin/time", "-v", "./tvk310_exporter"], cwd=build, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        first_frame = None
        deadline = time.time() + 20
        while first_frame is None and time.time() < deadline:
            try:
                with open(log) as f:
                    for line in f:
                        if "First frame drawn" in line:
                            stamp = line.split()[0].rstrip("Z")
                            first_frame = datetime.datetime.fromisoformat(stamp).replace(
                                tzinfo=datetime.timezone.utc).timestamp()
            except OSError:
                pass
            time.sleep(0.005)
        time.sleep(0.5)
        for pid in children(timer.pid):
            os.kill(pid, signal.SIGTERM)
        _, report = timer.communicate(timeout=20)
        rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
        if first_frame is None or rss is None:
            raise SystemExit("no first frame or no memory figure:\n" + report)
        return first_frame - started, int(rss.group(1))


TITLE_ONLY = r"""
import sys, time, gi
gi.require_version("Gtk", "4.0")
from gi.repository import Gtk
app = Gtk.Application(application_id="org.example.TitleOnly")
def painted(clock):
    print(time.time(), flush=True)
    app.quit()
def activate(a):
    w = Gtk.ApplicationWindow(application=a, title="Title only")
    w.set_default_size(1280, 720)
    w.connect("realize", lambda w: w.get_frame_clock().connect("after-paint", painted))
    w.present()
app.connect("activate", activate)
app.run([])
"""


def title_only_run():
    started = time.time()
    out = subprocess.run(["/usr/bin/python3", "-c", TITLE_ONLY], capture_output=True, text=True,
                         timeout=20)
    return float(out.stdout.split()[0]) - started


def title_only(runs):
    probe = subprocess.run(["/usr/bin/python3", "-c", "import gi"], capture_output=True)
    if probe.returncode != 0:
        print("title-only window: skipped, python3-gi is not installed")
        return
    frames = [title_only_run() for _ in range(runs)]
    print("title-only window: first frame " + ", ".join(f"{f * 1000:.0f}" for f in frames) +
          f" ms, median {statistics.median(frames) * 1000:.0f} ms")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    frames, peaks = [], []
    for i in range(runs):
        frame, peak = one_run(build)
        frames.append(frame)
        peaks.append(peak)
        print(f"run {i + 1}: first frame {frame * 1000:.0f} ms, peak memory {peak / 1024:.1f} MiB")
    print(f"median: first frame {statistics.median(frames) * 1000:.0f} ms, "
          f"peak memory {statistics.median(peaks) / 1024:.1f} MiB")
    title_only(runs)


if __name__ == "__main__":
    main()
