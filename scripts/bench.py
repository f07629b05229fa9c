#!/usr/bin/env python3
"""make bench: the cost figures of qa98, each measured several times, and the table of goals.

Runs the benchmarks (build/release/bench/qa98_bench) and the process-level figures of the
optimised reader that make run builds (build/run/qa98): the window's CPU while idle in the menu
and while typing (under Xvfb), the terminal host's CPU while typing (in tmux), the window's
largest resident size, the first menu frame with 150 sets, the headless start-up with 150 sets,
the time qa98pack takes to open a 500 MB HDI and list its sets, the pacing of real to virtual
time over a set, and the time from SIGTERM to the end of the process in the middle of a long
paced wait, per host. Prints min / median / max of each, the
X server's or tmux's share beside the figures that have one, and whether each goal is met.
The peer column is fixed reference data (a general DOS emulator measured once on this kind of
machine); it is printed, never run.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import struct
import tempfile
import termios
import threading
import time
import json
from pathlib import Path

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE_BYTES = os.sysconf("SC_PAGE_SIZE")


# ---- Data -------------------------------------------------------------------------------------

def hiragana(count, first):
    return "".join(chr(0x3041 + (first + index) % 80) for index in range(count))


def full_set_source(title):
    """A set of 150 lines, the most a set holds: eight questions of four rows, answers of 13 or
    14 lines of 30 full-width characters (as bench/headless_bench.cpp builds it)."""
    lines = [f"title:    {title}", "subtitle: ベンチマーク", "note:     No.1", ""]
    answered = 0
    for group in range(8):
        lines.append("[question]")
        lines += [hiragana(30, group + row) for row in range(4)]
        lines.append("[answer]")
        for _ in range(14 if group < 109 % 8 else 13):
            lines.append(hiragana(30, answered))
            answered += 1
        lines.append("")
    return "\n".join(lines) + "\n"


def short_set_source():
    """A set that types out in about fifteen seconds at the default speed, for the pacing."""
    return ("title:    ペース\nsubtitle: 実時間と仮想時間\nnote:     No.1\n\n[question]\n"
            + hiragana(12, 0) + "\n[answer]\n" + hiragana(20, 5) + "\n" + hiragana(20, 9) + "\n")


def make_directory(root, name, source, copies, qa98pack, image):
    directory = root / name
    directory.mkdir()
    source_path = root / f"{name}.qa"
    source_path.write_text(source, encoding="utf-8")
    first = directory / "qatxt.1"
    subprocess.run([qa98pack, "text", str(source_path), "-o", str(first)], check=True,
                   stdout=subprocess.DEVNULL)
    for number in range(2, copies + 1):
        shutil.copyfile(first, directory / f"qatxt.{number}")
    shutil.copyfile(image, directory / "qaimg.dat")
    return directory


def make_large_hdi(root, samples):
    """A 500 MB HDI hard disk (sparse): the PC-98 partition table, one FAT16 partition made
    by mtools, the sample sets in /QA/SETS."""
    heads, track_sectors, sector_bytes = 8, 17, 512
    cylinder_bytes = heads * track_sectors * sector_bytes
    cylinders = 500 * 1024 * 1024 // cylinder_bytes
    disk_bytes = cylinders * cylinder_bytes
    path = root / "large.hdi"
    with open(path, "wb") as image:
        header = bytearray(4096)
        struct.pack_into("<IIIIIIII", header, 0, 0, 0, 4096, disk_bytes, sector_bytes,
                         track_sectors, heads, cylinders)
        table = bytearray(cylinder_bytes)
        struct.pack_into("<BBHBBHBBHBBH16s", table, sector_bytes, 0xA0, 0xA1, 0, 0, 0, 0, 0, 0, 1,
                         0, 0, cylinders - 1, b"MS-DOS 6.20")
        image.write(header + table)
        image.truncate(4096 + disk_bytes)
    partition = f"{path}@@{4096 + cylinder_bytes}"
    sectors = (cylinders - 1) * heads * track_sectors
    subprocess.run(["mformat", "-i", partition, "-T", str(sectors), "-h", str(heads), "-s",
                    str(track_sectors), "::"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["mmd", "-i", partition, "::/QA", "::/QA/SETS"], check=True)
    subprocess.run(["mcopy", "-i", partition, *sorted(str(file) for file in Path(samples).iterdir()),
                    "::/QA/SETS/"], check=True)
    return path


# ---- Processes --------------------------------------------------------------------------------

def cpu_seconds(pid):
    """User and system time of a process (all its threads) so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def max_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        match = re.search(r"VmHWM:\s+(\d+) kB", status.read())
    return int(match.group(1)) / 1024


def cpu_share(pids, seconds):
    """Per process, the percentage of one core used over `seconds` of real time."""
    before = [cpu_seconds(pid) for pid in pids]
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [100 * (cpu_seconds(pid) - was) / elapsed for pid, was in zip(pids, before)]


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XScreen:
    """One pixel of the X server's root window at a time, through libX11."""

    def __init__(self, display):
        import ctypes
        self.ctypes = ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        z_pixmap = 2
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, z_pixmap)
        value = self.x11.XGetPixel(image, 0, 0)
        self.x11.XDestroyImage(image)
        return value

    def close(self):
        self.x11.XCloseDisplay(self.display)


class Xvfb:
    def __init__(self):
        for number in range(90, 200):
            if not Path(f"/tmp/.X11-unix/X{number}").exists() and \
               not Path(f"/tmp/.X{number}-lock").exists():
                break
        self.display = f":{number}"
        self.process = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{number}").exists():
                return
            time.sleep(0.05)
        raise RuntimeError("Xvfb did not start")

    def close(self):
        stop(self.process)


# ---- Figures ----------------------------------------------------------------------------------

class Bench:
    def __init__(self, arguments, root, xvfb):
        self.args = arguments
        self.root = root
        self.xvfb = xvfb
        self.environment = dict(os.environ, DISPLAY=xvfb.display, SDL_AUDIODRIVER="dummy")
        self.environment.pop("WAYLAND_DISPLAY", None)

    def spawn(self, arguments, **extra):
        return subprocess.Popen([self.args.qa98, *arguments], env=self.environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, **extra)

    def window_idle(self):
        reader = self.spawn([f"--dir={self.root / 'typing'}"])
        time.sleep(3)  # start-up, and the audio device closed after its quiet second
        shares = cpu_share([reader.pid, self.xvfb.process.pid], self.args.seconds)
        stop(reader)
        return shares

    def window_typing(self):
        reader = self.spawn([f"--dir={self.root / 'typing'}", "--keys=ret"])
        time.sleep(3)  # start-up, the menu, the opening pause
        shares = cpu_share([reader.pid, self.xvfb.process.pid], self.args.seconds)
        rss = max_rss_mb(reader.pid)
        stop(reader)
        return shares, rss

    def terminal_typing(self):
        # A server of its own each run: one being killed may still hold the last one's socket.
        self.tmux_runs = getattr(self, "tmux_runs", 0) + 1
        server = ["tmux", "-L", f"qa98-bench-{os.getpid()}-{self.tmux_runs}", "-f", "/dev/null"]
        command = f"exec {self.args.qa98} --host=terminal --dir={self.root / 'typing'} --keys=ret"
        subprocess.run([*server, "new-session", "-d", "-x", "80", "-y", "25", command],
                       check=True, env=dict(os.environ, TERM="xterm-256color"))
        try:
            pane = int(subprocess.check_output([*server, "list-panes", "-F", "#{pane_pid}"]))
            tmux = int(subprocess.check_output([*server, "display-message", "-p", "#{pid}"]))
            time.sleep(3)
            return cpu_share([pane, tmux], self.args.seconds)
        finally:
            subprocess.run([*server, "kill-server"], stderr=subprocess.DEVNULL)

    def first_menu_frame(self):
        """From the start of the process to the first frame of the menu in the window: the
        moment the title bar's first pixel shows on the screen, looked at by the X server's
        own picture every half millisecond."""
        screen = XScreen(self.xvfb.display)
        try:
            reader = self.spawn([f"--dir={self.root / 'menu150'}", "--keys=esc"])
            start = time.monotonic()
            shown = None
            while shown is None and time.monotonic() - start < 10:
                # The window is centred on the 1920 × 1080 screen at scale 2: the title bar's
                # white starts at text column 3 of row 1.
                if screen.pixel(960 - 640 + 3 * 16 + 4, 540 - 400 + 4) != 0:
                    shown = time.monotonic() - start
                else:
                    time.sleep(0.0005)
            reader.wait(60)
            return shown * 1000 if shown is not None else float("nan")
        finally:
            screen.close()

    def headless_start(self):
        start = time.monotonic()
        subprocess.run([self.args.qa98, "--host=headless", f"--dir={self.root / 'menu150'}",
                        "--keys=esc"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.monotonic() - start) * 1000

    def large_hdi_list(self):
        """qa98pack list on a 500 MB HDI: open it, read its partition table and FAT, find and
        list its sets, read their data files."""
        start = time.monotonic()
        subprocess.run([self.args.qa98pack, "list", str(self.root / "large.hdi")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return (time.monotonic() - start) * 1000

    def pacing(self, host):
        shots = Path(tempfile.mkdtemp(dir=self.root))
        trace = shots / "trace.txt"
        arguments = [f"--dir={self.root / 'pacing'}", f"--snapshot-dir={shots}",
                     f"--trace={trace}", "--keys=ret,esc,esc"]
        if host == "headless":
            arguments += ["--host=headless", "--speed=1"]
        self.spawn(arguments).wait(300)
        times = {}
        for line in trace.read_text().splitlines():
            seconds, _, event = line.partition(" ")
            if event.startswith("snapshot "):
                times[event.split()[1]] = float(seconds)
        # From the end of the first snapshot (the keys are typed just after its PNG) to the
        # second, written as the set has been typed out.
        real = os.stat(shots / "0002.txt").st_mtime - os.stat(shots / "0001.png").st_mtime
        return real / (times["0002"] - times["0001"])


    def signal_to_exit(self, host):
        """Milliseconds from SIGTERM to the end of the process, sent two seconds into a set typed
        with /W9999: the program is then in the five-second paced wait after a typed byte."""
        arguments = [f"--dir={self.root / 'typing'}", "--keys=ret", "/W9999"]
        if host == "headless":
            process = self.spawn(["--host=headless", "--speed=1", *arguments])
            terminal = None
        elif host == "terminal":
            # A terminal of 80 x 25 of its own, whose output is read away as it comes.
            terminal, follower = os.openpty()
            fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            process = subprocess.Popen([self.args.qa98, "--host=terminal", *arguments],
                                       env=dict(os.environ, TERM="xterm-256color"),
                                       stdin=follower, stdout=follower,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
            os.close(follower)

            def drain():
                try:
                    while os.read(terminal, 65536):
                        pass
                except OSError:
                    pass
            threading.Thread(target=drain, daemon=True).start()
        else:
            process = self.spawn(arguments)
            terminal = None
        try:
            time.sleep(2)
            start = time.monotonic()
            process.send_signal(signal.SIGTERM)
            process.wait(60)
            return (time.monotonic() - start) * 1000
        finally:
            stop(process)
            if terminal is not None:
                os.close(terminal)


def benchmarks(arguments, display):
    output = subprocess.check_output(
        [arguments.bench, f"--benchmark_repetitions={arguments.runs}",
         "--benchmark_format=json", "--benchmark_report_aggregates_only=false"],
        env=dict(os.environ, DISPLAY=display), stderr=subprocess.DEVNULL)
    runs = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        runs.setdefault(entry["run_name"], []).append(entry)
    return runs


# ---- The table --------------------------------------------------------------------------------

def spread(values, unit="", digits=2):
    values = sorted(values)
    return (f"{values[0]:.{digits}f} / {statistics.median(values):.{digits}f} / "
            f"{values[-1]:.{digits}f}{unit}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10.0, help="each CPU measurement")
    parser.add_argument("--qa98", default="build/run/qa98")
    parser.add_argument("--qa98pack", default="build/run/qa98pack")
    parser.add_argument("--image", default="build/run/samples/qaimg.dat")
    parser.add_argument("--bench", default="build/release/bench/qa98_bench",
                        help="the benchmark binary; empty: the process-level figures alone")
    parser.add_argument("--only", default="",
                        help="comma-separated names of the process-level figures to measure "
                             "(as printed while measuring); empty: all of them")
    arguments = parser.parse_args()
    chosen = {name.strip() for name in arguments.only.split(",") if name.strip()}
    arguments.qa98 = str(Path(arguments.qa98).resolve())

    root = Path(tempfile.mkdtemp(prefix="qa98-bench-"))
    xvfb = Xvfb()
    try:
        make_directory(root, "typing", full_set_source("タイプ"), 1, arguments.qa98pack,
                       arguments.image)
        make_directory(root, "menu150", full_set_source("メニュー"), 150, arguments.qa98pack,
                       arguments.image)
        make_directory(root, "pacing", short_set_source(), 1, arguments.qa98pack, arguments.image)
        make_large_hdi(root, Path(arguments.image).parent)
        bench = Bench(arguments, root, xvfb)
        figures = {}

        def measure(name, action):
            if chosen and name not in chosen:
                return
            print(f"measuring {name} ({arguments.runs} runs)", file=sys.stderr)
            figures[name] = [action() for _ in range(arguments.runs)]

        micro = {}
        if arguments.bench:
            print(f"running the benchmarks ({arguments.runs} repetitions)", file=sys.stderr)
            micro = benchmarks(arguments, xvfb.display)
        measure("pacing headless", lambda: bench.pacing("headless"))
        measure("pacing window", lambda: bench.pacing("window"))
        measure("window idle", bench.window_idle)
        measure("window typing", bench.window_typing)
        measure("terminal typing", bench.terminal_typing)
        measure("first frame", bench.first_menu_frame)
        measure("headless start", bench.headless_start)
        measure("large hdi list", bench.large_hdi_list)
        for host in ("headless", "terminal", "window"):
            measure(f"signal to exit {host}", lambda host=host: bench.signal_to_exit(host))
    finally:
        xvfb.close()
        shutil.rmtree(root, ignore_errors=True)

    def first(name):
        return [run[0] for run in figures[name]]

    def second(name):
        return [run[1] for run in figures[name]]

    walk = micro.get("headlessPresentation", [])
    walk_cpu = [entry["cpu_time"] for entry in walk]
    walk_floor = [entry["floor_ms"] for entry in walk]
    walk_ratio = [entry["times_floor"] for entry in walk]

    def pacing_row():
        pacing = figures["pacing headless"] + figures["pacing window"]
        return ("pacing, real / virtual time over a set", "1.000 ± 0.005",
                f"headless {spread(figures['pacing headless'], digits=4)}; "
                f"window {spread(figures['pacing window'], digits=4)}", "", "",
                all(abs(value - 1) <= 0.005 for value in pacing))

    def typing_row():
        typing_cpu = [run[0][0] for run in figures["window typing"]]
        typing_x = [run[0][1] for run in figures["window typing"]]
        return ("window CPU, typing", "< 2 %", spread(typing_cpu, " %"),
                f"X server {spread(typing_x, ' %')}", "7.9 % busy loop",
                statistics.median(typing_cpu) < 2)

    def rss_row():
        typing_rss = [run[1] for run in figures["window typing"]]
        return ("window max RSS", "< 30 MB", spread(typing_rss, " MB", 1), "", "71 MB",
                statistics.median(typing_rss) < 30)

    def signal_row():
        hosts = [host for host in ("headless", "terminal", "window")
                 if f"signal to exit {host}" in figures]
        if not hosts:
            raise KeyError("signal to exit")
        return ("SIGTERM to exit, in a 5 s paced wait (/W9999)", "< 100 ms",
                "; ".join(f"{host} {spread(figures[f'signal to exit {host}'], ' ms', 1)}"
                          for host in hosts), "", "",
                all(statistics.median(figures[f"signal to exit {host}"]) < 100
                    for host in hosts))

    row_makers = [
        pacing_row,
        lambda: ("window CPU, menu idle", "< 0.1 %", spread(first("window idle"), " %"),
                 f"X server {spread(second('window idle'), ' %')}", "5.7 % at its prompt",
                 statistics.median(first("window idle")) < 0.1),
        typing_row,
        lambda: ("terminal host CPU, typing", "< 2 %", spread(first("terminal typing"), " %"),
                 f"tmux {spread(second('terminal typing'), ' %')}", "",
                 statistics.median(first("terminal typing")) < 2),
        rss_row,
        lambda: ("first menu frame in a window, 150 sets", "< 50 ms",
                 spread(figures["first frame"], " ms", 1), "", "0.68 s start and exit",
                 statistics.median(figures["first frame"]) < 50),
        lambda: ("headless start-up, 150 sets", "< 10 ms",
                 spread(figures["headless start"], " ms", 1), "", "",
                 statistics.median(figures["headless start"]) < 10),
        lambda: ("qa98pack list of a 500 MB HDI (open, partition, FAT16, find the sets)",
                 "< 100 ms", spread(figures["large hdi list"], " ms", 1), "", "",
                 statistics.median(figures["large hdi list"]) < 100),
        lambda: ("turbo walk of a 150-line set, CPU", "≤ 1.3 × its busy loops alone",
                 f"{spread(walk_cpu, ' ms', 1)} against {spread(walk_floor, ' ms', 1)} "
                 f"({spread(walk_ratio, ' ×')})" if walk else "not run", "", "",
                 bool(walk) and statistics.median(walk_ratio) <= 1.3),
        signal_row,
    ]
    rows = []
    for make_row in row_makers:
        try:
            rows.append(make_row())
        except KeyError:
            pass  # a figure left out with --only
    print()
    print("| figure | goal | qa98 (min / median / max) | beside it | peer | met |")
    print("|---|---|---|---|---|---|")
    for figure, goal, value, beside, peer, met in rows:
        print(f"| {figure} | {goal} | {value} | {beside} | {peer} | {'yes' if met else 'NO'} |")
    print()
    print("benchmarks (CPU time per iteration, min / median / max):")
    for name, entries in micro.items():
        label = entries[0].get("label", "")
        unit = entries[0]["time_unit"]
        print(f"  {name}: {spread([entry['cpu_time'] for entry in entries], ' ' + unit)}"
              + (f"  [{label}]" if label else ""))


if __name__ == "__main__":
    main()
