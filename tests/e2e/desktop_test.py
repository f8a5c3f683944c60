#!/usr/bin/python3
"""The desktop game as a desktop game, in a real window under Xvfb: closing (the window's close
request and SIGTERM) keeps the game in progress exactly, the table keeps its shape in a wide and a
tall window and clicks still land, the wheel scrolls the stage list, the keyboard undoes, hints
and turns the stock, F11 toggles fullscreen.

usage: desktop_test.py ORVANTA_BINARY ASSETS_DIR [SHOTS_DIR]

SHOTS_DIR, if given, receives the screenshots the README uses. Exit code 77 only when Xvfb
cannot start.
"""

import ctypes
import json
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test as w  # noqa: E402  (the shared helpers of the first window test)

SEED = "3"
MENU_KLONDIKE = "menu/mainmenu_btn_solitaire.webp"
CLASSIC = "menu/submenu_btn_classic.webp"
STAGE = "menu/submenu_btn_stage.webp"
STOCK_BACK = "card/card.webp"
CLOCK_TAGS = (200, 201)
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024


class Letterboxed(w.Window):
    """Design boxes on screen as the desktop draws them: one scale, centred, bars beside."""

    def to_screen(self, box):
        return self.to_screen_kept_shape(box)


# --- the layout, from the headless driver -----------------------------------------------------

def walk(node, found):
    found.append(node)
    for child in node.get("children", []):
        walk(child, found)
    return found


def headless_game_layout(binary, writable):
    script = ("wait 3\ndump tree\ntap-image %s\nwait 1\ndump tree\ntap-image %s\nwait 5\ndump tree\nquit\n"
              % (MENU_KLONDIKE, CLASSIC))
    result = subprocess.run([binary, "--headless", "--writable", writable, "--lang", "0", "--seed", SEED, "--script",
                             "-"], input=script.encode(), capture_output=True, timeout=60)
    if result.returncode != 0:
        raise w.Failure("the headless driver failed: " + result.stderr.decode(errors="replace"))
    menu, submenu, game = [json.loads(line) for line in result.stdout.decode().splitlines() if line.startswith("{")]

    def box(tree, image):
        boxes = w.find_boxes(tree, image, [])
        if not boxes:
            raise w.Failure("the layout shows no %s" % image)
        return boxes[0]
    layout = {"menu title": box(menu, w.MENU_TITLE), MENU_KLONDIKE: box(menu, MENU_KLONDIKE),
              CLASSIC: box(submenu, CLASSIC), STAGE: box(submenu, STAGE), STOCK_BACK: box(game, STOCK_BACK)}
    layout["clock"] = [node["box"] for node in walk(game, []) if node.get("tag") in CLOCK_TAGS
                       and node.get("type") == "LabelAtlas"]
    if len(layout["clock"]) != 2:
        raise w.Failure("the game shows no clock")
    return layout


# --- the window ---------------------------------------------------------------------------------

class Game:
    def __init__(self, binary, display, writable):
        self.display, self.env = display, w.x_env(display)
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.process = subprocess.Popen([binary, "--writable", writable, "--lang", "0", "--seed", SEED],
                                        env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        found = w.find_window(display, self.process)
        self.window = Letterboxed(display, found.id)

    def xdotool(self, *arguments):
        w.run(["xdotool"] + list(arguments), env=self.env)

    def click(self, box):
        self.window.refresh()
        left, top, width, height = self.window.to_screen(box)
        self.xdotool("mousemove", str(left + width // 2), str(top + height // 2), "click", "1")

    def key(self, name, times=1, pause=0.7):
        for _ in range(times):
            self.xdotool("key", "--window", self.window.id, name)
            time.sleep(pause)

    def shot(self):
        self.window.refresh()
        return w.capture_screen(self.display)

    def save_shot(self, path):
        self.window.refresh()
        win = self.window
        w.run(["import", "-display", self.display, "-window", "root", "-crop",
               "%dx%d+%d+%d" % (win.width, win.height, win.left, win.top), path])

    def finish(self, how):
        """how: 'close' (the window manager's close request) or a signal number."""
        if self.process.poll() is not None:
            pass
        elif how == "close":
            send_close_request(self.display, int(self.window.id))
        else:
            self.process.send_signal(how)
        try:
            output, _ = self.process.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            raise w.Failure("orvanta did not end after %s" % how)
        if self.process.returncode != 0:
            raise w.Failure("orvanta ended with %d after %s: %s" % (self.process.returncode, how,
                                                                    output.decode(errors="replace")))
        return output.decode(errors="replace")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


def send_close_request(display_name, window):
    """WM_DELETE_WINDOW, what a window manager sends for its close button or Alt+F4."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise w.Failure("cannot reach the X display to close the window")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


# --- comparisons ----------------------------------------------------------------------------------

def difference(first, second, area, skip=()):
    """Mean difference per channel over a screen rectangle, leaving out the skipped rectangles."""
    left, top, width, height = area
    total, count = 0, 0
    for y in range(top, top + height, 2):
        for x in range(left, left + width, 2):
            if any(sx <= x < sx + sw and sy <= y < sy + sh for sx, sy, sw, sh in skip):
                continue
            a, b = first.pixel(x, y), second.pixel(x, y)
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
            count += 1
    return total / (3 * count)


# The table below the top bar, where the counters are.
TABLE = [0, 0, 480, 650]


def expect_same(first, second, game, layout, what, design_box=None):
    """The whole window but the clock, or only the given design box."""
    win = game.window
    clock = [win.to_screen(box) for box in layout["clock"]]
    clock = [(x - 4, y - 4, cw + 8, ch + 8) for x, y, cw, ch in clock]
    area = win.to_screen(design_box) if design_box else (win.left, win.top, win.width, win.height)
    value = difference(first, second, area, clock)
    if value > 1.5:
        raise w.Failure("%s: the table differs by %.2f per channel" % (what, value))
    print("ok: %s (difference %.2f)" % (what, value))


def changed_pixels(first, second, area):
    """Sampled pixels (every other one each way) that differ plainly."""
    left, top, width, height = area
    count = 0
    for y in range(top, top + height, 2):
        for x in range(left, left + width, 2):
            a, b = first.pixel(x, y), second.pixel(x, y)
            if abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 60:
                count += 1
    return count


def expect_changed(first, second, game, what):
    """At least a tenth of a card's pixels changed: a card moved, a marker or a message appeared."""
    win = game.window
    count = changed_pixels(first, second, (win.left, win.top, win.width, win.height))
    if count < 150:
        raise w.Failure("%s: nothing changed on screen (%d pixels)" % (what, count))
    print("ok: %s (%d sampled pixels changed)" % (what, count))


def open_classic(game, layout, continuing):
    w.wait_for_picture(game.window, layout["menu title"], os.path.join(game.assets, w.MENU_TITLE), 15,
                       "the main-menu title", tolerance=24)
    game.click(layout[MENU_KLONDIKE])
    time.sleep(1.0)
    game.click(layout[CLASSIC])
    time.sleep(1.5)
    if continuing:
        game.key("Escape", pause=0.2)  # the Back key on "Save data exists" continues the saved game
    time.sleep(3.5)  # the deal, or the saved table coming back


# --- the checks -------------------------------------------------------------------------------

def check_close_and_continue(binary, assets, display, writable, layout):
    game = Game(binary, display, writable)
    game.assets = assets
    try:
        open_classic(game, layout, continuing=False)
        dealt = game.shot()
        game.key("space", times=3)
        before_hint = game.shot()
        expect_changed(dealt, before_hint, game, "Space turned the stock three times")
        game.key("h", pause=0.4)
        expect_changed(before_hint, game.shot(), game, "H shows a hint")
        game.key("ctrl+z", pause=0.8)
        game.key("space", pause=0.8)
        expect_same(before_hint, game.shot(), game, layout, "Ctrl+Z undid one turn and Space turned it again",
                    TABLE)
        played = game.shot()
        # Closed while the card still flies: the close lets it land, and the turn is kept.
        game.key("space", pause=0.02)
        game.finish("close")
    finally:
        game.kill()
    print("ok: the close request ended the game cleanly")

    game = Game(binary, display, writable)
    game.assets = assets
    try:
        open_classic(game, layout, continuing=True)
        expect_changed(played, game.shot(), game, "the turn made as the window closed is kept")
        game.key("ctrl+z", pause=0.8)
        expect_same(played, game.shot(), game, layout, "and undone, the table before it is back", TABLE)
        game.key("space", pause=0.8)
        game.key("space", times=2)
        played = game.shot()
        game.finish(signal.SIGTERM)
    finally:
        game.kill()
    print("ok: SIGTERM ended the game cleanly")

    game = Game(binary, display, writable)
    game.assets = assets
    try:
        open_classic(game, layout, continuing=True)
        expect_same(played, game.shot(), game, layout, "after SIGTERM the saved table is back")
        # The undo stack came back too: undoing far enough is the fresh deal again, and that takes
        # more undos than were made after the last restart (automatic moves home are entries too).
        table = game.window.to_screen(TABLE)
        for undos in range(1, 13):
            game.key("u", pause=0.8)
            if difference(dealt, game.shot(), table) < 1.0:
                break
        else:
            raise w.Failure("twelve undos after two restarts never gave the deal back")
        if undos < 3:
            raise w.Failure("the deal came back after %d undos: the turns before the restarts were lost" % undos)
        print("ok: %d undos after two restarts give the deal back" % undos)
    finally:
        game.finish("close")
        game.kill()


def check_shapes_wheel_and_fullscreen(binary, assets, display, writable, layout, shots):
    game = Game(binary, display, writable)
    game.assets = assets
    try:
        window = game.window
        w.wait_for_picture(window, layout["menu title"], os.path.join(assets, w.MENU_TITLE), 15,
                           "the main-menu title")
        for width, height in ((1000, 600), (300, 900)):
            game.xdotool("windowsize", window.id, str(width), str(height))
            time.sleep(0.5)
            window.refresh()
            if (window.width, window.height) != (width, height):
                raise w.Failure("the window did not take %dx%d" % (width, height))
            # The title at its letterboxed place and shape; squashed it would not match.
            # A small window samples far off the picture's grid: a looser match, still far from squashed.
            w.wait_for_picture(window, layout["menu title"], os.path.join(assets, w.MENU_TITLE), 5,
                               "the title in a %dx%d window" % (width, height), tolerance=32)
            squashed = w.Window.to_screen(window, layout["menu title"])
            reference = w.asset_at_size(os.path.join(assets, w.MENU_TITLE), squashed[2], squashed[3])
            stretched, _ = w.mismatch(game.shot(), squashed[0], squashed[1], reference)
            if stretched < 45:
                raise w.Failure("a stretched title would match as well (%.1f): the check proves nothing" % stretched)
            if shots and width == 1000:
                game.save_shot(os.path.join(shots, "desktop-wide.png"))

        # Clicks land through the same transform: in the tall window, on to the game.
        game.click(layout[MENU_KLONDIKE])
        w.wait_for_picture(window, layout[CLASSIC], os.path.join(assets, CLASSIC), 5,
                           "the sub-menu after a click in a tall window", tolerance=24)
        game.click(layout[CLASSIC])
        time.sleep(4)
        back = w.wait_for_picture(window, layout[STOCK_BACK], os.path.join(assets, STOCK_BACK), 5,
                                  "the stock's card in a tall window", tolerance=24)
        left, top, cw, ch = window.to_screen(layout[STOCK_BACK])
        print("ok: the card is %dx%d on screen, %.3f wide for its height (64x90 is %.3f)" % (
            cw, ch, cw / ch, 64 / 90))
        del back
        if shots:
            game.save_shot(os.path.join(shots, "desktop-tall.png"))
            game.key("F1", pause=0.5)
            game.save_shot(os.path.join(shots, "desktop-keys.png"))
            game.key("F1", pause=0.5)

        # F11: fullscreen. A window manager gives the window the whole screen; bare Xvfb has none to
        # do it, so what the game itself holds is checked: it leaves fullscreen as it entered it and
        # keeps the size it had as a window.
        game.key("F11", pause=1.0)
        window.refresh()
        if (window.width, window.height) == (SCREEN_WIDTH, SCREEN_HEIGHT):
            print("ok: F11 gave the window the whole screen")
        game.finish("close")
        geometry = read_geometry(writable)
        if (geometry.get("fullscreen"), geometry.get("width"), geometry.get("height")) != ("1", "300", "900"):
            raise w.Failure("after F11 the game kept %s, expected fullscreen over a 300x900 window" % geometry)
        game = Game(binary, display, writable)
        game.assets = assets
        time.sleep(3)
        game.key("F11", pause=1.0)
        game.finish("close")
        geometry = read_geometry(writable)
        if (geometry.get("fullscreen"), geometry.get("width"), geometry.get("height")) != ("0", "300", "900"):
            raise w.Failure("F11 again kept %s, expected the 300x900 window" % geometry)
        print("ok: F11 toggles fullscreen, which reopens as it was left; the window keeps 300x900")

        # What fullscreen shows on this screen: the whole 1280x1024 with bars beside the table.
        if shots:
            game = Game(binary, display, writable)
            game.assets = assets
            game.xdotool("windowmove", game.window.id, "0", "0")
            game.xdotool("windowsize", game.window.id, str(SCREEN_WIDTH), str(SCREEN_HEIGHT))
            time.sleep(3)
            game.save_shot(os.path.join(shots, "desktop-fullscreen.png"))
    finally:
        game.finish("close")
        game.kill()


def read_geometry(writable):
    """The window's kept size and place, as the plain key and string pairs of its plist."""
    text = open(os.path.join(writable, "window.plist")).read()
    keys = re.findall(r"<key>([^<]*)</key>\s*<string>([^<]*)</string>", text)
    return dict(keys)


def check_wheel(binary, assets, display, writable, layout):
    game = Game(binary, display, writable)
    game.assets = assets
    try:
        w.wait_for_picture(game.window, layout["menu title"], os.path.join(assets, w.MENU_TITLE), 15,
                           "the main-menu title")
        game.click(layout[MENU_KLONDIKE])
        time.sleep(1.0)
        game.click(layout[STAGE])
        time.sleep(1.5)
        win = game.window
        list_area = win.to_screen([0, 60, 480, 600])
        centre_x, centre_y = list_area[0] + list_area[2] // 2, list_area[1] + list_area[3] // 2
        game.xdotool("mousemove", str(centre_x), str(centre_y))
        start = game.shot()
        for _ in range(3):
            game.xdotool("click", "4")  # away from the player: what lies above
            time.sleep(0.1)
        time.sleep(0.5)
        moved = game.shot()
        changed = difference(start, moved, list_area)
        for _ in range(3):
            game.xdotool("click", "5")
            time.sleep(0.1)
        for _ in range(3):
            game.xdotool("click", "4")
            time.sleep(0.1)
        time.sleep(0.5)
        again = game.shot()
        if changed < 3:
            # At the top already: the other way must move it.
            for _ in range(6):
                game.xdotool("click", "5")
                time.sleep(0.1)
            time.sleep(0.5)
            changed = difference(start, game.shot(), list_area)
        if changed < 3:
            raise w.Failure("the wheel did not move the stage list (%.2f)" % changed)
        print("ok: the wheel moved the stage list (difference %.2f)" % changed)
        back_again = difference(moved, again, list_area)
        if back_again > 1.5:
            raise w.Failure("three notches down and up again did not come back to the same place (%.2f)" %
                            back_again)
        print("ok: down and up again is the same place (difference %.2f)" % back_again)
    finally:
        game.finish("close")
        game.kill()


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    binary, assets = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) == 4 else None

    def checks(display, writable):
        layout = headless_game_layout(binary, os.path.join(writable, "headless"))
        check_close_and_continue(binary, assets, display, os.path.join(writable, "saves"), layout)
        check_wheel(binary, assets, display, os.path.join(writable, "wheel"), layout)
        check_shapes_wheel_and_fullscreen(binary, assets, display, os.path.join(writable, "shapes"), layout, shots)
    return w.run_on_xvfb("orvanta-e2e-desktop-", checks)


if __name__ == "__main__":
    sys.exit(main())
