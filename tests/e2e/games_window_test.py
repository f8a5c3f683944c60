#!/usr/bin/python3
"""FreeCell and Spider in the real window under Xvfb: the seeded deal is drawn where the headless
driver's dump of the same game puts each card, and a card dragged with the mouse lands where the
same drag lands it in the headless run.

usage: games_window_test.py ORVANTA_BINARY ASSETS_DIR

Exit code 77 (skipped) only when Xvfb cannot start.
"""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test as w  # noqa: E402  (the shared helpers of the first window test)
import desktop_test as d  # noqa: E402

SEED = "3"
CLASSIC = "menu/submenu_btn_classic.webp"
FREE_CELL_TEXT = "game/game_text_free.webp"
# Scaled cards sample off the pixel grid; a card one place off costs far more than this.
TOLERANCE = 24
DRAG_STEPS = 12


def card_image(card):
    return "card/card_%d_%d.webp" % (card["suit"], card["number"])


def nodes(tree):
    return d.walk(tree, [])


def box_at(tree, image, centre):
    """The box of the visible node showing `image` whose centre is `centre` (design points)."""
    for node in nodes(tree):
        if node.get("image") != image or not node.get("visible", True):
            continue
        x, y, width, height = node["box"]
        if abs(x + width / 2 - centre[0]) < 1 and abs(y + height / 2 - centre[1]) < 1:
            return node["box"]
    raise w.Failure("the headless tree shows no %s at %.1f,%.1f" % (image, centre[0], centre[1]))


# --- what each game shows and the move it makes -------------------------------------------------

def freecell_shown(game):
    """Every card not covered by another: the last of each column and those in the cells."""
    shown = []
    for column in game["columns"]:
        if column:
            last = max(column, key=lambda card: card["row"])
            shown.append((card_image(last), (last["x"], last["y"])))
    for card in game["freeCells"] + game["homeCells"]:
        if card and card["suit"] >= 0:
            shown.append((card_image(card), (card["x"], card["y"])))
    return shown


def freecell_move(game, tree):
    """Column 0's last card into the first free cell."""
    last = max(game["columns"][0], key=lambda card: card["row"])
    for node in nodes(tree):
        texts = [child for child in node.get("children", []) if child.get("image") == FREE_CELL_TEXT]
        if texts:
            x, y, width, height = node["box"]
            return (last["x"], last["y"]), (x + width / 2, y + height / 2)
    raise w.Failure("FreeCell shows no free cell")


def spider_shown(game):
    shown = []
    for column in game["field"]:
        if column:
            last = column[-1]
            if not last["face"]:
                raise w.Failure("a Spider column ends face down after the deal")
            shown.append((card_image(last), tuple(last["at"])))
    return shown


def spider_move(game, tree):
    """A last card onto the last card of another column that is one higher."""
    lasts = [column[-1] for column in game["field"] if column]
    for moving in lasts:
        for target in lasts:
            if target is not moving and target["number"] == moving["number"] + 1:
                return tuple(moving["at"]), tuple(target["at"])
    raise w.Failure("the seeded Spider deal has no last card to put on another; choose another seed")


GAMES = [
    {"name": "FreeCell", "menu": "menu/mainmenu_btn_freecell.webp", "level": None, "shown": freecell_shown,
     "move": freecell_move},
    # Level 1 (one suit) is the top button of the level choice.
    {"name": "Spider", "menu": "menu/mainmenu_btn_spider.webp", "level": (240, 440), "shown": spider_shown,
     "move": spider_move},
]


# --- the headless run ---------------------------------------------------------------------------

def headless(binary, writable, card_game, drag=None):
    """Trees of the main menu and the sub-menu, then the game's dump and tree after the deal, and
    after `drag` when one is given."""
    script = "wait 3\ndump tree\ntap-image %s\nwait 1\ndump tree\ntap-image %s\nwait 1\n" % (card_game["menu"], CLASSIC)
    if card_game["level"]:
        script += "tap %g %g\n" % card_game["level"]
    script += "wait 6\ndump game\ndump tree\n"
    if drag:
        (x1, y1), (x2, y2) = drag
        script += "drag %g %g %g %g %d\nwait 3\ndump game\ndump tree\n" % (x1, y1, x2, y2, DRAG_STEPS)
    script += "quit\n"
    shutil.rmtree(writable, ignore_errors=True)
    result = subprocess.run([binary, "--headless", "--writable", writable, "--lang", "0", "--seed", SEED, "--script",
                             "-"], input=script.encode(), capture_output=True, timeout=120)
    if result.returncode != 0:
        raise w.Failure("the headless driver failed: " + result.stderr.decode(errors="replace"))
    dumps = [json.loads(line) for line in result.stdout.decode().splitlines() if line.startswith("{")]
    if len(dumps) != (6 if drag else 4):
        raise w.Failure("%s: the headless run gave %d dumps" % (card_game["name"], len(dumps)))
    return dumps


def first_box(tree, image):
    boxes = w.find_boxes(tree, image, [])
    if not boxes:
        raise w.Failure("the layout shows no %s" % image)
    return boxes[0]


# --- the window ---------------------------------------------------------------------------------

class GameWindow(d.Game):
    def point(self, design):
        """A design point as a point inside the window."""
        self.window.refresh()
        left, top, _, _ = self.window.to_screen([design[0], design[1], 0, 0])
        return left - self.window.left, top - self.window.top

    def click_at(self, design):
        x, y = self.point(design)
        self.xdotool("mousemove", "--window", self.window.id, str(x), str(y), "click", "1")

    def drag(self, start, end):
        x1, y1 = self.point(start)
        x2, y2 = self.point(end)
        self.xdotool("mousemove", "--window", self.window.id, str(x1), str(y1), "mousedown", "1")
        for step in range(1, DRAG_STEPS + 1):
            time.sleep(0.02)
            x = x1 + (x2 - x1) * step / DRAG_STEPS
            y = y1 + (y2 - y1) * step / DRAG_STEPS
            self.xdotool("mousemove", "--window", self.window.id, str(round(x)), str(round(y)))
        self.xdotool("mouseup", "1")


def expect_drawn(game, assets, tree, shown, what):
    for image, centre in shown:
        w.wait_for_picture(game.window, box_at(tree, image, centre), os.path.join(assets, image), 5,
                           "%s: %s" % (what, image), tolerance=TOLERANCE)


def check_game(binary, assets, display, writable, card_game):
    menu, submenu, dealt, dealt_tree = headless(binary, os.path.join(writable, "headless"), card_game)
    drag = card_game["move"](dealt, dealt_tree)
    after = headless(binary, os.path.join(writable, "headless"), card_game, drag)
    if after[2] != dealt:
        raise w.Failure("%s: the same seed dealt another game" % card_game["name"])
    moved, moved_tree = after[4], after[5]
    if moved["m_nMove"] != 1:
        raise w.Failure("%s: the headless drag made %d moves, expected 1" % (card_game["name"], moved["m_nMove"]))

    game = GameWindow(binary, display, os.path.join(writable, "window"))
    try:
        w.wait_for_picture(game.window, first_box(menu, w.MENU_TITLE), os.path.join(assets, w.MENU_TITLE), 15,
                           "the main-menu title", tolerance=TOLERANCE)
        game.click(first_box(menu, card_game["menu"]))
        time.sleep(1.0)
        game.click(first_box(submenu, CLASSIC))
        time.sleep(1.0)
        if card_game["level"]:
            game.click_at(card_game["level"])
        time.sleep(4.0)  # the deal
        expect_drawn(game, assets, dealt_tree, card_game["shown"](dealt), card_game["name"] + " dealt")
        game.drag(*drag)
        time.sleep(2.0)
        expect_drawn(game, assets, moved_tree, card_game["shown"](moved), card_game["name"] + " after the drag")
        print("ok: %s: the deal and a card dragged by the mouse drawn where the dump puts them" % card_game["name"])
        game.finish("close")
    finally:
        game.kill()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary, assets = sys.argv[1], sys.argv[2]

    def checks(display, writable):
        for card_game in GAMES:
            check_game(binary, assets, display, os.path.join(writable, card_game["name"]), card_game)
    return w.run_on_xvfb("orvanta-e2e-games-", checks)


if __name__ == "__main__":
    sys.exit(main())
