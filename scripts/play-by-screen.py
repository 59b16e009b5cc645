#!/usr/bin/python3
"""Plays Brasmoor at a real window the way a person at the screen would.

It sees only screenshots of the window and acts only through xdotool:
relative mouse moves, button presses and keys. It reads what a player reads
(the corner brackets round targets, the edge arrows, the magenta lead ring,
the launcher's gold readiness ring, TARGETS, the clock, the ammunition) and
plays within a person's limits:

  - every action rests on a screenshot at least 0.25 s old (a reaction time):
    what it does now answers what the screen showed a quarter second ago,
    corrected only by what its own hand did since;
  - it turns at most 200 degrees a second, built up at 1200 degrees/s^2;
  - it judges an aircraft's motion only from at least 0.3 s of watching;
  - it holds a button for at least two of the game's frames.

It reads nothing of the game's memory, logs or files while playing. Before
the first attempt it lets the game's own scripted bot play every level
headless into a fresh data folder, so that the level asked for is unlocked
(as a player who has got that far); then it starts the game in a window,
goes through the real menus (PLAY, the ads' close buttons, the level's tile,
the mission card's OK) and plays up to --attempts attempts, RETRY between
them. Per attempt it prints targets destroyed, shots, won or lost and the
clock left.

    taskset -c 12-14 scripts/play-by-screen.py --level 4 --runs 3

Needs Xvfb, xdotool and (for PIL's screen grab) python3 with PIL and numpy:
    apt-get install xvfb xdotool python3-pil python3-numpy fonts-dejavu-core
It starts its own Xvfb (scripts/own-xvfb.sh), never a fixed display.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
from collections import deque

import numpy as np
from PIL import Image, ImageDraw, ImageFont, ImageGrab

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 1280, 720
CX, CY = W / 2, H / 2

# A person's limits (the person bot's, content/PersonLimits.h, as a screen player meets them).
REACTION = 0.25  # seconds from a screenshot to an action that answers it
TURN_RATE = 200.0  # degrees a second at most
TURN_ACCEL = 1200.0  # degrees a second, per second
CLOSE_GAP = 0.12  # seconds over which a hand closes a gap it sees
WATCH_BEFORE_LEAD = 0.3  # seconds of watching before motion is judged
WATCH_WINDOW = 0.5  # ... from no more than the last half second
HOLD = 2 / 30  # two frames of a slow window, at least

# What the hand knows of its own mouse, as a player learns it in a few turns
# (measured at the window: 100 counts turn the view 135 px at the screen's
# middle with the default sensitivity, 67 px while aiming).
DEG_PER_COUNT = 0.137
DEG_PER_COUNT_AIMING = 0.044
FOV, FOV_AIMING = 65.0, 45.0  # vertical degrees, the settings screen's and the zoom's
ZOOM_RATE = 2.0  # the zoom closes this share of its gap a second
VIEW_LAG = 0.07  # seconds: the view follows the mouse smoothly, not at once
SHOWN_AFTER = 0.025  # seconds from the view turning to a screenshot showing it

# The HUD's colours (game/play/CueHud.h), as drawn over the scene.
AIRCRAFT, GROUND, PROP, INBOUND = "aircraft", "ground", "prop", "inbound"
KIND_COLOURS = {
    AIRCRAFT: (102, 204, 255),
    GROUND: (255, 184, 56),
    PROP: (179, 255, 89),
    INBOUND: (255, 46, 31),
}
SMALLEST_BRACKET = 32  # pixels: a bracket no bigger sits round something far away
RING_MAGENTA = (255, 77, 230)
READY_GOLD = (255, 204, 56)
# HUD furniture to leave out of the search: top bar, cash, radar, weapon and ammunition.
HUD_BOXES = [(0, 0, W, 82), (1050, 82, W, 155), (0, 85, 75, 155), (555, 545, 725, 712), (0, 600, 290, H)]


TRACE = None
FRAMES = os.environ.get("PLAY_BY_SCREEN_FRAMES")  # a folder for every fifth screenshot, when looking for faults


def trace(line):
    if TRACE:
        TRACE.write(line + "\n")


def log(*parts):
    print(*parts, flush=True)


# ---------------------------------------------------------------- the hand


class Hand:
    """xdotool at the window: the mouse relative once the pointer is held, keys, buttons."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)
        self.down = {}  # what is held, and since when
        self.fraction = [0.0, 0.0]
        self.moves = []  # (time, counts x, counts y): the hand's own record of its moves

    def run(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=False)

    def click_at(self, x, y):
        self.run("mousemove", str(int(x)), str(int(y)), "click", "1")

    def move(self, dx, dy):
        self.fraction[0] += dx
        self.fraction[1] += dy
        ix, iy = int(round(self.fraction[0])), int(round(self.fraction[1]))
        if ix or iy:
            self.fraction[0] -= ix
            self.fraction[1] -= iy
            self.run("mousemove_relative", "--", str(ix), str(iy))
        self.moves.append((time.monotonic(), ix, iy))
        return ix, iy

    def hold(self, what, wanted):
        """Presses or lets go of a mouse button (an int) or a key (a str), never shorter than HOLD."""
        now = time.monotonic()
        held = what in self.down
        if wanted == held or (held and now - self.down[what] < HOLD):
            return
        if wanted:
            self.down[what] = now
            self.run("mousedown" if isinstance(what, int) else "keydown", str(what))
        else:
            del self.down[what]
            self.run("mouseup" if isinstance(what, int) else "keyup", str(what))

    def tap(self, key):
        self.run("keydown", key, "sleep", str(HOLD + 0.02), "keyup", key)

    def let_go(self):
        for what in list(self.down):
            self.down[what] = 0
            self.hold(what, False)


# ---------------------------------------------------------------- the eyes


def near(img, colour, tolerance):
    diff = np.abs(img.astype(np.int16) - np.array(colour, dtype=np.int16))
    return (diff.max(axis=2) <= tolerance)


def components(mask, minimum=3):
    """Eight-connected pieces of a sparse mask: a list of (ys, xs) arrays."""
    ys, xs = np.nonzero(mask)
    if len(ys) == 0:
        return []
    if len(ys) > 40000:  # a screen full of the colour is no cue
        return []
    index = {(y, x): i for i, (y, x) in enumerate(zip(ys.tolist(), xs.tolist()))}
    seen = np.zeros(len(ys), bool)
    pieces = []
    for start in range(len(ys)):
        if seen[start]:
            continue
        seen[start] = True
        stack, members = [start], []
        while stack:
            i = stack.pop()
            members.append(i)
            y, x = int(ys[i]), int(xs[i])
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    j = index.get((y + dy, x + dx))
                    if j is not None and not seen[j]:
                        seen[j] = True
                        stack.append(j)
        if len(members) >= minimum:
            members = np.array(members)
            pieces.append((ys[members], xs[members]))
    return pieces


def blank_hud(mask):
    for x0, y0, x1, y1 in HUD_BOXES:
        mask[y0:y1, x0:x1] = False
    return mask


class Bracket:
    def __init__(self, kind, x0, y0, x1, y1):
        self.kind = kind
        self.box = (x0, y0, x1, y1)
        self.x, self.y = (x0 + x1) / 2, (y0 + y1) / 2
        self.w, self.h = x1 - x0, y1 - y0


def cue_masks(img, kinds):
    """A mask for each cue colour: first the few bright, saturated pixels, then which colour each is."""
    r, g, b = img[:, :, 0], img[:, :, 1], img[:, :, 2]
    top = np.maximum(np.maximum(r, g), b)
    candidate = blank_hud(((top - np.minimum(np.minimum(r, g), b)) > 110) & (top > 170))
    ys, xs = np.nonzero(candidate)
    pixels = img[ys, xs].astype(np.int16)
    masks = {}
    for kind in kinds:
        colour = RING_MAGENTA if kind == "ring" else KIND_COLOURS[kind]
        close = np.abs(pixels - np.array(colour, np.int16)).max(axis=1) <= 45
        mask = np.zeros(img.shape[:2], bool)
        mask[ys[close], xs[close]] = True
        masks[kind] = mask
    return masks


def find_brackets(masks, kinds):
    """The corner brackets the HUD puts round each target in view, by kind."""
    found, arrows = [], []
    for kind in kinds:
        mask = masks[kind]
        if kind == INBOUND:
            mask[282:316, 460:820] = False  # "BOMBER INBOUND", over the crosshair, is red too
        corners = {"tl": [], "tr": [], "bl": [], "br": []}
        for ys, xs in components(mask):
            x0, x1, y0, y1 = xs.min(), xs.max(), ys.min(), ys.max()
            w, h = x1 - x0 + 1, y1 - y0 + 1
            fill = len(xs) / (w * h)
            if w >= 10 and h >= 10 and fill > 0.35:  # a filled shape: an edge arrow
                if x0 < 80 or x1 > W - 80 or y0 < 140 or y1 > H - 70:
                    arrows.append((kind, (x0 + x1) / 2, (y0 + y1) / 2))
                continue
            if w < 4 or h < 4 or fill > 0.6:
                continue
            # Which sides of its box it runs along: a lone corner has two, a
            # bracket's two corners joined up (a small target) three or four.
            top = np.count_nonzero(ys <= y0 + 1) >= 0.4 * w
            bottom = np.count_nonzero(ys >= y1 - 1) >= 0.4 * w
            left = np.count_nonzero(xs <= x0 + 1) >= 0.4 * h
            right = np.count_nonzero(xs >= x1 - 1) >= 0.4 * h
            if top and bottom and left and right:
                found.append(Bracket(kind, x0, y0, x1, y1))
                continue
            if top and left:
                corners["tl"].append((x0, y0))
            if top and right:
                corners["tr"].append((x1, y0))
            if bottom and left:
                corners["bl"].append((x0, y1))
            if bottom and right:
                corners["br"].append((x1, y1))
        used = set()
        for x0, y0 in corners["tl"]:
            best = None
            for k, (x1, y1) in enumerate(corners["br"]):
                if k in used or x1 < x0 + 8 or y1 < y0 + 8:
                    continue
                # The box's other two corners confirm the pair.
                confirm = any(abs(x - x1) < 4 and abs(y - y0) < 4 for x, y in corners["tr"]) or any(
                    abs(x - x0) < 4 and abs(y - y1) < 4 for x, y in corners["bl"]
                )
                if confirm and (best is None or (x1 - x0) + (y1 - y0) < best[0]):
                    best = ((x1 - x0) + (y1 - y0), k)
            if best:
                used.add(best[1])
                x1, y1 = corners["br"][best[1]]
                found.append(Bracket(kind, x0, y0, x1, y1))
    return found, arrows


def find_rings(mask):
    """The magenta lead rings: where a plain rocket fired now meets an aircraft."""
    rings = []
    for ys, xs in components(mask, 8):
        w, h = xs.max() - xs.min() + 1, ys.max() - ys.min() + 1
        if 20 <= w <= 70 and 20 <= h <= 70:
            rings.append(((xs.min() + xs.max()) / 2, (ys.min() + ys.max()) / 2))
    return rings


def launcher_waiting(img):
    """The launcher's gold ring round the crosshair: the next rocket is not ready yet."""
    box = img[int(CY) - 40 : int(CY) + 40, int(CX) - 40 : int(CX) + 40]
    return np.count_nonzero(near(box, READY_GOLD, 45)) > 12


class Digits:
    """Reads the HUD's numbers: DejaVu glyphs, matched by shape."""

    CHARS = "0123456789/:"

    def __init__(self):
        self.templates = []
        for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
            path = "/usr/share/fonts/truetype/dejavu/" + name
            if not os.path.exists(path):
                continue
            font = ImageFont.truetype(path, 64)
            for c in self.CHARS:
                canvas = Image.new("L", (80, 90), 0)
                ImageDraw.Draw(canvas).text((8, 4), c, fill=255, font=font)
                a = np.asarray(canvas) > 128
                ys, xs = np.nonzero(a)
                glyph = a[ys.min() : ys.max() + 1, xs.min() : xs.max() + 1]
                self.templates.append((c, self.shape(glyph), glyph.shape[1] / glyph.shape[0]))
        if not self.templates:
            sys.exit("play-by-screen: no DejaVu fonts to read the HUD with (apt-get install fonts-dejavu-core)")

    @staticmethod
    def shape(glyph):
        img = Image.fromarray((glyph * 255).astype(np.uint8)).resize((12, 16), Image.BILINEAR)
        return np.asarray(img, np.float32) / 255

    def read(self, img, box, bright=None):
        """The characters in `box` (x0, y0, x1, y1), or None if nothing legible is there."""
        x0, y0, x1, y1 = box
        crop = img[y0:y1, x0:x1].astype(np.int16).min(axis=2)
        if bright is None:
            bright = max(60, int(crop.max()) - 70)
        a = crop >= bright
        if a.sum() < 10:
            return None
        cols = a.any(axis=0)
        text, x = "", 0
        while x < len(cols):
            if not cols[x]:
                x += 1
                continue
            start = x
            while x < len(cols) and cols[x]:
                x += 1
            piece = a[:, start:x]
            ys = np.nonzero(piece.any(axis=1))[0]
            glyph = piece[ys.min() : ys.max() + 1]
            if glyph.shape[0] < 5:
                continue  # a speck, or the colon's lone dot row
            aspect = glyph.shape[1] / glyph.shape[0]
            s = self.shape(glyph)
            best = min(self.templates, key=lambda t: np.mean((t[1] - s) ** 2) + 0.15 * abs(t[2] - aspect))
            text += best[0]
        return text or None

    def number(self, img, box):
        text = self.read(img, box)
        digits = "".join(c for c in (text or "") if c.isdigit())
        return int(digits) if digits else None


# ---------------------------------------------------------------- what is on the screen


def grab(display):
    return np.asarray(ImageGrab.grab(xdisplay=display))


def share(mask):
    return np.count_nonzero(mask) / mask.size


def big_button(img, colour, region):
    """Middle of the largest patch of a button colour inside region (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = region
    m = near(img[y0:y1, x0:x1], colour, 14)
    if m.sum() < 2000:
        return None
    ys, xs = np.nonzero(m)
    return x0 + (xs.min() + xs.max()) / 2, y0 + (ys.min() + ys.max()) / 2


AMMO_BOX = (135, 628, 300, 672)  # "clip / reserve" beside the weapon's picture
GREEN, BLUE, CLOSE_RED = (56, 150, 83), (51, 107, 173), (140, 46, 41)
PANEL = (28, 37, 49)
SKIP_ORANGE = (199, 84, 51)


def read_screen(img):
    """What kind of screen this is: a name and, for some, where to click."""
    if share(near(img[12:68, 1212:1268], CLOSE_RED, 12)) > 0.6 and img[100:620].mean() < 60:
        return "ad", (1240, 40)
    if share(near(img[150:570, 360:920], PANEL, 6)) > 0.45:
        title = img[170:230, 360:920].astype(np.int16).min(axis=2) > 200
        cols = np.nonzero(title.any(axis=0))[0]
        width = cols.max() - cols.min() if len(cols) else 0
        button = big_button(img, GREEN, (360, 150, 920, 570))
        # "LEVEL COMPLETE" runs wider than "LEVEL FAILED"; "MISSION" and "PAUSED" are short.
        if width > 340:
            return "won", button
        if width > 250:
            return "lost", button
        return "card", button
    if share(near(img[0:80], (43, 56, 76), 6)) > 0.5:
        return "playing", None
    skip = big_button(img, SKIP_ORANGE, (1000, 0, W, 90))
    if skip and share(near(img[40:180, 220:1060], (34, 44, 58), 8)) > 0.4:
        return "tutorial", skip
    # "SELECT LEVEL" in yellow over the tiles, BACK in the bottom left corner.
    title, back = near(img[30:95, 420:860], (255, 204, 56), 30), near(img[640:690, 40:220], BLUE, 10)
    if share(title) > 0.05 and share(back) > 0.5:
        return "levels", None
    play = big_button(img, GREEN, (400, 300, 880, 440))
    if play:
        return "menu", play
    return "other", None


def level_tile(img, number):
    """Middle of the level selection's tile `number`: the open tiles, counted in reading order
    (levels open in order, so the locked ones all come after them)."""
    mask = near(img[140:620, 200:1080], BLUE, 10)
    bands, start = [], None
    for r in range(mask.shape[0] + 1):
        inside = r < mask.shape[0] and mask[r].sum() > 60
        if inside and start is None:
            start = r
        elif not inside and start is not None:
            bands.append((start, r))
            start = None
    tiles = []
    for y0, y1 in bands:
        cols = mask[y0:y1].any(axis=0)
        x, n = 0, len(cols)
        while x < n:
            if cols[x]:
                s = x
                while x < n and cols[x]:
                    x += 1
                if x - s > 40:
                    tiles.append((200 + (s + x) / 2, 140 + (y0 + y1) / 2))
            x += 1
    return tiles[number - 1] if number <= len(tiles) else None


# ---------------------------------------------------------------- the view


class View:
    """Where the hand has turned the view, in degrees: the mouse's record, smoothed as the game smooths it."""

    def __init__(self):
        self.yaw = self.pitch = 0.0  # where the mouse has put it
        self.seen_yaw = self.seen_pitch = 0.0  # where the screen shows it, lagging behind
        self.history = deque()  # (time, seen yaw, seen pitch, field of view)
        self.aiming_since = None
        self.fov = FOV
        self.last = time.monotonic()

    def step(self, now, aiming, counts):
        dt = max(1e-3, now - self.last)
        self.last = now
        per = DEG_PER_COUNT_AIMING if aiming else DEG_PER_COUNT
        self.yaw += counts[0] * per
        self.pitch -= counts[1] * per
        keep = math.exp(-dt / VIEW_LAG)
        self.seen_yaw = self.yaw + (self.seen_yaw - self.yaw) * keep
        self.seen_pitch = self.pitch + (self.seen_pitch - self.pitch) * keep
        target = FOV_AIMING if aiming else FOV
        self.fov = target + (self.fov - target) * math.exp(-ZOOM_RATE * dt)
        self.history.append((now, self.seen_yaw, self.seen_pitch, self.fov))
        while self.history and self.history[0][0] < now - 3:
            self.history.popleft()

    def at(self, when):
        when -= SHOWN_AFTER
        best = self.history[0] if self.history else (when, self.seen_yaw, self.seen_pitch, self.fov)
        for entry in self.history:
            if entry[0] > when:
                break
            best = entry
        return best[1], best[2], best[3]

    def direction_of(self, x, y, when):
        """World yaw and pitch of screen point (x, y) on the frame taken at `when`."""
        yaw, pitch, fov = self.at(when)
        f = CY / math.tan(math.radians(fov / 2))
        return yaw + math.degrees(math.atan((x - CX) / f)), pitch - math.degrees(math.atan((y - CY) / f))

    def degrees_per_pixel(self, when):
        return self.at(when)[2] / H


# ---------------------------------------------------------------- the player


class Seen:
    """One analysed screenshot."""

    def __init__(self, when, img, kinds, rockets, digits, readouts):
        self.when = when
        masks = cue_masks(img, kinds + (["ring"] if rockets else []))
        self.brackets, self.arrows = find_brackets(masks, kinds)
        self.rings = find_rings(masks["ring"]) if rockets else []
        self.waiting = launcher_waiting(img) if rockets else False
        # The readouts change slowly: a glance now and then.
        self.targets = digits.number(img, (1100, 36, 1220, 74)) if readouts else None
        self.clock = digits.read(img, (560, 12, 720, 66)) if readouts else None
        self.ammo = digits.read(img, AMMO_BOX) if readouts else None


def motion(track):
    """Degrees a second in yaw and pitch, fitted to (when, yaw, pitch) samples."""
    ts = [t for t, _, _ in track]
    mt = sum(ts) / len(ts)
    var = sum((t - mt) ** 2 for t in ts) or 1e-6
    return (sum((t - mt) * y for t, y, _ in track) / var, sum((t - mt) * p for t, _, p in track) / var)


def clip_of(ammo):
    if not ammo or "/" not in ammo:
        return None
    try:
        return int(ammo.split("/")[0]), int(ammo.split("/")[1])
    except ValueError:
        return None


def seconds_of(clock):
    if not clock or ":" not in clock:
        return None
    try:
        m, s = clock.split(":")[:2]
        return int(m) * 60 + int(s)
    except ValueError:
        return None


class Player:
    def __init__(self, hand, display, digits, rockets):
        self.hand, self.display, self.digits = hand, display, digits
        self.rockets = rockets
        self.kinds = [AIRCRAFT, INBOUND, GROUND, PROP] if rockets else [GROUND, PROP, AIRCRAFT]
        self.view = View()
        self.rate = [0.0, 0.0]
        self.seen = deque()
        self.engaged = None  # world yaw, pitch of the target held
        self.track = deque()  # (when, yaw, pitch) of the target held, for its motion
        self.first_ammo = None
        self.last_ammo = None
        self.last_targets = None
        self.first_targets = None
        self.last_clock = None
        self.hold_fire_until = 0.0
        self.snapshot = None  # (when, path): one screenshot mid-fight
        self.frames = 0
        self.ring_track = deque()
        self.clip = None

    def hand_towards(self, dt, want_yaw, want_pitch, drift=(0.0, 0.0)):
        """Mouse counts that turn the view toward (yaw, pitch) within the hand's limits."""
        counts = []
        for axis, (now, want) in enumerate(((self.view.yaw, want_yaw), (self.view.pitch, want_pitch))):
            gap = want - now
            closing = min(abs(gap) / CLOSE_GAP, math.sqrt(2 * TURN_ACCEL * abs(gap)))
            target = max(-TURN_RATE, min(TURN_RATE, math.copysign(closing, gap) + drift[axis]))
            step = TURN_ACCEL * dt
            self.rate[axis] += max(-step, min(step, target - self.rate[axis]))
            counts.append(self.rate[axis] * dt)
        aiming = 3 in self.hand.down
        per = DEG_PER_COUNT_AIMING if aiming else DEG_PER_COUNT
        return counts[0] / per, -counts[1] / per

    def choose(self, seen):
        """The target to go for on a screenshot: the one held while it is still there, else
        bombers first, else the nearest to the crosshair. Returns (bracket or None, yaw, pitch)."""
        now_yaw, now_pitch = self.view.at(seen.when)[:2]
        placed = [(b, *self.view.direction_of(b.x, b.y, seen.when)) for b in seen.brackets]
        if self.engaged:
            kind, yaw, pitch, last = self.engaged
            same = [p for p in placed if (p[0].kind in (AIRCRAFT, INBOUND)) == (kind in (AIRCRAFT, INBOUND))]
            close = min(same, key=lambda p: math.hypot(p[1] - yaw, p[2] - pitch), default=None)
            if close and math.hypot(close[1] - yaw, close[2] - pitch) < 5:
                self.engaged = (kind, close[1], close[2], seen.when)
                return close
            if seen.when - last < 0.3:  # a glance away, or hidden a moment: still the one
                return None, yaw, pitch
            self.engaged = None
            self.track.clear()
        best, best_score = None, None
        for p in placed:
            score = math.hypot(p[1] - now_yaw, p[2] - now_pitch)
            if p[0].kind in (AIRCRAFT, INBOUND):
                score -= 1000 if p[0].kind == INBOUND else 500
            if best_score is None or score < best_score:
                best, best_score = p, score
        if best:
            self.engaged = (best[0].kind, best[1], best[2], seen.when)
            self.track.clear()
            return best
        return None, None, None

    def play(self, deadline):
        """Plays until a panel ends the level; returns the screen name ("won"/"lost") and the last readings."""
        hand = self.hand
        last = time.monotonic()
        ended, panel_seen = None, 0
        while time.monotonic() < deadline:
            img = grab(self.display)
            now = time.monotonic()
            name, _ = read_screen(img)
            if name in ("won", "lost"):
                panel_seen += 1
                if panel_seen >= 2:
                    ended = name
                    break
            elif name != "playing":
                hand.let_go()
                time.sleep(0.05)
                continue
            if self.snapshot and now >= self.snapshot[0]:
                save(img, self.snapshot[1])
                self.snapshot = None
            self.frames += 1
            if FRAMES and self.frames % 5 == 0:
                Image.fromarray(img).save(os.path.join(FRAMES, f"{now:.3f}.png"))
            seen = Seen(now, img, self.kinds, self.rockets, self.digits, self.frames % 6 == 0)
            self.seen.append(seen)
            while self.seen and self.seen[0].when < now - 2:
                self.seen.popleft()
            # What the hand may answer now: the newest screenshot a reaction time old.
            old = None
            for s in self.seen:
                if s.when <= now - REACTION:
                    old = s
            dt = now - last
            last = now
            if old is None:
                self.view.step(now, 3 in hand.down, (0, 0))
                continue
            self.note_readouts(old)
            counts, fire, aim, walk = self.decide(old, now, dt)
            sent = hand.move(*counts)
            hand.hold(3, aim)
            hand.hold(1, fire)
            hand.hold("w", walk)
            self.view.step(now, aim, sent)
            time.sleep(0.005)
        hand.let_go()
        return ended

    def note_readouts(self, seen):
        ammo = clip_of(seen.ammo)
        if ammo:
            total = ammo[0] + ammo[1]
            if self.first_ammo is None:
                self.first_ammo = total
            self.last_ammo = total
            self.clip = ammo[0]
            if ammo[0] == 0 and ammo[1] > 0:
                self.hand.tap("r")
        if seen.targets is not None:
            if self.first_targets is None:
                self.first_targets = seen.targets
            self.last_targets = seen.targets
        secs = seconds_of(seen.clock)
        if secs is not None:
            self.last_clock = secs

    def decide(self, seen, now, dt):
        minigun = not self.rockets
        aim = minigun
        b, yaw, pitch = self.choose(seen)
        if yaw is None:
            return self.search(seen, dt), False, aim, False
        if b is None:  # held in mind a moment: the hand stays on it, the finger waits
            return self.hand_towards(dt, yaw, pitch), False, aim, False
        if self.track and self.track[-1][0] == seen.when:
            self.track.pop()
        self.track.append((seen.when, yaw, pitch))
        while self.track and self.track[0][0] < seen.when - WATCH_WINDOW:
            self.track.popleft()
        watched = self.track[-1][0] - self.track[0][0] if self.track else 0
        vy = vp = 0.0
        if watched >= WATCH_BEFORE_LEAD:
            vy, vp = motion(self.track)
        if b.kind not in (AIRCRAFT, INBOUND) and math.hypot(vy, vp) < 1.0:
            vy = vp = 0.0  # standing still: the hand's own wobble is no motion
        ahead = now - seen.when  # where it has got to since the screenshot
        want_yaw, want_pitch = yaw + vy * ahead, pitch + vp * ahead
        fire = False
        if minigun:
            # Inside the bracket, near its middle: the barrels are spinning, fire.
            half = max(1.2, 0.4 * min(b.w, b.h) * self.view.degrees_per_pixel(seen.when))
            off = math.hypot(want_yaw - self.view.seen_yaw, want_pitch - self.view.seen_pitch)
            fire = off < half
            walk = b.h <= SMALLEST_BRACKET and off < 15  # far off (the bracket at its smallest): walk in
            trace(
                f"{now:.3f} age {now - seen.when:.3f} {b.kind} at {b.x:.0f},{b.y:.0f} {b.w}x{b.h}"
                f" want {want_yaw:.2f},{want_pitch:.2f} view {self.view.seen_yaw:.2f},{self.view.seen_pitch:.2f}"
                f" off {off:.2f} half {half:.2f} fire {fire} walk {walk} ammo {seen.ammo} targets {seen.targets}"
                f" cmd {self.view.yaw:.2f} v {vy:.2f},{vp:.2f}"
            )
            counts = self.hand_towards(dt, want_yaw, want_pitch, (vy, vp))
            return counts, fire, aim, walk
        counts, fire = self.rocket(seen, b, want_yaw, want_pitch, (vy, vp), now, dt)
        return counts, fire, False, False

    def rocket(self, seen, b, want_yaw, want_pitch, drift, now, dt):
        """The launcher: the crosshair onto the lead ring ahead of the bomber, a press when it sits there."""
        ring = None
        for x, y in seen.rings:
            # The ring leads its own aircraft: the nearest one to the bracket is this bomber's.
            d = math.hypot(x - b.x, y - b.y)
            if d < 3 * max(b.w, b.h, 60) and (ring is None or d < ring[0]):
                ring = (d, x, y)
        if ring is None:
            self.ring_track.clear()
            return self.hand_towards(dt, want_yaw, want_pitch, drift), False
        yaw, pitch = self.view.direction_of(ring[1], ring[2], seen.when)
        if self.ring_track and self.ring_track[-1][0] == seen.when:
            self.ring_track.pop()
        self.ring_track.append((seen.when, yaw, pitch))
        while self.ring_track and self.ring_track[0][0] < seen.when - WATCH_WINDOW:
            self.ring_track.popleft()
        watched = self.ring_track[-1][0] - self.ring_track[0][0]
        vy = vp = 0.0
        if watched >= WATCH_BEFORE_LEAD:
            vy, vp = motion(self.ring_track)
        ahead = now - seen.when
        want_yaw, want_pitch = yaw + vy * ahead, pitch + vp * ahead
        off = math.hypot(want_yaw - self.view.seen_yaw, want_pitch - self.view.seen_pitch)
        ready = not seen.waiting and now >= self.hold_fire_until and (self.clip is None or self.clip > 0)
        fire = watched >= WATCH_BEFORE_LEAD and off < 1.0 and ready
        if fire:
            self.hold_fire_until = now + 1.0  # the press, then the launcher's own wait
        trace(
            f"{now:.3f} rocket {b.kind} at {b.x:.0f},{b.y:.0f} ring {ring[1]:.0f},{ring[2]:.0f}"
            f" want {want_yaw:.2f},{want_pitch:.2f} view {self.view.seen_yaw:.2f},{self.view.seen_pitch:.2f}"
            f" off {off:.2f} v {vy:.1f},{vp:.1f} waiting {seen.waiting} clip {self.clip} fire {fire}"
        )
        return self.hand_towards(dt, want_yaw, want_pitch, (vy, vp)), fire

    def search(self, seen, dt):
        """Nothing to shoot in view: turn toward the edge arrows, eyes a little below the horizon."""
        yaw, pitch = self.view.yaw, self.view.pitch
        trace(f"{time.monotonic():.3f} search arrows {len(seen.arrows)} ammo {seen.ammo} targets {seen.targets}")
        if seen.arrows:
            left = sum(1 for _, x, _ in seen.arrows if x < CX)
            right = len(seen.arrows) - left
            yaw += 40 if right >= left else -40
            ups = [y for _, _, y in seen.arrows if y < 160]
            pitch = 15 if self.rockets and ups else (-3 if not self.rockets else 12)
        else:
            yaw += 30
            pitch = 12 if self.rockets else -3
        return self.hand_towards(dt, yaw, pitch)


# ---------------------------------------------------------------- a run


def prepare_profile(game, folder):
    """Every level unlocked, as after playing through: the game's own bot plays them headless."""
    subprocess.run(
        [game, "--headless", "--autoplay", "--data-dir", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )


def wait_for(display, names, seconds, hand):
    """Clicks through menus until one of `names` shows; returns it and its click point."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        img = grab(display)
        name, point = read_screen(img)
        if name in names:
            return name, point, img
        if name == "ad":
            time.sleep(REACTION)
            hand.click_at(*point)
            time.sleep(0.5)
        time.sleep(0.1)
    return None, None, grab(display)


def save(img, path):
    Image.fromarray(img).save(path)
    log(f"  screenshot {path}")


def run_once(args, display, digits, run_number):
    folder = tempfile.mkdtemp(prefix="play-by-screen.")
    if not args.fresh:
        prepare_profile(args.game, folder)
    game = subprocess.Popen(
        [args.game, "--data-dir", folder],
        env=dict(os.environ, DISPLAY=display),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    hand = Hand(display)
    results = []
    def stuck(where, img):
        log(f"run {run_number}: the {where} did not come")
        if args.shots:
            save(img, os.path.join(args.shots, f"play-stuck-{where.replace(' ', '-')}-{run_number}.png"))
        return results

    try:
        name, point, img = wait_for(display, ["menu"], 60, hand)
        if name != "menu":
            return stuck("main menu", img)
        time.sleep(REACTION)
        hand.click_at(*point)  # PLAY
        name, point, img = wait_for(display, ["levels", "tutorial"], 30, hand)
        if name == "tutorial":  # a first start opens the training ground; a player may skip it
            time.sleep(1.0)
            hand.click_at(*point)  # SKIP
            name, _, img = wait_for(display, ["levels"], 30, hand)
        if name != "levels":
            return stuck("level selection", img)
        time.sleep(0.5)
        img = grab(display)
        tile = level_tile(img, args.level)
        if tile is None:
            return stuck(f"tile of level {args.level}", img)
        time.sleep(REACTION)
        hand.click_at(*tile)
        for attempt in range(1, args.attempts + 1):
            outcome = play_attempt(args, display, digits, hand, run_number, attempt)
            results.append(outcome)
            log(
                f"run {run_number} attempt {attempt}: {outcome['result']}, "
                f"{outcome['destroyed']} of {outcome['targets']} targets destroyed, "
                f"{outcome['shots']} shots, {outcome['clock']} s on the clock"
            )
            if outcome["result"] != "lost":
                break
            if outcome["button"]:
                time.sleep(REACTION)
                hand.click_at(*outcome["button"])  # RETRY
    finally:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
        shutil.rmtree(folder, ignore_errors=True)
    return results


def play_attempt(args, display, digits, hand, run_number, attempt):
    # Through the ads and the mission card, to the level's HUD.
    for _ in range(3):
        name, point, _ = wait_for(display, ["playing", "card"], 60, hand)
        if name != "card" or point is None:
            break
        time.sleep(1.0)  # reading the card
        hand.click_at(*point)  # OK
        time.sleep(0.5)
    # The pointer is the game's only after a click in the field.
    time.sleep(REACTION)
    hand.click_at(CX, CY + 120)
    # The weapon in hand, as the ammunition readout shows it: the launcher holds one rocket at a time.
    ammo = None
    for _ in range(50):
        ammo = clip_of(digits.read(grab(display), AMMO_BOX))
        if ammo:
            break
        time.sleep(0.05)
    player = Player(hand, display, digits, rockets=bool(ammo) and ammo[0] <= 1)
    if args.shots:
        name = f"play-level{args.level}-run{run_number}-attempt{attempt}-8s.png"
        player.snapshot = (time.monotonic() + 8, os.path.join(args.shots, name))
    ended = player.play(time.monotonic() + 240)
    time.sleep(0.6)
    img = grab(display)
    name, button = read_screen(img)
    if args.shots:
        save(img, os.path.join(args.shots, f"play-level{args.level}-run{run_number}-attempt{attempt}-{ended}.png"))
    targets = player.first_targets
    left = player.last_targets if ended != "won" else 0
    shots = (player.first_ammo or 0) - (player.last_ammo or 0)
    return {
        "result": ended or "unfinished",
        "targets": targets,
        "destroyed": (targets - left) if targets is not None and left is not None else None,
        "shots": shots,
        "clock": player.last_clock,
        "button": button,
    }


def main():
    global TRACE, REACTION
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--attempts", type=int, default=3)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "brasmoor"))
    parser.add_argument(
        "--fresh",
        action="store_true",
        help="start from no saves, as a first-time player: PLAY opens the training ground, SKIP leaves it "
        "(only level 1 is open then)",
    )
    parser.add_argument("--shots", default="", help="folder for screenshots of each attempt's end")
    parser.add_argument("--trace", default="", help="file for a line on each decision (for finding faults)")
    parser.add_argument(
        "--reaction",
        type=float,
        default=REACTION,
        help="seconds from a screenshot to the action answering it (default 0.25, a person's; "
        "less is an experiment, not a person)",
    )
    args = parser.parse_args()
    REACTION = args.reaction
    if args.trace:
        TRACE = open(args.trace, "w")
    display = os.environ.get("PLAY_BY_SCREEN_DISPLAY")
    if not display:
        if os.environ.get("PLAY_BY_SCREEN_INSIDE"):
            sys.exit("play-by-screen: its own Xvfb did not start")
        # Its own Xvfb, through the project's helper; this script again, inside it (once).
        script = (
            'set -e; . "$1/scripts/own-xvfb.sh"; make_scratch play-by-screen; '
            'start_own_xvfb play-by-screen "$work"; shift; PLAY_BY_SCREEN_DISPLAY="$DISPLAY" "$@"'
        )
        env = dict(os.environ, PLAY_BY_SCREEN_INSIDE="1")
        sys.exit(subprocess.call(["bash", "-c", script, "bash", ROOT, sys.executable, *sys.argv], env=env))
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    digits = Digits()
    won_first = won_within = 0
    for run in range(1, args.runs + 1):
        results = run_once(args, display, digits, run)
        won = [i for i, r in enumerate(results) if r["result"] == "won"]
        won_first += bool(won) and won[0] == 0
        won_within += bool(won)
        log(f"run {run}: " + (f"won on attempt {won[0] + 1}" if won else f"not won in {len(results)} attempts"))
    log(f"level {args.level}: won on the first attempt in {won_first} of {args.runs} runs, "
        f"within {args.attempts} in {won_within} of {args.runs}")


if __name__ == "__main__":
    main()
