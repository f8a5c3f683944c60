#!/usr/bin/python3
"""Two real game windows, each on its own Xvfb screen, race each other through a private mosquitto
on 127.0.0.1 to the end of the race clock: one wins, the other loses. A screenshot of each side is
kept.

usage: race_window_test.py ORVANTA_BINARY ASSETS_DIR [SHOT_FOLDER]

Exit code 77 (skipped) when Xvfb cannot start or mosquitto is not installed."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "race"))

import window_test as wt  # noqa: E402
from race_harness import Broker  # noqa: E402

MULTI_BUTTON = "menu/mainmenu_btn_multi.webp"
MENU_TITLE = "menu/mainmenu_img_title.webp"
# The large result text: a 240 x 80 point picture centred at (0.5 w, 0.69 h).
RESULT_BOX = [120, 552 - 40, 240, 80]
STOCK = (440, 625)
RACE_SECONDS = 270


def headless_boxes(binary, writable):
    script = "wait 3\ndump tree\nquit\n"
    result = subprocess.run([binary, "--headless", "--writable", writable, "--lang", "0", "--script", "-"],
                            input=script.encode(), capture_output=True, timeout=60)
    dump = json.loads([line for line in result.stdout.decode().splitlines() if line.startswith("{")][0])
    boxes = {}
    for image in (MULTI_BUTTON, MENU_TITLE):
        found = wt.find_boxes(dump, image, [])
        if not found:
            raise wt.Failure("the main menu shows no " + image)
        boxes[image] = found[0]
    return boxes


def find_window(display, game):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if game.poll() is not None:
            raise wt.Failure("orvanta exited with %d before its window appeared" % game.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orvanta$"],
                               env=wt.x_env(display), capture_output=True, timeout=30)
        ids = found.stdout.decode().split()
        if ids:
            return wt.Window(display, ids[0])
        time.sleep(0.1)
    raise wt.Failure("no visible window titled Orvanta on " + display)


def click(window, x, y):
    """A click at design point (x, y), y measured from the bottom."""
    left = round(x * window.width / wt.DESIGN_WIDTH)
    top = round((wt.DESIGN_HEIGHT - y) * window.height / wt.DESIGN_HEIGHT)
    wt.run(["xdotool", "mousemove", "--window", window.id, str(left), str(top), "click", "1"],
           env=wt.x_env(window.display))


def click_box(window, box):
    click(window, box[0] + box[2] / 2, box[1] + box[3] / 2)


def shoot(window, path):
    wt.run(["import", "-display", window.display, "-window", window.id, path])


def race(binary, assets, displays, folder, shots):
    boxes = headless_boxes(binary, os.path.join(folder, "layout"))
    broker = Broker(folder).start()
    games, windows = [], []
    try:
        for display, name, country, seed in ((displays[0], "Alice", "gb", 3), (displays[1], "Bob", "fr", 4)):
            writable = os.path.join(folder, name)
            os.makedirs(writable)
            env = wt.x_env(display)
            env.setdefault("SDL_AUDIODRIVER", "dummy")
            # The game's output goes to a file: a pipe nobody reads could fill up and stall the game.
            log = open(os.path.join(folder, name + ".log"), "w")
            games.append(subprocess.Popen(
                [binary, "--writable", writable, "--lang", "0", "--seed", str(seed), "--broker", broker.address,
                 "--name", name, "--country", country], env=env, stdout=log, stderr=subprocess.STDOUT))
            windows.append(find_window(display, games[-1]))
        alice, bob = windows
        for window in windows:
            wt.wait_for_picture(window, boxes[MENU_TITLE], os.path.join(assets, MENU_TITLE), 15,
                                "the main menu on " + window.display)
        time.sleep(1)  # both cards on the broker
        for window in windows:
            click_box(window, boxes[MULTI_BUTTON])
        started = time.monotonic()
        time.sleep(5)  # paired, the race screen, the start message and the deal
        for _ in range(24):
            click(alice, *STOCK)
            time.sleep(0.5)
        shoot(alice, os.path.join(shots, "race-window-alice-playing.png"))
        shoot(bob, os.path.join(shots, "race-window-bob-playing.png"))
        remaining = RACE_SECONDS + 2 - (time.monotonic() - started)
        print("ok: racing; %d s of the race clock left" % remaining)
        time.sleep(max(0, remaining - 10))
        # A busy machine draws fewer frames and the game's clock falls behind the wall clock.
        try:
            wt.wait_for_picture(alice, RESULT_BOX, os.path.join(assets, "result/result_text_win.webp"), 150,
                                "Alice's result: win", tolerance=30)
            wt.wait_for_picture(bob, RESULT_BOX, os.path.join(assets, "result/result_text_lose.webp"), 20,
                                "Bob's result: lose", tolerance=30)
        except wt.Failure:
            shoot(alice, os.path.join(folder, "race-window-alice-failed.png"))
            shoot(bob, os.path.join(folder, "race-window-bob-failed.png"))
            raise
        time.sleep(1.5)  # the result's buttons fade in
        shoot(alice, os.path.join(shots, "race-window-alice.png"))
        shoot(bob, os.path.join(shots, "race-window-bob.png"))
        print("ok: screenshots in " + shots)
    finally:
        for game in games:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
        for game in games:
            try:
                game.communicate(timeout=15)
            except subprocess.TimeoutExpired:
                game.kill()
                game.communicate()
                raise wt.Failure("a game did not quit when asked")
        broker.stop()
    for game in games:
        if game.returncode != 0:
            raise wt.Failure("a game ended with %d" % game.returncode)
    print("ok: both games quit cleanly")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    binary, assets = sys.argv[1], sys.argv[2]
    tool = wt.missing_tool()
    if tool:
        print("FAIL: %s is missing (./orvanta setup installs it)" % tool)
        return 1
    if shutil.which("mosquitto") is None and not os.path.exists("/usr/sbin/mosquitto"):
        print("SKIP: mosquitto is not installed (./orvanta setup installs it)")
        return wt.SKIPPED
    servers = [wt.start_xvfb() for _ in range(2)]
    if any(server is None for server, _ in servers):
        for server, _ in servers:
            if server:
                server.terminate()
                server.wait()
        print("SKIP: Xvfb cannot start here")
        return wt.SKIPPED
    folder = tempfile.mkdtemp(prefix="orvanta-e2e-race-")
    shots = sys.argv[3] if len(sys.argv) == 4 else folder
    os.makedirs(shots, exist_ok=True)
    try:
        race(binary, assets, [display for _, display in servers], folder, shots)
    except Exception as failure:  # every failure is reported, with where the logs are
        print("FAIL: %s: %s" % (type(failure).__name__, failure), flush=True)
        print("logs and screenshots in " + folder, flush=True)
        return 1
    finally:
        for server, _ in servers:
            server.terminate()
            server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
