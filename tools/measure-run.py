#!/usr/bin/env python3
"""The measuring half of tools/measure-run, run inside its private network namespace.

Binds the Art-Net port on 127.0.0.1, starts the desk in the program folder, and records the
arrival of every ArtDmx packet by universe. Reads the desk's CPU time, resident memory and
its threads' scheduling policies from /proc. Prints the figures when the time is up, then
ends the desk.

Modes (--mode): playback, the desk as it starts (Playback Mode, the button desk shown);
idle, the same with nothing playing; programming, one click on the top bar's "Programming
Mode" once the desk is up (the fixture layout shown with every icon); 3d, one click on the
top bar's "3D" (the 3-D view open over Playback Mode); switching, Programming Mode clicked
as for programming, then "Playback Mode" and "Programming Mode" by turns every 0.6 s all
the steady run (the windows laid out anew at each, as an operator going back and forth). The clicks are the operator's, made
with xdotool on the private X display; the steady run starts a few seconds after them.
matrix: the pixel matrix editor previewing: Programming Mode clicked, a new playback made
on the programming panel, the editor opened from the top bar's Tools ("RGB and Matrix",
"Vesko Matrix "), the show's matrix chosen, the library's picture picked, scrolled left and
"Preview" pressed, so that the scrolling picture plays on its own playback while the show's
fade goes on; the matrix's channels on Art-Net tell whether the preview ran.
With --held the button's cuelist is its first step alone: that look comes on and holds; the
steady run starts a second after the step's fade time and is read as an idle one.
floor: not the desk but bench/output_floor, one thread sending the same fade through the
desk's Art-Net output at the tick's instants and nothing else: what this machine gives any
sender at this moment, the floor beside which the desk's figures are read.

The listener reads its socket every --listen-every milliseconds (100 by default) rather
than at each frame: a node on stage is another machine, and a listener that slept in the
kernel at every frame would have the desk's sender wake it at each send, a cost the desk
never pays on a network. The kernel stamps each packet as it arrives, so the intervals are
the same to the microsecond; the packets the socket had no room for are counted (drops).
"""
import argparse
import ctypes
import ctypes.util
import os
import resource
import select
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import time

ARTNET_PORT = 6454
# Linux: the kernel stamps each datagram with its arrival (CLOCK_REALTIME, a timespec), so a
# receiver that is itself kept waiting on a busy machine still measures the sender.
SO_TIMESTAMPNS = 35
SO_RCVBUFFORCE = 33
TIMESPEC = struct.Struct("@qq")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(line):
    """The name in a /proc stat line and the fields after it (the name may hold spaces)."""
    return line[line.index("(") + 1:line.rindex(")")], line.rsplit(")", 1)[1].split()


def stat_cpu_seconds(fields):
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        return stat_cpu_seconds(stat_fields(f.read())[1])


def task_stats(pid):
    """Each of the desk's threads now: its id, its name and its stat fields; a thread that
    ends while it is read is left out."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                line = f.read()
        except OSError:
            continue
        yield (tid, *stat_fields(line))


def context_switches(pid, tid):
    """How often the thread has gone off its core: each wait it made (voluntary) and each time
    the scheduler took the core from it; 0 for a thread that ended."""
    count = 0
    try:
        with open(f"/proc/{pid}/task/{tid}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                    count += int(line.split()[1])
    except (OSError, ValueError, IndexError):
        return 0
    return count


def thread_cpu_seconds(pid):
    """CPU seconds and context switches of each of the desk's threads by thread id, with its
    name."""
    return {tid: (name, stat_cpu_seconds(fields), context_switches(pid, tid))
            for tid, name, fields in task_stats(pid)}


def thread_shares(pid, before, after, seconds, first="GUI thread"):
    """The steady run's CPU by thread, in % of a core, with the thread's context switches a
    second (nearly all of them its waits, so its wakes): the first thread (the one whose id is
    the process's: the desk's GUI thread), the named threads summed by name, largest first;
    threads that ended are lost. A wake costs a thread on this kind of machine tens of
    microseconds before it does any work, so the wakes say where a thread's share goes."""
    shares = {}
    for tid, (name, end, switches) in after.items():
        _, start, switched = before.get(tid, (name, 0.0, 0))
        label = first if tid == str(pid) else name
        share, wakes = shares.get(label, (0.0, 0.0))
        shares[label] = (share + 100.0 * (end - start) / seconds, wakes + (switches - switched) / seconds)
    return sorted(shares.items(), key=lambda item: -item[1][0])


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def udp_receive_drops():
    """Datagrams this network namespace's UDP sockets had no room for, since it was made."""
    try:
        with open("/proc/net/snmp") as f:
            rows = [line.split() for line in f if line.startswith("Udp:")]
        return int(rows[1][rows[0].index("RcvbufErrors")])
    except (OSError, IndexError, ValueError):
        return 0


SCHED_FIFO, SCHED_RR = 1, 2


def real_time_threads(pid):
    """How many of the desk's threads run under a real-time policy."""
    count = 0
    for _, _, fields in task_stats(pid):
        # policy is field 41 of the line, 38 after the name.
        if len(fields) > 38 and int(fields[38]) in (SCHED_FIFO, SCHED_RR):
            count += 1
    return count


def frame_steps(frames, step, tick_s):
    """Repeats and skipped ticks in the levels of one channel that fades by about step a tick.

    frames: (arrival, level) of each frame. The fade moves the channel every tick, up and
    down between 0 and 255: a frame with the level of the frame before repeated its tick,
    and so did a tick that sent nothing (the desk sends a universe whose levels did not
    change only a keep-alive later), seen as a gap of two ticks or more after which the
    channel moved by one step only. A move of more than one tick's step (rounded up) jumped
    over ticks whose levels no frame carried. Returns the arrivals of the repeats, of the
    double steps, and the ticks skipped.
    """
    repeats, double_steps, skipped = [], [], 0
    largest = int(step) + 1
    for (was, a), (at, b) in zip(frames, frames[1:]):
        moved = abs(b - a)
        unsent = max(0, round((at - was) / tick_s) - 1)
        if moved == 0:
            repeats.append(at)
        elif moved <= largest and unsent:
            repeats.extend([at] * unsent)
        elif moved > largest:
            double_steps.append(at)
            skipped += max(1, round(moved / step) - 1)
    return repeats, double_steps, skipped


# Where the top bar's buttons are, in the main window's pixels at 96 DPI (the bar's design
# in twips, 15 to a pixel): the first row holds Playback Mode and Programming Mode, each
# half the screen wide less 200 twips, Programming Mode from the screen's middle; the second row
# the command buttons, "3D" from 5355 twips, 780 wide. Rows start at 60 twips, are 42 %
# of the bar's 1245 twips high, 40 twips apart.
BAR_BUTTON_HEIGHT = round(1245 * 0.42)
FIRST_ROW_MIDDLE = (60 + BAR_BUTTON_HEIGHT / 2) / 15.0
SECOND_ROW_MIDDLE = (60 + BAR_BUTTON_HEIGHT + 40 + BAR_BUTTON_HEIGHT / 2) / 15.0
THREE_D_MIDDLE = (5355 + 780 / 2) / 15.0
# How often --mode switching changes mode in the steady run, in seconds.
SWITCH_EVERY_S = 0.6
TOOLS_MIDDLE = (2461 + 780 / 2) / 15.0
# "NEW Playback" of the programming panel as Programming Mode lays the panel out in the main
# window on a 1920 x 1080 display, in the window's pixels.
NEW_PLAYBACK = (54, 690)
# The matrix editor's controls the steps click, in its pixels: the middles of the matrix
# chooser, of the first picture of the Image pane's library, of the picture options' scroll
# to the left and of "Preview". The editor lays itself out for the room beside the control
# palette. Where that room holds its designed 840 x 560 pixels it stands so. Lower (1920 x
# 1080 gives it 511), its pane buttons move to the grid's column, the panes and the column
# start half a margin from the top, the picture options stand right below the pane and the
# grid takes the height left, so "Preview" keeps its place from the window's bottom
# (the status below it, half a margin under that). A narrower room folds the column; the
# steps do not know that layout.
MATRIX_DESIGNED_SIZE = (840, 560)
MATRIX_LOWEST_HEIGHT = 4 + max(440, 272 + 204) + 4


def matrix_editor_points(width, height):
    """The four points for an editor of that size, or None for a layout the steps do not know."""
    if (width, height) == MATRIX_DESIGNED_SIZE:
        top, preview = 40, 40 + 335 + 8 + 36 + 32
        chooser_top = 8
    elif width == MATRIX_DESIGNED_SIZE[0] and MATRIX_LOWEST_HEIGHT <= height < MATRIX_DESIGNED_SIZE[1]:
        top, preview = 4, height - 4 - 40 - 32
        chooser_top = 4
    else:
        return None
    return {
        "chooser": (8 + 80, chooser_top + 12),
        "first picture": (392 + 42, top + 30),
        "scroll left": (392 + 220 + 20, top + 200 + 6 + 24 + 36 + 16),
        "preview": (8 + 60, preview + 14),
    }


def xdotool(*arguments):
    result = subprocess.run(["xdotool", *arguments], check=False, capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def main_window_place():
    """Left, top, width of the desk's main window on the display, or None."""
    for window in xdotool("search", "--onlyvisible", "--name", "^Quillmora").split():
        name = xdotool("getwindowname", window)
        if "3D" in name:
            continue
        geometry = {}
        for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            geometry[key] = int(value) if value.lstrip("-").isdigit() else value
        if geometry.get("WIDTH", 0) >= 800:
            return geometry.get("X", 0), geometry.get("Y", 0), geometry["WIDTH"]
    return None


def click_at(x, y):
    xdotool("mousemove", str(int(x)), str(int(y)))
    xdotool("click", "1")


def matrix_editor_place():
    """Left, top, width, height of the matrix editor on the display, or None."""
    for window in xdotool("search", "--onlyvisible", "--name", "^Vesko Matrix").split():
        geometry = {}
        for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            geometry[key] = int(value) if value.lstrip("-").isdigit() else value
        if "WIDTH" in geometry:
            return geometry.get("X", 0), geometry.get("Y", 0), geometry["WIDTH"], geometry["HEIGHT"]
    return None


def matrix_preview_steps():
    """The operator's steps to the matrix editor previewing, each (seconds after the desk
    is up, what it does); a step returns what it did, or None when it could not."""

    def new_playback():
        place = main_window_place()
        if place is None:
            return None
        click_at(place[0] + NEW_PLAYBACK[0], place[1] + NEW_PLAYBACK[1])
        return '"NEW Playback"'

    def tools():
        place = main_window_place()
        if place is None:
            return None
        click_at(place[0] + TOOLS_MIDDLE, place[1] + SECOND_ROW_MIDDLE)
        return '"Tools"'

    def keys(*names):
        def press():
            xdotool("key", *names)
            return "keys " + " ".join(names)
        return press

    def in_editor(control, what):
        def click():
            place = matrix_editor_place()
            if place is None:
                return None
            left, top, width, height = place
            points = matrix_editor_points(width, height)
            if points is None:
                print(f"measure-run: the matrix editor is {width} x {height}, a layout these steps"
                      f" do not know; {what} not clicked", file=sys.stderr)
                return None
            at = points[control]
            click_at(left + at[0], top + at[1])
            return what
        return click

    return [
        (6.0, lambda: click_top_bar("programming")),
        (9.0, new_playback),
        (11.0, tools),
        # The Advanced menu: "Dmx View", "RGB and Matrix", whose first entry is "L.E.D. / RGB
        # Editor", the second "Vesko Matrix ".
        (12.0, keys("Down", "Down", "Right")),
        (12.5, keys("Down", "Return")),
        (14.5, in_editor("chooser", '"Select Matrix Here"')),
        (15.5, keys("Down", "Return")),
        (16.5, in_editor("first picture", "the library's picture")),
        (17.5, in_editor("scroll left", "the scroll to the left")),
        (18.5, in_editor("preview", '"Preview"')),
    ]


def click_top_bar(mode):
    """The operator's click that puts the desk into the mode; what was clicked, or None."""
    place = main_window_place()
    if place is None:
        return None
    left, top, width = place
    if mode == "playback":
        # The middle of the button from 100 twips to 200 twips before the screen's middle.
        screen = xdotool("getdisplaygeometry").split()
        screen_width = int(screen[0]) if screen and screen[0].isdigit() else width
        start = 100 / 15.0
        end = min(width, screen_width / 2.0 - 100 / 15.0)
        x, y, what = left + (start + end) / 2.0, top + FIRST_ROW_MIDDLE, '"Playback Mode"'
    elif mode in ("programming", "switching"):
        # The middle of the button that fills the right half of the first row.
        # The bar sizes its mode buttons by the screen, not by the window: Programming Mode
        # runs from the screen's middle to 200 twips before its edge, and a window narrower
        # than the screen shows only the start of it. The click goes into what shows.
        screen = xdotool("getdisplaygeometry").split()
        screen_width = int(screen[0]) if screen and screen[0].isdigit() else width
        start = screen_width / 2.0
        end = min(width, screen_width - 200 / 15.0)
        x, y, what = left + (start + end) / 2.0, top + FIRST_ROW_MIDDLE, '"Programming Mode"'
    else:
        x, y, what = left + THREE_D_MIDDLE, top + SECOND_ROW_MIDDLE, '"3D"'
    xdotool("mousemove", str(int(x)), str(int(y)))
    xdotool("click", "1")
    return f"{what} at {int(x)},{int(y)}"


class ViewFrames:
    """Counts the frames a window puts on the X display, from the X server's damage reports.

    Each frame the desk shows is drawn into the window's area, which the server reports as
    damage; the reports of one frame come within a few milliseconds of each other, frames
    tens of milliseconds apart, so reports closer than GAP_MS to the frame before count with
    it. The count is what reached the screen, whoever drew it.
    """

    GAP_MS = 5
    RAW_RECTANGLES = 0

    class _Rectangle(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                    ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]

    class _DamageNotify(ctypes.Structure):
        pass

    _DamageNotify._fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                              ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                              ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                              ("timestamp", ctypes.c_ulong), ("area", _Rectangle), ("geometry", _Rectangle)]

    def __init__(self, window):
        """window: the X id of the window; raises OSError when the display or its damage
        extension is not there."""
        x11 = ctypes.util.find_library("X11")
        damage = ctypes.util.find_library("Xdamage")
        if not x11 or not damage:
            raise OSError("libX11 or libXdamage is missing")
        self._x = ctypes.CDLL(x11)
        self._damage = ctypes.CDLL(damage)
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XPending", "XConnectionNumber", "XFlush", "XCloseDisplay"):
            getattr(self._x, name).argtypes = [ctypes.c_void_p]
        self._x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self._damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                       ctypes.POINTER(ctypes.c_int)]
        self._damage.XDamageCreate.restype = ctypes.c_ulong
        self._damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self._display = self._x.XOpenDisplay(None)
        if not self._display:
            raise OSError("the X display does not open")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self._damage.XDamageQueryExtension(self._display, ctypes.byref(event_base),
                                                  ctypes.byref(error_base)):
            self._x.XCloseDisplay(self._display)
            raise OSError("the X server has no damage extension")
        self._notify = event_base.value  # XDamageNotify is the extension's first event
        self._damage.XDamageCreate(self._display, window, self.RAW_RECTANGLES)
        self._x.XFlush(self._display)
        # XEvent is a union of 24 longs.
        self._event = (ctypes.c_long * 24)()
        self._last_ms = None
        self.frames = 0  # since counting began
        self.counting = False

    def fileno(self):
        return self._x.XConnectionNumber(self._display)

    def read(self):
        """Takes every report waiting; the frames among them count once counting is on."""
        while self._x.XPending(self._display):
            self._x.XNextEvent(self._display, ctypes.byref(self._event))
            notify = ctypes.cast(ctypes.byref(self._event), ctypes.POINTER(self._DamageNotify)).contents
            if notify.type != self._notify:
                continue
            at = notify.timestamp
            if self._last_ms is None or (at - self._last_ms) & 0xFFFFFFFF >= self.GAP_MS:
                self.frames += self.counting
            self._last_ms = at

    def close(self):
        self._x.XCloseDisplay(self._display)


def percentile(sorted_values, p):
    if not sorted_values:
        return 0.0
    return sorted_values[min(len(sorted_values) - 1, int(p * (len(sorted_values) - 1) + 0.5))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--seconds", type=int, default=600)
    parser.add_argument("--universes", type=int, default=16)
    parser.add_argument("--tick", type=int, default=25)
    parser.add_argument("--fade", type=float, default=2.0, help="the show's fade time per step, seconds")
    parser.add_argument("--no-realtime", action="store_true",
                        help="start the desk without the right to a real-time priority")
    parser.add_argument("--idle", action="store_true", help="the show plays nothing: no level moves")
    parser.add_argument("--held", action="store_true",
                        help="the show fades one look in and holds it: no level moves after the fade")
    parser.add_argument("--mode", choices=("playback", "idle", "programming", "switching", "3d", "matrix", "floor"),
                        default="playback", help="what the desk shows while it is measured")
    parser.add_argument("--matrix-channels", type=int, nargs=2, default=(0, 0), metavar=("FIRST", "COUNT"),
                        help="--mode matrix: the matrix's first channel (from 1, over all universes) and"
                             " its channel count, all in one universe")
    parser.add_argument("--woken-loop", action="store_true",
                        help="--mode floor: the sender wakes an event loop at each instant")
    parser.add_argument("--floor-sender", default="",
                        help="--mode floor: the reference sender that runs in place of the desk")
    parser.add_argument("--settle", type=float, default=5.0,
                        help="seconds from the mode's click to the steady run")
    parser.add_argument("--shot", default="", help="a screenshot of the display 10 s into the steady run")
    parser.add_argument("--listen-every", type=float, default=100.0,
                        help="milliseconds between the listener's reads of its socket; 0 reads at each frame")
    parser.add_argument("--heads", type=int, default=0,
                        help="the show is that many moving heads running a circle, not the dimmers' fade")
    args = parser.parse_args()
    # --idle alone is the idle mode; with a clicked mode it is that mode over the still show.
    args.idle = args.idle or args.mode == "idle"
    still = args.idle and args.mode != "idle" and args.mode != "playback"
    if args.idle and args.mode == "playback":
        args.mode = "idle"
    # A held look is read as an idle desk is: after its fade no universe changes.
    held = args.held and not args.idle
    args.idle = args.idle or held
    clicks = args.mode in ("programming", "switching", "3d", "matrix")
    can_click = bool(os.environ.get("DISPLAY")) and shutil.which("xdotool") is not None
    if clicks and not can_click:
        print(f"measure-run: the {args.mode} mode clicks the desk's top bar: it needs an X display (Xvfb)"
              " and xdotool", file=sys.stderr)
        return 2
    shot_taken = not (args.shot and os.environ.get("DISPLAY"))
    # The reference sender shows no notices; the desk leaves two open at its start.
    dismissed = 0 if can_click and args.mode != "floor" else 2

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # Room for every frame between two reads (64 universes send 320 packets in 100 ms, each
    # taking a few kB of the buffer's room): a namespace's root may pass the system's limit,
    # anyone else gets what it allows, and the drops say whether it was enough.
    try:
        sock.setsockopt(socket.SOL_SOCKET, SO_RCVBUFFORCE, 8 << 20)
    except OSError:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
    sock.bind(("127.0.0.1", ARTNET_PORT))
    sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    sock.setblocking(False)

    log = open(os.path.join(args.folder, "desk.log"), "w")
    # Arrivals are on the kernel's wall clock; the run's own waits on the monotonic one.
    started_wall = time.time()
    started = time.monotonic()
    command = ["./quillmora"]
    if args.mode == "floor":
        if not args.floor_sender:
            print("measure-run: --mode floor needs --floor-sender", file=sys.stderr)
            return 2
        command = [args.floor_sender, "--universes", str(args.universes), "--tick", str(args.tick),
                   "--fade", str(args.fade)] + (["--no-realtime"] if args.no_realtime else []) \
            + (["--woken-loop"] if args.woken_loop else [])
    limit = None
    if args.no_realtime:
        # As an ordinary user of the desk runs it: no real-time limit and, for root, no
        # capability that would grant one anyway.
        command = ["setpriv", "--inh-caps=-sys_nice", "--bounding-set=-sys_nice", "--"] + command

        def limit():
            resource.setrlimit(resource.RLIMIT_RTPRIO, (0, 0))
    # The per-user store of window places lives in the run's folder: every run starts with
    # the windows where a first start puts them, and what its orderly end stores stays there.
    home = os.path.join(args.folder, "home")
    os.makedirs(home, exist_ok=True)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    desk = subprocess.Popen(command, cwd=args.folder, stdout=log, stderr=subprocess.STDOUT,
                            preexec_fn=limit, env=environment)
    first = {}  # universe -> first arrival, seconds after the start
    arrivals = {u: [] for u in range(args.universes)}
    ready_at = None  # every universe sent its first frame
    clicked_at = None
    clicked = None
    view_shown = False
    view = None  # the 3-D view's frames on the display (ViewFrames), from view_from on
    view_from = None
    view_error = ""
    steady_at = None
    steady_cpu = steady_rss = None
    steady_threads = {}
    drops_at_start = udp_receive_drops()
    deadline = started + args.seconds
    packets = 0
    changes, last_level = 0, -1  # of channel 1: the fade runs
    levels_seen = set()
    steady_levels = []  # channel 1 of universe 0, frame by frame, in the steady run
    real_time = 0
    steps = matrix_preview_steps() if args.mode == "matrix" else []
    done_steps = []
    first_channel, channel_count = args.matrix_channels
    matrix_universe = (first_channel - 1) // 512 if first_channel > 0 else -1
    matrix_slots = slice(18 + (first_channel - 1) % 512, 18 + (first_channel - 1) % 512 + channel_count)
    matrix_last = None
    matrix_frames = matrix_changes = matrix_lit = 0
    switches, last_switch = 0, 0.0
    try:
        while True:
            now = time.monotonic()
            # A mode whose clicks take longer than the time given still gets its steady run.
            if (now >= deadline and (steady_at is not None or now >= deadline + 60)) or desk.poll() is not None:
                break
            if dismissed < 2 and ready_at is not None and now - ready_at > 3 + dismissed:
                # The operator's OK on the two notices the start-up leaves open ("ArtNet
                # Output Device Detected and Enabled", "Please select an Input Device"), as
                # one at the desk would give it.
                dismissed += 1
                subprocess.run(["xdotool", "key", "Return"], check=False)
            if steps and ready_at is not None and now - ready_at > steps[0][0]:
                done = steps.pop(0)[1]()
                if done is None:
                    print("measure-run: a control of the matrix's way is not on the display;"
                          f" done: {', '.join(done_steps) or 'nothing'}", file=sys.stderr)
                    break
                done_steps.append(done)
                if not steps:
                    clicked_at = now
                    clicked = ", ".join(done_steps)
            elif clicks and not steps and clicked_at is None and ready_at is not None and now - ready_at > 6:
                clicked_at = now
                clicked = click_top_bar(args.mode)
                if clicked is None:
                    print("measure-run: the desk's main window is not on the display; nothing clicked",
                          file=sys.stderr)
                    break
            if args.mode == "switching" and steady_at is not None and now - last_switch >= SWITCH_EVERY_S:
                # The operator going back and forth between the two modes all the steady run.
                last_switch = now
                if click_top_bar("playback" if switches % 2 == 0 else "programming") is not None:
                    switches += 1
            # A held look counts once its fade is over and it stands on stage.
            if steady_at is None and ready_at is not None and (
                    not clicks or (clicked_at is not None and now - clicked_at >= args.settle)) and (
                    not held or now - ready_at >= args.fade + 1.0):
                # From here on the figures count: CPU, memory and every universe's frames.
                steady_at = now
                steady_cpu = cpu_seconds(desk.pid)
                steady_threads = thread_cpu_seconds(desk.pid)
                steady_rss = rss_mib(desk.pid)
                real_time = real_time_threads(desk.pid)
                load_at_start = os.getloadavg()[0]
                # A clicked mode gets as long a steady run as the desk as it starts would.
                deadline += steady_at - ready_at
                if args.mode == "3d":
                    windows = xdotool("search", "--onlyvisible", "--name", "Quillmora 3D Visualizer").split()
                    view_shown = bool(windows)
                    if windows:
                        try:
                            view = ViewFrames(int(windows[0]))
                            view.counting = True
                            view_from = now
                        except OSError as e:
                            view_error = str(e)
            if not shot_taken and steady_at is not None and now - steady_at > 10:
                shot_taken = True
                subprocess.run(["import", "-window", "root", args.shot], check=False)
            if args.listen_every > 0 and ready_at is not None:
                # Asleep outside the socket's wait, so that no frame's arrival wakes it.
                time.sleep(max(0.0, min(args.listen_every / 1000.0, deadline - now)))
            ready, _, _ = select.select([sock] + ([view] if view else []), [], [], max(0.0, min(0.5, deadline - now)))
            if view:
                view.read()
            if sock not in ready:
                if ready_at is None and now - started > 120:
                    print("measure-run: no Art-Net from every universe within 2 minutes", file=sys.stderr)
                    break
                continue
            while True:
                try:
                    packet, ancillary, _, _ = sock.recvmsg(1024, socket.CMSG_SPACE(TIMESPEC.size))
                except BlockingIOError:
                    break
                at = None
                for level, kind, data in ancillary:
                    if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(data) >= TIMESPEC.size:
                        sec, nsec = TIMESPEC.unpack_from(data)
                        at = started + (sec + nsec / 1e9 - started_wall)
                if at is None:
                    at = time.monotonic()
                if len(packet) < 18 or packet[:8] != b"Art-Net\0":
                    continue
                packets += 1
                universe = packet[14] | (packet[15] << 8)
                if universe == matrix_universe and steady_at is not None:
                    cells = packet[matrix_slots]
                    matrix_frames += 1
                    matrix_changes += matrix_last is not None and cells != matrix_last
                    matrix_lit += any(cells)
                    matrix_last = cells
                if universe in arrivals:
                    arrivals[universe].append(at)
                    if universe == 0 and len(packet) > 18:
                        changes += packet[18] != last_level
                        last_level = packet[18]
                        levels_seen.add(last_level)
                        if steady_at is not None:
                            steady_levels.append((at, last_level))
                    first.setdefault(universe, at - started)
            if ready_at is None and len(first) == args.universes:
                ready_at = time.monotonic()
        ended = time.monotonic()
        if view:
            view.read()
            view.close()
        load_at_end = os.getloadavg()[0]
        drops = udp_receive_drops() - drops_at_start
        alive = desk.poll() is None
        end_cpu = cpu_seconds(desk.pid) if alive else None
        end_threads = thread_cpu_seconds(desk.pid) if alive else {}
        end_rss = rss_mib(desk.pid) if alive else None
    finally:
        if desk.poll() is None:
            desk.send_signal(signal.SIGTERM)
            try:
                desk.wait(5)
            except subprocess.TimeoutExpired:
                desk.kill()
                desk.wait()
        log.close()

    print(f"run: {ended - started:.0f} s, {args.universes} universes, tick {args.tick} ms, {packets} packets")
    if not alive:
        print(f"measure-run: the desk ended early (exit {desk.returncode}); see {args.folder}/desk.log")
        return 1
    if steady_at is None and ready_at is not None and clicks:
        print(f"measure-run: the {args.mode} mode's clicks did not get through; the steady run never began")
        return 1
    if steady_at is None:
        print(f"measure-run: only universes {sorted(first)} sent; see {args.folder}/desk.log")
        return 1
    steady = ended - steady_at
    print(f"cpu: {100.0 * (end_cpu - steady_cpu) / steady:.1f} % of a core over the steady {steady:.0f} s,"
          f" {100.0 * end_cpu / (ended - started):.1f} % over the whole run")
    # The floor is one thread, the sender, unless it wakes a loop on its main thread.
    shares = thread_shares(desk.pid, steady_threads, end_threads, steady,
                           "output sender" if args.mode == "floor" and not args.woken_loop else "GUI thread")
    print("threads: " + ", ".join(f"{name} {share:.2f} % ({wakes:.1f} wakes/s)"
                                  for name, (share, wakes) in shares if share >= 0.005))
    print(f"rss: {steady_rss:.1f} MiB at the steady run's start, {end_rss:.1f} MiB at the end"
          f" ({(end_rss - steady_rss) * 1024.0 / steady:+.2f} kB/s)")
    print(f"fade: channel 1 changed its level in {changes} of {len(arrivals[0])} frames,"
          f" taking {len(levels_seen)} levels from {min(levels_seen, default=0)} to {max(levels_seen, default=0)}")
    step = 255.0 * args.tick / (1000.0 * args.fade)
    repeated = "-"
    if args.idle:
        print("frames: idle, nothing fades; repeats are not counted")
    elif args.heads:
        print(f"frames: {args.heads} moving heads run a circle, channel 1 (a pan) does not move by a"
              " fixed step; repeats are not counted")
    elif step >= 1.0:
        repeats, double_steps, skipped = frame_steps(steady_levels, step, args.tick / 1000.0)
        frames = max(len(steady_levels) - 1, 1)
        repeated = str(len(repeats))
        print(f"frames: of {len(steady_levels)} frames of universe 0 in the steady run, {len(repeats)}"
              f" ({100.0 * len(repeats) / frames:.2f} %) repeated the levels of the frame before and"
              f" {len(double_steps)} made a double step ({skipped} ticks skipped)")
        for name, times in (("repeats", repeats), ("double steps", double_steps)):
            if times:
                shown = ", ".join(f"{at - started:.1f} s" for at in times[:10])
                print(f"{name} of universe 0 at: {shown}" + (" ..." if len(times) > 10 else ""))
    else:
        print("frames: the fade moves less than a level a tick; repeats are not counted")
    print(f"real-time: {real_time} thread(s) of the desk at a real-time priority"
          + (" (started without the right to one)" if args.no_realtime else ""))
    firsts = sorted(first.values())
    print(f"first frame: every universe {firsts[-1]:.2f} s after the start (the first at {firsts[0]:.2f} s)")
    if clicked:
        print(f"mode: {args.mode}, clicked {clicked} {clicked_at - started:.1f} s after the start;"
              f" the steady run from {args.settle:.0f} s later")
        if args.mode == "3d":
            print("mode: the 3-D view " + ("was shown" if view_shown else "was not found on the display"))
            if view:
                print(f"view: the 3-D view showed {view.frames} frames in the steady {ended - view_from:.0f} s,"
                      f" {view.frames / max(ended - view_from, 1e-9):.1f} a second")
            elif view_error:
                print(f"view: its frames were not counted: {view_error}")
        if args.mode == "matrix":
            print(f"matrix: its {channel_count} channels from channel {first_channel} changed in"
                  f" {matrix_changes} of {matrix_frames} frames of universe {matrix_universe} in the steady"
                  f" run, lit in {matrix_lit}: the preview "
                  + ("ran" if matrix_changes and matrix_lit else "did not run"))
    else:
        print(f"mode: {args.mode}")
    tick_ms = float(args.tick)
    all_intervals = []
    worst = (0.0, -1)
    rates = []
    late_by_universe = []
    missed_by_universe = []
    for u in range(args.universes):
        times = [t for t in arrivals[u] if t >= steady_at]
        intervals = sorted(1000.0 * (b - a) for a, b in zip(times, times[1:]))
        all_intervals.extend(intervals)
        rates.append(len(times) / steady if steady > 0 else 0.0)
        late_by_universe.append(sum(1 for ms in intervals if ms > 2.0 * tick_ms))
        # An interval nearer two ticks than one is an instant that went without a frame,
        # however the jitter put it against exactly two.
        missed_by_universe.append(sum(round(ms / tick_ms) - 1 for ms in intervals if ms >= 1.5 * tick_ms))
        p99 = percentile(intervals, 0.99)
        if p99 > worst[0]:
            worst = (p99, u)
    late = [(b - started, 1000.0 * (b - a)) for a, b in zip(arrivals[0], arrivals[0][1:])
            if a >= steady_at and b - a > 2.0 * args.tick / 1000.0]
    if late and not args.idle:
        shown = ", ".join(f"{ms:.0f} ms at {at:.1f} s" for at, ms in late[:10])
        print(f"late frames of universe 0 (over twice the tick): {len(late)}: {shown}")
    all_intervals.sort()
    if not all_intervals:
        print("measure-run: no universe sent two frames in the steady run")
        return 1
    if args.idle:
        print("interval: idle, a universe that does not change goes out once a keep-alive;"
              " the intervals are the keep-alive's")
    median = statistics.median(all_intervals)
    p99 = percentile(all_intervals, 0.99)
    longest = all_intervals[-1]
    slowest = min(range(args.universes), key=lambda u: rates[u])
    late_total = sum(late_by_universe)
    print(f"interval (all universes, steady run): median {median:.2f} ms,"
          f" p99 {p99:.2f} ms, longest {longest:.2f} ms,"
          f" {len(all_intervals)} intervals; worst universe p99 {worst[0]:.2f} ms (universe {worst[1]})")
    print(f"rate: {statistics.mean(rates):.2f} frames a second per universe (the tick's rate"
          f" {1000.0 / tick_ms:.2f}), the slowest universe {rates[slowest]:.2f} (universe {slowest})")
    if args.idle:
        print("late: idle, not counted")
    else:
        print(f"late: {late_total} intervals over two ticks in all universes"
              f" ({max(late_by_universe)} in the worst universe)")
        print(f"missed: {sum(missed_by_universe)} instants without a frame (intervals of 1.5 ticks"
              f" or more) in all universes ({max(missed_by_universe)} in the worst universe)")
    every = f"every {args.listen_every:.0f} ms" if args.listen_every > 0 else "at each frame"
    print(f"listener: read its socket {every}; {drops} packets found no room in it"
          + (" (lost to the figures: read more often)" if drops else ""))
    cores = os.cpu_count() or 1
    print(f"load: the machine's 1-minute load average {load_at_start:.1f} at the steady run's start,"
          f" {load_at_end:.1f} at its end ({cores} cores)")
    # One line for tools/measure-table.
    by_thread = dict(shares)
    gui_share, gui_wakes = by_thread.get("GUI thread", (0.0, 0.0))
    sender_share = by_thread.get("output sender", (0.0, 0.0))[0]
    print(f"summary: mode={args.mode + ('-still' if still else '') + ('-held' if held else '') + (f'-{args.heads}heads' if args.heads else '') + ('-loop' if args.woken_loop else '')} universes={args.universes} rate={statistics.mean(rates):.2f}"
          f" median={median:.2f} p99={p99:.2f} max={longest:.2f} late={'-' if args.idle else late_total}"
          f" missed={'-' if args.idle else max(missed_by_universe)}"
          f" cpu={100.0 * (end_cpu - steady_cpu) / steady:.2f}"
          f" gui={gui_share:.2f} sender={sender_share:.2f}"
          f" rss={end_rss:.1f} repeats={repeated} load={max(load_at_start, load_at_end):.1f}"
          f" wakes={gui_wakes:.1f} drops={drops}"
          + (f" view={view.frames / max(ended - view_from, 1e-9):.1f}" if view else "")
          + (f" preview={'ran' if matrix_changes and matrix_lit else 'none'}" if args.mode == "matrix" else "")
          + (f" switches={switches}" if args.mode == "switching" else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
