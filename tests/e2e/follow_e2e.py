#!/usr/bin/env python3
"""The edit follows the frame the host shows, under Wine beside the host stand-in.

  follow_e2e.py --bin DIR --screenshots DIR --work DIR
      Five frames, each a picture of its own in bands of twelve entries.
      With Remap and Preview on, entries 16..18 are moved three cells on with
      the mouse and applied; then the host's control panel is scrolled to
      frame 3 and to frame 4 with the mouse.
      Frames sharing one palette: each frame shown gets the edit over its own
      picture (the moved palette, every pixel in its loaded colour). Cancel:
      all five frames as loaded. Again, then OK: every frame keeps its look
      under the moved palette, and the commit wrote no frame twice.
      Palettes per frame: nothing reaches frame 3 while it is shown; OK
      returns the host to frame 1 and writes it, and frame 3 stays as loaded.

Needs what palette_e2e.py needs; without it the run fails and says what is
missing.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (EDIT_TAB, HOST_TITLE, MOVE_BUTTON, PLUGIN_TITLE, RANGE_BUTTON, WINE,  # noqa: E402
                         Failure, PluginWindow, click, driver_main, log, moved_palette, read_bmp, read_frame,
                         start_pair, wait_exit, windows_path, write_bmp, xdo)

FRAMES = 5
WIDTH, HEIGHT, BAND = 64, 48, 4  # twelve bands of four rows
ENTRIES = [16, 17, 18, 19, 20, 21, 40, 41, 60, 61, 80, 81]
FIRST, LAST, OFFSET = 16, 18, 3  # the block moved


def bands(frame):
    """Frame n's bands: the entries rotated by n, so each frame is its own picture."""
    return [ENTRIES[(i + 2 * frame) % len(ENTRIES)] for i in range(HEIGHT // BAND)]


def palette(frame, own):
    """Colours far apart; with palettes of their own, an unused entry differs per frame."""
    colors = [(51 * (i // 36 % 6), 51 * (i // 6 % 6), 51 * (i % 6)) for i in range(256)]
    if own:
        colors[250] = (frame * 40, 7, 7)
    return colors




def rows_of(frame):
    return [bytes([bands(frame)[y // BAND]] * WIDTH) for y in range(HEIGHT)]


def check_edited(frame, number, colors, label):
    """The moved palette, every pixel in its loaded colour, and the moved
    entries' pixels moved with them: the edit over the frame's own picture."""
    width, height, shown, rows = frame
    if (width, height) != (WIDTH, HEIGHT):
        raise Failure(f"{label}: the frame is {width}x{height}")
    if shown != moved_palette(colors, FIRST, LAST, OFFSET):
        raise Failure(f"{label}: the palette is not the moved one")
    for y, row in enumerate(rows):
        loaded = bands(number)[y // BAND]
        if any(shown[p] != colors[loaded] for p in row):
            raise Failure(f"{label}: row {y} does not show its loaded colour {colors[loaded]}")
        if FIRST <= loaded <= LAST and row[0] != loaded + OFFSET:
            raise Failure(f"{label}: row {y} still uses entry {row[0]}, not {loaded + OFFSET}")
    log(f"ok: {label}: the edit over frame {number}'s own picture")


def check_loaded(frame, number, colors, label):
    width, height, shown, rows = frame
    if (width, height, shown, [bytes(r) for r in rows]) != (WIDTH, HEIGHT, colors, rows_of(number)):
        raise Failure(f"{label}: frame {number} is not as loaded")
    log(f"ok: {label}: frame {number} as loaded")


class Run:
    """One pair of programs over the five frames."""

    def __init__(self, session, own, name):
        self.session, self.own, self.name = session, own, name
        for old in os.listdir(session.dump):
            os.remove(os.path.join(session.dump, old))
        folder = os.path.join(session.work, f"frames_{name}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for number in range(1, FRAMES + 1):
            write_bmp(os.path.join(folder, f"frame{number}.bmp"), palette(number, own), rows_of(number))
        with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
            # The window beside the host's, so that it covers none of the
            # host's control panel.
            f.write("[settings]\nwindow.left=960\nwindow.top=80\narea.id=2\nautoUpdate=1\nremapColors=1\n"
                    "allFrames=1\n")
        self.plugin = start_pair(session, [windows_path(folder)] + (["--palette-per-frame"] if own else []))
        self.window = PluginWindow(session)

    def received(self):
        """(file, frame it landed on) of every frame the host received."""
        path = os.path.join(self.session.dump, "received.txt")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [(line.split()[0], int(line.split()[2])) for line in f if line.strip()]

    def wait_received_on(self, number, before, label, timeout=15):
        """The newest frame received on frame `number` after `before` receipts."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            mine = [name for name, on in self.received()[before:] if on == number]
            if mine:
                time.sleep(0.3)
                frame = read_frame(os.path.join(self.session.dump, mine[-1]))
                if frame is not None:
                    return frame
            time.sleep(0.2)
        raise Failure(f"{label}: the host received nothing on frame {number} within {timeout} s "
                      f"(received {self.received()[before:]})")

    def move_block(self):
        """Entries 16..18 three cells on with the mouse, applied."""
        window = self.window
        window.show_tab(EDIT_TAB)
        if not window.edit_panel():
            raise Failure("the Edit tab does not show after a click on it")
        click(*window.edit_button(*RANGE_BUTTON))
        click(*window.edit_button(*MOVE_BUTTON))
        time.sleep(0.5)
        before = len(self.received())
        window.drag(FIRST, LAST, [FIRST + 1])
        window.drag(FIRST + 1, FIRST + 1 + OFFSET, [FIRST + 2, FIRST + 3])
        click(*window.cell(100))
        time.sleep(1.0)
        frame = self.wait_received_on(1, before, "the edit's preview")
        check_edited(frame, 1, palette(1, self.own), f"{self.name}: frame 1 after the edit")
        self.session.screenshot(f"{self.name}_edited")

    def scroll_host_right(self):
        """One click on the right arrow of the host's control panel."""
        info = self.session.probe(HOST_TITLE)
        bars = [c for c in (info or {}).get("children", []) if c["class"] == "TScrollBar"]
        if not bars:
            raise Failure("the host's control panel has no scroll bar")
        x, y, w, h = bars[0]["rect"]
        xdo("mousemove", x + w - 6, y + h // 2)
        time.sleep(0.1)
        xdo("click", 1)
        time.sleep(0.2)

    def show_frame(self, number, shown_from):
        while shown_from < number:
            self.scroll_host_right()
            shown_from += 1
        self.session.screenshot(f"{self.name}_host_on_{number}")

    def close(self, caption):
        xdo("mousemove", *self.window.child(caption))
        time.sleep(0.1)
        xdo("click", 1)
        code = wait_exit(self.plugin, 60, f"the plugin after {caption}")
        if code != 0:
            raise Failure(f"the plugin ended with {code} after {caption}")

    def host_frames(self):
        """Every frame the host holds once its window is closed."""
        host = self.session.processes["hostsim"]
        subprocess.run([WINE, os.path.join(self.session.bin, "e2eWindowProbe.exe"), "close", HOST_TITLE],
                       check=True, timeout=30)
        if wait_exit(host, 20, "the host after its window was closed") != 0:
            raise Failure("the host did not end cleanly after its window was closed")
        return {n: read_bmp(os.path.join(self.session.dump, f"frame_{n:04d}.bmp")) for n in range(1, FRAMES + 1)}


def shared_palette(session, closing):
    run = Run(session, False, f"shared_{closing.lower()}")
    run.move_block()
    for number, shown_from in ((3, 1), (4, 3)):
        before = len(run.received())
        run.show_frame(number, shown_from)
        frame = run.wait_received_on(number, before, f"frame {number} shown")
        check_edited(frame, number, palette(number, False), f"{run.name}: frame {number} when shown")
    before = len(run.received())
    run.close(closing)
    written = [on for _, on in run.received()[before:]]
    frames = run.host_frames()
    if closing == "Cancel":
        for number, frame in frames.items():
            check_loaded(frame, number, palette(number, False), "after Cancel")
        return
    if sorted(set(written)) != sorted(written) or 1 not in written:
        raise Failure(f"the commit wrote frames {written}: some twice, or not the open frame")
    log(f"ok: the commit wrote frames {written}, none twice")
    for number, frame in frames.items():
        check_edited(frame, number, palette(number, False), f"frame {number} after OK")


def own_palettes(session):
    run = Run(session, True, "own")
    run.move_block()
    before = len(run.received())
    run.show_frame(3, 1)
    time.sleep(2.0)  # several looks of the watch
    if run.received()[before:]:
        raise Failure(f"the host received {run.received()[before:]} while it showed frame 3")
    log("ok: nothing was pushed while the host showed frame 3")
    run.close("Ok")
    written = [on for _, on in run.received()[before:]]
    if written != [1]:
        raise Failure(f"OK wrote frames {written}, not the open frame 1 alone")
    frames = run.host_frames()
    check_edited(frames[1], 1, palette(1, True), "frame 1 after OK")
    check_loaded(frames[3], 3, palette(3, True), "frame 3 after OK")


def run(session):
    session.prepare()
    shared_palette(session, "Cancel")
    shared_palette(session, "Ok")
    own_palettes(session)
    return 0


def main():
    return driver_main(lambda session, args: run(session))


if __name__ == "__main__":
    sys.exit(main())
