#!/usr/bin/env python3
"""What a user meets in the first hour, under Wine beside the host stand-in.

  everyday_e2e.py reopen --bin DIR --screenshots DIR --work DIR
      The plugin reopens on the Edit tab from a settings file that keeps the
      Edit tab's range button and the contrast tab's single button down. A
      press-drag over entries 5..20 selects the range; "Invert" from the grid's
      menu inverts those 16 entries, one step in the history; OK commits, and
      the host's frame holds exactly those entries inverted, the pixels' indices
      as loaded.

  everyday_e2e.py web-enter --bin DIR --screenshots DIR --work DIR
      A code typed into "Web #" and Enter: the window stays open, the field
      shows the code, the entry has the colour, "Change color (web code)" is
      recorded and the host shows it; OK then commits it.

Needs what palette_e2e.py needs; without it the run fails and says what is
missing.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (PLUGIN_TITLE, RGB_TAB, SAMPLE_FRAMES, WINE, Failure, PluginWindow,  # noqa: E402
                         bottom_control, click, driver_main, grid_menu, log, read_bmp, start_pair, wait_exit,
                         wait_history, wait_palette, web_color, windows_path, xdo)

FIRST, LAST = 5, 20  # the range: the end of the first row and the start of the second
WEB_ENTRY, WEB_CODE = 20, "2B9E5A"  # the sky ramp, used by every frame of the sample


def loaded_frame(session):
    """Frame 1 of the sample, the one the stand-in shows at the start."""
    path = os.path.join(session.work, "original.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES), "1",
                    windows_path(path)], check=True, timeout=60)
    return read_bmp(path)


def commit(session, window, plugin, original, expected, label):
    """OK ends the plugin, and the frame it commits is the last the host gets."""
    before = len(session.dumps())
    click(*window.child("Ok"))
    code = wait_exit(plugin, 30, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    wait_palette(session, original, expected, label, before)
    session.screenshot("after_ok")


def run_reopen(session):
    session.prepare()
    original = loaded_frame(session)
    # The settings a user leaves behind who closed on the Edit tab in range
    # mode while the contrast tab stayed in single mode.
    with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
        f.write("[settings]\narea.id=2\nautoUpdate=1\nremapColors=0\n"
                "selectionModeCE=rangeSelect\nmoveMode=removeColor\nselectionModeCT=singleSelect\n")
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    if not window.edit_panel():
        raise Failure("the plugin did not reopen on the Edit tab")
    session.screenshot("reopened")

    window.drag(FIRST, LAST, [8, 12, 15, 17])
    session.screenshot("selected")
    before = len(session.dumps())
    grid_menu(window, ["Down"] * 3, "invert")  # the grid's menu: Flip, Gray, Invert, ...
    expected = list(original[2])
    for i in range(FIRST, LAST + 1):
        expected[i] = tuple(255 - c for c in expected[i])
    wait_palette(session, original, expected, f"Invert of {FIRST}..{LAST}", before)
    wait_history(window, ["..", "Invert colors"], "Invert from the menu")
    session.screenshot("inverted")
    commit(session, window, plugin, original, expected, "frame committed by OK")
    return 0


def run_web_enter(session):
    session.prepare()
    original = loaded_frame(session)
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    window.show_tab(RGB_TAB)
    click(*window.cell(WEB_ENTRY))
    web = bottom_control(window, "Edit", 29, 116, "web colour field editWebColor")
    before = len(session.dumps())
    x, y, w, h = web["rect"]
    click(x + w // 2, y + h // 2)
    xdo("key", "End", "shift+Home")
    xdo("type", "--delay", 80, WEB_CODE)
    time.sleep(0.3)
    xdo("key", "Return")
    time.sleep(1.5)
    if plugin.poll() is not None:
        raise Failure(f"Enter in 'Web #' ended the plugin (exit code {plugin.returncode})")
    if not session.probe(PLUGIN_TITLE):
        raise Failure("Enter in 'Web #' closed the palette window")
    log("ok: the window stays open after Enter in 'Web #'")
    session.screenshot("after_enter")
    field = bottom_control(window, "Edit", 29, 116, "web colour field editWebColor")
    if field["text"] != WEB_CODE:
        raise Failure(f"'Web #' shows '{field['text']}' after Enter, expected '{WEB_CODE}'")
    wait_history(window, ["..", "Change color (web code)"], "Enter in 'Web #'")
    expected = list(original[2])
    expected[WEB_ENTRY] = web_color(WEB_CODE)
    wait_palette(session, original, expected, f"entry {WEB_ENTRY} set to {WEB_CODE}", before)
    commit(session, window, plugin, original, expected, "frame committed by OK")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["reopen", "web-enter"])
    return driver_main(lambda session, args: (run_reopen if args.case == "reopen" else run_web_enter)(session), parser)


if __name__ == "__main__":
    sys.exit(main())
