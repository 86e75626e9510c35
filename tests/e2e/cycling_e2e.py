#!/usr/bin/env python3
"""Colour cycling under Wine beside the host stand-in.

A cycle is made of a row of the sample's rainbow (16 entries) from the grid's
selection in the "Color cycling" window, played for a few seconds and
stopped: every palette the host received meanwhile must show the row turned
by a whole number of entries, and those turns must follow the clock (10 steps
a second) within one step, by the times the stand-in wrote the frames down.
After Stop the host shows the palette as loaded again. Then "Bake into
frames..." with the delay the host suggests (100 ms) writes the cycle into the
sample's 8 frames and ends the edit: frame k, shown through its palette, must
look as frame k as loaded looks with the row turned k - 1 entries on.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (EDIT_TAB, HOST_TITLE, RANGE_BUTTON, SAMPLE_FRAMES, WINE, Failure,  # noqa: E402
                         PluginWindow, click, driver_main, grid_menu, log, read_bmp, start_pair, wait_closed,
                         wait_dialog, wait_exit, windows_path)

FIRST, LAST = 224, 239  # a row of the rainbow: every entry a colour of its own
MENU_CYCLING = 9  # Down presses to "Color cycling...": Flip ... Ramp OKLab, Sort, Color cycling...
CYCLING_TITLE = "Color cycling"
BAKE_TITLE = "Bake into frames"
RATE = 10  # steps a second of a new cycle
PLAY_SECONDS = 3.0


def sample_frame(session, number):
    path = os.path.join(session.work, f"sample_{number}.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES),
                    str(number), windows_path(path)], check=True, timeout=60)
    return read_bmp(path)


def turned(palette, shift):
    """The palette with the row's colours moved `shift` entries on."""
    row = palette[FIRST:LAST + 1]
    n = len(row)
    result = list(palette)
    result[FIRST:LAST + 1] = [row[(k - shift) % n] for k in range(n)]
    return result


def shift_of(palette, loaded):
    """How far the row stands turned, or None when it is no turn of the loaded row."""
    if palette[:FIRST] != loaded[:FIRST] or palette[LAST + 1:] != loaded[LAST + 1:]:
        return None
    for shift in range(LAST - FIRST + 1):
        if turned(loaded, shift) == palette:
            return shift
    return None


def press(session, title, caption):
    """Clicks the button of a dialog found by its title."""
    info = session.probe(title)
    if not info:
        raise Failure(f"the window '{title}' is not shown")
    for c in info["children"]:
        if c["text"] == caption and c["class"].lower() == "button" and c["visible"]:
            x, y, w, h = c["rect"]
            click(x + w // 2, y + h // 2)
            return info
    raise Failure(f"no button '{caption}' in '{title}'")


def check_play(session, loaded, names):
    """Each palette received while playing is a turn of the row, at the step
    the clock gives from the first one, within one step."""
    n = LAST - FIRST + 1
    steps = []
    for name in names:
        path = os.path.join(session.dump, name)
        width, height, palette, rows = read_bmp(path)
        shift = shift_of(palette, loaded)
        if shift is None:
            raise Failure(f"{name}: the palette is not the row turned by whole entries")
        steps.append((os.path.getmtime(path), shift))
    if len(steps) < PLAY_SECONDS * RATE / 2:
        raise Failure(f"only {len(steps)} steps reached the host in {PLAY_SECONDS} s of play at {RATE} a second")
    t0, s0 = steps[0]
    worst = 0
    for t, shift in steps:
        expected = s0 + RATE * (t - t0)
        off = (shift - expected) % n
        off = min(off, n - off)
        worst = max(worst, off)
        if off > 1.0:
            raise Failure(f"a step {t - t0:.2f} s into the play shows turn {shift}, the clock gives {expected % n:.1f}")
    log(f"ok: {len(steps)} steps in {steps[-1][0] - t0:.1f} s, each within {worst:.2f} steps of the clock")


def run(session):
    session.prepare()
    with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
        f.write("[settings]\nwindow.left=960\nwindow.top=80\narea.id=2\nautoUpdate=1\nremapColors=0\n"
                "allFrames=1\n")
    loaded = [sample_frame(session, k) for k in range(1, SAMPLE_FRAMES + 1)]
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    window.show_tab(EDIT_TAB)
    click(*window.edit_button(*RANGE_BUTTON))
    window.drag(FIRST, LAST, [FIRST + 5, FIRST + 10])
    grid_menu(window, ["Down"] * MENU_CYCLING, "cycling")
    wait_dialog(session, CYCLING_TITLE, "Color cycling...")
    press(session, CYCLING_TITLE, "Add from selection")
    time.sleep(0.5)
    info = session.probe(CYCLING_TITLE)
    lines = info["items"] if info else []
    if lines != [f"1: {FIRST}-{LAST}, {RATE} steps/s, forward"]:
        raise Failure(f"the list of cycles shows {lines}")
    session.screenshot("cycle_made")

    before = len(session.dumps())
    press(session, CYCLING_TITLE, "Play")
    time.sleep(PLAY_SECONDS)
    session.screenshot("playing")
    press(session, CYCLING_TITLE, "Stop")
    time.sleep(1.5)
    names = session.dumps()
    played = names[before:]
    if not played:
        raise Failure("nothing reached the host while playing")
    # The last receipt is the edited palette pushed again after Stop.
    last = read_bmp(os.path.join(session.dump, played[-1]))
    if last[2] != loaded[0][2]:
        raise Failure("after Stop the host does not show the palette as loaded")
    check_play(session, loaded[0][2], played[:-1])

    press(session, CYCLING_TITLE, "Bake into frames...")
    bake = wait_dialog(session, BAKE_TITLE, "Bake into frames...")
    delays = [c["text"] for c in bake["children"] if c["class"].lower() == "edit"]
    if delays != ["100"]:
        raise Failure(f"the frame delay offered is {delays}, not the host's 100")
    session.screenshot("bake")
    press(session, BAKE_TITLE, "Bake")
    code = wait_exit(plugin, 60, "the plugin after the bake")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after the bake")
    wait_closed(session, CYCLING_TITLE, 5)

    host = session.processes["hostsim"]
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "close", HOST_TITLE],
                   check=True, timeout=30)
    if wait_exit(host, 20, "the host after its window was closed") != 0:
        raise Failure("the host did not end cleanly after its window was closed")
    for k in range(1, SAMPLE_FRAMES + 1):
        width, height, palette, rows = read_bmp(os.path.join(session.dump, f"frame_{k:04d}.bmp"))
        _, _, loaded_palette, loaded_rows = loaded[k - 1]
        expected = turned(loaded_palette, k - 1)
        look = [[palette[i] for i in row] for row in rows]
        wanted = [[expected[i] for i in row] for row in loaded_rows]
        if look != wanted:
            bad = sum(a != b for r, w in zip(look, wanted) for a, b in zip(r, w))
            raise Failure(f"frame {k}: {bad} pixels do not look as the cycle {k - 1} steps on")
    log(f"ok: the {SAMPLE_FRAMES} baked frames each look as the cycle at their time")
    return 0


def main():
    return driver_main(lambda session, args: run(session))


if __name__ == "__main__":
    sys.exit(main())
