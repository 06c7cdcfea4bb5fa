#!/usr/bin/env python3
"""Windowed runs of the program on a virtual X server (Xvfb), driven with xdotool.

Each run starts the program in a real window (no sound device, no content server) and reads its
trace from stderr as it comes. A run ends with a signal (or the window's close button) in a given state, and the program must
end by itself within a second, through its ordinary exit (the trace's last line is
"quorbit: exit", as after the back key), with status 0:

  alert  the "Internet Unreachable" alert of every offline start is drawn in the window, its
         button where the layout puts it (read from the X server's frame buffer; the window is
         written to WORKDIR/alert-DEVICE.png), at tablet, phone and tall-phone size
         (SIGTERM, SIGINT, the window's close button)
  game   phone: the alert answered with Enter, Play, a level chosen, the maze game playing
         (SIGTERM); on the way its new command's help movie, with no sound device, plays to
         its last frame and stays open as long as its voice

Every wait is bounded: on the trace (select with a deadline) and on the process (wait with a
timeout); nothing sleeps.

usage: window_runs.py QUORBIT WORKDIR SEED_STORAGE
"""
import ctypes
import ctypes.util
import os
import re
import selectors
import shutil
import signal
import subprocess
import sys
import struct
import time
import zlib

QUORBIT, WORK, SEED = sys.argv[1], sys.argv[2], sys.argv[3]
START_SECONDS = 120  # start-up of the sanitizer build on a loaded machine
EXIT_SECONDS = 1.0
# Phone profile (480 x 320) window coordinates of the main menu's Play and level 2's segment.
PLAY = (240, 171)
LEVEL_TWO = (152, 233)
DEVICES = {"tablet": (1280, 800), "phone": (480, 320), "tallphone": (2436, 1125)}
# A point on the face of a one-button alert's button (design units of the 480 x 320 screen, from
# the screen's centre), beside its caption, and the face's colour.
BUTTON_FACE = (-34, 18)
BUTTON_GREEN = (0x66, 0xbb, 0x6a)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


FRAME_BUFFER = os.path.join(WORK, "fb")


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def press_close_button(display, window):
    """What a window manager sends when the window's close button is pressed: the client message
    WM_PROTOCOLS / WM_DELETE_WINDOW."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        fail("cannot open the display " + display)
    e = XEvent()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = window
    e.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    e.xclient.format = 32
    e.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(dpy, window, 0, 0, ctypes.byref(e))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


class Screen:
    """The X server's frame buffer (an XWD image that Xvfb keeps in a file)."""

    def __init__(self):
        with open(os.path.join(FRAME_BUFFER, "Xvfb_screen0"), "rb") as f:
            self.data = f.read()
        h = struct.unpack(">25I", self.data[:100])
        self.width, self.height, self.bytes_per_line = h[4], h[5], h[12]
        self.start = h[0] + h[19] * 12

    def pixel(self, x, y):
        o = self.start + y * self.bytes_per_line + x * 4
        b, g, r = self.data[o], self.data[o + 1], self.data[o + 2]
        return r, g, b

    def save_png(self, path, left, top, width, height):
        rows = b"".join(b"\x00" + bytes(c for x in range(left, left + width) for c in self.pixel(x, y))
                        for y in range(top, top + height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def start_x():
    """Starts Xvfb on a free display; returns the process and the display name."""
    read_end, write_end = os.pipe()
    os.makedirs(FRAME_BUFFER)
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1280x24", "-fbdir",
                             FRAME_BUFFER, "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    sel = selectors.DefaultSelector()
    sel.register(read_end, selectors.EVENT_READ)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        if not sel.select(max(0, deadline - time.monotonic())):
            fail("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb ended at once")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


class Run:
    def __init__(self, name, display, device="phone", seed_storage=None):
        self.name = name
        self.device = device
        self.display = display
        storage = os.path.join(WORK, name, "storage")
        shutil.rmtree(os.path.join(WORK, name), ignore_errors=True)
        if seed_storage:
            shutil.copytree(seed_storage, storage)
        else:
            os.makedirs(storage)
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="nosuch",
                   # the X and GL libraries keep memory to the end; that is not ours to report
                   ASAN_OPTIONS="detect_leaks=0")
        self.proc = subprocess.Popen([QUORBIT, "--device", device, "--storage", storage, "--content-server",
                                      "http://127.0.0.1:9"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     env=env)
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.proc.stderr, selectors.EVENT_READ)
        self.buffer = b""
        self.lines = []
        self.window = None

    def read_for(self, seconds):
        """Takes in what the program writes for up to `seconds`; False at the end of its output."""
        if not self.sel.select(seconds):
            return True
        chunk = os.read(self.proc.stderr.fileno(), 65536)
        if not chunk:
            return False
        self.buffer += chunk
        *complete, self.buffer = self.buffer.split(b"\n")
        self.lines += [l.decode("utf-8", "replace") for l in complete]
        return True

    def wait_for(self, pattern, seconds=START_SECONDS, nudge=None):
        """The first trace line from now on matching `pattern`; `nudge` runs whenever a second
        passes with nothing new (a tap that the screen was not ready for yet)."""
        seen = len(self.lines)
        deadline = time.monotonic() + seconds
        while True:
            for line in self.lines[seen:]:
                if re.search(pattern, line):
                    return line
            seen = len(self.lines)
            left = deadline - time.monotonic()
            if left <= 0:
                self.stop()
                fail("%s: no trace line like %r; the trace ends with:\n%s" % (self.name, pattern,
                                                                                "\n".join(self.lines[-15:])))
            before = len(self.lines)
            if not self.read_for(min(1.0, left)):
                fail("%s: the program ended before %r (status %s)" % (self.name, pattern, self.proc.wait()))
            if nudge and len(self.lines) == before:
                nudge()

    def xdotool(self, *args):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=10).stdout

    def find_window(self):
        if not self.window:
            ids = self.xdotool("search", "--name", "^Quorbit$").split()
            if not ids:
                fail("%s: no window named Quorbit" % self.name)
            self.window = ids[0]
            self.xdotool("windowfocus", self.window)
        return self.window

    def tap(self, x, y):
        self.xdotool("mousemove", "--window", self.find_window(), str(x), str(y), "click", "1")

    def key(self, name):
        self.find_window()
        self.xdotool("key", name)

    def window_box(self):
        """Where the window is on the screen, and its size (a window larger than the screen is
        made smaller, the stage letterboxed in it)."""
        geometry = self.xdotool("getwindowgeometry", self.find_window())
        x, y = re.search(r"Position: (-?\d+),(-?\d+)", geometry).groups()
        w, h = re.search(r"Geometry: (\d+)x(\d+)", geometry).groups()
        return int(x), int(y), int(w), int(h)

    def wait_for_pixel(self, x, y, colour, seconds=10):
        """Reads the trace until the window shows `colour` (within 16 a channel) at the stage
        point (x, y)."""
        deadline = time.monotonic() + seconds
        left, top, width, height = self.window_box()
        w, h = DEVICES[self.device]
        scale = min(width / w, height / h)
        sx = round(left + (width - w * scale) / 2 + x * scale)
        sy = round(top + (height - h * scale) / 2 + y * scale)
        while True:
            seen = Screen().pixel(sx, sy)
            if all(abs(a - b) <= 16 for a, b in zip(seen, colour)):
                return
            if time.monotonic() > deadline:
                self.save_window(os.path.join(WORK, "%s.png" % self.name))
                self.stop()
                fail("%s: at (%d, %d) the window shows %s, not %s" % (self.name, x, y, seen, colour))
            self.read_for(0.1)

    def save_window(self, path):
        Screen().save_png(path, *self.window_box())

    def end_with(self, sig):
        """Sends the signal (None: presses the window's close button); the program must end on
        its own within a second, through its exit."""
        if sig is None:
            press_close_button(self.display, int(self.find_window()))
        else:
            self.proc.send_signal(sig)
        try:
            status = self.proc.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.stop()
            fail("%s: still running %.1f s after %s" % (self.name, EXIT_SECONDS, how(sig)))
        while self.read_for(0):
            pass
        if status != 0:
            fail("%s: ended with status %d after %s" % (self.name, status, how(sig)))
        if not self.lines or self.lines[-1] != "quorbit: exit":
            fail("%s: no ordinary exit after %s; the trace ends with:\n%s" % (
                self.name, how(sig), "\n".join(self.lines[-10:])))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)


def how(sig):
    return "the close button" if sig is None else signal.Signals(sig).name


def alert_showing(display, device, sig):
    run = Run("alert-" + device, display, device)
    run.wait_for(r"^shell: system alert \[\] Internet Unreachable$")
    w, h = DEVICES[device]
    scale = min(w / 480, h / 320)
    run.wait_for_pixel(round(w / 2 + BUTTON_FACE[0] * scale), round(h / 2 + BUTTON_FACE[1] * scale), BUTTON_GREEN)
    run.save_window(os.path.join(WORK, "alert-%s.png" % device))
    run.end_with(sig)


def game_playing(display, device, sig):
    run = Run("game-" + device, display, device, SEED)
    run.wait_for(r"^Sound device could not be opened")
    run.wait_for(r"^shell: system alert \[\] Internet Unreachable$")
    run.key("Return")
    run.wait_for(r"^menus: level menu: the entry starts", nudge=lambda: run.tap(*PLAY))
    run.wait_for(r"^level flow: level \d+ starts with the maze game", nudge=lambda: run.tap(*LEVEL_TWO))
    # The help movie's voice (6.4 s) starts as the movie loads, with the overlay's 1 s fly-in; the
    # movie plays its 5 s after the fly-in and the overlay closes when the voice ends.
    over = run.wait_for(r"^menus: help movie \S+ over at frame \S+ after \d+ ms$")
    m = re.search(r"at frame (\d+)/(\d+) after (\d+) ms", over)
    if not m or m.group(1) != m.group(2):
        fail("%s: without a sound device the help movie stopped before its last frame: %s" % (run.name, over))
    if int(m.group(3)) < 4900:
        fail("%s: without a sound device the help movie closed early: %s" % (run.name, over))
    run.end_with(sig)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    xvfb, display = start_x()
    try:
        for case, device, sig in ((alert_showing, "tablet", signal.SIGTERM), (alert_showing, "phone", signal.SIGINT),
                                  (alert_showing, "tallphone", None), (game_playing, "phone", signal.SIGTERM)):
            case(display, device, sig)
            print("ok: %s %s %s" % (case.__name__, device, how(sig)))
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


main()
