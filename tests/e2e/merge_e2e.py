#!/usr/bin/env python3
"""Making room in a full palette, under Wine beside the host stand-in.

  merge_e2e.py --bin DIR --screenshots DIR --work DIR
      The stand-in holds three frames sharing one palette in which entries
      216 and 217 repeat entry 5, 219 repeats the black of entry 0, and 218 and
      220 lie just off entries 10 and 100. With Remap and Preview on, "Merge
      similar colors..." from the grid's menu at its default tolerance, OK,
      then "Pack used colors", then OK on the window: every frame the host
      holds shows each pixel in its loaded colour (the near shades in the
      colour they merged into, which the eye cannot tell apart), and the used
      entries take the first places, the free ones one block behind them.

Needs what palette_e2e.py needs; without it the run fails and says what is
missing.
"""

import math
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (HOST_TITLE, WINE, Failure, PluginWindow, driver_main, grid_menu, log, oklab,  # noqa: E402
                         press_ok, read_bmp, read_frame, start_pair, wait_dialog, wait_exit, wait_history,
                         windows_path, write_bmp, xdo)

MERGE_TITLE = "Merge similar colors"
WIDTH, HEIGHT, BAND = 64, 48, 4  # twelve bands of four rows
# The entries each frame's bands use, top down.
FRAMES = [
    [0, 0, 5, 5, 10, 216, 218, 150, 219, 100, 220, 200],
    [5, 5, 0, 10, 10, 217, 216, 150, 100, 100, 219, 218],
    [200, 0, 5, 10, 100, 150, 216, 217, 218, 219, 220, 0],
]
# Where each merged entry's pixels go: the duplicates and near shades are
# used less than the entry they resemble, which keeps its colour.
MERGED = {216: 5, 217: 5, 218: 10, 219: 0, 220: 100}
USED_AFTER = [0, 5, 10, 100, 150, 200]  # the kept colours, in index order
TOLERANCE = 0.02


def palette():
    """A 6 x 6 x 6 cube of colours far apart, the near and equal ones, greys."""
    colors = [(51 * (i // 36), 51 * (i // 6 % 6), 51 * (i % 6)) for i in range(216)]
    r, g, b = colors[10]
    colors.append(colors[5])
    colors.append(colors[5])
    colors.append((r + 4, g, b))
    colors.append((0, 0, 0))
    r, g, b = colors[100]
    colors.append((r, g + 3, b))
    colors += [(20 + 6 * k,) * 3 for k in range(256 - len(colors))]
    return colors




def frame_rows(bands):
    return [[bands[y // BAND]] * WIDTH for y in range(HEIGHT)]


def check_looks(frame, bands, colors, label):
    """Every pixel in its loaded colour, a merged entry's in the colour it
    merged into (and that one within the tolerance of its own)."""
    width, height, shown_palette, rows = frame
    if (width, height) != (WIDTH, HEIGHT):
        raise Failure(f"{label}: the frame is {width}x{height}, loaded {WIDTH}x{HEIGHT}")
    wrong, first = 0, None
    for y, row in enumerate(rows):
        loaded = bands[y // BAND]
        expected = colors[MERGED.get(loaded, loaded)]
        for x in range(width):
            if shown_palette[row[x]] != expected:
                wrong += 1
                first = first or (x, y, loaded, shown_palette[row[x]], expected)
    if wrong:
        raise Failure(f"{label}: {wrong} pixels show another colour, first (x, y, loaded entry, shown, "
                      f"expected) {first}")
    log(f"ok: {label}: every pixel shows its loaded colour or the one it merged into")


def check_packed(frame, colors, label):
    """The used colours take the first entries in index order; no pixel uses
    an entry behind them, so the free entries form one block."""
    _, _, shown_palette, rows = frame
    front = shown_palette[:len(USED_AFTER)]
    if front != [colors[i] for i in USED_AFTER]:
        raise Failure(f"{label}: the first entries are {front}, expected the colours of {USED_AFTER}")
    behind = sorted({p for row in rows for p in row if p >= len(USED_AFTER)})
    if behind:
        raise Failure(f"{label}: pixels use entries {behind[:8]} behind the used block")
    log(f"ok: {label}: the used colours fill entries 0..{len(USED_AFTER) - 1}, the free ones follow")


def wait_frame(session, before, check, label, timeout=15):
    """The newest frame received after `before` that passes `check`."""
    deadline = time.time() + timeout
    problem = "the host received no frame"
    while time.time() < deadline:
        names = session.dumps()
        if len(names) > before:
            frame = read_frame(os.path.join(session.dump, names[-1]))
            if frame is not None:
                try:
                    check(frame)
                    return
                except Failure as e:
                    problem = str(e)
        time.sleep(0.2)
    raise Failure(f"{label}: {problem}")


def run(session):
    session.prepare()
    colors = palette()
    for a, b in ((218, 10), (220, 100)):
        distance = math.dist(oklab(colors[a]), oklab(colors[b]))
        if distance > TOLERANCE:
            raise Failure(f"entry {a} lies {distance:.4f} from {b}: the near shade would not merge")
    folder = os.path.join(session.work, "frames")
    os.makedirs(folder)
    for number, bands in enumerate(FRAMES, 1):
        write_bmp(os.path.join(folder, f"frame{number}.bmp"), colors, frame_rows(bands))
    with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
        f.write("[settings]\narea.id=2\nautoUpdate=1\nremapColors=1\n")
    plugin = start_pair(session, [windows_path(folder)])
    window = PluginWindow(session)
    if not window.edit_panel():
        raise Failure("the plugin did not open on the Edit tab")
    session.screenshot("loaded")

    before = len(session.dumps())
    grid_menu(window, ["Up"] * 2, "merge", cell=120)
    wait_dialog(session, MERGE_TITLE, "Merge similar colors...")
    time.sleep(0.5)
    session.screenshot("merge_dialog")
    wait_frame(session, before, lambda f: check_looks(f, FRAMES[0], colors, "preview"), "the merge's preview")
    press_ok(session, MERGE_TITLE, "the merge dialog")
    wait_history(window, ["..", "Merge similar colors"], "the merge")
    session.screenshot("merged")

    before = len(session.dumps())
    grid_menu(window, ["Up"], "pack", cell=120)
    wait_history(window, ["..", "Merge similar colors", "Pack used colors"], "the pack")

    def packed_preview(frame):
        check_looks(frame, FRAMES[0], colors, "the pack's preview")
        check_packed(frame, colors, "the pack's preview")
    wait_frame(session, before, packed_preview, "the pack's preview")
    session.screenshot("packed")

    xdo("mousemove", *window.child("Ok"))
    xdo("click", 1)
    code = wait_exit(plugin, 60, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    host = session.processes["hostsim"]
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "close", HOST_TITLE],
                   check=True, timeout=30)
    if wait_exit(host, 20, "the host after its window was closed") != 0:
        raise Failure("the host did not end cleanly after its window was closed")
    for number, bands in enumerate(FRAMES, 1):
        frame = read_bmp(os.path.join(session.dump, f"frame_{number:04d}.bmp"))
        check_looks(frame, bands, colors, f"frame {number} after OK")
        check_packed(frame, colors, f"frame {number} after OK")
    return 0


def main():
    return driver_main(lambda session, args: run(session))


if __name__ == "__main__":
    sys.exit(main())
