#!/usr/bin/python3
"""The game next to two solitaire peers (Aisleriot's `sol`, KPatience's `kpat`) under Xvfb.

usage: side_by_side.py [--rounds N] [--game LABEL=BINARY ...] [--peers sol,kpat]

Each round runs every program once, the order turned by one each round, each on its own X
screen, session bus and fresh HOME. Every run follows the same script:

  launch       time and CPU to the first drawn frame (the first X damage that shows more than
               one colour), RSS at 3 s
  still screen 5 s doing nothing: CPU, and the frames drawn (damage events on the screen)
  deal         open a Klondike deal, then 12 turns of the stock, in a fixed 12 s window: CPU
  still table  5 s doing nothing: CPU and frames; then the peak RSS

CPU is the scheduler's own count over every thread of the process (/proc/PID/task/*/schedstat;
utime + stime of /proc/PID/stat for a window in which a thread ended),
memory is VmRSS and VmHWM from /proc/PID/status. The table shows min / median / max over the
rounds and, per metric, the median ratio of each game build to each peer.
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
XWATCH = os.path.join(HERE, ".build", "xwatch")
SCREEN = "1280x1024x24"

STILL_SECONDS = 5
DEAL_WINDOW = 12.0
STOCK_TURNS = 12
TURN_GAP = 0.6

# Where each program is clicked, in window pixels at its opening size. The game opens 480 x 800
# on this screen: design points with y turned down.
GAME_SOLITAIRE = (85, 384)
GAME_CLASSIC = (240, 417)
GAME_STOCK = (440, 175)
SOL_STOCK = (57, 148)
KPAT_KLONDIKE = (340, 445)
KPAT_STOCK = (70, 158)

METRICS = [
    ("first_frame_ms", "wall time to first drawn frame (ms)"),
    ("first_frame_cpu_ms", "CPU to first frame (ms)"),
    ("rss_3s_mib", "RSS at 3 s (MiB)"),
    ("peak_rss_mib", "peak RSS (MiB)"),
    ("still_menu_cpu_ms", "CPU over 5 s on the still first screen (ms)"),
    ("still_menu_frames", "frames drawn in those 5 s"),
    ("deal_cpu_ms", "CPU for a deal and 12 stock turns (ms)"),
    ("still_table_cpu_ms", "CPU over 5 s on a still dealt table (ms)"),
    ("still_table_frames", "frames drawn in those 5 s"),
]


class Failure(Exception):
    pass


class CpuClock:
    """CPU of a process from a start: the scheduler's nanosecond count summed over its threads,
    or, when a thread ended meanwhile (its count leaves the sum), the kernel's utime + stime,
    which keeps ended threads but ticks in hundredths of a second."""

    def __init__(self, pid):
        self.pid = pid
        self.threads, self.fine, self.coarse = self.read()

    def read(self):
        threads, fine = {}, 0
        try:
            for task in os.listdir("/proc/%d/task" % self.pid):
                try:
                    with open("/proc/%d/task/%s/schedstat" % (self.pid, task)) as stat:
                        threads[task] = int(stat.read().split()[0])
                except (OSError, ValueError, IndexError):
                    pass
            with open("/proc/%d/stat" % self.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            raise Failure("process %d is gone" % self.pid)
        fine = sum(threads.values())
        coarse = (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")
        return set(threads), fine / 1e6, coarse

    def elapsed_ms(self):
        threads, fine, coarse = self.read()
        if self.threads <= threads:
            return fine - self.fine
        return coarse - self.coarse


def status_mib(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    raise Failure("no %s for %d" % (field, pid))


def start_xvfb():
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
        raise Failure("Xvfb did not start")
    return server, ":" + number.decode().strip()


def start_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    if not address:
        bus.kill()
        raise Failure("no session bus")
    return bus, address


def fresh_env(home, display):
    env = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "DBUS_", "SDL_"))}
    env.update({"HOME": home, "DISPLAY": display, "LANG": "C.UTF-8", "XDG_CONFIG_HOME": home + "/.config",
                "XDG_DATA_HOME": home + "/.local/share", "XDG_CACHE_HOME": home + "/.cache",
                "XDG_RUNTIME_DIR": home + "/run"})
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    return env


def xdotool(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True, capture_output=True, timeout=30)


def window_of(env, pid, deadline):
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                               capture_output=True, timeout=30)
        ids = [line for line in found.stdout.decode().split() if line]
        for window in ids:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                      capture_output=True, timeout=30).stdout.decode()
            values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
            if int(values.get("WIDTH", 0)) > 100:
                return window
        time.sleep(0.1)
    raise Failure("no window for %d" % pid)


def click(env, window, point):
    xdotool(env, "mousemove", "--window", window, point[0], point[1], "click", "1")


def frames_while(env, seconds):
    """Damage events anywhere on the screen while sleeping for the given time."""
    watch = subprocess.Popen([XWATCH, "count", "root", str(seconds)], env=env, stdout=subprocess.PIPE)
    output, _ = watch.communicate(timeout=seconds + 30)
    return int(output)


class Program:
    def __init__(self, label, command, deal, stock):
        self.label, self.command, self.deal, self.stock = label, command, deal, stock


def game_program(label, binary):
    def deal(env, window):
        click(env, window, GAME_SOLITAIRE)
        time.sleep(1.0)
        click(env, window, GAME_CLASSIC)

    return Program(label, [binary], deal, GAME_STOCK)


def sol_deal(env, window):
    time.sleep(1.0)
    xdotool(env, "key", "--window", window, "ctrl+n")


def kpat_deal(env, window):
    time.sleep(1.0)
    click(env, window, KPAT_KLONDIKE)


PEERS = {
    "sol": lambda: Program("Aisleriot", [shutil.which("sol") or "/usr/games/sol"], sol_deal, SOL_STOCK),
    "kpat": lambda: Program("KPatience", [shutil.which("kpat") or "/usr/games/kpat"], kpat_deal, KPAT_STOCK),
}


def run_once(program):
    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="side-by-side-")
    bus = None
    pid = None
    try:
        env = fresh_env(home, display)
        bus, address = start_bus(env)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        started = time.monotonic()
        launch = subprocess.run([XWATCH, "launch", "20", *program.command], env=env, capture_output=True,
                                timeout=60, cwd=home)
        result = json.loads(launch.stdout.decode().strip().splitlines()[-1])
        pid = result["pid"]
        if result["first_frame_ms"] is None:
            raise Failure("%s drew nothing in 20 s" % program.label)
        sample = {"first_frame_ms": result["first_frame_ms"], "first_frame_cpu_ms": result["cpu_ms"]}
        window = window_of(env, pid, started + 20)

        time.sleep(max(0.0, started + 3 - time.monotonic()))
        sample["rss_3s_mib"] = status_mib(pid, "VmRSS")

        time.sleep(max(0.0, started + 4 - time.monotonic()))
        clock = CpuClock(pid)
        sample["still_menu_frames"] = frames_while(env, STILL_SECONDS)
        sample["still_menu_cpu_ms"] = clock.elapsed_ms()

        deal_started = time.monotonic()
        clock = CpuClock(pid)
        program.deal(env, window)
        time.sleep(max(0.0, deal_started + 4 - time.monotonic()))
        for _ in range(STOCK_TURNS):
            click(env, window, program.stock)
            time.sleep(TURN_GAP)
        time.sleep(max(0.0, deal_started + DEAL_WINDOW - time.monotonic()))
        sample["deal_cpu_ms"] = clock.elapsed_ms()

        time.sleep(1.0)
        clock = CpuClock(pid)
        sample["still_table_frames"] = frames_while(env, STILL_SECONDS)
        sample["still_table_cpu_ms"] = clock.elapsed_ms()
        sample["peak_rss_mib"] = status_mib(pid, "VmHWM")
        return sample
    finally:
        if pid is not None:
            try:
                os.kill(pid, signal.SIGTERM)
                for _ in range(50):
                    os.kill(pid, 0)
                    time.sleep(0.1)
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if bus is not None:
            bus.terminate()
            bus.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


def summary(values):
    if not values:
        return "-"
    return "%s / %s / %s" % tuple(number(v) for v in (min(values), statistics.median(values), max(values)))


def number(value):
    return "%.0f" % value if abs(value) >= 10 else "%.1f" % value


def ratio(game, peer):
    if not game or not peer:
        return "-"
    g, p = statistics.median(game), statistics.median(peer)
    if p == 0:
        return "0 = 0" if g == 0 else "n/a (peer 0)"
    return "%.2f" % (g / p)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--game", action="append", default=[],
                        help="LABEL=BINARY, repeatable (default: Orvanta=build/release/orvanta)")
    parser.add_argument("--peers", default="sol,kpat")
    parser.add_argument("--json", help="also write every sample to this file")
    args = parser.parse_args()
    if not os.path.exists(XWATCH):
        print("run %s first" % os.path.join(HERE, "setup.sh"))
        return 2
    games = args.game or ["Orvanta=" + os.path.join(ROOT, "build", "release", "orvanta")]
    programs = []
    for entry in games:
        label, _, binary = entry.partition("=")
        if not binary:
            print("--game takes LABEL=BINARY")
            return 2
        programs.append(game_program(label, os.path.abspath(binary)))
    game_count = len(programs)
    for peer in filter(None, args.peers.split(",")):
        if peer not in PEERS:
            print("unknown peer %s (sol, kpat)" % peer)
            return 2
        programs.append(PEERS[peer]())

    samples = {program.label: [] for program in programs}
    for round_index in range(args.rounds):
        order = programs[round_index % len(programs):] + programs[:round_index % len(programs)]
        for program in order:
            try:
                sample = run_once(program)
                samples[program.label].append(sample)
                print("round %d %s: %s" % (round_index + 1, program.label, json.dumps(sample)), flush=True)
            except (Failure, subprocess.SubprocessError, OSError, ValueError) as failure:
                print("round %d %s failed: %s" % (round_index + 1, program.label, failure), flush=True)
    if args.json:
        with open(args.json, "w") as out:
            json.dump(samples, out, indent=1)

    labels = [program.label for program in programs]
    ratio_columns = [(g.label, p.label) for g in programs[:game_count] for p in programs[game_count:]]
    header = ["metric (min / median / max, %d rounds)" % args.rounds] + labels
    header += ["%s / %s" % pair for pair in ratio_columns]
    rows = []
    for key, title in METRICS:
        column = {label: [s[key] for s in samples[label] if key in s] for label in labels}
        rows.append([title] + [summary(column[label]) for label in labels]
                    + [ratio(column[g], column[p]) for g, p in ratio_columns])
    print()
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
