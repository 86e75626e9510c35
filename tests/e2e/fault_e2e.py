#!/usr/bin/env python3
"""Faults at the host link under Wine: the plugin beside a host stand-in that
dies, closes the conversation, says EXIT, falls silent or hands over a spoilt
bitmap, and beside another program that holds the clipboard open.

  fault_e2e.py link --bin DIR --screenshots DIR --work DIR
      host killed during the usage walk, during a preview push and during OK;
      the conversation closed during a preview push; EXIT during the load; a
      host that never answers a push.
  fault_e2e.py frames --bin DIR --screenshots DIR --work DIR
      the clipboard held open by another program during a push; a truncated and
      a compressed bitmap at the load; a compressed bitmap on one walked frame.
  fault_e2e.py animation --bin DIR --screenshots DIR --work DIR
      OK over a 5-frame animation sharing one palette (Preview off, Remap on, a
      move of the sky ramp): every frame keeps its look; the host dying, or
      closing the conversation, at the commit's third frame: the box names the
      frames written; Esc during the start-up walk over 60 frames.

Each case starts a fresh pair of programs and checks the boxes the plugin shows
(their text read from the box, a screenshot of each, in a folder per case),
that the plugin ends within a bounded time with the expected exit code, that
no program crashed, and what the host ends with: its final frame (written when
its window closes) against the frame as loaded or as last received, and the
commands it received. A failed case is reported and the next one still runs.

Needs what palette_e2e.py needs; without it the run fails and says what is
missing.
"""

import argparse
import os
import re
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (EDIT_TAB, HOST_TITLE, MOVE_BUTTON, PLUGIN_TITLE, RANGE_BUTTON, RGB_TAB,  # noqa: E402
                         SAMPLE_FRAMES, WINE, Failure, PluginWindow, Session, centre, check_frame, click,
                         hover_details, log, missing_environment, moved_palette, page_control, read_bmp,
                         scroll_position, wait_exit, windows_path, xdo)

BOX_TITLE = "Palette Manupulation Plugin"
FATAL_TITLE = "Fatal error"
CLOSED = "The DDE-connection to Quelmar was closed."
SILENT = "Quelmar does not answer. The plugin ends without sending the frame again."
FATAL = ("The plugin could not start. Please check if you have a loaded project that the plugin can "
         "access. ({})")
DAMAGED = "The image data is incomplete or damaged!"
COMPRESSED = "Compressed images are not supported!"
DIED = 99  # the stand-in's exit code when it plays a killed host
RED_ENTRY = 20  # the sky ramp, used by every frame of the sample
CRASH_SIGNS = re.compile(r"Unhandled (exception|page fault)|wine: .*(crash|fault)|Backtrace:", re.I)


class Case:
    """One fresh pair of programs in a folder of its own."""

    def __init__(self, bin_dir, work, shots, name):
        self.name = name
        self.session = Session(bin_dir, os.path.join(work, name), os.path.join(shots, name))
        self.session.prepare()
        self.log_path = os.path.join(self.session.work, "commands.log")
        self.host = self.plugin = None
        self.boxes = 0

    # ------------------------------------------------------------ programs

    def start_host(self, faults, frames=SAMPLE_FRAMES):
        s = self.session
        self.frames = frames
        self.host = s.start("hostsim", "hostsim.exe", [f"--frames={frames}", "--dump=" + windows_path(s.dump),
                                                       "--log=" + windows_path(self.log_path)] + faults)
        s.wait_window(HOST_TITLE, 30, self.host)

    def start_plugin(self):
        self.plugin = self.session.start("kromix", "kromix.exe", [])

    def wait_window(self):
        """The palette window once the load's preview has reached the host."""
        self.session.wait_window(PLUGIN_TITLE, 60, self.plugin)
        self.session.wait_new_dump(0, timeout=15, quiet=0.5)
        return PluginWindow(self.session)

    def commands(self, queries=False):
        """The commands the host received, without the questions which frame
        and project it shows (the plugin asks them a few times a second while
        idle and before every push) unless queries is true."""
        with open(self.log_path) as f:  # a line each: the time, a tab, the command
            commands = [line.split("\t", 1)[1] for line in f.read().splitlines() if "\t" in line]
        if queries:
            return commands
        return [c for c in commands if c not in ("GETCURRENTFRAMENUMBER", "GETCURRENTPROJECT")]

    def original(self, frame=1):
        """A host frame as loaded (frame 1 unless told), from the sample's own code."""
        path = os.path.join(self.session.work, f"original_{frame}.bmp")
        subprocess.run([WINE, os.path.join(self.session.bin, "e2eWindowProbe.exe"), "sample",
                        str(getattr(self, "frames", SAMPLE_FRAMES)), str(frame), windows_path(path)],
                       check=True, timeout=60)
        return read_bmp(path)

    def write_settings(self, text):
        """The plugin's settings file before its start (CRLF lines)."""
        with open(os.path.join(self.session.work, "kromix.exe.ini"), "w", newline="\r\n") as f:
            f.write(text)

    def last_received(self):
        names = self.session.dumps()
        received = [n for n in names if n.startswith("received_")]
        return read_bmp(os.path.join(self.session.dump, received[-1])) if received else None

    def received_count(self):
        return len([n for n in self.session.dumps() if n.startswith("received_")])

    def plugin_ends(self, code, timeout=20):
        got = wait_exit(self.plugin, timeout, "the plugin")
        if got != code:
            raise Failure(f"the plugin ended with exit code {got}, expected {code}")
        log(f"ok: the plugin ended (exit code {got})")

    def host_dies(self):
        got = wait_exit(self.host, 10, "the host told to die")
        if got != DIED:
            raise Failure(f"the host ended with {got}, not as a killed host ({DIED})")

    def host_final_frame(self, expected, what):
        """Closes the host's window as its close box would; its last frame must be `expected`."""
        if self.host.poll() is not None:
            raise Failure(f"the host ended early (exit code {self.host.returncode})")
        subprocess.run([WINE, os.path.join(self.session.bin, "e2eWindowProbe.exe"), "close", HOST_TITLE],
                       check=True, timeout=30)
        got = wait_exit(self.host, 20, "the host after its window was closed")
        if got != 0:
            raise Failure(f"the host ended with exit code {got} after its window was closed")
        final = read_bmp(os.path.join(self.session.dump, "final.bmp"))
        if final != expected:
            wrong = [i for i in range(256) if final[2][i] != expected[2][i]]
            raise Failure(f"the host ends with another frame than {what}: {len(wrong)} palette entries differ"
                          f"{', pixels differ' if final[3] != expected[3] else ''}")
        log(f"ok: the host ends with {what}")

    def settings_written(self, wanted):
        path = os.path.join(self.session.work, "kromix.exe.ini")
        if os.path.exists(path) != wanted:
            raise Failure(f"the settings file was {'not ' if wanted else ''}written")

    def check_no_crash(self):
        """No crash report in the programs' output and no crash dialog on the screen."""
        for path in self.session.logs:
            with open(path, errors="replace") as f:
                for line in f:
                    if CRASH_SIGNS.search(line):
                        raise Failure(f"{os.path.basename(path)}: {line.strip()}")
        if self.session.probe("Program Error"):
            raise Failure("a crash dialog ('Program Error') is on the screen")

    # ------------------------------------------------------------ boxes

    def box(self, title, text, timeout=20):
        """Waits for the message box, checks its text (a string, or a compiled
        pattern it must match whole), takes a screenshot and presses its OK
        button; returns the seconds it took to come."""
        started = time.time()
        deadline = started + timeout
        info = None
        while time.time() < deadline:
            info = self.session.probe(title)
            if info:
                break
            if self.plugin.poll() is not None:
                raise Failure(f"the plugin ended (exit code {self.plugin.returncode}) instead of showing '{text}'")
            time.sleep(0.2)
        if not info:
            raise Failure(f"no box '{title}' with '{text}' within {timeout} s")
        came = time.time() - started
        texts = [c["text"] for c in info["children"] if c["class"].lower() == "static" and c["text"]]
        matches = (len(texts) == 1 and text.fullmatch(texts[0])) if isinstance(text, re.Pattern) else texts == [text]
        if not matches:
            raise Failure(f"the box '{title}' shows {texts}, expected '{text}'")
        self.boxes += 1
        self.session.screenshot(f"box_{self.boxes}")
        buttons = [c for c in info["children"] if c["class"].lower() == "button" and c["text"] == "OK"]
        if not buttons:
            raise Failure(f"the box '{text}' has no OK button")
        click(*centre(buttons[0]), pause=0.3)
        deadline = time.time() + 15
        while self.session.probe(title):
            if time.time() > deadline:
                raise Failure(f"the box '{text}' is still open after OK")
            time.sleep(0.2)
        log(f"ok: box '{texts[0]}'")
        return came

    # ------------------------------------------------------------ the window

    def nudge_red(self, window):
        """One step of the red slider's right arrow on entry 20: a change the
        preview pushes. Returns the red the slider shows now."""
        window.show_tab(RGB_TAB)
        click(*window.cell(RED_ENTRY))
        bar = page_control(window, "ScrollBar", 9, 1, "red slider RScroll")
        x, y, w, h = bar["rect"]
        click(x + w - 8, y + h // 2, pause=0.5)
        return scroll_position(window, bar, "red slider RScroll")

    def click_button(self, window, caption):
        window.refresh()
        click(*window.child(caption), pause=0.5)

    def window_usable(self, window):
        """The probe answers and a click on a tab switches the page."""
        window.show_tab(EDIT_TAB)
        if not window.edit_panel():
            raise Failure("the window does not switch to the Edit tab after a click on it")
        window.show_tab(RGB_TAB)
        log("ok: the window answers and switches its page")


# ---------------------------------------------------------------- cases: the link

def host_killed_in_walk(case):
    case.start_host(["--die-on=SENDFRAME:3"])  # the load fetches once; the walk's second frame
    case.start_plugin()
    case.box(BOX_TITLE, CLOSED)
    case.box(BOX_TITLE, f"Could not return Quelmar to frame 1 ({CLOSED}). Changes are not previewed; Ok and "
                        "Cancel return to that frame first.")
    case.host_dies()
    case.session.wait_window(PLUGIN_TITLE, 30, case.plugin)  # pushes held: no preview comes
    window = PluginWindow(case.session)
    case.session.screenshot("window")
    case.click_button(window, "Cancel")
    case.box(BOX_TITLE, CLOSED)
    case.plugin_ends(0)
    case.settings_written(True)


def host_killed_in_preview(case):
    case.start_host(["--die-on=RECEIVEFRAME:2"])  # the load previews once
    case.start_plugin()
    window = case.wait_window()
    case.nudge_red(window)
    case.box(BOX_TITLE, CLOSED)
    case.host_dies()
    case.window_usable(window)
    case.click_button(window, "Cancel")
    case.box(BOX_TITLE, not_put_back(1, CLOSED))
    case.plugin_ends(0)


def host_killed_in_ok(case):
    case.start_host(["--die-on=RECEIVEFRAME:2"])
    case.start_plugin()
    window = case.wait_window()
    case.click_button(window, "Ok")
    case.box(BOX_TITLE, re.compile(
        re.escape(f"Could not save frame 1 ({CLOSED}). Frames written: 1. Frame 1 could not be put back as "
                  "loaded. The originals of frame 1 (BMP pictures one after another, in that order) are kept in ")
        + r"[A-Z]:\\.*\.tmp\."))
    case.host_dies()
    case.plugin_ends(0)
    case.settings_written(True)


def not_put_back(frame, reason):
    """The box of a close that could not give a frame the preview wrote back:
    it names the frame, why, and the file that keeps its original."""
    return re.compile(re.escape(f"Frame {frame} could not be put back as loaded ({reason}). The originals of "
                                f"frame {frame} (BMP pictures one after another, in that order) are kept in ")
                      + r"[A-Z]:\\.*\.tmp\.")


def conversation_closed_in_preview(case):
    case.start_host(["--close-on=RECEIVEFRAME:2"])
    case.start_plugin()
    window = case.wait_window()
    last = case.last_received()
    case.nudge_red(window)
    case.box(BOX_TITLE, CLOSED)
    case.window_usable(window)
    case.click_button(window, "Cancel")
    case.box(BOX_TITLE, not_put_back(1, CLOSED))
    case.plugin_ends(0)
    if case.commands().count("RECEIVEFRAME") != 2:
        raise Failure(f"the host received {case.commands()}; expected two pushes, the second one closed")
    case.host_final_frame(last, "the frame it last received")


def exit_during_load(case):
    case.start_host(["--exit-after=5"])  # GETCURRENTFILENAME, the load's fifth command
    started = time.time()
    case.start_plugin()
    case.plugin_ends(1, timeout=15)
    log(f"ok: ended {time.time() - started:.1f} s after its start")
    case.settings_written(False)
    # The load sends its own queries to the end; nothing follows them: no
    # usage walk, no push.
    commands = case.commands(queries=True)
    if case.received_count() or len(commands) != 8 or "RECEIVEFRAME" in commands:
        raise Failure(f"the host received more than the load's commands after EXIT: {commands}")
    if case.session.probe(PLUGIN_TITLE):
        raise Failure("the palette window is shown after EXIT")
    case.host_final_frame(case.original(), "its frame as loaded")


def host_never_answers(case):
    case.start_host(["--never-reply=RECEIVEFRAME"])
    case.start_plugin()
    window = case.wait_window()  # the load's preview was carried out, never answered
    case.nudge_red(window)  # owed: the push still waits
    case.window_usable(window)
    case.session.screenshot("waiting")
    clicked = time.time()
    case.click_button(window, "Cancel")
    looked = time.time()
    came = looked - clicked + case.box(BOX_TITLE, SILENT, timeout=15)
    if came > 8:
        raise Failure(f"the box about the silent host came {came:.1f} s after Cancel")
    log(f"ok: the box came {came:.1f} s after Cancel")
    case.plugin_ends(0)
    commands = case.commands()
    if commands.count("RECEIVEFRAME") != 1 or commands[-1] != "RECEIVEFRAME":
        raise Failure(f"a command followed the unanswered push: {commands[commands.index('RECEIVEFRAME'):]}")
    case.host_final_frame(case.last_received(), "the frame it was handed last")


# ---------------------------------------------------------------- cases: the frames

def clipboard_held(case):
    case.start_host([])
    case.start_plugin()
    window = case.wait_window()
    holder = subprocess.Popen([WINE, os.path.join(case.session.bin, "e2eWindowProbe.exe"), "hold-clipboard",
                               "4000"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        ready, _, _ = select.select([holder.stdout], [], [], 15)
        line = holder.stdout.readline().strip() if ready else ""
        if line != "held":
            raise Failure(f"the clipboard holder did not get the clipboard: '{line}'")
        pushed = case.received_count()
        case.nudge_red(window)
        # When the plugin has stayed the active program since its last push,
        # nobody can have drawn on the frame: the push writes the clipboard at
        # once and cannot open it. Otherwise it fetches the frame first, which
        # the host cannot hand over while the clipboard is held.
        case.box(BOX_TITLE, re.compile(r"Cannot open clipboard|Quelmar did not hand over frame 1 \(-1\)\."))
        if wait_exit(holder, 15, "the clipboard holder") != 0:
            raise Failure("the clipboard holder failed")
    finally:
        if holder.poll() is None:
            holder.kill()
            holder.wait(5)
    if case.received_count() != pushed:
        raise Failure("the host received a frame while the clipboard was held")
    before = case.received_count()
    red = case.nudge_red(window)
    frame = read_bmp(case.session.wait_new_dump(before))
    if frame[2][RED_ENTRY][0] != red:
        raise Failure(f"after the clipboard was free the host got red {frame[2][RED_ENTRY][0]}, the window shows {red}")
    log(f"ok: the next change pushed red {red}")
    before = case.received_count()
    case.click_button(window, "Ok")
    case.plugin_ends(0)
    committed = read_bmp(case.session.wait_new_dump(before, quiet=0.3))
    if committed[2][RED_ENTRY][0] != red:
        raise Failure(f"OK committed red {committed[2][RED_ENTRY][0]}, the window showed {red}")
    case.host_final_frame(committed, "the frame OK committed")


def spoilt_at_load(how, message):
    def run(case):
        case.start_host([f"--spoil={how}"])
        case.start_plugin()
        case.box(FATAL_TITLE, FATAL.format(message))
        case.plugin_ends(1)
        case.settings_written(False)
        if case.received_count():
            raise Failure("a frame was pushed after the failed load")
        case.host_final_frame(case.original(), "its frame as loaded")
    return run


def spoilt_walked_frame(case):
    case.start_host(["--spoil=compressed:3"])
    case.start_plugin()
    case.box(BOX_TITLE, COMPRESSED)
    window = case.wait_window()
    red = case.nudge_red(window)
    frame = read_bmp(case.session.wait_new_dump(1))
    if frame[2][RED_ENTRY][0] != red:
        raise Failure(f"the preview after the walk pushed red {frame[2][RED_ENTRY][0]}, the window shows {red}")
    # OK cannot save the animation: its frame 3 cannot be read; the open frame
    # goes back as loaded and the window stays, so Cancel ends the run.
    case.click_button(window, "Ok")
    case.box(BOX_TITLE, f"Could not save frame 3 ({COMPRESSED}). Every frame written (frame 1) was put back as it "
                        "was loaded.")
    case.window_usable(window)
    case.click_button(window, "Cancel")
    case.plugin_ends(0)
    case.host_final_frame(case.original(), "its frame as loaded")


# ---------------------------------------------------------------- cases: the animation

ANIMATION_FRAMES = 5
# Preview off from the start, so that every RECEIVEFRAME the host counts is
# the commit's; Remap on.
COMMIT_SETTINGS = "[settings]\nautoUpdate=0\nremapColors=1\n"


def move_sky_ramp(case):
    """Starts the pair over the 5-frame animation and moves entries 16..18 (the
    sky ramp, which every frame uses) three cells on with the mouse, applied."""
    case.start_plugin()
    case.session.wait_window(PLUGIN_TITLE, 60, case.plugin)
    # The window shows during the count of the colours, which takes no input:
    # the edit starts once the host is back on frame 1 after the last frame.
    deadline = time.time() + 60
    while True:
        commands = case.commands() if os.path.exists(case.log_path) else []
        if commands.count("SENDFRAME") == case.frames + 1 and commands[-1] == "GOTOFRAME(1)":
            break
        if time.time() > deadline:
            raise Failure(f"the count of the colours did not end within 60 s: {commands[-3:]}")
        time.sleep(0.2)
    time.sleep(1.0)
    window = PluginWindow(case.session)
    window.show_tab(EDIT_TAB)
    if not window.edit_panel():
        raise Failure("the Edit tab does not show after a click on it")
    click(*window.edit_button(*RANGE_BUTTON))
    click(*window.edit_button(*MOVE_BUTTON))
    time.sleep(0.5)
    window.drag(16, 18, [17])
    window.drag(17, 20, [18, 19])
    click(*window.cell(100))
    time.sleep(0.5)
    if case.received_count():
        raise Failure("the host received a frame with Preview off")
    return window


def commit_keeps_every_frame(case):
    case.start_host(["--reply-delay=250"], frames=ANIMATION_FRAMES)
    case.write_settings(COMMIT_SETTINGS)
    originals = [case.original(f) for f in range(1, ANIMATION_FRAMES + 1)]
    window = move_sky_ramp(case)
    case.click_button(window, "Ok")
    time.sleep(2.0)
    case.session.screenshot("commit_progress")
    case.plugin_ends(0, timeout=60)
    commands = case.commands()
    if commands.count("RECEIVEFRAME") != ANIMATION_FRAMES or commands[-1] != "GOTOFRAME(1)":
        raise Failure(f"the commit sent {commands.count('RECEIVEFRAME')} frames and ended with {commands[-1]}")
    case.host_final_frame(read_bmp(os.path.join(case.session.dump, case.session.dumps()[0])), "the open frame saved")
    expected = moved_palette(originals[0][2], 16, 18, 3)
    for number in range(1, ANIMATION_FRAMES + 1):
        check_frame(os.path.join(case.session.dump, f"frame_{number:04d}.bmp"), originals[number - 1], expected,
                    f"frame {number} after OK")


def commit_host_gone(fault):
    def run(case):
        case.start_host([fault], frames=ANIMATION_FRAMES)
        case.write_settings(COMMIT_SETTINGS)
        window = move_sky_ramp(case)
        case.click_button(window, "Ok")
        case.box(BOX_TITLE, re.compile(
            re.escape(f"Could not save frame 3 ({CLOSED}). Frames written: 1, 2 and 3. Frames 1, 2 and 3 could not "
                      "be put back as loaded. The originals of frames 1, 2 and 3 (BMP pictures one after another, in "
                      "that order) are kept in ") + r"[A-Z]:\\.*\.tmp\."), timeout=30)
        case.plugin_ends(0)
        if fault.startswith("--die-on"):
            case.host_dies()
        if case.commands().count("RECEIVEFRAME") != 3:
            raise Failure(f"the host received {case.commands().count('RECEIVEFRAME')} frames, not 3")
    return run


def startup_walk_stopped(case):
    case.start_host(["--reply-delay=60"], frames=60)
    case.start_plugin()
    case.session.wait_window(PLUGIN_TITLE, 60, case.plugin)
    time.sleep(1.0)
    case.session.screenshot("startup_progress")
    xdo("key", "Escape")
    time.sleep(2.0)
    window = PluginWindow(case.session)
    commands = case.commands()
    sent = commands.count("SENDFRAME")
    if sent >= 60:
        raise Failure(f"Esc did not stop the walk: {sent} frames were fetched")
    gotos = [c for c in commands if c.startswith("GOTOFRAME")]
    if len(gotos) < 3 or gotos[-1] != "GOTOFRAME(1)":
        raise Failure(f"the host was not sent back to frame 1 after the stopped walk: {gotos[-3:]}")
    shown = hover_details(window, 20)
    if not re.search(r"\(\d+ of 60 frames\)$", shown):
        raise Failure(f"the status line shows '{shown}' for counts of a stopped walk")
    log(f"ok: after Esc the walk stopped ({sent - 1} frames counted): '{shown}'")
    case.session.screenshot("after_esc")
    case.click_button(window, "Cancel")
    case.plugin_ends(0)


GROUPS = {
    "link": [
        ("a_host_killed_in_walk", host_killed_in_walk),
        ("b_host_killed_in_preview", host_killed_in_preview),
        ("c_host_killed_in_ok", host_killed_in_ok),
        ("d_conversation_closed", conversation_closed_in_preview),
        ("e_exit_during_load", exit_during_load),
        ("f_host_never_answers", host_never_answers),
    ],
    "frames": [
        ("g_clipboard_held", clipboard_held),
        ("h_truncated_at_load", spoilt_at_load("truncated", DAMAGED)),
        ("h_compressed_at_load", spoilt_at_load("compressed", COMPRESSED)),
        ("h_compressed_walked_frame", spoilt_walked_frame),
    ],
    "animation": [
        ("i_commit_keeps_every_frame", commit_keeps_every_frame),
        ("j_host_dies_in_commit", commit_host_gone("--die-on=RECEIVEFRAME:3")),
        ("k_conversation_closed_in_commit", commit_host_gone("--close-on=RECEIVEFRAME:3")),
        ("l_startup_walk_stopped", startup_walk_stopped),
    ],
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--bin", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--only", help="run only the case of this name")
    args = parser.parse_args()

    problems = missing_environment(args.bin)
    if problems:
        log("FAILED: the fault run cannot start here:\n  " + "\n  ".join(problems)
            + "\nRun it through bash scripts/test.sh, which installs the tools and starts the Wine environment"
            " of scripts/wine-env.sh.")
        return 1

    failed = []
    for name, run in GROUPS[args.group]:
        if args.only and name != args.only:
            continue
        log(f"=== {name}")
        started = time.time()
        case = Case(args.bin, args.work, args.screenshots, name)
        try:
            run(case)
            case.check_no_crash()
            log(f"ok: {name} ({time.time() - started:.1f} s)")
        except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            case.session.report_failure(e)
            failed.append(name)
        finally:
            case.session.stop_all()
    log(f"screenshots: {os.path.abspath(args.screenshots)}")
    if failed:
        log("FAILED cases: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
