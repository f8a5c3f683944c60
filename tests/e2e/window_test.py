#!/usr/bin/python3
"""The real game window under Xvfb: found by its title, looked at through screenshots of the X
screen, clicked with xdotool.

usage: window_test.py ORVANTA_BINARY ASSETS_DIR XWATCH_BINARY

Where pictures belong is read from the headless driver's tree dump of the same launch, so the
check follows the layout instead of repeating it. Exit code 77 (skipped) only when Xvfb cannot
start; a missing tool or a wrong picture fails.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
DESIGN_WIDTH, DESIGN_HEIGHT = 480, 800
SCREEN = "1280x1024x24"
INTRO_LOGO = "intro/intro_img_ci.png"
MENU_TITLE = "menu/mainmenu_img_title.webp"
MENU_BUTTON = "menu/mainmenu_btn_solitaire.webp"
SUBMENU_BUTTON = "menu/submenu_btn_classic.webp"  # what the button above opens
PRESSED_SHADE = 166 / 255  # buttons show their picture tinted grey while held


class Failure(Exception):
    pass


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, timeout=60, **kwargs)


# --- pictures -------------------------------------------------------------------------------

class Picture:
    """RGB or RGBA pixels, row 0 at the top."""

    def __init__(self, width, height, channels, data):
        self.width, self.height, self.channels, self.data = width, height, channels, data

    def pixel(self, x, y):
        start = (y * self.width + x) * self.channels
        return self.data[start:start + self.channels]


def read_ppm(blob):
    # P6 header: magic, width, height, maximum, each followed by one whitespace byte.
    fields, position = [], 0
    while len(fields) < 4:
        while blob[position:position + 1].isspace():
            position += 1
        end = position
        while not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("unexpected screenshot format %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    return Picture(width, height, 3, blob[position + 1:position + 1 + width * height * 3])


def capture_screen(display):
    shot = run(["import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"]).stdout
    return read_ppm(shot)


def asset_at_size(path, width, height):
    """The picture shrunk to the size it is shown at; at half size this is the renderer's own filter."""
    raw = run(["convert", path, "-alpha", "on", "-filter", "box", "-resize", "%dx%d!" % (width, height),
               "-depth", "8", "rgba:-"]).stdout
    if len(raw) != width * height * 4:
        raise Failure("cannot decode %s" % path)
    return Picture(width, height, 4, raw)


def mismatch(screen, left, top, reference):
    """Mean difference per channel over the reference's opaque pixels, and its contrast."""
    total, count, values = 0, 0, []
    for y in range(reference.height):
        for x in range(reference.width):
            r, g, b, a = reference.pixel(x, y)
            if a < 250:
                continue
            sx, sy = left + x, top + y
            if not (0 <= sx < screen.width and 0 <= sy < screen.height):
                continue
            shown = screen.pixel(sx, sy)
            total += abs(shown[0] - r) + abs(shown[1] - g) + abs(shown[2] - b)
            count += 1
            values.append(r + g + b)
    if count < 100:
        raise Failure("the reference picture has almost no opaque pixels")
    mean = sum(values) / len(values)
    spread = (sum((value - mean) ** 2 for value in values) / len(values)) ** 0.5
    return total / (3 * count), spread / 3


def region_brightness(screen, box):
    left, top, width, height = box
    values = [sum(screen.pixel(x, y)) for y in range(top, top + height) for x in range(left, left + width)]
    return sum(values) / (3 * len(values))


# --- the layout, from the headless driver -----------------------------------------------------

def find_boxes(node, image, found):
    if node.get("image") == image and node.get("visible", True):
        found.append(node["box"])
    for child in node.get("children", []):
        find_boxes(child, image, found)
    return found


def headless_layout(binary, writable):
    script = "dump tree\nwait 3\ndump tree\ntap-image %s\nwait 1\ndump tree\nquit\n" % MENU_BUTTON
    result = subprocess.run([binary, "--headless", "--writable", writable, "--lang", "0", "--script", "-"],
                            input=script.encode(), capture_output=True, timeout=60)
    if result.returncode != 0:
        raise Failure("the headless driver failed: " + result.stderr.decode(errors="replace"))
    dumps = [json.loads(line) for line in result.stdout.decode().splitlines() if line.startswith("{")]
    if len(dumps) != 3:
        raise Failure("expected three tree dumps, got %d" % len(dumps))
    layout = {}
    for dump, image in ((dumps[0], INTRO_LOGO), (dumps[1], MENU_TITLE), (dumps[1], MENU_BUTTON),
                        (dumps[2], SUBMENU_BUTTON)):
        boxes = find_boxes(dump, image, [])
        if not boxes:
            raise Failure("the layout shows no %s" % image)
        layout[image] = boxes[0]
    return layout


class Window:
    def __init__(self, display, window_id):
        self.display, self.id = display, window_id
        self.refresh()

    def refresh(self):
        out = run(["xdotool", "getwindowgeometry", "--shell", self.id], env=x_env(self.display)).stdout.decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        self.left, self.top = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])

    def to_screen(self, box):
        """A world box [x, y, w, h] in design points as a screen rectangle (exact fit, y down)."""
        x, y, w, h = box
        sx, sy = self.width / DESIGN_WIDTH, self.height / DESIGN_HEIGHT
        left = self.left + round(x * sx)
        top = self.top + round((DESIGN_HEIGHT - y - h) * sy)
        return left, top, max(1, round(w * sx)), max(1, round(h * sy))

    def to_screen_kept_shape(self, box):
        """The same box as the desktop draws it: one scale for both axes, centred, bars beside."""
        x, y, w, h = box
        scale = min(self.width / DESIGN_WIDTH, self.height / DESIGN_HEIGHT)
        left = self.left + (self.width - DESIGN_WIDTH * scale) / 2
        top = self.top + (self.height - DESIGN_HEIGHT * scale) / 2
        return (round(left + x * scale), round(top + (DESIGN_HEIGHT - y - h) * scale), max(1, round(w * scale)),
                max(1, round(h * scale)))


def x_env(display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    return env


# --- the checks -------------------------------------------------------------------------------

def wait_for_picture(window, layout_box, asset, seconds, what, tolerance=12):
    """tolerance: mean difference allowed; 12 at the native size. Other sizes sample off the
    pixel grid (about 15 there); one pixel out of place already costs over 30."""
    left, top, width, height = window.to_screen_kept_shape(layout_box)
    reference = asset_at_size(asset, width, height)
    deadline = time.monotonic() + seconds
    best = None
    while time.monotonic() < deadline:
        screen = capture_screen(window.display)
        difference, contrast = mismatch(screen, left, top, reference)
        if contrast < 10:
            raise Failure("%s: the reference picture is flat, the check would prove nothing" % what)
        best = difference if best is None else min(best, difference)
        if difference < tolerance:
            print("ok: %s shown at %d,%d (%dx%d), mean difference %.1f" % (what, left, top, width, height,
                                                                           difference))
            return screen
        time.sleep(0.1)
    raise Failure("%s did not appear where the layout puts it (best mean difference %.1f)" % (what, best))


def check_not_blank(screen, window):
    colours = set()
    step = 4
    for y in range(window.top, window.top + window.height, step):
        for x in range(window.left, window.left + window.width, step):
            colours.add(screen.pixel(x, y))
    if len(colours) < 50:
        raise Failure("the window looks blank: %d colours" % len(colours))
    print("ok: the window shows %d colours" % len(colours))


def start_xvfb():
    if shutil.which("Xvfb") is None:
        return None, None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number.decode().strip()


def find_window(display, game):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if game.poll() is not None:
            output = game.stdout.read().decode(errors="replace").strip()
            raise Failure("orvanta exited with %d before its window appeared: %s" % (game.returncode, output))
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orvanta$"], env=x_env(display),
                               capture_output=True, timeout=30)
        ids = found.stdout.decode().split()
        if ids:
            return Window(display, ids[0])
        time.sleep(0.1)
    raise Failure("no visible window titled Orvanta")


def presents_during(xwatch, display, window, seconds, action=None):
    """How many frames the window put on screen in the given time, doing action meanwhile."""
    watch = subprocess.Popen([xwatch, "count", window.id, str(seconds)], env=x_env(display), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    time.sleep(0.2)  # the watch is in place
    if action:
        action()
    output, errors = watch.communicate(timeout=seconds + 30)
    if watch.returncode != 0:
        raise Failure("the damage watch failed: %s" % errors.decode(errors="replace"))
    return int(output)


def play(binary, assets, display, writable, xwatch):
    layout = headless_layout(binary, os.path.join(writable, "headless"))
    os.makedirs(os.path.join(writable, "window"))
    env = x_env(display)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    game = subprocess.Popen([binary, "--writable", os.path.join(writable, "window"), "--lang", "0"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        window = find_window(display, game)
        if (window.width, window.height) != (DESIGN_WIDTH, DESIGN_HEIGHT):
            raise Failure("the window is %dx%d, expected 480x800 on a %s screen" % (window.width, window.height,
                                                                                   SCREEN))
        print("ok: window %s is 480x800" % window.id)

        screen = wait_for_picture(window, layout[INTRO_LOGO], os.path.join(assets, INTRO_LOGO), 10, "the intro logo")
        check_not_blank(screen, window)
        wait_for_picture(window, layout[MENU_TITLE], os.path.join(assets, MENU_TITLE), 15, "the main-menu title")

        # A still menu puts no frame on screen; a pressed button does.
        time.sleep(1)
        still = presents_during(xwatch, display, window, 1.5)
        if still != 0:
            raise Failure("the still main menu presented %d frames in 1.5 s" % still)
        pressed_button = window.to_screen(layout[MENU_BUTTON])
        press_x = pressed_button[0] - window.left + pressed_button[2] // 2
        press_y = pressed_button[1] - window.top + pressed_button[3] // 2

        def press_and_release():
            run(["xdotool", "mousemove", "--window", window.id, str(press_x), str(press_y), "mousedown", "1"], env=env)
            time.sleep(0.3)
            # Released outside, so nothing opens.
            run(["xdotool", "mousemove", str(window.left + window.width + 100), str(window.top + 100), "mouseup",
                 "1"], env=env)

        pressed = presents_during(xwatch, display, window, 1.5, press_and_release)
        if pressed < 1:
            raise Failure("pressing a button presented no frame")
        print("ok: the still menu presented no frame in 1.5 s; pressing a button presented %d" % pressed)
        time.sleep(0.5)

        # Holding the mouse on a button shows its pressed (grey) picture; leaving the window
        # cancels the touch, so coming back and letting go there does nothing.
        button = window.to_screen(layout[MENU_BUTTON])
        inner = (button[0] + button[2] // 4, button[1] + button[3] // 4, button[2] // 2, button[3] // 2)
        before = region_brightness(capture_screen(display), inner)
        centre_x = button[0] - window.left + button[2] // 2
        centre_y = button[1] - window.top + button[3] // 2
        run(["xdotool", "mousemove", "--window", window.id, str(centre_x), str(centre_y)], env=env)
        run(["xdotool", "mousedown", "1"], env=env)
        time.sleep(0.3)
        held = region_brightness(capture_screen(display), inner) / before
        run(["xdotool", "mousemove", str(window.left + window.width + 100), str(window.top + 100)], env=env)
        time.sleep(0.3)
        run(["xdotool", "mousemove", "--window", window.id, str(centre_x), str(centre_y)], env=env)
        time.sleep(0.3)
        back = region_brightness(capture_screen(display), inner) / before
        run(["xdotool", "mouseup", "1"], env=env)
        if abs(held - PRESSED_SHADE) > 0.08:
            raise Failure("holding the button shaded it by %.2f, expected about %.2f" % (held, PRESSED_SHADE))
        if abs(back - 1) > 0.05:
            raise Failure("after leaving the window the button is still shaded %.2f: the touch was not cancelled"
                          % back)
        print("ok: the held button is shaded %.2f, and %.2f after the mouse left the window" % (held, back))
        time.sleep(0.5)
        wait_for_picture(window, layout[MENU_TITLE], os.path.join(assets, MENU_TITLE), 2,
                         "the main menu after a cancelled touch")

        # A window of another shape still shows the whole design space, in its own shape.
        run(["xdotool", "windowsize", window.id, "360", "500"], env=env)
        time.sleep(0.3)
        window.refresh()
        if (window.width, window.height) != (360, 500):
            raise Failure("the window did not take the new size: %dx%d" % (window.width, window.height))
        wait_for_picture(window, layout[MENU_TITLE], os.path.join(assets, MENU_TITLE), 5,
                         "the title in a 360x500 window", tolerance=32)

        # A click on the button opens what it opens in the headless run.
        left, top, width, height = window.to_screen_kept_shape(layout[MENU_BUTTON])
        run(["xdotool", "mousemove", "--window", window.id, str(left - window.left + width // 2),
             str(top - window.top + height // 2), "click", "1"], env=env)
        wait_for_picture(window, layout[SUBMENU_BUTTON], os.path.join(assets, SUBMENU_BUTTON), 5,
                         "the sub-menu after a click", tolerance=32)
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)  # SDL turns it into a quit request
        try:
            output, _ = game.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            game.kill()
            output, _ = game.communicate()
            raise Failure("orvanta did not quit when asked")
    if game.returncode != 0:
        raise Failure("orvanta ended with %d: %s" % (game.returncode, output.decode(errors="replace")))
    print("ok: orvanta quit cleanly")


def missing_tool():
    """The first tool the window tests need that is not installed, or None."""
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            return tool
    return None


def run_on_xvfb(prefix, body):
    """Runs body(display, writable) on a screen of its own and a fresh folder; the test's exit code."""
    tool = missing_tool()
    if tool:
        print("FAIL: %s is missing (./orvanta setup installs it)" % tool)
        return 1
    server, display = start_xvfb()
    if server is None:
        print("SKIP: Xvfb cannot start here")
        return SKIPPED
    writable = tempfile.mkdtemp(prefix=prefix)
    try:
        body(display, writable)
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(writable, ignore_errors=True)
    return 0


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    binary, assets, xwatch = sys.argv[1], sys.argv[2], sys.argv[3]
    return run_on_xvfb("orvanta-e2e-", lambda display, writable: play(binary, assets, display, writable, xwatch))


if __name__ == "__main__":
    sys.exit(main())
