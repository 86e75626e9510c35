#!/usr/bin/env python3
"""The setup program under Wine, driven the way a user drives it.

  install_e2e.py --bin DIR --screenshots DIR --work DIR

Lays out a setup folder (install.exe, kromix.exe, the help folder) and a host
folder (vostrel.exe, a "plugins" folder and a plugin list holding two other
plugins), starts install.exe, presses Install with the edit empty and confirms
the selection message, browses to vostrel.exe in the file-open dialog, presses
Install, confirms the success message, and checks the copied files and the
plugin list. Screenshots of the window, the dialog and each message land in
the screenshots folder.

Needs what palette_e2e.py needs (a Wine prefix with a running server, an X
server, xdotool, ImageMagick's import); without them the run fails and says
what is missing.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette_e2e import (WINE, WINE_PACKAGE, Failure, Session, centre, click, log, run_session,  # noqa: E402
                         windows_path, xdo)

WINDOW_TITLE = "Palette Manipulator plugin V0.9 beta"
MESSAGE_TITLE = "Palette editor plugin setup"
DIALOG_TITLE = "Select the location of Quelmar"
OTHER_PLUGINS = ("[plugins]\r\n"
                 "plugin1_name=Sharpen\r\nplugin1_shortcut=s\r\nplugin1_exe=C:\\tools\\sharpen.exe\r\n"
                 "plugin1_type=manipulation\r\n"
                 "plugin2_name=Export\r\nplugin2_shortcut=e\r\nplugin2_exe=C:\\tools\\export.exe\r\n"
                 "plugin2_type=export\r\n")


def find_child(info, cls, text=None):
    for c in info["children"]:
        if c["class"].lower() == cls.lower() and c["visible"] and (text is None or c["text"] == text):
            return c
    raise Failure(f"no visible {cls} {text or ''} in the window")


def confirm_message(session, expected, shot):
    """Waits for the message box, checks its text, screenshots it and presses OK."""
    info = session.wait_window(MESSAGE_TITLE, 15)
    texts = [c["text"] for c in info["children"] if c["class"].lower() == "static"]
    if expected not in texts:
        raise Failure(f"message '{expected}' expected, the box shows {texts}")
    session.screenshot(shot)
    click(*centre(find_child(info, "Button", "OK")), pause=0.5)
    deadline = time.time() + 15
    while session.probe(MESSAGE_TITLE):
        if time.time() > deadline:
            raise Failure(f"the message '{expected}' is still open after OK")
        time.sleep(0.3)


def run(session):
    work = session.work
    shutil.rmtree(work, ignore_errors=True)
    setup, host = os.path.join(work, "setup"), os.path.join(work, "host")
    os.makedirs(os.path.join(host, "plugins"))
    os.makedirs(setup)
    os.makedirs(session.shots, exist_ok=True)
    for old in os.listdir(session.shots):
        if old.endswith(".png"):
            os.remove(os.path.join(session.shots, old))
    for exe in ("install.exe", "kromix.exe"):
        shutil.copy2(os.path.join(session.bin, exe), setup)
    shutil.copytree(os.path.join(session.bin, "help"), os.path.join(setup, "help"))
    shutil.copy2(os.path.join(session.bin, "hostsim.exe"), os.path.join(host, "vostrel.exe"))
    with open(os.path.join(host, "plugins.ini"), "w", newline="") as f:
        f.write(OTHER_PLUGINS)

    session.work = setup
    process = session.start("install", "install.exe", [])
    info = session.wait_window(WINDOW_TITLE, 30, process)
    session.screenshot("01_window")

    log("Install with no host named")
    click(*centre(find_child(info, "Button", "Install")))
    confirm_message(session, "Please select the correct location of the Quelmar animation software!",
                    "02_select_message")

    log("Browse to vostrel.exe")
    click(*centre(find_child(info, "Button", "Browse...")), pause=1.0)
    session.wait_window(DIALOG_TITLE, 15)
    session.screenshot("03_open_dialog")
    xdo("key", "ctrl+a")
    xdo("type", "--delay", 40, windows_path(os.path.join(host, "vostrel.exe")))
    xdo("key", "Return")
    deadline = time.time() + 15
    while session.probe(DIALOG_TITLE):
        if time.time() > deadline:
            raise Failure("the file-open dialog did not close after Enter")
        time.sleep(0.3)
    info = session.probe(WINDOW_TITLE)
    edit = find_child(info, "Edit")["text"] if info else ""
    expected_host = windows_path(os.path.join(host, "vostrel.exe"))
    if edit.lower() != expected_host.lower():
        raise Failure(f"the edit shows '{edit}' after browsing, not '{expected_host}'")
    session.screenshot("04_host_chosen")

    log("Install")
    click(*centre(find_child(info, "Button", "Install")))
    confirm_message(session, "The plugin has been installed!", "05_installed_message")
    try:
        process.wait(15)
    except subprocess.TimeoutExpired:
        raise Failure("install.exe did not end after the success message") from None

    plugin = os.path.join(host, "plugins", "kromix")
    if not filecmp.cmp(os.path.join(setup, "kromix.exe"), os.path.join(plugin, "kromix.exe"), shallow=False):
        raise Failure("plugins\\kromix\\kromix.exe is not the setup folder's kromix.exe")
    for name in os.listdir(os.path.join(setup, "help")):
        source = os.path.join(setup, "help", name)
        if os.path.isfile(source) and not filecmp.cmp(source, os.path.join(plugin, "help", name), shallow=False):
            raise Failure(f"help file {name} was not copied")
    with open(os.path.join(host, "plugins.ini"), newline="") as f:
        listed = f.read()
    ours = windows_path(os.path.join(plugin, "kromix.exe"))
    expected = (OTHER_PLUGINS + "plugin3_name=Palette Editor\r\nplugin3_shortcut=p\r\n"
                f"plugin3_exe={ours}\r\nplugin3_type=manipulation\r\n")
    if listed != expected:
        raise Failure(f"plugins.ini is\n{listed!r}\nexpected\n{expected!r}")
    log("installed: files copied, plugin registered as slot 3")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    problems = []
    for tool, package in (("xdotool", "xdotool"), ("import", "imagemagick")):
        if not shutil.which(tool):
            problems.append(f"{tool} is not on PATH (Debian package {package})")
    if not os.path.exists(WINE):
        problems.append(f"the Wine loader {WINE} is missing (Debian package {WINE_PACKAGE})")
    for variable, what in (("DISPLAY", "no X server"), ("WINEPREFIX", "no private Wine prefix")):
        if not os.environ.get(variable):
            problems.append(f"{variable} is not set: {what}")
    for exe in ("install.exe", "kromix.exe", "hostsim.exe", "e2eWindowProbe.exe"):
        if not os.path.exists(os.path.join(args.bin, exe)):
            problems.append(f"{exe} is not built in {os.path.abspath(args.bin)}")
    if not os.path.isdir(os.path.join(args.bin, "help")):
        problems.append(f"the help folder is missing in {os.path.abspath(args.bin)}")
    if problems:
        log("FAILED: the setup run cannot start here:\n  " + "\n  ".join(problems)
            + "\nRun it through bash scripts/test.sh, which starts the Wine environment of scripts/wine-env.sh.")
        return 1

    return run_session(Session(args.bin, args.work, args.screenshots), run)


if __name__ == "__main__":
    sys.exit(main())
