#!/usr/bin/env python3
"""Kill campaign for the classic Klondike saves (not part of the normal test run).

Plays classic Klondike through the headless driver and kills it with SIGKILL at a random moment
of scripted play, again and again. After every kill it starts the game again in the same folder,
continues the saved game, checks that the deck is whole, and undoes every step, checking the deck
after each and the table against the deal at the end. Prints the figures as one JSON line.

usage: tools/kill_campaign.py [--kills N] [--workers N] [--orvanta PATH] [--seed N]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAVE = "SaveKind_NowClassicMode_Solitaire.plist"
UNDO = "SaveUndo_Solitaire.plist"


class Driver:
    """One game process, driven line by line."""

    def __init__(self, orvanta, folder, seed):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        self.process = subprocess.Popen(
            [orvanta, "--headless", "--writable", folder, "--seed", str(seed), "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the game ended on: " + command)
        return line.strip()

    def try_ask(self, command):
        try:
            return self.ask(command)
        except (RuntimeError, BrokenPipeError):
            return None

    def kill(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def close(self):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.kill()


def cards_of(game):
    cards = []
    for pile, numbers in enumerate(game["home"]):
        cards += [(pile, number) for number in numbers]
    for column in game["field"]:
        cards += [(card["suit"], card["number"]) for card in column]
    cards += [tuple(card) for card in game["stock"] + game["waste"]]
    return cards


def deck_whole(game):
    cards = cards_of(game)
    return len(cards) == 52 and len(set(cards)) == 52 and all(0 <= s < 4 and 0 <= n < 13 for s, n in cards)


def table_of(game, faces=True):
    field = [[(c["suit"], c["number"]) + ((c["face"],) if faces else ()) for c in column] for column in game["field"]]
    return {"home": game["home"], "field": field, "stock": game["stock"], "waste": game["waste"]}


def holds_keys(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return "<key>" in text.read()
    except OSError:
        return False


def play_script(rng, length):
    """Taps a plain player makes on the table, with undos and idle seconds between them."""
    columns = [240 + (c - 3) * 65 for c in range(7)]
    lines = []
    for _ in range(length):
        roll = rng.random()
        if roll < 0.25:
            lines.append("tap 440 625")
        elif roll < 0.40:
            lines.append("tap 369 625")
        elif roll < 0.75:
            lines.append("tap %d %d" % (rng.choice(columns), rng.randint(200, 528)))
        elif roll < 0.85:
            lines.append("tap 432 30")  # the undo button
        lines.append("wait %.2f" % rng.choice([0.05, 0.1, 0.3, 0.6, 1.0, 1.5]))
    return lines


class Campaign:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.figures = {
            "kills": 0, "restarts": 0, "continued": 0, "broken_decks": 0, "games_lost": 0,
            "undo_kept": 0, "undo_dropped": 0, "undo_steps": 0, "undo_not_at_deal": 0, "faces_not_at_deal": 0,
            "stale_temporaries_after_start": 0, "files_kept_aside": 0, "new_games": 0,
        }
        self.notes = []

    def count(self, key, amount=1):
        with self.lock:
            self.figures[key] += amount

    def note(self, text):
        with self.lock:
            if len(self.notes) < 40:
                self.notes.append(text)

    def kills_left(self):
        with self.lock:
            if self.figures["kills"] >= self.args.kills:
                return False
            self.figures["kills"] += 1
            return True

    def open_classic(self, driver):
        driver.ask("wait 2.5")
        for _ in range(6):
            tree = driver.ask("dump tree")
            if "menu/submenu_btn_classic.webp" in tree:
                driver.ask("tap-image menu/submenu_btn_classic.webp")
                driver.ask("wait 1")
                break
            # The review request comes up on the main menu once, after a few starts.
            if "global/global_btn_close.webp" in tree:
                driver.ask("tap-image global/global_btn_close.webp")
            elif "menu/mainmenu_btn_solitaire.webp" in tree:
                driver.ask("tap-image menu/mainmenu_btn_solitaire.webp")
            driver.ask("wait 1")
        else:
            raise RuntimeError("the Klondike classic button never showed")
        offered = "global/global_btn_smallno.webp" in driver.ask("dump tree")
        if offered:
            driver.ask("tap-image global/global_btn_smallno.webp")
        for _ in range(40):
            driver.ask("wait 0.5")
            game = json.loads(driver.ask("dump game"))
            if game and game["m_gameOrder"] == 2 and not game["moving"]:
                return offered, game
        return offered, json.loads(driver.ask("dump game"))

    def undo_to_the_deal(self, driver, game, deal, label):
        steps = 0
        while game["undo"] and steps < 400:
            if driver.ask("tap 432 30") != "ok":  # the undo button
                break
            driver.ask("wait 0.5")
            game = json.loads(driver.ask("dump game"))
            steps += 1
            if not deck_whole(game):
                self.count("broken_decks")
                self.note(label + ": deck broken after undo %d" % steps)
                return game
        self.count("undo_steps", steps)
        if deal is not None:
            if table_of(game, faces=False) != table_of(deal, faces=False):
                self.count("undo_not_at_deal")
                self.note(label + ": undo ended away from the deal (%d entries left, phase %d, after %d undos)"
                          % (len(game["undo"]), game["m_gameOrder"], steps))
            elif table_of(game) != table_of(deal):
                self.count("faces_not_at_deal")
        return game

    def run_worker(self, worker):
        rng = random.Random(self.args.seed * 1000 + worker)
        folder = tempfile.mkdtemp(prefix="orvanta-kills-%d-" % worker)
        game_number = 0
        deal = None
        deal_reachable = False
        try:
            while self.kills_left():
                had_save = holds_keys(os.path.join(folder, SAVE))
                had_undo = holds_keys(os.path.join(folder, UNDO))
                driver = Driver(self.args.orvanta, folder, rng.randrange(1 << 31))
                label = "worker %d game %d" % (worker, game_number)
                try:
                    offered, game = self.open_classic(driver)
                    self.count("restarts")
                    names = os.listdir(folder)
                    stale = [n for n in names if ".tmp" in n]
                    aside = [n for n in names if ".bad" in n]
                    self.count("stale_temporaries_after_start", len(stale))
                    if aside:
                        self.count("files_kept_aside", len(aside))
                        self.note(label + ": kept aside " + ",".join(aside))
                        for name in aside:
                            os.remove(os.path.join(folder, name))
                    if had_save and not offered:
                        self.count("games_lost")
                        self.note(label + ": a saved game was not offered")
                    if not game or not deck_whole(game):
                        self.count("broken_decks")
                        self.note(label + ": deck not whole on continue")
                    elif offered:
                        self.count("continued")
                        if game["undo"]:
                            self.count("undo_kept")
                            # A stack kept through every continue leads back to the deal.
                            game = self.undo_to_the_deal(driver, game, deal if deal_reachable else None, label)
                        else:
                            if had_undo:
                                self.count("undo_dropped")
                            # A table continued without its stack starts a new history.
                            deal_reachable = deal_reachable and table_of(game, False) == table_of(deal, False)
                    else:
                        self.count("new_games")
                        game_number += 1
                        deal = game
                        deal_reachable = True
                    # Scripted play, killed at a random moment of it.
                    lines = play_script(rng, 160)
                    driver.process.stdin.write("\n".join(lines) + "\n")
                    driver.process.stdin.flush()
                    threading.Thread(target=driver.process.stdout.read, daemon=True).start()
                    time.sleep(rng.uniform(0.0, self.args.play_seconds))
                except (RuntimeError, BrokenPipeError, json.JSONDecodeError) as error:
                    self.note(label + ": driver stopped: %s" % error)
                finally:
                    driver.kill()
                    driver.close()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def run(self):
        workers = [threading.Thread(target=self.run_worker, args=(w,)) for w in range(self.args.workers)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        return self.figures, self.notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--play-seconds", type=float, default=0.2,
                        help="wall-clock seconds of scripted play within which the kill falls")
    parser.add_argument("--orvanta", default=os.path.join(ROOT, "build", "release", "orvanta"))
    args = parser.parse_args()
    if not os.access(args.orvanta, os.X_OK):
        print("kill_campaign: no game at " + args.orvanta, file=sys.stderr)
        return 2
    figures, notes = Campaign(args).run()
    print(json.dumps(figures))
    for text in notes:
        print("  " + text, file=sys.stderr)
    return 0 if figures["broken_decks"] == 0 and figures["games_lost"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
