#!/usr/bin/env python3
"""Takes the help page's pictures of the real programs under Wine.

  help_screenshots.py --bin DIR --out DIR --work DIR

Starts the host stand-in and the plugin beside it as the end-to-end test does,
works every part of the editor the help page describes (the slider tabs, the
Edit tab with a selection, a pending drag and the "Functions..." menu, the
contrast tab, the history, the single colour dialog and the channel dialog) and
saves one PNG of each, cut to the window it shows, into the output folder. The
file names are the ones help.html refers to; a run replaces them. Cancel ends
the plugin, so the host keeps its frame.

Needs what the end-to-end test needs (scripts/wine-env.sh, xdotool, ImageMagick).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import palette_e2e as e2e
from palette_e2e import Failure, click, log, xdo

SLIDER_ENTRY = 20  # the sky ramp of the sample
RANGE_FIRST, RANGE_LAST = 16, 23
HUE_ENTRY = 150  # the ball
SINGLE_ENTRY = 100  # the ground stripes
WEB_CODE, DIALOG_CODE = "3C5AA0", "E08040"


def shoot(session, name, rect, out):
    """Saves the part of the screen in rect (x, y, w, h) as out/name.png."""
    x, y, w, h = rect
    with tempfile.TemporaryDirectory() as temp:
        screen = os.path.join(temp, "screen.png")
        subprocess.run(["import", "-window", "root", screen], check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(out, name + ".png")
        subprocess.run(["convert", screen, "-crop", f"{w}x{h}+{max(x, 0)}+{max(y, 0)}", "+repage", "-strip",
                        "-define", "png:compression-level=9", path], check=True, timeout=30)
    log(f"saved {path} ({w}x{h}, {os.path.getsize(path)} bytes)")
    return path


def window_rect(session, title, part="window"):
    info = session.probe(title)
    if not info or part not in info:
        raise Failure(f"no window '{title}' to take a picture of")
    return info[part]


def union(a, b):
    left, top = min(a[0], b[0]), min(a[1], b[1])
    right, bottom = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
    return left, top, right - left, bottom - top


def shoot_window(session, name, out, title=e2e.PLUGIN_TITLE, part="window"):
    return shoot(session, name, window_rect(session, title, part), out)


def shoot_dialog(session, name, out, title):
    """A dialog's client area: in an X server without a window manager Wine
    leaves a dialog's caption unpainted, so only its inside makes a clean picture."""
    return shoot_window(session, name, out, title, "client")


def park_mouse():
    """The pointer away from every window, so no tooltip or hover shows."""
    xdo("mousemove", 1270, 1010)
    time.sleep(0.8)


def press_cancel(session, title):
    """Cancel by its button: with no window manager the keys go to the window
    under the pointer, which a parked pointer is not."""
    dialog = session.probe(title)
    cancel = [c for c in (dialog or {}).get("children", []) if c["visible"] and c["text"] == "Cancel"]
    if not cancel:
        raise Failure(f"no Cancel button in the dialog '{title}'")
    click(*e2e.centre(cancel[0]))
    e2e.wait_closed(session, title)


def hover(window, index):
    xdo("mousemove", *window.cell(index))
    time.sleep(0.5)


def run(session, out):
    session.prepare()
    plugin = e2e.start_pair(session, [])
    window = e2e.PluginWindow(session)
    e2e.set_check(window, "Preview", 1)
    e2e.set_check(window, "Remap", 0)

    # The slider tabs, with an entry of the sky ramp focused and its details in the status line.
    window.show_tab(e2e.RGB_TAB)
    click(*window.cell(SLIDER_ENTRY))
    web = e2e.bottom_control(window, "Edit", 29, 116, "web colour field editWebColor")
    e2e.replace_text(web, WEB_CODE)
    xdo("key", "Home", "Tab")  # Home scrolls the field back to its first digit
    hover(window, SLIDER_ENTRY)
    shoot_window(session, "help_tab_rgb", out)
    window.show_tab(e2e.HSB_TAB)
    hover(window, SLIDER_ENTRY)
    shoot_window(session, "help_tab_hsb", out)

    # The Edit tab: a linear range selected, then dragged in move mode and left pending.
    window.show_tab(e2e.EDIT_TAB)
    click(*window.edit_button(*e2e.RANGE_BUTTON))
    click(*window.edit_button(*e2e.MOVE_BUTTON))
    window.drag(RANGE_FIRST, RANGE_LAST, list(range(RANGE_FIRST + 1, RANGE_LAST)))
    shoot_window(session, "help_tab_edit", out)
    window.drag(RANGE_FIRST + 2, RANGE_FIRST + 2 + 16, [RANGE_FIRST + 2 + 8])
    time.sleep(0.5)
    shoot_window(session, "help_edit_drag", out)
    click(*window.cell(200))  # a free cell applies the move
    time.sleep(0.5)

    # "Functions..." opens its menu where the button is released.
    window.refresh()
    panel = window.edit_panel()
    if not panel:
        raise Failure("the Edit tab's buttons are not shown")
    click(panel[0] + 2 + 35, panel[1] + 50 + 10, pause=0.8)
    x, y, w, h = window_rect(session, e2e.PLUGIN_TITLE)
    # The window and the whole menu, with a small margin.
    mx, my, mw, mh = e2e.wait_menus(session, 1, "the Functions menu")[0]["rect"]
    right, bottom = max(x + w, mx + mw) + 4, max(y + h, my + mh) + 4
    shoot(session, "help_edit_functions", (x, y, right - x, bottom - y), out)
    xdo("key", "Escape")
    time.sleep(0.3)

    # The contrast tab: one colour selected and its hue turned.
    window.show_tab(e2e.CONTRAST_TAB)
    click(*window.cell(HUE_ENTRY))
    bar = e2e.page_control(window, "ScrollBar", 44, 2, "hue bar HueScrollCT")
    e2e.drag_scroll(bar, 120)
    park_mouse()
    shoot_window(session, "help_tab_contrast", out)

    # The history after these steps (leaving the contrast tab records its step).
    window.show_tab(e2e.HISTORY_TAB)
    time.sleep(0.5)
    shoot_window(session, "help_tab_history", out)

    # The host showing the preview beside the editor.
    shoot(session, "help_overview", union(window_rect(session, e2e.HOST_TITLE),
                                          window_rect(session, e2e.PLUGIN_TITLE)), out)

    # The single colour dialog, opened by a double click, then cancelled.
    window.show_tab(e2e.HSB_TAB)
    xdo("mousemove", *window.cell(SINGLE_ENTRY))
    time.sleep(0.1)
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    dialog = e2e.wait_dialog(session, e2e.SINGLE_COLOR_TITLE, "single colour dialog")
    # The web code's field is the dialog's one edit of six characters.
    web = [c for c in dialog["children"] if c["visible"] and c["class"].lower() == "edit" and len(c["text"]) == 6]
    if len(web) != 1:
        raise Failure("no web code field in the single colour dialog")
    e2e.replace_text(web[0], DIALOG_CODE)
    park_mouse()
    shoot_dialog(session, "help_dialog_single_color", out, e2e.SINGLE_COLOR_TITLE)
    press_cancel(session, e2e.SINGLE_COLOR_TITLE)

    # The channel dialog from the "RGB" button, then cancelled.
    button = e2e.bottom_control(window, "KromixGraphic", 126, 134, "channel button btnRgbChannelEdit")
    click(*e2e.centre(button))
    e2e.wait_dialog(session, e2e.CHANNEL_TITLE, "channel dialog")
    time.sleep(0.8)
    shoot_dialog(session, "help_dialog_channels", out, e2e.CHANNEL_TITLE)
    press_cancel(session, e2e.CHANNEL_TITLE)

    window.refresh()
    click(*window.child("Cancel"))
    e2e.wait_exit(plugin, 30, "the plugin after Cancel")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    problems = e2e.missing_environment(args.bin)
    if problems:
        log("FAILED: the help pictures cannot be taken here:\n  " + "\n  ".join(problems)
            + "\nRun bash scripts/help-screenshots.sh, which builds the programs and starts the Wine environment.")
        return 1
    os.makedirs(args.out, exist_ok=True)
    # The end-to-end session keeps its own screenshots (failures) in the work folder.
    session = e2e.Session(args.bin, args.work, os.path.join(args.work, "screenshots"))
    try:
        return run(session, os.path.abspath(args.out))
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        session.report_failure(e, f" (the screen at that moment: {session.shots}/failure.png)")
        return 1
    finally:
        session.stop_all()


if __name__ == "__main__":
    sys.exit(main())
