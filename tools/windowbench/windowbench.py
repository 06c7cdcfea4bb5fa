#!/usr/bin/env python3
"""Measures the game in a real window against a raw SDL2 program, side by side.

Under a private Xvfb display (the software GL driver), the release build's game runs a scripted
window session driven with xdotool: start-up to the main menu (terms accepted), the level menu,
a segment press into the first maze, the maze at rest, then (on the tall phone) a command dropped
and Go pressed for the caterpillar's walk. quorbit-rawwindow, the raw reference, opens the same
window with the same renderer set-up, loads the same atlases and presents one full-screen picture
at the same frame rate, drawn directly and through a target texture. The ratios of the figures
are printed as a table, with the machine's load before and after.

What is measured:
  CPU share     user + system time of the process (all its threads) over a rest period, as a
                share of one core (/proc/PID/stat)
  memory        resident set (VmRSS) at the end of a rest period
  start-up      exec to the first frame that looks like the settled main menu, and to the first
                frame shown at all (the screen is polled through Xvfb's frame buffer file); the
                update check finds no server, and its alert is answered with Enter
  level entry   the segment press to the first frame that looks like the settled maze
  frame time    the game's own trace lines of the work per presented frame (p99) while the
                caterpillar walks

Usage: tools/windowbench/windowbench.py [--build build/release] [--rest SECONDS]
       (or: make windowbench)
"""
import argparse
import json
import mmap
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREEN_W, SCREEN_H = 2800, 1800  # large enough for every device's window at its own size
MATCH = 0.8  # share of sample points that must match a reference screen
TOLERANCE = 40  # per channel


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class Framebuffer:
    """The Xvfb screen as the XWD file it keeps in -fbdir, read at sample points."""

    def __init__(self, path):
        self.f = open(path, "rb")
        self.m = mmap.mmap(self.f.fileno(), 0, access=mmap.ACCESS_READ)
        h = struct.unpack(">25I", self.m[:100])
        self.header, self.bpl, self.ncolors = h[0], h[12], h[19]
        self.offset = self.header + self.ncolors * 12

    def samples(self, points):
        m, off, bpl = self.m, self.offset, self.bpl
        out = []
        for x, y in points:
            i = off + y * bpl + x * 4
            out.append(m[i:i + 3])
        return out


def grid(x0, y0, w, h, n=24):
    return [(x0 + int((i + 0.5) * w / n), y0 + int((j + 0.5) * h / n)) for j in range(n) for i in range(n)]


def similar(a, b):
    same = 0
    for p, q in zip(a, b):
        if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) <= TOLERANCE:
            same += 1
    return same / max(1, len(a))


def blank(a):
    return all(max(p) < 8 for p in a)


class Recorder(threading.Thread):
    """Polls the window's sample points and keeps (time, samples) of every change."""

    def __init__(self, fb, points):
        super().__init__(daemon=True)
        self.fb, self.points, self.seen, self.stop_ = fb, points, [], False

    def run(self):
        last = None
        while not self.stop_:
            s = self.fb.samples(self.points)
            if s != last:
                self.seen.append((time.monotonic(), s))
                last = s
            time.sleep(0.001)

    def first_like(self, reference, after=0.0):
        for t, s in self.seen:
            if t >= after and similar(s, reference) >= MATCH:
                return t
        return None

    def first_shown(self, after=0.0):
        for t, s in self.seen:
            if t >= after and not blank(s):
                return t
        return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def cpu_share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def window_origin(env, title):
    for _ in range(200):
        ids = xdo(env, "search", "--name", f"^{title}$").split()
        if ids:
            geo = xdo(env, "getwindowgeometry", "--shell", ids[-1])
            v = dict(l.split("=") for l in geo.split() if "=" in l)
            return int(v["X"]), int(v["Y"]), ids[-1]
        time.sleep(0.02)
    raise RuntimeError("no window " + title)


def storage_with_terms_accepted(folder):
    os.makedirs(os.path.join(folder, "sharedobjects"), exist_ok=True)
    record = {"Language": {"text": "us"}, "AcceptLicence": {"int": 1}, "b_firstTimeStarted": {"flag": False},
              "b_resetSettingsVersion": {"int": 4}, "b_resetSettingsVersionNewVariable": {"int": 2},
              "maxLevel": {"int": 1}}
    with open(os.path.join(folder, "sharedobjects", "appinfo.json"), "w") as f:
        json.dump({"format": "quorbit-shared-object", "version": 1, "data": {"obj": {"record": record}}}, f)


def layout(build, device, work):
    """Stage coordinates of what the session presses, from a headless run on the same device."""
    st = os.path.join(work, "layout-storage")
    storage_with_terms_accepted(st)
    d = os.path.join(work, "layout-" + device)
    os.makedirs(d, exist_ok=True)
    script = os.path.join(d, "layout.qs")
    with open(script, "w") as f:
        f.write(f"""frames 1
until-label mommyMenu1 30000
advance 1500
dump-tree {d}/main.txt
tap-name playGame1
until-label levelMenu 10000
advance 8000
dump-tree {d}/levels.txt
tap-name segment1
until-label game 15000
maze-until ready 60000
dump-tree {d}/maze.txt
quit
""")
    subprocess.run([os.path.join(build, "src/quorbit"), "--headless", "--script", script, "--storage", st,
                    "--device", device], check=True, capture_output=True)

    def centre(file, name):
        for line in open(os.path.join(d, file)):
            w = line.split()
            if w and w[0] == name:
                b = [float(v) for v in line.split("bounds=")[1].split()[0].split(",")]
                return b[0] + b[2] / 2, b[1] + b[3] / 2
        raise RuntimeError(f"{name} not in {file}")

    cells, maze = {}, None
    for line in open(os.path.join(d, "maze.txt")):
        w = line.split()
        if len(w) >= 5 and w[0] == "maze-state" and w[1] == "cell":
            cells[(int(w[2]), int(w[3]))] = w[4]
        elif len(w) >= 2 and w[0] == "maze" and w[1] == "tilesMazeController":
            maze = [float(v) for v in line.split("bounds=")[1].split()[0].split(",")]
    cols = max(c for c, _ in cells) + 1
    rows = max(r for _, r in cells) + 1

    def cell(kind):
        (c, r), = [k for k, v in cells.items() if v == kind][:1]
        return maze[0] + (c + 0.5) * maze[2] / cols, maze[1] + (r + 0.5) * maze[3] / rows

    return {"play": centre("main.txt", "playGame1"), "segment": centre("levels.txt", "segment1"),
            "forward": centre("maze.txt", "command_forward"), "gap": cell("gap"), "target": cell("target")}


class Game:
    def __init__(self, build, device, env, storage):
        self.lines = []
        self.t_exec = time.monotonic()
        self.p = subprocess.Popen([os.path.join(build, "src/quorbit"), "--device", device, "--storage", storage,
                                   "--content-server", "http://127.0.0.1:9"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.p.stderr:
            self.lines.append((time.monotonic(), line.rstrip("\n")))

    def line_time(self, text, after=0.0):
        for t, l in list(self.lines):
            if t >= after and text in l:
                return t
        return None

    def wait_line(self, text, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for t, l in list(self.lines):
                if text in l:
                    return t
            time.sleep(0.01)
        raise RuntimeError("no trace line " + text)

    def stop(self):
        self.p.send_signal(signal.SIGTERM)
        try:
            self.p.wait(5)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()


def click(env, x, y):
    xdo(env, "mousemove", "--sync", str(int(x)), str(int(y)), "click", "1")


def drag(env, a, b):
    xdo(env, "mousemove", "--sync", str(int(a[0])), str(int(a[1])), "mousedown", "1")
    for i in range(1, 21):
        x = a[0] + (b[0] - a[0]) * i / 20
        y = a[1] + (b[1] - a[1]) * i / 20
        xdo(env, "mousemove", str(int(x)), str(int(y)))
        time.sleep(0.015)
    xdo(env, "mouseup", "1")


def session(build, device, env, fb, work, rest, walk):
    lay = layout(build, device, work)
    st = os.path.join(work, "storage-" + device)
    shutil.rmtree(st, ignore_errors=True)
    storage_with_terms_accepted(st)
    out = {}
    g = Game(build, device, env, st)
    try:
        x0, y0, wid = window_origin(env, "Quorbit")
        w, h = DEVICES[device]
        at = lambda p: (x0 + p[0], y0 + p[1])
        rec = Recorder(fb, grid(x0, y0, w, h))
        rec.start()
        # The update check finds no server: its alert waits for its button (Enter answers it).
        g.wait_line("shell: system alert", 20)
        xdo(env, "windowfocus", "--sync", wid)
        xdo(env, "key", "Return")
        t_answer = time.monotonic()
        time.sleep(4)  # the main menu's entry
        main_ref = fb.samples(rec.points)
        out["main menu"] = cpu_share(g.p.pid, rest)
        out["exec to first frame"] = (rec.first_shown() or 0) - g.t_exec
        t_main = rec.first_like(main_ref)
        out["exec to main menu"] = (t_main - g.t_exec) if t_main else None
        # The intro logo starts at the trace line naming it; the update check's alert, answered,
        # ends the intro; the main menu follows.
        t_logo = g.line_time("shell: intro logo")
        t_update = g.line_time("content update finished")
        out["exec to logo"] = (t_logo - g.t_exec) if t_logo else None
        out["exec to update result"] = (t_update - g.t_exec) if t_update else None
        out["alert answer to main menu"] = (t_main - t_answer) if t_main else None
        click(env, *at(lay["play"]))
        time.sleep(8)  # the level menu's entry and greeting
        out["level menu"] = cpu_share(g.p.pid, rest)
        t_press = time.monotonic()
        click(env, *at(lay["segment"]))
        time.sleep(8)  # the maze's entry until it waits for the child
        maze_ref = fb.samples(rec.points)
        t_maze = rec.first_like(maze_ref, after=t_press)
        out["press to maze"] = (t_maze - t_press) if t_maze else None
        # The level menu hands the press over once its select sound and voice have played: the
        # screen cover goes up then.
        t_handoff = g.line_time("showScreenShot true", after=t_press)
        out["hand-off to maze"] = (t_maze - t_handoff) if t_maze and t_handoff else None
        out["maze waiting"] = cpu_share(g.p.pid, rest)
        out["memory maze"] = rss_mb(g.p.pid)
        rec.stop_ = True
        if walk:
            drag(env, at(lay["forward"]), at(lay["gap"]))
            time.sleep(1)
            n = len(g.lines)
            g.wait_line("frames presented in", 15)  # a period ends: the next one holds the walk
            while not any("frames presented in" in l for _, l in g.lines[n:]):
                time.sleep(0.05)
            click(env, *at(lay["target"]))
            n = len(g.lines)
            while not any("frames presented in" in l for _, l in g.lines[n:]):
                time.sleep(0.05)
            line = [l for _, l in g.lines[n:] if "frames presented in" in l][0]
            out["walk frames"] = line.split("render: ")[1]
    finally:
        g.stop()
    return out


DEVICES = {"tablet": (1280, 800), "tallphone": (2436, 1125)}


def raw(build, device, env, fps, mode, seconds):
    w, h = DEVICES[device]
    folder = "2x"  # the game's texture folder for both devices (Scaffold_Mobile::folderFor)
    app = os.path.join(build, "appdir/assets/glint/textures")
    p = subprocess.Popen([os.path.join(build, "tools/quorbit-rawwindow"), str(w), str(h), str(fps), str(seconds + 3),
                          mode, f"{app}/game1/{folder}", f"{app}/game2/{folder}"], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    share = cpu_share(p.pid, seconds)
    mem = rss_mb(p.pid)
    p.wait()
    return share, mem


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    ap.add_argument("--rest", type=float, default=10, help="seconds each rest period is measured")
    a = ap.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"windowbench needs {tool}")
    work = tempfile.mkdtemp(prefix="quorbit-windowbench-")
    display = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-fbdir", work,
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy")
    try:
        for _ in range(200):
            if os.path.exists(os.path.join(work, "Xvfb_screen0")):
                break
            time.sleep(0.02)
        time.sleep(0.3)
        fb = Framebuffer(os.path.join(work, "Xvfb_screen0"))
        load_before = load()
        tablet = session(a.build, "tablet", env, fb, work, a.rest, walk=False)
        tall = session(a.build, "tallphone", env, fb, work, a.rest, walk=True)
        direct12, raw_mem = raw(a.build, "tablet", env, 12, "direct", a.rest)
        target12, _ = raw(a.build, "tablet", env, 12, "target", a.rest)
        direct60, _ = raw(a.build, "tablet", env, 60, "direct", a.rest)
        load_after = load()
    finally:
        xvfb.terminate()
        xvfb.wait()
    pct = lambda v: f"{100 * v:.1f} %"
    print(f"load average before {load_before}, after {load_after}")
    print(f"raw reference (tablet 1280x800, 14 atlases): 12 fps direct {pct(direct12)}, through a target "
          f"{pct(target12)}, 60 fps direct {pct(direct60)}; memory {raw_mem:.0f} MB")
    print("| screen (tablet) | game | raw direct | ratio |")
    print("|---|---|---|---|")
    for name, ref in (("main menu", direct12), ("level menu", direct12), ("maze waiting", direct60)):
        print(f"| {name} | {pct(tablet[name])} | {pct(ref)} | {tablet[name] / ref:.2f}x |")
    print(f"| window memory, maze | {tablet['memory maze']:.0f} MB | {raw_mem:.0f} MB | "
          f"{tablet['memory maze'] / raw_mem:.2f}x |")
    ms = lambda v: "-" if v is None else f"{1000 * v:.0f} ms"
    for name, o in (("tablet", tablet), ("tall phone", tall)):
        print(f"{name}: exec to first frame {ms(o['exec to first frame'])}, to the intro logo {ms(o['exec to logo'])}, "
              f"to the update result {ms(o['exec to update result'])}, to the main menu {ms(o['exec to main menu'])} "
              f"(the alert's answer to the main menu {ms(o['alert answer to main menu'])}); segment press to the "
              f"maze {ms(o['press to maze'])} (the level menu's hand-off to the maze {ms(o['hand-off to maze'])})")
    print(f"tall phone (2436x1125): maze waiting {pct(tall['maze waiting'])}, memory {tall['memory maze']:.0f} MB; "
          f"walk: {tall.get('walk frames', '-')}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
