#!/usr/bin/env python3
"""Makes the game's sounds (assets/sounds/*.wav), sprites (assets/ui/*.png) and textures
(assets/textures/*.png).

Usage: python3 scripts/make-assets.py [--check]

Everything is synthesised here from the parameters below, with the standard library only:
noise comes from seeded generators, so every run writes the same bytes. With --check nothing
is written; the run fails when a file in the tree differs from what the script makes (CI runs
it that way). assets/SOURCES.md describes each file.
"""
import math
import random
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"
SPRITES = ROOT / "assets" / "ui"
TEXTURES = ROOT / "assets" / "textures"
RATE = 22050  # samples per second, mono, 16-bit


# ---------------------------------------------------------------------------------- sounds --

def envelope(i, n, attack, release):
    """Linear attack and release in samples around a flat middle."""
    e = 1.0
    if attack > 0 and i < attack:
        e = i / attack
    if release > 0 and i > n - release:
        e = min(e, (n - i) / release)
    return e


def tone(seconds, freq_from, freq_to=None, shape="sine", attack=0.005, release=0.05, decay=0.0,
         gain=0.5):
    """A tone whose pitch slides from freq_from to freq_to (Hz), under e^(-decay t)."""
    freq_to = freq_from if freq_to is None else freq_to
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq_from + (freq_to - freq_from) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            s = 2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0
        elif shape == "triangle":
            s = 2.0 * abs(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0) - 1.0
        else:
            s = math.sin(phase)
        out.append(gain * s * math.exp(-decay * t) *
                   envelope(i, n, int(attack * RATE), int(release * RATE)))
    return out


def noise(seconds, seed, cutoff=0.5, decay=6.0, attack=0.001, release=0.02, gain=0.8):
    """White noise through a one-pole low-pass (cutoff 0..1 of the band), under e^(-decay t)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        t = i / RATE
        y += cutoff * (rng.uniform(-1, 1) - y)
        out.append(gain * y * math.exp(-decay * t) *
                   envelope(i, n, int(attack * RATE), int(release * RATE)))
    return out


def mix(*parts, at=None):
    """Adds parts sample by sample; `at` gives each part's start in seconds."""
    at = at or [0.0] * len(parts)
    n = max(int(a * RATE) + len(p) for p, a in zip(parts, at))
    out = [0.0] * n
    for p, a in zip(parts, at):
        o = int(a * RATE)
        for i, s in enumerate(p):
            out[o + i] += s
    return out


def click(seed, seconds=0.03, cutoff=0.9, gain=0.6):
    return noise(seconds, seed, cutoff=cutoff, decay=120, release=0.005, gain=gain)


def gunshot(seed, seconds, body_hz, cutoff, gain=0.9, decay=9.0):
    """A crack of bright noise over a low thump."""
    return mix(noise(seconds, seed, cutoff=cutoff, decay=decay, gain=gain),
               tone(min(seconds, 0.25), body_hz, body_hz * 0.4, decay=18, release=0.05, gain=0.5))


def music_loop(seconds, root_hz, seed):
    """A calm loop: a bass line and a pad on a four-chord cycle, ending where it starts."""
    rng = random.Random(seed)
    chords = [0, 5, 3, 7]  # semitones over the root
    bar = seconds / len(chords)
    n = int(seconds * RATE)
    out = [0.0] * n
    for c, semis in enumerate(chords):
        base = root_hz * 2 ** (semis / 12)
        start = int(c * bar * RATE)
        length = int(bar * RATE)
        for k, ratio, g in ((0, 1.0, 0.16), (1, 1.5, 0.08), (2, 2.0, 0.06), (3, 2.52, 0.05)):
            f = base * ratio
            for i in range(length):
                s = math.sin(2 * math.pi * f * i / RATE)
                out[start + i] += g * s * envelope(i, length, int(0.3 * RATE), int(0.3 * RATE))
        beat = bar / 4
        for b in range(4):
            pulse = tone(beat * 0.9, base / 2, base / 2, shape="triangle", attack=0.01,
                         release=0.1, decay=3, gain=0.22 + 0.04 * rng.random())
            o = start + int(b * beat * RATE)
            for i, s in enumerate(pulse):
                if o + i < n:
                    out[o + i] += s
    return out


SOUND_SPECS = {
    # name: (function making the samples, description for SOURCES.md)
    "beep": (lambda: tone(0.15, 880, attack=0.005, release=0.05),
             "0.15 s sine at 880 Hz"),
    "buttonClick": (lambda: tone(0.05, 1200, 600, shape="square", attack=0.001, release=0.02,
                                 gain=0.3), "UI click: 0.05 s square blip falling from 1,200 Hz"),
    "bombBlast": (lambda: noise(1.2, 12, cutoff=0.08, decay=3, release=0.1, gain=0.95),
                  "explosion: 1.2 s of low-passed noise (seed 12) under e^(-3t)"),
    "grenadeBlast": (lambda: mix(noise(0.9, 13, cutoff=0.12, decay=4, release=0.1, gain=0.9),
                                 tone(0.4, 70, 35, decay=6, gain=0.5)),
                     "grenade explosion: 0.9 s of low-passed noise (seed 13) over a 70 Hz thump"),
    "enemyDeath1": (lambda: tone(0.4, 400, 150, release=0.1), "death: sine falling 400 to 150 Hz"),
    "enemyDeath2": (lambda: tone(0.45, 330, 110, shape="triangle", release=0.1),
                    "death: triangle falling 330 to 110 Hz"),
    "enemyDeath3": (lambda: mix(tone(0.5, 260, 90, release=0.12, gain=0.4),
                                noise(0.5, 31, cutoff=0.05, decay=5, gain=0.3)),
                    "death: sine falling 260 to 90 Hz over dull noise (seed 31)"),
    "playerPain1": (lambda: tone(0.2, 520, 380, shape="saw", release=0.08, gain=0.3),
                    "player pain, light: saw falling 520 to 380 Hz"),
    "playerPain2": (lambda: tone(0.35, 440, 220, shape="saw", release=0.12, gain=0.35),
                    "player pain, heavy: saw falling 440 to 220 Hz"),
    "playerDeath": (lambda: tone(0.9, 300, 60, shape="saw", release=0.3, gain=0.35),
                    "player death: saw falling 300 to 60 Hz"),
    "hitMarker": (lambda: tone(0.06, 2000, 1800, attack=0.001, release=0.03, gain=0.3),
                  "hit marker tick: 0.06 s at 2,000 Hz"),
    # weapons
    "pistol_shot": (lambda: gunshot(101, 0.35, 180, 0.6), "pistol shot: bright noise crack"),
    "revolver_shot": (lambda: gunshot(102, 0.5, 140, 0.55, decay=7), "revolver shot"),
    "rifle_shot": (lambda: gunshot(103, 0.4, 120, 0.7), "assault rifle shot"),
    "smg_shot": (lambda: gunshot(104, 0.25, 200, 0.75, decay=14), "submachine gun shot"),
    "shotgun_shot": (lambda: gunshot(105, 0.7, 80, 0.35, decay=5), "shotgun blast"),
    "sniper_shot": (lambda: gunshot(106, 0.8, 90, 0.5, decay=4), "sniper rifle shot"),
    "heavy_sniper_shot": (lambda: gunshot(107, 1.0, 60, 0.4, decay=3), "heavy sniper shot"),
    "knife_swing": (lambda: noise(0.2, 108, cutoff=0.3, decay=10, attack=0.05, gain=0.5),
                    "knife swing: a swish of noise"),
    "machete_swing": (lambda: noise(0.3, 109, cutoff=0.2, decay=8, attack=0.08, gain=0.6),
                      "machete swing: a longer, lower swish"),
    "grenade_throw": (lambda: noise(0.3, 110, cutoff=0.15, decay=6, attack=0.1, gain=0.5),
                      "grenade throw: a whoosh"),
    "grenade_pin": (lambda: mix(click(111), tone(0.08, 3000, 2500, decay=40, gain=0.2),
                                at=[0, 0.02]), "grenade pin: click and ring"),
    "dry_click": (lambda: click(112, gain=0.5), "empty gun: dry click"),
    "weapon_switch": (lambda: mix(click(113), click(114, gain=0.4), at=[0, 0.12]),
                      "weapon switch: two clicks"),
    "weapon_ready": (lambda: mix(click(115), click(116), at=[0, 0.08]), "weapon ready: rack"),
    "pistol_reload": (lambda: mix(click(117), click(118), at=[0, 0.45]),
                      "pistol reload: magazine out and in"),
    "revolver_reload": (lambda: mix(click(119), click(120), click(121), at=[0, 0.3, 0.8]),
                        "revolver reload: cylinder clicks"),
    "rifle_reload": (lambda: mix(click(122), click(123), click(124), at=[0, 0.6, 1.0]),
                     "rifle reload: magazine out, in, bolt"),
    "smg_reload": (lambda: mix(click(125), click(126), at=[0, 0.5]), "submachine gun reload"),
    "sniper_reload": (lambda: mix(click(127), click(128), click(129), at=[0, 0.7, 1.2]),
                      "sniper reload"),
    "shotgun_shell": (lambda: mix(click(130, cutoff=0.5), tone(0.05, 900, 700, gain=0.15)),
                      "shotgun shell pushed in"),
    "shotgun_pump": (lambda: mix(noise(0.12, 131, cutoff=0.4, decay=20, gain=0.6),
                                 noise(0.12, 132, cutoff=0.4, decay=20, gain=0.6), at=[0, 0.18]),
                     "shotgun pump: back and forth"),
    "shell_bounce1": (lambda: tone(0.15, 4200, 4000, attack=0.001, release=0.05, decay=30,
                                   gain=0.2), "shell casing: a metal tink"),
    "shell_bounce2": (lambda: tone(0.15, 3600, 3500, attack=0.001, release=0.05, decay=30,
                                   gain=0.2), "shell casing: a lower tink"),
    # footsteps per surface tag, two each
    **{f"step_{surface}{k}": (
        (lambda seed=seed, c=cutoff, g=g: noise(0.12, seed, cutoff=c, decay=35, gain=g)),
        f"footstep on {surface}: a short burst of noise (seed {seed})")
       for surface, cutoff, g, base in (("dirt", 0.1, 0.5, 200), ("stone", 0.5, 0.45, 210),
                                        ("wood", 0.25, 0.5, 220), ("metal", 0.7, 0.4, 230),
                                        ("water", 0.3, 0.5, 240))
       for k, seed in ((1, base + 1), (2, base + 2))},
    # bullet impacts per surface tag
    **{f"impact_{surface}": (
        (lambda seed=seed, c=cutoff, f=f: mix(noise(0.2, seed, cutoff=c, decay=25, gain=0.6),
                                             tone(0.1, f, f * 0.8, decay=40, gain=0.2))),
        f"bullet impact on {surface}: noise (seed {seed}) with a {f} Hz knock")
       for surface, cutoff, f, seed in (("dirt", 0.1, 150, 301), ("stone", 0.6, 800, 302),
                                        ("wood", 0.3, 400, 303), ("metal", 0.8, 2500, 304),
                                        ("glass", 0.9, 3500, 305), ("flesh", 0.08, 120, 306),
                                        ("water", 0.35, 300, 307))},
    # pickups, food and slow motion
    "pickup": (lambda: mix(tone(0.08, 660, attack=0.002, release=0.03, gain=0.3),
                           tone(0.12, 990, attack=0.002, release=0.05, gain=0.3), at=[0, 0.07]),
               "item taken: two rising blips, 660 then 990 Hz"),
    "pickupFull": (lambda: tone(0.18, 180, 160, shape="square", release=0.05, gain=0.2),
                   "nothing to take: a low square buzz at 180 Hz"),
    "eat": (lambda: mix(noise(0.1, 140, cutoff=0.2, decay=25, gain=0.5),
                        noise(0.1, 141, cutoff=0.2, decay=25, gain=0.5), at=[0, 0.18]),
            "eating: two dull crunches of noise (seeds 140, 141)"),
    "drink": (lambda: mix(tone(0.1, 420, 620, gain=0.25), tone(0.1, 440, 660, gain=0.25),
                          at=[0, 0.15]), "drinking: two gulps rising 420 to 660 Hz"),
    "slowmoIn": (lambda: tone(0.6, 400, 120, release=0.2, gain=0.3),
                 "slow motion starts: sine falling 400 to 120 Hz"),
    "slowmoOut": (lambda: tone(0.5, 120, 400, release=0.2, gain=0.3),
                  "slow motion ends: sine rising 120 to 400 Hz"),
    "rustle": (lambda: noise(0.4, 142, cutoff=0.6, decay=6, attack=0.05, gain=0.35),
               "leaves and fences brushed: 0.4 s of airy noise (seed 142)"),
    # music
    "levelMusic": (lambda: music_loop(16.0, 110.0, 401),
                   "gameplay music: a 16 s loop of bass and pad on A (four chords)"),
    "menuMusic": (lambda: music_loop(12.0, 146.83, 402),
                  "main menu music: a 12 s loop of bass and pad on D (four chords)"),
}


def wav_bytes(samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1,
                         1, RATE, RATE * 2, 2, 16, b"data", len(data))
    return header + data


# --------------------------------------------------------------------------------- sprites --

def png_bytes(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(c))) for c in pixel(x, y))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def coverage(d, edge=1.0):
    """0..1 cover of a pixel at signed distance d (negative inside), smoothed over `edge`."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def circle_button(size, rgb, glyph):
    """A round button: a dark disc with a coloured ring and a glyph (a list of shapes)."""
    c = (size - 1) / 2
    r = size / 2 - 1

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        disc = coverage(d - r)
        ring = coverage(abs(d - (r - 2)) - 2)
        g = glyph(x - c, y - c, r)
        red = 30 * (1 - ring) + rgb[0] * ring
        green = 30 * (1 - ring) + rgb[1] * ring
        blue = 34 * (1 - ring) + rgb[2] * ring
        red, green, blue = (v * (1 - g) + 255 * g for v in (red, green, blue))
        return red, green, blue, 255 * disc * max(0.55, ring, g)

    return size, size, pixel


def g_none(x, y, r):
    return 0.0


def g_dot(x, y, r):
    return coverage(math.hypot(x, y) - r * 0.3)


def g_bars(x, y, r):  # pause
    return max(coverage(max(abs(x - r * 0.22) - r * 0.1, abs(y) - r * 0.4)),
               coverage(max(abs(x + r * 0.22) - r * 0.1, abs(y) - r * 0.4)))


def g_up(x, y, r):  # jump: a triangle pointing up
    return coverage(max(y - r * 0.35, abs(x) * 1.6 + (-y) - r * 0.45) )


def g_down(x, y, r):  # crouch: pointing down
    return g_up(x, -y, r)


def g_arc(x, y, r):  # reload: an open ring
    d = abs(math.hypot(x, y) - r * 0.4) - r * 0.08
    return coverage(d) if not (x > 0 and y < 0) else 0.0


def g_cross(x, y, r):  # aim: a small cross
    return max(coverage(max(abs(x) - r * 0.06, abs(y) - r * 0.45)),
               coverage(max(abs(y) - r * 0.06, abs(x) - r * 0.45)))


def g_swap(x, y, r):  # swap: two horizontal bars
    return max(coverage(max(abs(x) - r * 0.45, abs(y - r * 0.2) - r * 0.07)),
               coverage(max(abs(x) - r * 0.45, abs(y + r * 0.2) - r * 0.07)))


def g_grenade(x, y, r):
    return max(coverage(math.hypot(x, y + r * 0.05) - r * 0.32),
               coverage(max(abs(x) - r * 0.1, abs(y + r * 0.42) - r * 0.08)))


def g_flash(x, y, r):  # a star
    a = math.atan2(y, x)
    return coverage(math.hypot(x, y) - r * (0.25 + 0.2 * abs(math.cos(2.5 * a))))


def g_gun(x, y, r):  # a pistol in profile
    return max(coverage(max(abs(x) - r * 0.42, abs(y + r * 0.12) - r * 0.1)),
               coverage(max(abs(x + r * 0.25) - r * 0.1, abs(y - r * 0.12) - r * 0.22)))


def g_ammo(x, y, r):  # three rounds standing
    return max(coverage(max(abs(x - dx) - r * 0.08, abs(y) - r * 0.32))
               for dx in (-r * 0.25, 0, r * 0.25))


def g_radar(x, y, r):  # a ring with a sweep
    ring = coverage(abs(math.hypot(x, y) - r * 0.38) - r * 0.05)
    sweep = coverage(max(abs(x - y) / math.sqrt(2) - r * 0.04, math.hypot(x, y) - r * 0.38)) \
        if x >= 0 and y <= 0 else 0.0
    return max(ring, sweep)


def pickup_reticle(size, rgb, cross):
    """A ring reticle in a colour; cross adds a diagonal bar (nothing to take)."""
    c = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        ring = coverage(abs(d - size * 0.32) - 1.2)
        bar = coverage(max(abs((x - c) - (y - c)) / math.sqrt(2) - 1.2, d - size * 0.32)) \
            if cross else 0.0
        return rgb[0], rgb[1], rgb[2], 255 * max(ring, bar)

    return size, size, pixel


def reticle(size):
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = abs(x - c), abs(y - c)
        arm = max(coverage(max(dx - 1, abs(dy - size * 0.3) - size * 0.14)),
                  coverage(max(dy - 1, abs(dx - size * 0.3) - size * 0.14)))
        dot = coverage(math.hypot(x - c, y - c) - 1.5)
        return 255, 255, 255, 255 * max(arm, dot)

    return size, size, pixel


def hit_marker(size):
    c = (size - 1) / 2

    def pixel(x, y):
        u, v = (x - c + y - c) / math.sqrt(2), (x - c - (y - c)) / math.sqrt(2)
        arms = max(coverage(max(abs(u) - 1.2, abs(abs(v) - size * 0.3) - size * 0.14)),
                   coverage(max(abs(v) - 1.2, abs(abs(u) - size * 0.3) - size * 0.14)))
        return 255, 255, 255, 255 * arms

    return size, size, pixel


def radar_dot(size, rgb):
    c = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        return rgb[0], rgb[1], rgb[2], 255 * coverage(d - size / 2 + 1.5)

    return size, size, pixel


def radar_arrow(size):
    c = (size - 1) / 2

    def pixel(x, y):
        u, v = x - c, y - c
        inside = max(v - size * 0.35, abs(u) * 2.2 - (size * 0.35 - v) * 0.9)
        return 90, 220, 255, 255 * coverage(inside)

    return size, size, pixel


def panel(width, height, top, bottom, border, alpha=235):
    """A rounded panel with a vertical gradient and a one-pixel border."""
    radius = 10

    def pixel(x, y):
        qx = max(abs(x - (width - 1) / 2) - (width / 2 - radius), 0)
        qy = max(abs(y - (height - 1) / 2) - (height / 2 - radius), 0)
        d = math.hypot(qx, qy) - radius
        t = y / max(1, height - 1)
        rgb = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        b = coverage(abs(d + 1.5) - 1)
        rgb = [rgb[i] * (1 - b) + border[i] * b for i in range(3)]
        return rgb[0], rgb[1], rgb[2], alpha * coverage(d)

    return width, height, pixel


def background(width, height, seed):
    """A menu backdrop: a dark blue-green gradient with soft seeded blotches."""
    rng = random.Random(seed)
    blobs = [(rng.uniform(0, width), rng.uniform(0, height), rng.uniform(20, 60)) for _ in range(9)]

    def pixel(x, y):
        t = y / (height - 1)
        glow = sum(math.exp(-((x - bx) ** 2 + (y - by) ** 2) / (2 * br * br)) for bx, by, br in blobs)
        return 18 + 30 * t + 25 * glow, 26 + 24 * t + 30 * glow, 30 + 10 * t + 20 * glow, 255

    return width, height, pixel


def bar(width, height, rgb):
    def pixel(x, y):
        edge = 1 if x in (0, width - 1) or y in (0, height - 1) else 0
        shade = 1.0 - 0.25 * y / (height - 1)
        return (*(c * shade * (1 - edge) + 255 * edge for c in rgb), 255)

    return width, height, pixel


SPRITE_SPECS = {
    "btnFire": (lambda: circle_button(96, (220, 60, 50), g_dot), "HUD fire button"),
    "btnAim": (lambda: circle_button(72, (230, 230, 230), g_cross), "HUD aim button"),
    "btnReload": (lambda: circle_button(72, (240, 200, 60), g_arc), "HUD reload button"),
    "btnJump": (lambda: circle_button(72, (80, 200, 120), g_up), "HUD jump button"),
    "btnCrouch": (lambda: circle_button(72, (80, 160, 220), g_down), "HUD crouch button"),
    "btnGrenade": (lambda: circle_button(72, (120, 170, 70), g_grenade), "HUD grenade button"),
    "btnFlashbang": (lambda: circle_button(72, (250, 250, 160), g_flash),
                     "HUD flashbang button"),
    "btnSwap": (lambda: circle_button(72, (200, 200, 200), g_swap), "HUD weapon-swap button"),
    "btnPause": (lambda: circle_button(56, (200, 200, 200), g_bars), "HUD pause button"),
    "btnPlain": (lambda: circle_button(72, (200, 200, 200), g_none), "HUD button without a glyph"),
    "soundOn": (lambda: circle_button(96, (80, 175, 90), g_dot), "main menu sound switch, on"),
    "soundOff": (lambda: circle_button(96, (175, 70, 60), g_none), "main menu sound switch, off"),
    "joystickBase": (lambda: circle_button(160, (160, 160, 170), g_none), "movement joystick ring"),
    "reticle": (lambda: reticle(48), "aiming reticle"),
    "hitMarker": (lambda: hit_marker(40), "hit marker shown on a hit"),
    "radarEnemy": (lambda: radar_dot(16, (235, 60, 50)), "radar marker of an enemy"),
    "radarObjective": (lambda: radar_dot(20, (250, 210, 60)), "radar marker of an objective"),
    "radarPlayer": (lambda: radar_arrow(24), "radar arrow of the player"),
    "iconWeapon": (lambda: circle_button(72, (230, 160, 60), g_gun),
                   "use button: a weapon to take"),
    "iconAmmo": (lambda: circle_button(72, (230, 200, 80), g_ammo),
                 "use button: ammunition to take"),
    "iconRadar": (lambda: circle_button(72, (90, 200, 230), g_radar),
                  "use button: a radar or health pack to take"),
    "reticlePickup": (lambda: pickup_reticle(48, (120, 230, 120), False),
                      "reticle over something to take"),
    "reticleSwap": (lambda: pickup_reticle(48, (240, 200, 70), False),
                    "reticle over a weapon that would swap for the held one"),
    "reticleNoPickup": (lambda: pickup_reticle(48, (230, 80, 70), True),
                        "reticle over a weapon already carried"),
    "healthBar": (lambda: bar(128, 16, (200, 50, 45)), "health bar fill"),
    "panel": (lambda: panel(256, 160, (40, 46, 52), (22, 25, 29), (150, 160, 170)),
              "dialog panel (briefing, results, pause)"),
    "buttonWide": (lambda: panel(192, 56, (210, 140, 40), (160, 90, 20), (255, 220, 160), 255),
                   "wide menu button"),
    "menuBackground": (lambda: background(320, 180, 501), "menu backdrop (seed 501)"),
}


def muzzle_flash(size):
    """A six-pointed burst, white at the core and warm at the tips, fading out to the edge."""
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        d, a = math.hypot(dx, dy), math.atan2(dy, dx)
        reach = 0.55 + 0.45 * abs(math.cos(3 * a)) ** 3
        glow = min(1.0, 1.6 * max(0.0, 1 - d / reach))
        core = max(0.0, 1 - d / 0.5)
        warm = min(1.0, d / reach)
        return (255, int(255 - 60 * warm), int(230 - 150 * warm), int(255 * min(1.0, glow + core)))

    return size, size, pixel


TEXTURE_SPECS = {
    "muzzleFlash": (lambda: muzzle_flash(64), "muzzle flash burst on the firearms' flash quad"),
}


# ------------------------------------------------------------------------------------ main --

SOURCES_HEADER = """# Where the assets come from

Every sound and sprite here is made by `scripts/make-assets.py` (Python 3, standard library
only) from the parameters written in it: no recording, drawing or file from elsewhere. Noise
comes from seeded generators, so the script writes the same bytes on every run; `python3
scripts/make-assets.py --check` (run by the tests) fails when a file differs from what it makes.
This file is written by the same script.

"""

SOURCES_FONT = """
## Font

The UI's text is drawn with DejaVu Sans from the Debian package `fonts-dejavu-core`
(`/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf`, Bitstream Vera / DejaVu licence); it is not
copied into the tree. A `.ttf` placed in `assets/fonts/` is used instead.
"""


def sources_text():
    lines = [SOURCES_HEADER,
             f"## Sounds (`sounds/`)\n\nMono 16-bit PCM WAV at {RATE:,} Hz, named as the scenes and "
             "templates name them.\n\n| file | what it is |\n|---|---|\n"]
    lines += [f"| `{name}.wav` | {text} |\n" for name, (_, text) in SOUND_SPECS.items()]
    lines.append("\n## Sprites (`ui/`)\n\nRGBA PNG; a UI image names a sprite by its file name "
                 "without `.png`.\n\n| file | what it is |\n|---|---|\n")
    lines += [f"| `{name}.png` | {text} |\n" for name, (_, text) in SPRITE_SPECS.items()]
    lines.append("\n## Textures (`textures/`)\n\nRGBA PNG; a material names a texture by its file "
                 "name without `.png`.\n\n| file | what it is |\n|---|---|\n")
    lines += [f"| `{name}.png` | {text} |\n" for name, (_, text) in TEXTURE_SPECS.items()]
    lines.append(SOURCES_FONT)
    return "".join(lines).encode()


def outputs():
    for name, (make, _) in SOUND_SPECS.items():
        yield SOUNDS / f"{name}.wav", lambda make=make: wav_bytes(make())
    for name, (make, _) in SPRITE_SPECS.items():
        yield SPRITES / f"{name}.png", lambda make=make: png_bytes(*make())
    for name, (make, _) in TEXTURE_SPECS.items():
        yield TEXTURES / f"{name}.png", lambda make=make: png_bytes(*make())
    yield ROOT / "assets" / "SOURCES.md", sources_text


def main(argv):
    check = "--check" in argv[1:]
    changed = []
    for path, make in outputs():
        data = make()
        if path.exists() and path.read_bytes() == data:
            continue
        changed.append(path.relative_to(ROOT))
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if check and changed:
        print("make-assets: these files differ from what scripts/make-assets.py makes: " +
              ", ".join(map(str, changed)), file=sys.stderr)
        return 1
    total = sum(p.stat().st_size for p, _ in outputs() if p.exists())
    print(f"make-assets: {len(SOUND_SPECS)} sounds, {len(SPRITE_SPECS)} sprites, "
          f"{total / 1e6:.2f} MB{'' if check else f', {len(changed)} written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
