#!/usr/bin/env python3
"""The plugin beside the host stand-in under Wine, driven with the mouse.

  palette_e2e.py test --bin DIR --screenshots DIR --work DIR
      Moves entries 10..12 three cells to the right with "Remap" and "Preview"
      on, checks each frame the host receives (colours moved, picture
      unchanged), applies with a click on a free cell, checks the history list,
      presses OK and checks the committed frame. Screenshots of every tab and of
      each step land in the screenshots folder.

  palette_e2e.py colors --bin DIR --screenshots DIR --work DIR
      Edits colours with "Preview" on and "Remap" off: the red slider and the
      web field on the RGB tab, the hue bar on the contrast tab, the single
      colour dialog (double click on a cell) and the channel dialog (the "RGB"
      button). After each step it checks the frames the host receives (the
      edited entries as set, every pixel's index as loaded) and the history
      list. A failed step is reported and the next one starts from what the
      host shows. Screenshots of the RGB, HSB and contrast tabs and of both
      dialogs land in the screenshots folder.

  palette_e2e.py preview-rate --bin DIR --screenshots DIR --work DIR [--hold S]
      A measurement, not a test: holds the red slider's right arrow down, then
      drags to and fro across the red gradient bar with 20 and with 50 moves a
      second, each for S seconds (default 4), and prints how many frames the
      host received per second and whether its last frame shows the colour the
      window shows.

  palette_e2e.py demo --bin DIR --screenshots DIR --work DIR [--scripted]
      Starts the host stand-in and the plugin beside it. Without --scripted it
      waits until the user closes the plugin; with it, it plays a short edit
      (select a range, drag it, apply, sort, OK) with screenshots before and
      after.

Needs a Wine prefix with a running server and an X server (scripts/wine-env.sh),
xdotool and ImageMagick's import. Without them the run fails (exit 1) and says
what is missing: a test that cannot run has not passed.
"""

import argparse
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import time

# The loader of the programs' machine: wine64, or the 32-bit "wine" for the
# shipped 32-bit build (the build's CTest entries set WINELOADER).
WINE = os.environ.get("WINELOADER") or "/usr/lib/wine/wine64"
WINE_PACKAGE = "wine64" if WINE.endswith("64") else "wine32:i386"
HOST_TITLE = "Quelmar V5"
PLUGIN_TITLE = "Palette Editor"
SAMPLE_FRAMES = 8
STATUS_STRIP = 15  # the colour-details strip above the grid
BOTTOM_PANEL = 152  # tabs, buttons and check boxes below the grid
TAB_NAMES = ["rgb", "hsb", "edit", "contrast", "history"]
EDIT_TAB, HISTORY_TAB = 2, 4


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# ---------------------------------------------------------------- bitmaps

def read_bmp(path):
    """An 8-bit .bmp as (width, height, palette of (r, g, b), rows top down)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise Failure(f"{path}: not a bitmap")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 8:
        raise Failure(f"{path}: {bits} bits per pixel, not 8")
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = abs(height) - 1 - y if height > 0 else y
        start = offset + source * stride
        rows.append(data[start:start + width])
    return width, abs(height), palette, rows


def write_bmp(path, colors, rows):
    """An 8-bit bottom-up BMP of the rows given, top down (the width a
    multiple of 4), with the colours as (r, g, b)."""
    width, height = len(rows[0]), len(rows)
    pixels = b"".join(bytes(row) for row in reversed(rows))
    offset = 14 + 40 + 1024
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0))
        f.write(b"".join(bytes((b, g, r, 0)) for r, g, b in colors))
        f.write(pixels)


def moved_palette(palette, first, last, offset):
    """The move mode's result: the block lands at its destination and the other
    colours close up around it in their old order."""
    block = list(range(first, last + 1))
    rest = [palette[i] for i in range(256) if i not in block]
    result = []
    for cell in range(256):
        source = cell - offset
        result.append(palette[source] if source in block else rest.pop(0))
    return result


def check_frame(path, original, expected_palette, label):
    width, height, palette, rows = read_bmp(path)
    o_width, o_height, o_palette, o_rows = original
    if (width, height) != (o_width, o_height):
        raise Failure(f"{label}: frame is {width}x{height}, loaded {o_width}x{o_height}")
    wrong = [i for i in range(256) if palette[i] != expected_palette[i]]
    if wrong:
        i = wrong[0]
        raise Failure(f"{label}: {len(wrong)} palette entries differ from the move, first {i}: "
                      f"{palette[i]} instead of {expected_palette[i]}")
    changed = 0
    first = None
    for y in range(height):
        row, o_row = rows[y], o_rows[y]
        for x in range(width):
            if palette[row[x]] != o_palette[o_row[x]]:
                changed += 1
                if first is None:
                    first = (x, y, palette[row[x]], o_palette[o_row[x]])
    if changed:
        raise Failure(f"{label}: the picture changed at {changed} pixels, first {first}")
    log(f"ok: {label}: palette as moved, picture unchanged ({os.path.basename(path)})")


# ---------------------------------------------------------------- session

class Session:
    def __init__(self, bin_dir, work, screenshots):
        self.bin = os.path.abspath(bin_dir)
        self.work = os.path.abspath(work)
        self.shots = os.path.abspath(screenshots)
        self.dump = os.path.join(self.work, "dump")
        self.processes = {}
        self.logs = []

    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.dump)
        os.makedirs(self.shots, exist_ok=True)
        for old in os.listdir(self.shots):
            if old.endswith(".png"):
                os.remove(os.path.join(self.shots, old))
        # The plugin keeps its settings beside its program file: a private copy
        # starts from the first-run defaults every time.
        for exe in ("hostsim.exe", "kromix.exe"):
            source = os.path.join(self.bin, exe)
            if os.path.exists(source):
                shutil.copy2(source, self.work)
        help_dir = os.path.join(self.bin, "help")
        if os.path.isdir(help_dir):
            shutil.copytree(help_dir, os.path.join(self.work, "help"))

    def start(self, name, exe, args):
        out = open(os.path.join(self.work, name + ".log"), "w")
        self.logs.append(out.name)
        self.processes[name] = subprocess.Popen([WINE, os.path.join(self.work, exe)] + args, cwd=self.work,
                                                stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        out.close()
        return self.processes[name]

    def stop_all(self):
        for name, process in reversed(list(self.processes.items())):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)
        self.processes.clear()

    def probe(self, title):
        """The window's client area, its descendants, tabs, list items and check states."""
        try:
            result = subprocess.run([WINE, os.path.join(self.bin, "e2eWindowProbe.exe"), "window", title],
                                    capture_output=True, text=True, timeout=6)
        except subprocess.TimeoutExpired:
            # Now and then a probe started while the other program is still
            # setting itself up never gets going; the next one does.
            self.last_probe = "probe timed out"
            return None
        if result.returncode != 0:
            self.last_probe = f"probe exit {result.returncode} {result.stderr.strip()[-300:]}"
            return None
        info = {"children": [], "tabs": {}, "items": [], "checks": {}, "selected": -1}
        for line in result.stdout.splitlines():
            f = line.split("\t")
            if f[0] == "client":
                info["client"] = tuple(int(v) for v in f[1:5])
            elif f[0] == "window":
                info["window"] = tuple(int(v) for v in f[1:5])
            elif f[0] == "child":
                info["children"].append({"class": f[1], "rect": tuple(int(v) for v in f[2:6]),
                                         "visible": f[6] == "1", "text": f[7] if len(f) > 7 else ""})
            elif f[0] == "scroll" and info["children"]:
                info["children"][-1]["scroll"] = tuple(int(v) for v in f[1:4])
            elif f[0] == "tab":
                info["tabs"][int(f[1])] = tuple(int(v) for v in f[2:6])
            elif f[0] == "item":
                info["items"].append(f[2] if len(f) > 2 else "")
            elif f[0] == "selected":
                info["selected"] = int(f[1])
            elif f[0] == "check":
                info["checks"][f[1]] = int(f[2])
        return info if "client" in info else None

    def wait_window(self, title, timeout, process=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if process is not None and process.poll() is not None:
                raise Failure(f"the program showing '{title}' ended with {process.returncode} before its window came")
            info = self.probe(title)
            if info:
                return info
            time.sleep(0.3)
        raise Failure(f"no window '{title}' within {timeout} s ({getattr(self, 'last_probe', '')})")

    def screenshot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=False, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def report_failure(self, error, note=""):
        """The screen at the failure, what failed, and the end of each program log."""
        self.screenshot("failure")
        log(f"FAILED: {error}{note}")
        for path in self.logs:
            with open(path, errors="replace") as f:
                text = f.read().strip()
            if text:
                log(f"--- {os.path.basename(path)}\n{text[-2000:]}")

    def dumps(self):
        """The frames the host received, in order (not the frames it dumps at its end)."""
        return sorted(f for f in os.listdir(self.dump) if f.startswith("received_") and f.endswith(".bmp"))

    def wait_new_dump(self, before, timeout=15, quiet=1.0):
        """The newest received frame once a push beyond `before` has come and
        no further one followed for `quiet` seconds."""
        deadline = time.time() + timeout
        while time.time() < deadline and len(self.dumps()) <= before:
            time.sleep(0.1)
        if len(self.dumps()) <= before:
            raise Failure(f"the host received no frame within {timeout} s")
        count = len(self.dumps())
        settled = time.time()
        while time.time() - settled < quiet and time.time() < deadline:
            time.sleep(0.1)
            if len(self.dumps()) != count:
                count, settled = len(self.dumps()), time.time()
        path = os.path.join(self.dump, self.dumps()[-1])
        time.sleep(0.2)  # the host writes the file as it takes the frame
        return path

    def first_new_dump(self, before, timeout=15, quiet=1.0):
        """The first frame received beyond `before`, once the pushes have
        settled: OK saves the open frame first, then the animation's others."""
        self.wait_new_dump(before, timeout, quiet)
        return os.path.join(self.dump, self.dumps()[before])


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=30)


def click(x, y, pause=0.3):
    xdo("mousemove", x, y)
    time.sleep(0.1)
    xdo("click", 1)
    time.sleep(pause)


def shown_menus(session):
    """The menus on the screen, the innermost first: each a dict of its
    rectangle and the rows painted in the highlight colour."""
    try:
        result = subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "menus"],
                                capture_output=True, text=True, timeout=6)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        return None
    menus = []
    for line in result.stdout.splitlines():
        f = line.split("\t")
        if f[0] == "menu":
            menus.append({"rect": tuple(int(v) for v in f[1:5]), "band": (int(f[5]), int(f[6]))})
    return menus


def wait_menus(session, count, what, timeout=10):
    """The menus once `count` of them are on the screen."""
    deadline = time.time() + timeout
    seen = "no answer from the window probe"
    while time.time() < deadline:
        menus = shown_menus(session)
        if menus is not None:
            if len(menus) == count:
                return menus
            seen = f"{len(menus)} shown"
        time.sleep(0.1)
    raise Failure(f"{what}: {count} menus were awaited for {timeout} s; the last look saw {seen}")


def menu_key(session, key, depth, what):
    """Presses `key` in the innermost of `depth` open menus and waits until
    its highlight moves: a key that comes while the menu is still busy is
    lost, so it is sent again."""
    before = wait_menus(session, depth, what)[0]["band"]
    for _ in range(3):
        xdo("key", key)
        deadline = time.time() + 3
        while time.time() < deadline:
            menus = shown_menus(session)
            if menus is not None and len(menus) == depth and menus[0]["band"] != before:
                return
            time.sleep(0.1)
    raise Failure(f"{what}: the menu did not take {key}")


def choose_from_menu(session, keys, label, submenu_keys=None):
    """Works a menu just opened: `keys` reach its item, one key at a time,
    each once the last one shows; with `submenu_keys`, Right opens the
    item's submenu on its first entry and those keys go on there. Return
    chooses, and the menus must be gone."""
    what = f"the menu for {label}"
    wait_menus(session, 1, what)
    for key in keys:
        menu_key(session, key, 1, what)
    depth = 1
    if submenu_keys is not None:
        xdo("key", "Right")
        wait_menus(session, 2, what)
        depth = 2
        for key in submenu_keys:
            menu_key(session, key, 2, what)
    session.screenshot(f"menu_{label}")
    xdo("key", "Return")
    wait_menus(session, 0, what)


def grid_menu(window, keys, label, submenu_keys=None, cell=100):
    """The grid's menu at a free cell, worked with the keys."""
    xdo("mousemove", *window.cell(cell))
    time.sleep(0.1)
    xdo("click", 3)
    choose_from_menu(window.session, keys, label, submenu_keys)


class PluginWindow:
    """Where things are in the palette window, from a probe of it."""

    def __init__(self, session):
        self.session = session
        self.refresh()

    def refresh(self):
        info = self.session.probe(PLUGIN_TITLE)
        if not info:
            raise Failure("the palette window is gone")
        self.info = info
        return info

    def cell(self, index):
        x, y, w, h = self.info["client"]
        grid_h = h - STATUS_STRIP - BOTTOM_PANEL
        column, row = index % 16, index // 16
        return (x + int((column + 0.5) * w / 16), y + STATUS_STRIP + int((row + 0.5) * grid_h / 16))

    def tab(self, index):
        if index not in self.info["tabs"]:
            raise Failure(f"tab {index} not found in the window")
        x, y, w, h = self.info["tabs"][index]
        return x + w // 2, y + h // 2

    def child(self, text, cls="Button"):
        for c in self.info["children"]:
            if c["text"] == text and c["class"].lower() == cls.lower() and c["visible"]:
                x, y, w, h = c["rect"]
                return x + w // 2, y + h // 2
        raise Failure(f"no visible {cls} '{text}' in the window")

    def edit_panel(self):
        """The Edit tab's button panel (185 wide), when that tab shows."""
        for c in self.info["children"]:
            x, y, w, h = c["rect"]
            if w == 185 and h >= 70 and c["visible"]:
                return x, y
        return None

    def edit_button(self, left, top):
        panel = self.edit_panel()
        if not panel:
            raise Failure("the Edit tab's buttons are not shown")
        return panel[0] + left + 11, panel[1] + top + 11

    def show_tab(self, index):
        click(*self.tab(index), pause=0.6)
        self.refresh()

    def drag(self, start, stop, steps_via):
        xdo("mousemove", *self.cell(start))
        time.sleep(0.1)
        xdo("mousedown", 1)
        time.sleep(0.2)
        for index in steps_via + [stop]:
            xdo("mousemove", *self.cell(index))
            time.sleep(0.25)
        xdo("mouseup", 1)
        time.sleep(0.3)


RANGE_BUTTON = (25, 2)  # design places of the Edit tab's buttons on their panel
MOVE_BUTTON = (145, 2)


def set_check(window, caption, wanted):
    state = window.info["checks"].get(caption)
    if state is None:
        raise Failure(f"no check box '{caption}'")
    if state != wanted:
        click(*window.child(caption))
        window.refresh()
    if window.info["checks"].get(caption) != wanted:
        raise Failure(f"'{caption}' does not turn {'on' if wanted else 'off'}")


def start_pair(session, host_args):
    host = session.start("hostsim", "hostsim.exe",
                         [f"--frames={SAMPLE_FRAMES}", "--dump=" + windows_path(session.dump)] + host_args)
    session.wait_window(HOST_TITLE, 30, host)
    log("host stand-in is up")
    plugin = session.start("kromix", "kromix.exe", [])
    started = time.time()
    session.wait_window(PLUGIN_TITLE, 90, plugin)
    log(f"palette window shown {time.time() - started:.1f} s after the start")
    time.sleep(1.5)  # the load's one preview and the window's first paint
    return plugin


def wait_exit(process, timeout, what):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what} did not end within {timeout} s")


# ---------------------------------------------------------------- the test

def move_and_apply(session, window, original, expected, first, last, name):
    """Selects first..last, drags the block three cells to the right by its
    middle, checks the preview, then applies with a click on a free cell and
    checks the preview that follows."""
    window.drag(first, last, list(range(first + 1, last)))
    before = len(session.dumps())
    middle = (first + last) // 2
    window.drag(middle, middle + 3, [middle + 1, middle + 2])
    check_frame(session.wait_new_dump(before), original, expected, f"{name}: preview while pending")
    session.screenshot(f"{name}_pending")
    before = len(session.dumps())
    click(*window.cell(100))  # a free cell applies the pending move
    check_frame(session.wait_new_dump(before), original, expected, f"{name}: preview after apply")


def sample_usage(session):
    """Pixels of each index over all frames of the sample (they share one palette)."""
    usage = [0] * 256
    for number in range(1, SAMPLE_FRAMES + 1):
        path = os.path.join(session.work, f"sample_{number}.bmp")
        subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES),
                        str(number), windows_path(path)], check=True, timeout=60)
        for row in read_bmp(path)[3]:
            for index in row:
                usage[index] += 1
    return usage


def hover_details(window, cell):
    """The status strip's text with the pointer over a cell."""
    xdo("mousemove", *window.cell(cell))
    time.sleep(0.4)
    window.refresh()
    x, y, w, _ = window.info["client"]
    for c in window.info["children"]:
        cx, cy, cw, ch = c["rect"]
        if c["class"].lower() == "static" and y <= cy < y + STATUS_STRIP and cw >= w - 6:
            return c["text"]
    raise Failure("no status strip text found")



def run_test(session):
    session.prepare()
    original_path = os.path.join(session.work, "original.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES), "1",
                    windows_path(original_path)], check=True, timeout=60)
    original = read_bmp(original_path)

    plugin = start_pair(session, [])
    window = PluginWindow(session)
    for index, name in enumerate(TAB_NAMES):
        window.show_tab(index)
        session.screenshot(f"tab_{index + 1}_{name}")
    window.show_tab(EDIT_TAB)
    if not window.edit_panel():
        raise Failure("the Edit tab does not show after a click on its tab")

    set_check(window, "Preview", 1)
    set_check(window, "Remap", 1)
    click(*window.edit_button(*RANGE_BUTTON))
    click(*window.edit_button(*MOVE_BUTTON))
    time.sleep(0.5)

    # Select 10..12 by a press on 10 and a move to 12, then drag the block from
    # its middle three cells to the right and let go over the moved block.
    expected = moved_palette(original[2], 10, 12, 3)
    move_and_apply(session, window, original, expected, 10, 12, "move_10_12")
    # Entries 10..15 are not used by the sample's first frame, so the remap of
    # the pixels shows only with used colours: the sky ramp's 16..18 likewise.
    expected = moved_palette(expected, 16, 18, 3)
    move_and_apply(session, window, original, expected, 16, 18, "move_16_18")

    window.refresh()
    history = window.info["items"]
    if history[-2:] != ["Move colors", "Move colors"]:
        raise Failure(f"history list {history} does not end with two steps 'Move colors'")
    log(f"ok: history list {history}")
    # The usage counts follow the colours: cell 19 now holds the colour of 16.
    usage = sample_usage(session)
    for cell, source in ((19, 16), (16, 19), (13, 10)):
        shown = hover_details(window, cell)
        want = f"used:{usage[source]}" if usage[source] else "unused"
        if not re.search(rf"\b{want}$", shown):
            raise Failure(f"cell {cell} shows '{shown}', expected it to end with '{want}'")
    log("ok: usage counts follow the moved colours")
    window.show_tab(HISTORY_TAB)
    session.screenshot("move_applied_history")

    before = len(session.dumps())
    click(*window.child("Ok"))
    code = wait_exit(plugin, 30, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    check_frame(session.first_new_dump(before, quiet=0.5), original, expected, "frame committed by OK")
    session.screenshot("after_ok")
    return 0


# ---------------------------------------------------------------- colour editing

PAGE_ORIGIN = (2, 17)  # the tab sheets in the bottom panel: the page control at (-2, 13) inside its frame
RGB_TAB, HSB_TAB, CONTRAST_TAB = 0, 1, 3
SINGLE_COLOR_TITLE = "Edit single Color"
CHANNEL_TITLE = "Modify color channels"
# Wine's horizontal scroll bar: an arrow of 16 pixels at each end and a thumb of
# 16 between them once the bar is wider than both arrows and a few pixels.
SCROLL_ARROW = 16
SCROLL_THUMB = 16


def read_frame(path):
    """A received frame, or None while the host is still writing it."""
    try:
        frame = read_bmp(path)
    except (Failure, struct.error, OSError):
        return None
    width, height, _, rows = frame
    if len(rows) != height or any(len(row) != width for row in rows):
        return None
    return frame


def palette_difference(palette, expected, limit=4):
    wrong = [i for i in range(256) if palette[i] != expected[i]]
    shown = ", ".join(f"entry {i} {palette[i]} instead of {expected[i]}" for i in wrong[:limit])
    return f"{len(wrong)} entries differ: {shown}" if wrong else ""


def wait_palette(session, original, expected, label, before, timeout=15, settle=0.5):
    """Polls the frames the host receives after the first `before` ones until
    the newest has the expected palette and the loaded pixels (Remap is off, so
    the indices stay as loaded) and stays the newest for `settle` seconds."""
    deadline = time.time() + timeout
    seen, matched_at, last_problem = None, None, "the host received no frame"
    while time.time() < deadline:
        names = session.dumps()
        if len(names) > before:
            if names[-1] != seen:
                frame = read_frame(os.path.join(session.dump, names[-1]))
                if frame is None:
                    time.sleep(0.05)
                    continue
                seen, matched_at = names[-1], None
                width, height, palette, rows = frame
                if (width, height) != original[:2]:
                    last_problem = f"{seen} is {width}x{height}, the loaded frame {original[0]}x{original[1]}"
                elif rows != original[3]:
                    changed = sum(a != b for row, o_row in zip(rows, original[3]) for a, b in zip(row, o_row))
                    last_problem = f"{seen}: {changed} pixels changed their index, with Remap off"
                elif palette != expected:
                    last_problem = f"{seen}: {palette_difference(palette, expected)}"
                else:
                    matched_at = time.time()
            if matched_at is not None and time.time() - matched_at >= settle:
                log(f"ok: {label}: the host shows the expected palette, pixels as loaded ({seen})")
                return seen
        time.sleep(0.1)
    raise Failure(f"{label}: within {timeout} s the host showed no frame as expected; "
                  f"the newest of {len(session.dumps()) - before} received: {last_problem}")


def wait_history(window, expected, label, timeout=5):
    deadline = time.time() + timeout
    while True:
        items = window.refresh()["items"]
        if items == expected:
            log(f"ok: {label}: history list {items}")
            return
        if time.time() > deadline:
            raise Failure(f"{label}: the history list reads {items}, expected {expected}")
        time.sleep(0.2)


def control_at(info, cls, x, y, what, tolerance=6):
    """The visible child of class `cls` whose top left corner lies nearest to
    the screen point (x, y), within `tolerance` pixels."""
    best, distance = None, tolerance + 1
    for c in info["children"]:
        if c["visible"] and c["class"].lower() == cls.lower():
            d = max(abs(c["rect"][0] - x), abs(c["rect"][1] - y))
            if d < distance:
                best, distance = c, d
    if best is None:
        raise Failure(f"no {what} ({cls}) found at {x},{y} in the window")
    return best


def bottom_origin(window):
    x, y, _, h = window.info["client"]
    return x, y + h - BOTTOM_PANEL


def page_control(window, cls, left, top, what):
    """A control of the shown tab sheet, at its design place on the sheet."""
    bx, by = bottom_origin(window)
    return control_at(window.refresh(), cls, bx + PAGE_ORIGIN[0] + left, by + PAGE_ORIGIN[1] + top, what)


def bottom_control(window, cls, left, top, what):
    bx, by = bottom_origin(window)
    return control_at(window.refresh(), cls, bx + left, by + top, what)


def centre(control):
    x, y, w, h = control["rect"]
    return x + w // 2, y + h // 2


def thumb_x(bar, position):
    x, _, w, _ = bar["rect"]
    _, low, high = bar["scroll"]
    track = w - 2 * SCROLL_ARROW - SCROLL_THUMB
    return x + SCROLL_ARROW + track * (position - low) // (high - low) + SCROLL_THUMB // 2


def drag_scroll(bar, target):
    """Takes the bar's thumb and drags it to where `target` lies on the bar."""
    position = bar["scroll"][0]
    _, y, _, h = bar["rect"]
    start, stop = thumb_x(bar, position), thumb_x(bar, target)
    xdo("mousemove", start, y + h // 2)
    time.sleep(0.1)
    xdo("mousedown", 1)
    time.sleep(0.2)
    for step in range(1, 6):
        xdo("mousemove", start + (stop - start) * step // 5, y + h // 2)
        time.sleep(0.15)
    xdo("mouseup", 1)
    time.sleep(0.3)


def scroll_position(window, bar, what):
    """The bar's position now, from a fresh probe of the bar at the same place."""
    x, y, _, _ = bar["rect"]
    return control_at(window.refresh(), "ScrollBar", x, y, what, tolerance=0)["scroll"][0]


def replace_text(field, text):
    """Clicks into an edit field, selects all its text and types over it."""
    click(*centre(field))
    xdo("key", "End", "shift+Home")
    time.sleep(0.1)
    xdo("type", "--delay", 80, text)
    time.sleep(0.3)


def wait_dialog(session, title, step, timeout=15):
    try:
        return session.wait_window(title, timeout)
    except Failure as e:
        raise Failure(f"{step}: {e}") from None


def wait_closed(session, title, timeout=15):
    deadline = time.time() + timeout
    while session.probe(title):
        if time.time() > deadline:
            raise Failure(f"the dialog '{title}' is still open {timeout} s after OK")
        time.sleep(0.3)


def adjusted_color(session, color, hue):
    """The colour after the contrast tab's hue offset, by the grid display's own code."""
    result = subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "adjust", *map(str, color),
                             str(hue), "0", "0", "0"], capture_output=True, text=True, timeout=30, check=True)
    return tuple(int(v) for v in result.stdout.split())


def web_color(code):
    return int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16)


RED_ENTRY, WEB_CODE = 20, "1A2B3C"  # the sky ramp, used by the sample's frames
HUE_ENTRY, HUE_TARGET = 150, 120  # the ball
SINGLE_ENTRY, SINGLE_CODE = 100, "C0FFEE"  # the ground stripes
RED_BITS = 3


class ColorRun:
    """What the steps share: the session, the window, the loaded frame, and the
    palette and history list the host and the window should show by now."""

    def __init__(self, session, window, original):
        self.session = session
        self.window = window
        self.original = original
        self.expected = list(original[2])
        self.history = [".."]

    def frames(self):
        return len(self.session.dumps())

    def wait_palette(self, label, before, **options):
        return wait_palette(self.session, self.original, self.expected, label, before, **options)

    def record(self, name, label):
        self.history.append(name)
        wait_history(self.window, self.history, label)

    def resync(self):
        """After a failed step: what the host and the window show now is what
        the next step starts from, and a dialog left open is closed."""
        for title in (SINGLE_COLOR_TITLE, CHANNEL_TITLE):
            if self.session.probe(title):
                xdo("key", "Escape")
                wait_closed(self.session, title)
        names = self.session.dumps()
        frame = read_frame(os.path.join(self.session.dump, names[-1])) if names else None
        if frame:
            self.expected = list(frame[2])
        self.history = self.window.refresh()["items"]


def step_rgb_tab(run):
    """The red slider, then the web field, on the entry focused by a click."""
    session, window, expected = run.session, run.window, run.expected
    step = "step 1 (RGB tab, red slider)"
    window.show_tab(RGB_TAB)
    click(*window.cell(RED_ENTRY))
    bar = page_control(window, "ScrollBar", 9, 1, "red slider RScroll")
    if bar.get("scroll", (0, 0, 0))[1:] != (0, 255):
        raise Failure(f"{step}: the bar at the red slider's place has the range {bar.get('scroll')}, not 0..255")
    if bar["scroll"][0] != expected[RED_ENTRY][0]:
        raise Failure(f"{step}: after a click on entry {RED_ENTRY} the red slider is at {bar['scroll'][0]}, "
                      f"expected its red {expected[RED_ENTRY][0]}")
    before = run.frames()
    drag_scroll(bar, 200)
    red = scroll_position(window, bar, "red slider RScroll")
    if red == expected[RED_ENTRY][0]:
        raise Failure(f"{step}: the drag of the red slider's thumb left it at {red}")
    expected[RED_ENTRY] = (red,) + expected[RED_ENTRY][1:]
    run.wait_palette(f"{step}: red {red}", before)
    wait_history(window, run.history, f"{step}: nothing recorded while the slider has the focus")

    step = "step 1 (RGB tab, web field)"
    web = bottom_control(window, "Edit", 29, 116, "web colour field editWebColor")
    before = run.frames()
    replace_text(web, WEB_CODE)
    run.record("Change color (RGB)", f"{step}: the slider lost the focus to the field")
    expected[RED_ENTRY] = web_color(WEB_CODE)
    run.wait_palette(f"{step}: typed {WEB_CODE}", before)
    xdo("key", "Tab")
    run.record("Change color (web code)", f"{step}: Tab left the field")
    session.screenshot("tab_rgb")


def step_contrast_tab(run):
    """The hue bar on a selected entry, committed by leaving the tab."""
    session, window, expected = run.session, run.window, run.expected
    step = "step 2 (contrast tab, hue bar)"
    window.show_tab(CONTRAST_TAB)
    click(*window.cell(HUE_ENTRY))
    bar = page_control(window, "ScrollBar", 44, 2, "hue bar HueScrollCT")
    if bar.get("scroll", (0, 0, 0))[1:] != (-360, 360):
        raise Failure(f"{step}: the bar at the hue bar's place has the range {bar.get('scroll')}, not -360..360")
    before = run.frames()
    drag_scroll(bar, HUE_TARGET)
    hue = scroll_position(window, bar, "hue bar HueScrollCT")
    if hue == 0:
        raise Failure(f"{step}: the drag of the hue bar's thumb left it at 0")
    label = next((c for c in window.info["children"] if c["visible"] and c["class"].lower() == "static"
                  and c["rect"][1] == bar["rect"][1] and c["rect"][0] > bar["rect"][0] + bar["rect"][2]), None)
    if label is None or label["text"] != str(hue):
        raise Failure(f"{step}: the hue value label reads {label and label['text']!r}, expected '{hue}'")
    expected[HUE_ENTRY] = adjusted_color(session, expected[HUE_ENTRY], hue)
    run.wait_palette(f"{step}: hue {hue:+d} on entry {HUE_ENTRY}", before)
    session.screenshot("tab_contrast")
    before = run.frames()
    window.show_tab(HSB_TAB)
    run.record("Modify hue/sat/brightness/contrast", f"{step}: the HSB tab left the contrast tab")
    run.wait_palette(f"{step}: after leaving the tab", before)
    session.screenshot("tab_hsb")


def step_single_color(run):
    """The single colour dialog, opened by a double click on a cell."""
    session, window, expected = run.session, run.window, run.expected
    step = "step 3 (single colour dialog)"
    window.show_tab(HSB_TAB)
    xdo("mousemove", *window.cell(SINGLE_ENTRY))
    time.sleep(0.1)
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    dialog = wait_dialog(session, SINGLE_COLOR_TITLE, step)
    # The field of the web code is the dialog's one edit of six characters:
    # the spin edits hold three at most.
    web = [c for c in dialog["children"] if c["visible"] and c["class"].lower() == "edit"
           and re.fullmatch(r"[0-9A-F]{6}", c["text"])]
    if len(web) != 1:
        raise Failure(f"{step}: expected one web code field (six hexadecimal digits) in the dialog, found "
                      f"{[c['text'] for c in dialog['children'] if c['class'].lower() == 'edit']}")
    shown = "%02X%02X%02X" % expected[SINGLE_ENTRY]
    if web[0]["text"] != shown:
        raise Failure(f"{step}: the dialog's web code reads {web[0]['text']}, expected entry {SINGLE_ENTRY}'s {shown}")
    before = run.frames()
    replace_text(web[0], SINGLE_CODE)
    expected[SINGLE_ENTRY] = web_color(SINGLE_CODE)
    run.wait_palette(f"{step}: typed {SINGLE_CODE}, previewed while open", before)
    session.screenshot("dialog_single_color")
    before = run.frames()
    press_ok(session, SINGLE_COLOR_TITLE, step)
    run.record("Change single color", f"{step}: OK")
    run.wait_palette(f"{step}: after OK", before)


def step_channels(run):
    """The channel dialog: red down to a few bits, without stretching."""
    session, window = run.session, run.window
    step = "step 4 (channel dialog)"
    button = bottom_control(window, "KromixGraphic", 126, 134, "channel button btnRgbChannelEdit")
    click(*centre(button))
    dialog = wait_dialog(session, CHANNEL_TITLE, step)
    x, y, _, _ = dialog["client"]
    spin = control_at(dialog, "Edit", x + 58, y + 27, "red bits spin edit RedBitSpin")
    if spin["text"] != "8":
        raise Failure(f"{step}: the red bits read {spin['text']!r}, expected the palette's 8")
    stretch = "Always stretch channel values to 0..255 range"
    if dialog["checks"].get(stretch) != 0:
        raise Failure(f"{step}: '{stretch}' is {dialog['checks'].get(stretch)}, expected off")
    replace_text(spin, str(RED_BITS))
    session.screenshot("dialog_channels")
    before = run.frames()
    press_ok(session, CHANNEL_TITLE, step)
    mask = (0xFF << (8 - RED_BITS)) & 0xFF
    run.expected = [(r & mask, g, b) for r, g, b in run.expected]
    run.record("Modify RGB channel size", f"{step}: OK")
    run.wait_palette(f"{step}: red at {RED_BITS} bits", before)


def press_ok(session, title, step):
    dialog = session.probe(title)
    ok = [c for c in (dialog or {}).get("children", []) if c["visible"] and c["text"] == "OK"]
    if not ok:
        raise Failure(f"{step}: no OK button in the dialog '{title}'")
    click(*centre(ok[0]))
    wait_closed(session, title)


def run_colors(session):
    """Each colour editor in turn, with Preview on and Remap off: the host's
    pixels keep their indices and only the edited entries change. A step that
    fails is reported and the next one starts from what the host shows."""
    session.prepare()
    original_path = os.path.join(session.work, "original.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES), "1",
                    windows_path(original_path)], check=True, timeout=60)
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    set_check(window, "Preview", 1)
    set_check(window, "Remap", 0)
    run = ColorRun(session, window, read_bmp(original_path))

    failed = []
    for number, step in enumerate((step_rgb_tab, step_contrast_tab, step_single_color, step_channels), 1):
        try:
            step(run)
        except Failure as e:
            log(f"FAILED: {e}")
            session.screenshot(f"failure_step_{number}")
            failed.append(number)
            run.resync()

    before = run.frames()
    click(*window.child("Ok"))
    code = wait_exit(plugin, 30, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    run.wait_palette("frame committed by OK", before, settle=0)
    if failed:
        raise Failure(f"steps {failed} of 4 failed (see above)")
    return 0


# ---------------------------------------------------------------- palette files

LOAD_TITLE = "Load palette"
SAVE_TITLE = "Save palette as"
LOADED_COLORS = [(16, 12, 28), (44, 30, 62), (78, 42, 90), (120, 52, 96), (168, 64, 88), (212, 92, 72),
                 (240, 140, 64), (252, 196, 96), (8, 200, 180), (0, 0, 0), (255, 255, 255), (1, 2, 3)]


def file_dialog(session, title, path, step):
    """Waits for a file dialog, types a full path into its name field and
    confirms with Enter."""
    wait_dialog(session, title, step)
    time.sleep(0.5)
    session.screenshot(step.replace(" ", "_"))
    xdo("key", "ctrl+a")
    xdo("type", "--delay", 40, windows_path(path))
    xdo("key", "Return")
    wait_closed(session, title)


def read_jasc(path):
    with open(path) as f:
        lines = [line.strip() for line in f.read().splitlines()]
    if lines[:2] != ["JASC-PAL", "0100"]:
        raise Failure(f"{path} is no JASC-PAL file: it starts {lines[:2]}")
    return [tuple(int(v) for v in line.split()) for line in lines[3:3 + int(lines[2])]]


def run_files(session):
    """Ctrl+O loads a hex list through the file-open dialog (the host receives
    its colours in the first entries), Ctrl+S writes a JASC-PAL file that reads
    back as the palette, Ctrl+Z takes the load back."""
    session.prepare()
    original_path = os.path.join(session.work, "original.bmp")
    subprocess.run([WINE, os.path.join(session.bin, "e2eWindowProbe.exe"), "sample", str(SAMPLE_FRAMES), "1",
                    windows_path(original_path)], check=True, timeout=60)
    source = os.path.join(session.work, "loaded.hex")
    with open(source, "w") as f:
        f.write("".join(f"#{r:02X}{g:02X}{b:02X}\r\n" for r, g, b in LOADED_COLORS))
    saved = os.path.join(session.work, "saved.pal")
    plugin = start_pair(session, [])
    window = PluginWindow(session)
    set_check(window, "Preview", 1)
    set_check(window, "Remap", 0)
    run = ColorRun(session, window, read_bmp(original_path))
    window.show_tab(RGB_TAB)
    click(*window.cell(200))

    before = run.frames()
    xdo("key", "ctrl+o")
    file_dialog(session, LOAD_TITLE, source, "load dialog")
    loaded = list(run.expected)
    loaded[:len(LOADED_COLORS)] = LOADED_COLORS
    run.expected = loaded
    run.wait_palette("Ctrl+O loaded the file", before)
    run.record("Load palette", "after the load")
    session.screenshot("loaded")

    xdo("key", "ctrl+s")
    file_dialog(session, SAVE_TITLE, saved, "save dialog")
    deadline = time.time() + 10
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.2)
    if not os.path.exists(saved):
        raise Failure(f"Ctrl+S wrote no {saved}")
    if read_jasc(saved) != loaded:
        raise Failure(f"{saved} reads back as {palette_difference(read_jasc(saved), loaded)}")
    log("ok: Ctrl+S wrote a file that reads back as the palette")

    before = run.frames()
    xdo("key", "ctrl+z")
    run.expected = list(run.original[2])
    run.wait_palette("Ctrl+Z took the load back", before)

    before = run.frames()
    click(*window.child("Ok"))
    code = wait_exit(plugin, 30, "the plugin after OK")
    if code != 0:
        raise Failure(f"the plugin ended with {code} after OK")
    return 0


# ---------------------------------------------------------------- preview rate

def status_color(window):
    """The red, green and blue that the status strip shows for the focused entry."""
    x, y, w, _ = window.refresh()["client"]
    for c in window.info["children"]:
        cx, cy, cw, _ = c["rect"]
        if c["class"].lower() == "static" and y <= cy < y + STATUS_STRIP and cw >= w - 6:
            found = re.match(r"(\d+)/\$[0-9A-F]+=(\d+),(\d+),(\d+)", c["text"])
            if found:
                return int(found[1]), tuple(int(v) for v in found.groups()[1:])
            raise Failure(f"the status strip reads '{c['text']}', no colour details")
    raise Failure("no status strip text found")


def count_frames(session, window, before, held, label):
    """Frames received while the input was held, then the last one once the
    host has been quiet for a second, against the colour the window shows."""
    during = len(session.dumps()) - before
    last = session.wait_new_dump(before, quiet=1.0)
    total = len(session.dumps()) - before
    index, shown = status_color(window)
    received = read_bmp(last)[2][index]
    log(f"{label}: {during} frames in {held:.1f} s held ({during / held:.1f} per second), "
        f"{total} in all; last frame's entry {index} {received}, the window shows {shown}")
    if received != shown:
        raise Failure(f"{label}: the host's last frame has entry {index} {received}, the window shows {shown}")


def run_preview_rate(session, hold):
    """Holds the red slider's right arrow down, then drags to and fro across the
    red gradient bar at two paces, each for `hold` seconds, and counts the frames the host
    receives (a change is pushed as soon as its input is handled; changes made while a push
    waits go out together after it, so the host's pace bounds the count)."""
    session.prepare()
    start_pair(session, [])
    window = PluginWindow(session)
    set_check(window, "Preview", 1)
    set_check(window, "Remap", 0)
    window.show_tab(RGB_TAB)
    click(*window.cell(RED_ENTRY))

    bar = page_control(window, "ScrollBar", 9, 1, "red slider RScroll")
    x, y, w, h = bar["rect"]
    before, first = len(session.dumps()), bar["scroll"][0]
    xdo("mousemove", x + w - SCROLL_ARROW // 2, y + h // 2)
    time.sleep(0.1)
    started = time.time()
    xdo("mousedown", 1)
    time.sleep(hold)
    xdo("mouseup", 1)
    held = time.time() - started
    moved = scroll_position(window, bar, "red slider RScroll") - first
    log(f"red slider's arrow held: {moved} steps ({moved / held:.1f} per second)")
    count_frames(session, window, before, held, "arrow held")

    # A real mouse reports moves 50 to 125 times a second; each pace is one run
    # to and fro across the bar.
    image = page_control(window, "KromixGraphic", 8, 13, "red bar ImageRedRange")
    x, y, w, h = image["rect"]
    for pace in (0.05, 0.02):
        moves = []
        for n in range(int(hold / pace)):
            along = n * 3 % (2 * w)
            moves += ["mousemove", x + (along if along < w else 2 * w - along), y + h // 2, "sleep", pace]
        before = len(session.dumps())
        xdo("mousemove", x, y + h // 2)
        started = time.time()
        xdo("mousedown", 1, *moves, "mouseup", 1)
        held = time.time() - started
        count_frames(session, window, before, held, f"red bar dragged, {1 / pace:.0f} moves a second")
    return 0


# ---------------------------------------------------------------- the demo

def run_demo(session, scripted):
    session.prepare()
    plugin = start_pair(session, [])
    if not scripted:
        log("both windows are open: close the palette window (OK or Cancel) to end the demo")
        plugin.wait()
        return 0

    window = PluginWindow(session)
    session.screenshot("before")
    window.show_tab(EDIT_TAB)
    set_check(window, "Remap", 1)
    click(*window.edit_button(*MOVE_BUTTON))
    # The sky ramp's first rows, dragged one row further down.
    window.drag(16, 47, [31])
    window.drag(20, 52, [36])
    time.sleep(0.5)
    session.screenshot("dragged")
    click(*window.cell(200))
    time.sleep(0.5)
    sort_by_hue(window)
    time.sleep(0.8)
    session.screenshot("sorted")
    click(*window.child("Ok"))
    wait_exit(plugin, 30, "the plugin after OK")
    time.sleep(0.5)
    session.screenshot("after")
    return 0


def sort_by_hue(window):
    """Functions... opens its menu where the button is released; "Sort" is its
    eighth entry and "Sort by Hue" the second of the sort menu."""
    panel = window.edit_panel()
    if not panel:
        raise Failure("the Edit tab's buttons are not shown")
    click(panel[0] + 2 + 35, panel[1] + 50 + 10, pause=0.1)  # "Functions..." at (2, 50), 70 x 20
    choose_from_menu(window.session, ["Down"] * 8, "sort", submenu_keys=["Down"])


# ---------------------------------------------------------------- main

def oklab(color):
    """OKLab (L, a, b) of an 8-bit sRGB colour, from the published matrices."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in color)
    lms = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b,
           0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b,
           0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b)
    l_, m_, s_ = (math.copysign(abs(v) ** (1.0 / 3.0), v) for v in lms)
    return (0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_,
            1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_,
            0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_)


def missing_environment(bin_dir):
    """What this run needs and does not find, each as a line that names it."""
    problems = []
    for tool, package in (("xdotool", "xdotool"), ("import", "imagemagick")):
        if not shutil.which(tool):
            problems.append(f"{tool} is not on PATH (Debian package {package})")
    if not os.path.exists(WINE):
        problems.append(f"the Wine loader {WINE} is missing (Debian package {WINE_PACKAGE})")
    if not os.environ.get("DISPLAY"):
        problems.append("DISPLAY is not set: no X server to run the windows in")
    if not os.environ.get("WINEPREFIX"):
        problems.append("WINEPREFIX is not set: no private Wine prefix with a running server")
    for exe in ("hostsim.exe", "kromix.exe", "e2eWindowProbe.exe"):
        if not os.path.exists(os.path.join(bin_dir, exe)):
            problems.append(f"{exe} is not built in {os.path.abspath(bin_dir)}")
    return problems


def run_session(session, run):
    """Runs one driver over a session and returns its exit code: a failure is
    reported with what the session saw, and every program it started is
    stopped, however the run ended."""
    try:
        code = run(session)
        log(f"screenshots: {session.shots}")
        return code
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        session.report_failure(e)
        log(f"screenshots: {session.shots}")
        return 1
    finally:
        session.stop_all()


def driver_main(run, parser=None):
    """The main of a driver that runs one session: parses the common options
    (after any the caller's parser already has), checks the environment and
    runs `run(session)`, or `run(session, args)` when it takes the options."""
    parser = parser or argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    problems = missing_environment(args.bin)
    if problems:
        log("FAILED: the end-to-end run cannot start here:\n  " + "\n  ".join(problems)
            + "\nRun it through bash scripts/test.sh (or bash scripts/demo.sh), which installs the tools and"
            " starts the Wine environment of scripts/wine-env.sh.")
        return 1
    return run_session(Session(args.bin, args.work, args.screenshots), lambda session: run(session, args))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["test", "colors", "files", "preview-rate", "demo"])
    parser.add_argument("--scripted", action="store_true")
    parser.add_argument("--hold", type=float, default=4.0)
    modes = {"test": lambda session, args: run_test(session),
             "colors": lambda session, args: run_colors(session),
             "files": lambda session, args: run_files(session),
             "preview-rate": lambda session, args: run_preview_rate(session, args.hold),
             "demo": lambda session, args: run_demo(session, args.scripted)}
    return driver_main(lambda session, args: modes[args.mode](session, args), parser)

if __name__ == "__main__":
    sys.exit(main())
