"""Two-player race tests on a real broker: a mosquitto of their own on a free loopback port, and
headless games driven line by line through the automation driver (`--script -`).

The driver's clock is virtual; the broker's is not. The harness steps every game a few frames at
a time and sleeps a little in between, so game time and wall time run side by side."""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
FRAME_STEP = "wait 0.05"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Broker:
    """A private mosquitto on 127.0.0.1 only."""

    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        self.process = None

    def start(self):
        executable = shutil.which("mosquitto") or ("/usr/sbin/mosquitto" if os.path.exists("/usr/sbin/mosquitto") else None)
        if executable is None:
            print("SKIP: mosquitto is not installed (./orvanta setup installs it)")
            sys.exit(SKIP)
        config = os.path.join(self.folder, "mosquitto.conf")
        with open(config, "w") as out:
            out.write(f"listener {self.port} 127.0.0.1\nallow_anonymous true\npersistence false\n"
                      "max_keepalive 60\nlog_dest none\n")
        self.process = subprocess.Popen([executable, "-c", config], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return self
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("mosquitto did not start")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process = None

    @property
    def address(self):
        return f"127.0.0.1:{self.port}"


class Game:
    """One headless game with the desktop services on the broker."""

    def __init__(self, executable, broker, name, folder, seed=1, country="gb", extra=()):
        self.name = name
        self.writable = os.path.join(folder, name)
        os.makedirs(self.writable, exist_ok=True)
        self.errors = open(os.path.join(folder, name + ".stderr"), "w")
        command = [executable, "--headless", "--desktop-services", "--broker", broker.address,
                   "--writable", self.writable, "--seed", str(seed), "--name", name,
                   "--country", country, *extra, "--script", "-"]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True, bufsize=1, env=env)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError(f"{self.name} stopped answering after: {line}")
        return answer.strip()

    def dump(self, what):
        return json.loads(self.send("dump " + what))

    def alive(self):
        return self.process.poll() is None

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=10)

    def quit(self):
        if self.alive():
            try:
                self.send("quit")
            except (RuntimeError, BrokenPipeError):
                pass
            self.process.wait(timeout=20)
        self.errors.close()


def step(games, seconds):
    """Lets `seconds` of wall time pass with every live game stepping along."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for game in games:
            if game.alive():
                game.send(FRAME_STEP)
        time.sleep(0.02)


def until(games, condition, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for game in games:
            if game.alive():
                game.send(FRAME_STEP)
        if condition():
            return time.time()
        time.sleep(0.02)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")


def find_text(tree, text):
    """The world box of the first visible node that shows exactly this text."""
    if tree.get("visible") and tree.get("text") == text:
        return tree["box"]
    for child in tree.get("children", []):
        found = find_text(child, text)
        if found:
            return found
    return None


def tap_text(game, text):
    box = find_text(game.dump("tree"), text)
    if box is None:
        raise AssertionError(f"{game.name}: no visible text {text!r}")
    game.send(f"tap {box[0] + box[2] / 2} {box[1] + box[3] / 2}")


def order(game):
    state = game.dump("game")
    return None if state is None else state.get("m_gameOrder")


def play_state(game):
    return game.dump("control")["m_nowPlayGameKind"]


def to_main_menu(games):
    step(games, 2.8)
    for game in games:
        if play_state(game) != 1:
            raise AssertionError(f"{game.name} is not on the main menu")


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if condition:
            print("ok   ", message)
        else:
            print("FAIL ", message)
            self.failures.append(message)

    def exit_code(self):
        return 1 if self.failures else 0


def workspace():
    return tempfile.mkdtemp(prefix="orvanta-race-")


def images(tree, found=None):
    """Every visible picture: (file, centre x, centre y, opacity)."""
    found = [] if found is None else found
    if tree.get("visible") and tree.get("image"):
        box = tree["box"]
        found.append((tree["image"], box[0] + box[2] / 2, box[1] + box[3] / 2, tree.get("opacity", 255)))
    for child in tree.get("children", []):
        images(child, found)
    return found


def outcome(game):
    """"win", "lose" or "draw" from the large text of the two-player result, or None."""
    texts = [(y, name) for name, _, y, _ in images(game.dump("tree"))
             if name in ("result/result_text_win.webp", "result/result_text_lose.webp", "result/result_text_draw.webp")]
    if not texts:
        return None
    return max(texts)[1].split("_")[-1].split(".")[0]


def has_tag(game, tag, tree=None):
    """A notice with this tag anywhere on the running scene."""
    tree = game.dump("tree") if tree is None else tree
    if tree.get("tag") == tag and tree.get("type") == "NoticeLayer":
        return True
    return any(has_tag(game, tag, child) for child in tree.get("children", []))


ENEMY_LEFT_NOTICE = 212
INVITATION_NOTICE = 959


def quick_match(games, timeout=20):
    for game in games:
        game.send("tap-image menu/mainmenu_btn_multi.webp")
    until(games, lambda: all(order(game) == 2 for game in games), timeout, "both races dealt and playing")


def turn_stock(game, times):
    """Turns the stock over `times` times; the automatic moves take what they can home."""
    for _ in range(times):
        game.send("tap 440 625")
        game.send("wait 0.4")
