#!/usr/bin/env python3
"""Input-to-pixels latency of the palette window under Wine, beside the host
stand-in, against a bare window that repaints one colour per input (the floor
of this path). Run through scripts/measure-latency.sh, which starts the private
Xvfb and Wine prefix. A measurement, not a test.

Every input goes through latencyprobe (XTest), which polls a small screen
region with XGetImage until its pixels change; the next input goes only after
the region has held still again. A click is timed from the press, with the
pointer already resting on its target, as a hand moves there first.

The host rows time a grid drag step and a slider step from the input to the
host stand-in's own window showing the change (its palette swatches, drawn in
the same paint as its frame; the stand-in draws each received frame at once),
at the stand-in's frame sizes, beside a bare client's push of the same frame
in the same run (latencyfloor --push).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import palette_e2e as e2e  # noqa: E402  (the session, window probe and control places)
from palette_e2e import Failure, PluginWindow, click, log  # noqa: E402

TIMEOUT_MS = int(os.environ.get("LATENCY_TIMEOUT_MS", "3000"))
QUIET_MS = 60  # a region that holds still this long has finished repainting
SIZES = {"design": None, "1200x1200": (0, 0, 1200, 1200)}
FIRST, LAST, GRAB = 17, 20, 18  # the block selected, dragged and inverted
SLIDER_ENTRY, DIALOG_ENTRY = 20, 100
# The host stand-in's palette grid: 16 swatches a row, each 14 pixels, 8 from
# the top and right of its client area (tools/hostsim/hsHostWindow.cpp).
HOST_SWATCH, HOST_MARGIN = 14, 8
PLUGIN_LEFT = 1000  # the palette window clear of the stand-in's 960-pixel window


class Probe:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer:
            raise Failure(f"latencyprobe ended on '{line}'")
        if answer.startswith("error"):
            raise Failure(f"latencyprobe: {answer} (on '{line}')")
        return answer

    def measure(self, region, inputs):
        """Milliseconds from the inputs to the region's first changed pixels,
        then waits until the region holds still."""
        ms = self.measure_only(region, inputs)
        self.settle(region)
        return ms

    def measure_only(self, region, inputs):
        """Milliseconds from the inputs to the region's first changed pixels."""
        answer = self.ask("measure %d %d %d %d %d %s" % (*region, TIMEOUT_MS, inputs))
        if answer == "timeout":
            raise Failure(f"no pixel of {region} changed within {TIMEOUT_MS} ms after '{inputs}'")
        return float(answer.split()[1])

    def settle(self, region, quiet=QUIET_MS):
        self.ask("settle %d %d %d %d %d %d" % (*region, quiet, 5000))

    def send(self, inputs):
        self.ask("send " + inputs)

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(5)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100 * len(ordered) + 0.5)) - 1))]


def summary(values):
    return statistics.median(values), percentile(values, 95)


def cell_patch(window, index):
    """A patch by the cell's left edge, clear of the focus mark at its centre."""
    x, y = window.cell(index)
    left = window.info["client"][0] + (index % 16) * window.info["client"][2] // 16
    return (left + 1, y - 1, 2, 2)


def row_strip(window, first, last):
    """A strip through the centres of cells first..last of one grid row."""
    (x0, y), (x1, _) = window.cell(first), window.cell(last)
    return (x0, y - 1, x1 - x0 + 1, 3)


# ---------------------------------------------------------------- the floor

def measure_floor(session, probe, bounds, samples):
    """The bare window, the same size as the palette window, with the inputs
    the palette window is measured with."""
    floor = session.start("latencyfloor", "latencyfloor.exe", [str(v) for v in bounds])
    deadline = time.time() + 30
    info = None
    while time.time() < deadline and not info:
        info = session.probe("Latency floor")
        time.sleep(0.2)
    if not info:
        raise Failure("the floor window did not come")
    x, y, w, h = info["client"]
    region = (x + w // 2 - 4, y + h // 2 - 4, 8, 8)
    a, b = (x + w // 3, y + h // 2), (x + 2 * w // 3, y + h // 2)
    probe.send("move %d %d click 1" % a)
    probe.settle(region)
    found = {"move": [], "click": [], "key": []}
    for n in range(samples):
        found["move"].append(probe.measure(region, "move %d %d" % (b if n % 2 == 0 else a)))
    for _ in range(samples):
        found["click"].append(probe.measure(region, "click 1"))
        time.sleep(0.6)  # no double clicks
    for _ in range(samples):
        found["key"].append(probe.measure(region, "key space"))
    floor.terminate()
    floor.wait(5)
    time.sleep(0.5)
    return found


# ---------------------------------------------------------------- the palette window

def drag_step(session, window, probe, samples, region=None):
    """A held block dragged one cell to and fro over the grid (Edit tab, range
    mode); timed where region is, by default the grid."""
    window.show_tab(e2e.EDIT_TAB)
    click(*window.edit_button(*e2e.RANGE_BUTTON))
    grid = row_strip(window, FIRST, LAST + 1)
    region = region or grid
    probe.send("move %d %d down 1 sleep 100 move %d %d sleep 100 up 1" % (*window.cell(FIRST), *window.cell(LAST)))
    probe.settle(grid)
    probe.settle(region)
    probe.send("move %d %d down 1" % window.cell(GRAB))
    probe.settle(grid)
    probe.settle(region)
    times = [probe.measure(region, "move %d %d" % window.cell(GRAB + 1 if n % 2 == 0 else GRAB))
             for n in range(samples)]
    if samples % 2:
        probe.send("move %d %d" % window.cell(GRAB))
    probe.send("up 1")
    probe.settle(grid)
    probe.settle(region)
    return times


def undo_step(session, window, probe, samples):
    """Ctrl+Z of an "Invert" of the selected block, Ctrl+Y between the samples."""
    window.show_tab(e2e.EDIT_TAB)
    region = row_strip(window, FIRST, LAST)
    probe.send("move %d %d down 1 sleep 100 move %d %d sleep 100 up 1" % (*window.cell(FIRST), *window.cell(LAST)))
    probe.settle(region)
    probe.send("move %d %d click 3 sleep 800 key Down key Down key Down sleep 300 key Return" % window.cell(100))
    probe.settle(region, 300)
    times = []
    for _ in range(samples):
        times.append(probe.measure(region, "key Control_L+z"))
        probe.send("key Control_L+y")
        probe.settle(region)
    return times


def red_control(window, cls, *place):
    """One of the red channel's controls on the RGB tab, with an entry clicked:
    its rectangle, and the patch of that entry that shows the control's effect."""
    window.show_tab(e2e.RGB_TAB)
    click(*window.cell(SLIDER_ENTRY))
    return e2e.page_control(window, cls, *place)["rect"], cell_patch(window, SLIDER_ENTRY)


def slider_step(session, window, probe, samples, region=None):
    """The red slider's arrows, right and left in turn, on a clicked entry (RGB
    tab); timed where region is, by default the entry in the grid."""
    (x, y, w, h), patch = red_control(window, "ScrollBar", 9, 1, "red slider")
    region = region or patch
    probe.settle(region)
    right, left = (x + w - e2e.SCROLL_ARROW // 2, y + h // 2), (x + e2e.SCROLL_ARROW // 2, y + h // 2)
    times = []
    for n in range(samples):
        probe.send("move %d %d" % (right if n % 2 == 0 else left))
        time.sleep(0.1)
        times.append(probe.measure(region, "click 1"))
        time.sleep(0.5)  # no double clicks
    return times


def bar_step(session, window, probe, samples):
    """The pointer held on the red gradient bar, moved between a third and two thirds of it."""
    (x, y, w, h), region = red_control(window, "KromixGraphic", 8, 13, "red bar")
    a, b = (x + w // 3, y + h // 2), (x + 2 * w // 3, y + h // 2)
    probe.send("move %d %d down 1" % a)
    probe.settle(region)
    times = [probe.measure(region, "move %d %d" % (b if n % 2 == 0 else a)) for n in range(samples)]
    probe.send("up 1")
    probe.settle(region)
    return times


def tab_step(session, window, probe, samples):
    """A click on the next tab, round all five; the sheet above the tabs shows it."""
    window.show_tab(e2e.RGB_TAB)
    tabs = window.info["tabs"]
    x, _, w, _ = window.info["client"]
    _, top = e2e.bottom_origin(window)
    above = min(t[1] for t in tabs.values())
    region = (x + 4, top + 4, w - 8, above - top - 8)
    times = []
    for n in range(samples):
        probe.send("move %d %d" % window.tab((n + 1) % len(tabs)))
        time.sleep(0.1)
        times.append(probe.measure(region, "click 1"))
        time.sleep(0.5)
    if os.environ.get("LATENCY_DETAIL"):
        log("tab switch, per target tab: " + " ".join("%d:%.0f" % ((n + 1) % len(tabs), t) for n, t in enumerate(times)))
    return times


def close_dialog(probe, region, close):
    """Cancel, pressed again when the first press only took the dialog to the front."""
    for _ in range(3):
        if probe.ask("measure %d %d %d %d %d %s" % (*region, 1500, close)) != "timeout":
            probe.settle(region)
            time.sleep(0.6)  # the palette window takes clicks again
            return
    raise Failure("the single colour dialog does not close on Cancel")


def check_dialog_open(session):
    if not session.probe(e2e.SINGLE_COLOR_TITLE):
        raise Failure("the region changed but no single colour dialog is open (%s)"
                      % getattr(session, "last_probe", "not found"))


def open_dialog_once(session, window, probe, cell):
    """Opens the single colour dialog; gives its middle patch and its Cancel click."""
    probe.send("move %d %d click 1 sleep 80 click 1" % cell)
    dialog = e2e.wait_dialog(session, e2e.SINGLE_COLOR_TITLE, "the single colour dialog")
    x, y, w, h = dialog["window"]
    region = (x + w // 2 - 20, y + h // 2 - 8, 40, 16)
    cancel = next((c for c in dialog["children"] if c["text"] == "Cancel" and c["visible"]), None)
    if cancel is None:
        raise Failure("the single colour dialog shows no Cancel button")
    close = "move %d %d click 1" % e2e.centre(cancel)
    probe.settle(region)
    close_dialog(probe, region, close)
    return region, close


def dialog_step(session, window, probe, samples):
    """A hand's double click on an entry opens the single colour dialog (HSB tab),
    timed from the second press. As with every input, the second press goes only
    after the first click's pixels showed and held still (as a hand's does, some
    80 ms later): the entries alternate, so each first click moves the focus
    mark. Cancel closes the dialog."""
    window.show_tab(e2e.HSB_TAB)
    entries = (DIALOG_ENTRY, DIALOG_ENTRY + 17)
    region, close = open_dialog_once(session, window, probe, window.cell(entries[0]))
    times = []
    for n in range(samples):
        cell = window.cell(entries[(n + 1) % 2])
        mark = (cell[0] - 3, cell[1] - 3, 6, 6)
        probe.send("move %d %d" % cell)
        probe.measure(mark, "click 1")  # the focus mark shows and holds: the first click is done
        times.append(probe.measure(region, "click 1"))
        check_dialog_open(session)
        if os.environ.get("LATENCY_DETAIL"):
            log("dialog opened after %.1f ms" % times[-1])
        close_dialog(probe, region, close)
    return times


def dialog_at_once_step(session, window, probe, samples):
    """Both presses of the double click sent at once, so the time holds the first
    press's work as well: harder than a hand, kept beside it."""
    window.show_tab(e2e.HSB_TAB)
    cell = window.cell(DIALOG_ENTRY)
    region, close = open_dialog_once(session, window, probe, cell)
    times = []
    for _ in range(samples):
        # Clicked at once: a pointer that rests on the grid brings up its hint,
        # which would take the first click.
        probe.send("move %d %d" % cell)
        times.append(probe.measure(region, "click 1 click 1"))
        check_dialog_open(session)
        close_dialog(probe, region, close)
    return times


# Each interaction with the floor input it is held against.
INTERACTIONS = [
    ("grid drag step", drag_step, "move"),
    ("slider arrow step", slider_step, "click"),
    ("gradient bar drag step", bar_step, "move"),
    ("tab switch", tab_step, "click"),
    ("undo of a colour change", undo_step, "key"),
    ("single colour dialog opens", dialog_step, "click"),
    ("dialog, both presses at once", dialog_at_once_step, "click"),
]


# ---------------------------------------------------------------- the host's window

def host_swatch(host, index):
    """The top left corner of entry index in the stand-in's palette grid."""
    x, y, w, _ = host["client"]
    left = x + w - 16 * HOST_SWATCH - HOST_MARGIN
    return left + (index % 16) * HOST_SWATCH, y + HOST_MARGIN + (index // 16) * HOST_SWATCH


def host_strip(host, first, last):
    """A strip through swatches first..last of one row."""
    (x0, y), (x1, _) = host_swatch(host, first), host_swatch(host, last)
    return (x0 + 2, y + 5, x1 - x0 + 9, 3)


def host_patch(host, index):
    x, y = host_swatch(host, index)
    return (x + 4, y + 4, 5, 5)


def bare_push(session, pushes):
    """Median and 95th percentile of a bare client's push of the host's frame,
    and of its fetch and push of it (what a preview that checks the host's
    frame before it writes sends)."""
    out = os.path.join(session.work, "push.txt")
    subprocess.run([e2e.WINE, os.path.join(session.work, "latencyfloor.exe"), "--push=%d" % pushes,
                    e2e.windows_path(out)], cwd=session.work, timeout=300, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        values = [float(v) for v in f.read().split()]
    return values[0], values[1], values[2], values[3]


# Each interaction timed in the host's window, with where it shows there.
HOST_INTERACTIONS = [
    ("grid drag step in the host", drag_step, lambda host: host_strip(host, FIRST, LAST + 1)),
    ("slider step in the host", slider_step, lambda host: host_patch(host, SLIDER_ENTRY)),
]


def measure_host(session, probe, frame_size, samples, only):
    """The stand-in with frames of frame_size drawing each received frame at
    once: first a bare client's pushes of its frame, then the palette window
    beside it with the inputs timed to the stand-in's window."""
    session.prepare()
    with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
        f.write("[settings]\nautoUpdate=1\nremapColors=0\nselectionModeCE=rangeSelect\n"
                "window.left=%d\nwindow.top=0\nwindow.width=205\nwindow.height=290\n" % PLUGIN_LEFT)
    shutil.copy2(os.path.join(session.bin, "latencyfloor.exe"), session.work)
    host = session.start("hostsim", "hostsim.exe", ["--frames=4", "--frame-size=" + frame_size, "--draw-at-once"])
    session.wait_window(e2e.HOST_TITLE, 30, host)
    push = bare_push(session, max(samples, 20))
    log(f"host {frame_size}: bare client's push {push[0]:.1f} / {push[1]:.1f} ms, "
        f"fetch and push {push[2]:.1f} / {push[3]:.1f} ms")
    plugin = session.start("kromix", "kromix.exe", [])
    session.wait_window(e2e.PLUGIN_TITLE, 90, plugin)
    time.sleep(1.5)
    window = PluginWindow(session)
    info = session.probe(e2e.HOST_TITLE)
    if not info:
        raise Failure("the host stand-in's window is gone")
    rows = []
    for name, run, where in HOST_INTERACTIONS:
        if only and only not in name:
            continue
        window.refresh()
        try:
            times = run(session, window, probe, samples, where(info))
        except Failure as error:
            session.screenshot(f"host{frame_size}_{name.replace(' ', '_')}_failed")
            log(f"host {frame_size}, {name}: FAILED: {error}")
            rows.append((name, None))
            probe.send("up 1")
            continue
        session.screenshot(f"host{frame_size}_{name.replace(' ', '_')}")
        rows.append((name, summary(times)))
    session.stop_all()
    return push, rows


def measure_size(session, probe, size, bounds, samples, only):
    session.prepare()
    settings = "[settings]\nautoUpdate=%s\nremapColors=0\nselectionModeCE=rangeSelect\n" % os.environ.get("LATENCY_PREVIEW", "1")
    if bounds:
        settings += "window.left=%d\nwindow.top=%d\nwindow.width=%d\nwindow.height=%d\n" % bounds
    with open(os.path.join(session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
        f.write(settings)
    shutil.copy2(os.path.join(session.bin, "latencyfloor.exe"), session.work)
    e2e.start_pair(session, [])
    window = PluginWindow(session)
    wx, wy, ww, wh = window.info["window"]
    log(f"{size}: palette window {ww} x {wh} at {wx},{wy}")
    floor = measure_floor(session, probe, (wx + ww + 10 if bounds is None else 0, wy, ww, wh), samples)
    # Take the palette window back to the front and the keyboard.
    window.refresh()
    probe.send("move %d %d click 1" % (wx + ww // 2, wy + 10))
    time.sleep(0.5)
    rows = []
    for name, run, kind in INTERACTIONS:
        if only and only not in name:
            continue
        window.refresh()
        try:
            times = run(session, window, probe, samples)
        except Failure as error:
            # The others still get measured; the table names what failed.
            session.screenshot(f"{size}_{name.replace(' ', '_')}_failed")
            log(f"{size}, {name}: FAILED: {error}")
            rows.append((name, kind, None))
            probe.send("up 1")
            continue
        session.screenshot(f"{size}_{name.replace(' ', '_')}")
        rows.append((name, kind, summary(times)))
    session.stop_all()
    return {kind: summary(v) for kind, v in floor.items()}, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--samples", type=int, default=30)
    parser.add_argument("--only", default="")
    parser.add_argument("--sizes", default=",".join(SIZES))
    parser.add_argument("--host-sizes", default="320x200,1920x1080")
    args = parser.parse_args()
    session = e2e.Session(args.bin, os.path.join(args.work, "run"), args.screenshots)
    probe = Probe(args.probe)
    report = []
    host_report = []
    try:
        for size in filter(None, args.host_sizes.split(",")):
            host_report.append((size,) + measure_host(session, probe, size, args.samples, args.only))
        for size in filter(None, args.sizes.split(",")):
            if size not in SIZES:
                raise Failure(f"no size '{size}' (sizes: {', '.join(SIZES)})")
            report.append((size,) + measure_size(session, probe, size, SIZES[size], args.samples, args.only))
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        session.report_failure(error)
        return 1
    finally:
        session.stop_all()
        probe.close()
    print("\nmilliseconds, %d samples each: median / 95th percentile; minus the floor of the same input; "
          "goal: median +16, p95 +33 at most" % args.samples)
    print("%-10s %-28s %15s %15s %15s  %s" % ("size", "interaction", "measured", "floor", "minus floor", "goal"))
    for size, floor, rows in report:
        for kind, (median, p95) in floor.items():
            print("%-10s %-28s %15s" % (size, "floor: " + kind, "%.1f / %.1f" % (median, p95)))
        for name, kind, result in rows:
            if result is None:
                print("%-10s %-28s %15s" % (size, name, "FAILED"))
                continue
            (median, p95), (fm, fp) = result, floor[kind]
            met = median - fm <= 16 and p95 - fp <= 33
            print("%-10s %-28s %15s %15s %15s  %s" % (size, name, "%.1f / %.1f" % (median, p95),
                                                     "%.1f / %.1f" % (fm, fp),
                                                     "%+.1f / %+.1f" % (median - fm, p95 - fp),
                                                     "met" if met else "MISSED"))
    if host_report:
        print("\nin the host's window, frame size as given: median / 95th percentile from the input; a bare "
              "client's push of the same frame, and its fetch and push; goal: median 33 at most at 320x200, "
              "else the push's median +16")
        print("%-10s %-28s %15s %15s %15s %9s  %s" % ("frame", "interaction", "measured", "bare push",
                                                     "fetch+push", "goal", ""))
        for size, (pm, pp, cm, cp), rows in host_report:
            goal = 33.0 if size == "320x200" else pm + 16
            for name, result in rows:
                if result is None:
                    print("%-10s %-28s %15s" % (size, name, "FAILED"))
                    continue
                median, p95 = result
                print("%-10s %-28s %15s %15s %15s %9s  %s" % (
                    size, name, "%.1f / %.1f" % (median, p95), "%.1f / %.1f" % (pm, pp),
                    "%.1f / %.1f" % (cm, cp), "%.1f" % goal, "met" if median <= goal else "MISSED"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
