#!/usr/bin/env python3
"""The perceptual functions from the grid's menu, under Wine beside the host stand-in.

  perceptual_e2e.py --bin DIR --screenshots DIR --work DIR

A press-drag in range mode selects one row of the sample's rainbow (entries
224..239, greens through blues). "Sort by perceived Lightness" from the grid's
menu puts the row lightest first by OKLab lightness, worked out here on the
loaded colours, one step "Sort colors"; "Ramp OKLab" then fills the row between
its new ends with the palette code's own OKLab ramp (asked of the probe), one
step "Ramp OKLab". After each step the host's newest frame must hold exactly
that palette, the pixels' indices as loaded (Remap is off); OK commits it.

Needs what palette_e2e.py needs; without it the run fails and says what is
missing.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (EDIT_TAB, RANGE_BUTTON, SAMPLE_FRAMES, WINE, Failure, PluginWindow,  # noqa: E402
                         click, driver_main, grid_menu, oklab, read_bmp, set_check, start_pair, wait_exit,
                         wait_history, wait_palette, windows_path)

FIRST, LAST = 224, 239  # a row of the rainbow: its order by lightness is far from its order by hue
MENU_RAMP_OKLAB = 7  # Down presses to "Ramp OKLab": Flip, Gray, Invert, Blacken, Ramp RGB, Ramp HSV, Ramp OKLab
MENU_SORT = 8  # ... then "Sort", whose submenu opens on its first entry
SORT_PERCEIVED_LIGHTNESS = 5  # Brightness, Hue, Saturation, Color, Popularity, perceived Lightness


def loaded_frame(session):
    """Frame 1 of the sample, the one the stand-in shows at the start."""
    path = os.path.join(session.work, "original.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES), "1",
                    windows_path(path)], check=True, timeout=60)
    return read_bmp(path)


def sorted_by_lightness(palette):
    """The row lightest first; the toe correction keeps the order of L, and
    Python's sort, like the editor's, keeps equal keys in their order."""
    row = palette[FIRST:LAST + 1]
    keys = [oklab(c)[0] for c in row]
    if min(abs(a - b) for i, a in enumerate(keys) for b in keys[i + 1:]) < 1e-6:
        raise Failure("two colours of the row are as light as each other: the expected order is unclear")
    expected = list(palette)
    expected[FIRST:LAST + 1] = [c for _, c in sorted(zip(keys, row), key=lambda kc: -kc[0])]
    if expected == list(palette):
        raise Failure("the row is already sorted by lightness: the sort would show nothing")
    return expected


def oklab_ramp(session, palette):
    first, last = palette[FIRST], palette[LAST]
    result = subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "ramp-oklab",
                             *(str(v) for v in first + last), str(LAST - FIRST + 1)],
                            capture_output=True, text=True, check=True, timeout=60)
    ramp = [tuple(int(v) for v in line.split()) for line in result.stdout.splitlines() if line.strip()]
    if len(ramp) != LAST - FIRST + 1 or ramp[0] != first or ramp[-1] != last:
        raise Failure(f"the probe's OKLab ramp is not {LAST - FIRST + 1} entries between the ends: {ramp}")
    expected = list(palette)
    expected[FIRST:LAST + 1] = ramp
    return expected


def run(session):
    session.prepare()
    original = loaded_frame(session)
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    set_check(window, "Remap", 0)
    set_check(window, "Preview", 1)
    window.show_tab(EDIT_TAB)
    click(*window.edit_button(*RANGE_BUTTON))
    window.drag(FIRST, LAST, [FIRST + 5, FIRST + 10])
    session.screenshot("selected")

    before = len(session.dumps())
    grid_menu(window, ["Down"] * MENU_SORT, "sort", ["Down"] * SORT_PERCEIVED_LIGHTNESS)
    sorted_palette = sorted_by_lightness(original[2])
    wait_palette(session, original, sorted_palette, f"Sort by perceived Lightness of {FIRST}..{LAST}", before)
    wait_history(window, ["..", "Sort colors"], "the perceptual sort")
    session.screenshot("sorted")

    before = len(session.dumps())
    grid_menu(window, ["Down"] * MENU_RAMP_OKLAB, "ramp")
    ramped = oklab_ramp(session, sorted_palette)
    wait_palette(session, original, ramped, f"Ramp OKLab of {FIRST}..{LAST}", before)
    wait_history(window, ["..", "Sort colors", "Ramp OKLab"], "the OKLab ramp")
    session.screenshot("ramped")

    before = len(session.dumps())
    click(*window.child("Ok"))
    code = wait_exit(plugin, 30, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    wait_palette(session, original, ramped, "frame committed by OK", before)
    return 0


def main():
    return driver_main(lambda session, args: run(session))


if __name__ == "__main__":
    sys.exit(main())
