#!/usr/bin/env python3
"""Records an input script that plays the zombie arena to a win on the HUD.

The driver plays as a careful player would, closing the loop through the game itself: it runs
`quellmark --headless --mode Zombies --level 1` with the script recorded so far up to the frame
it has reached, reads the state dump (the zombies' heads, the view, the weapon in hand and its
rounds) and appends the next few frames of input: a look drag that puts the sights on the head
of the zombie that will reach the player first and one tap of the fire button, or a reload or a
weapon swap. Each shot is tried before it is kept: the game is played to the shot's frame, and
when no zombie lost hit points the drag is corrected by where that shot's kicked view really
went (the kick's random share is the same on every try, nothing before the shot changes) and
tried again. The game is deterministic for its seed, so the script it writes plays the same way
whenever it is run.

The plan of the play:
  * at the start the player buys the near mystery chest at once (that moment's draw gives the
    bullpup rifle) and backs off to the arena's south wall, far from the spawners, aiming
    through the sights;
  * each zombie within the fire range is taken one round at a time, at its head, led by its
    speed over the last step; a boss from farther off;
  * a weapon whose clip runs low is reloaded while nothing is near; an empty one is swapped
    for the next (the session's swap button: the carbine, then the pistol);
  * a zombie that gets within reach is backed away from along the wall.

Usage (from the repository root, after a build):
  scripts/arena-aim-driver.py --out tests/data/app/zombie-arena-won.jsonl

The game is re-run from the start at every step, so recording takes some tens of minutes. When
play changes (the arena, the weapons, the zombies), record the script again and check the
arena's test (tests/app/ZombieArenaWonTest.cpp) still passes with it.
"""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_GAME = os.path.join(REPO, "build", "default", "app", "quellmark")

FRAME = 1 / 60
HUD = "Canvas/HUD/Controls/"
MODELS = "PlayerLook/MainCamera/Weapons/Pivot/Models/"
LOOK_FINGER = 7
DRAG_START = (1000, 600)  # free screen, away from every button
DRAG_REACH = (880, 420)  # the farthest a drag goes from its start in one move, in pixels
# Degrees of view turned per pixel of drag, at the store's default sensitivity.
TURN_PER_PIXEL = {False: 0.06125, True: 0.030625}  # by zoomed
# The share of a drag's turn the view ends up turning (the look smoothing keeps a little back).
TURN_GAIN = (0.987, 0.966)  # yaw, pitch
# A shot's own kick turns the view a tenth of the way to 1.5 to 2 times the weapon's kick up
# before the round leaves, 1.75 times more when not aimed through the sights.
KICK_SHARE, KICK_MEAN, UNAIMED_KICK = 0.1, 1.75, 1.75
ZOOM_FRAMES = 30  # the sights take this long to come up
# A shot aimed true by the view can still pass a far head by a few pixels' worth (the head is
# small): after the corrected try, the next tries step the drag this many pixels sideways.
SEARCH_YAW = (6, -12, 18, -24)
CHEST_BUY_AT = 1.0  # the chest's draw at this moment gives the bullpup
SOUTH_WALL_STAND = -35.0  # metres: where the player backs off to (the wall's face is at -40)


def angle(a):
    """An angle in degrees brought into -180 .. 180."""
    return (a + 180) % 360 - 180


@dataclass
class Zombie:
    position: list
    head: list = None
    chest: list = None
    hit_points: float = 0
    boss: bool = False
    velocity: tuple = (0.0, 0.0)


@dataclass
class Snapshot:
    frame: int
    real_time: float
    result: str
    eye: list
    view: tuple  # pitch, yaw of the camera (with the weapon's kick)
    rest_view: tuple  # pitch, yaw of the look without the kick
    zoomed: bool
    hit_points: float
    player: list
    weapon: str
    rounds: int  # in the clip
    reserve: int
    kick_up: float  # the weapon's kick, degrees
    wave: int
    zombies: list = field(default_factory=list)
    dollars: int = 0


def component(obj, type_name):
    for c in obj["components"]:
        if c["type"] == type_name:
            return c.get("fields", {})
    return None


def read_snapshot(dump, out):
    result = "running"
    for word in out.split():
        if word.startswith("result="):
            result = word[len("result=") :]
    by_path = {}
    zombies = []
    current = None
    weapon, rounds, reserve, kick_up = None, 0, 0, 0.0
    for obj in dump["objects"]:
        path = obj["path"]
        by_path.setdefault(path, obj)
        root = path.split("/")[0]
        if root in ("Zombie", "Boss"):
            if path == root:
                damage = component(obj, "CharacterDamage")
                current = None
                if obj.get("shownInScene") and damage and damage.get("hitPoints", 0) > 0:
                    current = Zombie(obj["position"], hit_points=damage["hitPoints"],
                                     boss=damage.get("isBoss", False))
                    zombies.append(current)
            elif current and path == root + "/Head":
                current.head = obj["position"]
            elif current and path == root + "/Chest":
                current.chest = obj["position"]
        if path.startswith(MODELS) and path.count("/") == MODELS.count("/") and obj.get(
                "shownInScene"):
            fields = component(obj, "WeaponBehaviour")
            if fields:
                weapon = path[len(MODELS) :]
                rounds, reserve = fields["bulletsLeft"], fields["ammo"]
                kick_up = fields["kickUp"] if fields.get("useWeaponKick", True) else 0.0
    camera = by_path["PlayerLook/MainCamera"]
    look = by_path["PlayerLook"]
    player = by_path["Player"]
    character = component(player, "PlayerCharacter")
    waves = component(by_path["ZombieWaves"], "ZombieWaveController")
    return Snapshot(
        frame=dump["frame"], real_time=dump["realTime"], result=result, eye=camera["position"],
        view=(angle(camera["rotation"][0]), angle(camera["rotation"][1])),
        rest_view=(angle(look["rotation"][0]), angle(look["rotation"][1])),
        zoomed=character.get("zoomed", False), hit_points=character["hitPoints"],
        player=player["position"], weapon=weapon, rounds=rounds, reserve=reserve, kick_up=kick_up,
        wave=waves["currentWaveIndex"], zombies=zombies,
        dollars=dump["preferences"].get("Dollars", 0))


class Game:
    """Runs the game headless with a script up to a time and reads its state back."""

    def __init__(self, exe, seed, scratch):
        self.exe = exe
        self.seed = seed
        self.scratch = scratch

    def run(self, events, frame):
        """The state at the end of the frame (frame 1 is the first, at 1/60 s)."""
        script = os.path.join(self.scratch, "script.jsonl")
        write_script(script, events)
        data = os.path.join(self.scratch, "data")
        subprocess.run(["rm", "-rf", data], check=True)
        dump_file = os.path.join(self.scratch, "dump.json")
        args = [self.exe, "--headless", "--mode", "Zombies", "--level", "1", "--frames",
                str(frame - 1), "--script", script, "--data-dir", data, "--dump-state",
                dump_file]
        if self.seed is not None:
            args += ["--seed", str(self.seed)]
        run = subprocess.run(args, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"arena-aim-driver: the game failed: {run.stderr.strip()}")
        with open(dump_file) as f:
            return read_snapshot(json.load(f), run.stdout)


def write_script(path, events, header=()):
    with open(path, "w") as f:
        for line in header:
            f.write("// " + line + "\n")
        for event in events:
            f.write(json.dumps(event) + "\n")


HEADER = [
    "The zombie arena won on the HUD: the player buys the near mystery chest at once (its draw",
    "gives the bullpup rifle), backs off to the south wall with the joystick, aims through the",
    "sights and takes every zombie of the five waves, and both bosses, one round at a time with",
    "a look drag onto its head and a tap of the fire button, reloading while nothing is near and",
    "swapping to the next weapon when one runs dry. Recorded by scripts/arena-aim-driver.py from",
    "the game's own state dumps; record it again when play changes.",
]


def at_frame(frame):
    """The script time that fires an action on the frame."""
    return round((frame - 0.5) * FRAME, 4)


class Driver:
    def __init__(self, game, args):
        self.game = game
        self.args = args
        self.events = []
        self.previous = {}  # zombie positions of the last step, for their speeds
        self.busy_until = 0  # the frame a reload or a weapon swap is over
        self.last_shot = -100  # frame
        self.zoom_tapped = -100  # frame
        self.backing = False
        self.stick = (0.0, 0.0)
        self.shots = self.hits = 0
        self.known = None  # a state already played to, by a shot's last try

    def add(self, frame, **event):
        self.events.append({"at": at_frame(frame), **event})
        if len(self.events) > 1 and self.events[-2]["at"] > self.events[-1]["at"]:
            self.events.sort(key=lambda e: e["at"])  # stable: same-frame actions keep their order

    def tap(self, frame, element):
        self.add(frame, do="tap", object=element)

    def move_stick(self, frame, value):
        if value != self.stick:
            self.add(frame, do="joystick", name="Joystick", value=list(value))
            self.stick = value

    def opening(self):
        buy = round(CHEST_BUY_AT / FRAME)
        self.tap(buy, "Canvas/HUD/OpenChestButton")
        self.move_stick(buy + 30, (0.0, -1.0))

    def drag_events(self, frame, dx, dy):
        """A look drag of (dx, dy) pixels whose turn a shot on `frame` sees: the finger goes
        down two frames before and moves the frame before (a turn made on a frame comes after
        that frame's shot). A wide turn takes several drags, three frames apart."""
        moves = []
        while dx or dy:
            sx = max(-DRAG_REACH[0], min(DRAG_REACH[0], dx))
            sy = max(-DRAG_REACH[1], min(DRAG_REACH[1], dy))
            moves.append((sx, sy))
            dx, dy = dx - sx, dy - sy
        x, y = DRAG_START
        events = []
        for i, (sx, sy) in enumerate(moves):
            f = frame + 3 * i
            events += [(f - 2, dict(do="fingerDown", finger=LOOK_FINGER, position=[x, y])),
                       (f - 1, dict(do="fingerMove", finger=LOOK_FINGER, position=[x + sx, y + sy])),
                       (f, dict(do="fingerUp", finger=LOOK_FINGER))]
        return events

    def track(self, snap):
        """Each zombie's speed on the ground from its place one step ago (nearest match)."""
        step = max(snap.real_time - self.previous.get("time", snap.real_time), FRAME)
        for z in snap.zombies:
            best, best_d = None, 1.5
            for p in self.previous.get("places", []):
                d = math.hypot(p[0] - z.position[0], p[2] - z.position[2])
                if d < best_d:
                    best, best_d = p, d
            if best:
                z.velocity = ((z.position[0] - best[0]) / step, (z.position[2] - best[2]) / step)
        self.previous = {"time": snap.real_time, "places": [z.position for z in snap.zombies]}

    def ground_distance(self, snap, point):
        return math.hypot(point[0] - snap.eye[0], point[2] - snap.eye[2])

    def target(self, snap):
        """The zombie that reaches the player first, by its distance over its speed."""
        def time_to_reach(z):
            speed = max(math.hypot(*z.velocity), 1.0)
            return self.ground_distance(snap, z.position) / speed
        return min(snap.zombies, key=time_to_reach, default=None)

    def aim_point(self, z, lead_seconds, part):
        point = list(z.head if part == "head" and z.head else (z.chest or z.position))
        point[0] += z.velocity[0] * lead_seconds
        point[2] += z.velocity[1] * lead_seconds
        return point

    def view_error(self, snap, point, ease_frames=0, with_kick=False):
        """Degrees (yaw, pitch) from where the view will be to the point."""
        dx, dy, dz = (point[i] - snap.eye[i] for i in range(3))
        want_yaw = math.degrees(math.atan2(dx, dz))
        want_pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        ease = self.args.kick_ease ** ease_frames
        pitch = snap.rest_view[0] + angle(snap.view[0] - snap.rest_view[0]) * ease
        yaw = snap.rest_view[1] + angle(snap.view[1] - snap.rest_view[1]) * ease
        kick = 0.0
        if with_kick:
            # A shot leaves along the view its own kick has turned: a tenth of the way to 1.5 to
            # 2 times the weapon's kick up (more unaimed), so the sights are held below.
            kick = KICK_SHARE * KICK_MEAN * snap.kick_up * (1 if snap.zoomed else UNAIMED_KICK)
        return angle(want_yaw - yaw), angle(want_pitch + kick - pitch)

    def pixels(self, snap, d_yaw, d_pitch):
        per_pixel = TURN_PER_PIXEL[snap.zoomed]
        return d_yaw / per_pixel / TURN_GAIN[0], -d_pitch / per_pixel / TURN_GAIN[1]

    def try_shot(self, snap, frame, px, py):
        """Plays the shot on `frame` after a drag of (px, py) and returns the state then."""
        trial = list(self.events)
        for f, e in self.drag_events(frame, round(px), round(py)):
            trial.append({"at": at_frame(f), **e})
        trial.append({"at": at_frame(frame), "do": "press", "object": HUD + "ShootButton"})
        trial.sort(key=lambda e: e["at"])
        return self.game.run(trial, frame), trial

    def shoot(self, snap, z):
        """One round at the zombie: a drag by the model, then the drag corrected by where that
        shot's kicked view really went, kept once a zombie loses hit points."""
        frame = max(snap.frame + 3, self.last_shot + self.args.shot_frames)
        lead = (frame - snap.frame) * FRAME
        part = "head"
        point = self.aim_point(z, lead, part)
        d_yaw, d_pitch = self.view_error(snap, point, frame - snap.frame, with_kick=True)
        px, py = self.pixels(snap, d_yaw, d_pitch)
        if abs(px) > DRAG_REACH[0] or abs(py) > DRAG_REACH[1]:  # a wide turn first, then aim
            for f, e in self.drag_events(snap.frame + 3, round(px), round(py)):
                self.add(f, **e)
            return snap.frame + 2 + 3 * (abs(round(px)) // DRAG_REACH[0] + 1)
        before = sum(q.hit_points for q in snap.zombies)
        for attempt in range(self.args.tries):
            after, trial = self.try_shot(snap, frame, px, py)
            if after.rounds == snap.rounds and after.weapon == snap.weapon:
                return frame + 1  # the weapon is not ready: nothing is spent, look again then
            if sum(q.hit_points for q in after.zombies) < before - 0.5 or after.result != "running":
                self.hits += 1
                break
            # Where the shot's view went against where the zombie's part is on that frame.
            moved = min(after.zombies, key=lambda q: math.hypot(q.position[0] - z.position[0],
                                                               q.position[2] - z.position[2]),
                        default=None)
            if moved is None:
                break
            e_yaw, e_pitch = self.view_error(after, self.aim_point(moved, 0, part))
            ex, ey = self.pixels(after, e_yaw, e_pitch)
            if attempt >= 1:  # aimed true and still past it: feel round the spot, side to side
                ex += SEARCH_YAW[attempt - 1]
            if self.args.verbose:
                print(f"    frame {frame} try {attempt}: drag {px:.1f},{py:.1f} missed by "
                      f"{e_yaw:+.3f},{e_pitch:+.3f} degrees at "
                      f"{self.ground_distance(after, moved.position):.1f} m", file=sys.stderr)
            px, py = px + ex, py + ey
        self.shots += 1
        self.events = trial
        self.add(frame + 2, do="release", object=HUD + "ShootButton")
        self.last_shot = frame
        # The state of the shot's frame is the next step's: nothing after it is played yet.
        self.known = after
        return frame

    def step(self, snap):
        """Appends the input of the frames after the snapshot; returns the next frame to look."""
        next_frame = snap.frame + 1
        self.track(snap)
        if self.stick == (0.0, -1.0) and snap.player[2] < SOUTH_WALL_STAND and not self.backing:
            self.move_stick(next_frame, (0.0, 0.0))
        z = self.target(snap)
        if z is None:
            self.reload_if_low(snap, next_frame, safe=True)
            return snap.frame + self.args.idle_frames
        near = self.ground_distance(snap, z.position)
        self.keep_away(snap, next_frame, near)
        if next_frame < self.busy_until:
            return self.busy_until
        if snap.weapon is None:
            return snap.frame + self.args.step_frames
        if not snap.zoomed:  # a new weapon comes up unaimed
            if next_frame > self.zoom_tapped + ZOOM_FRAMES:
                self.tap(next_frame, HUD + "ZoomButton")
                self.zoom_tapped = next_frame
            return snap.frame + self.args.step_frames
        if snap.rounds == 0:
            if snap.reserve > 0:
                self.tap(next_frame, HUD + "ReloadButton")
                self.busy_until = next_frame + self.args.reload_frames
            else:
                self.tap(next_frame, HUD + "SwapButton")
                self.busy_until = next_frame + self.args.swap_frames
            return snap.frame + self.args.step_frames
        if self.reload_if_low(snap, next_frame, safe=near > self.args.safe_distance):
            return snap.frame + self.args.step_frames
        if near > (self.args.boss_fire_range if z.boss else self.args.fire_range):
            return snap.frame + self.args.wait_frames
        return self.shoot(snap, z)

    def reload_if_low(self, snap, frame, safe):
        if not safe or frame < self.busy_until or snap.weapon is None:
            return False
        if snap.rounds < self.args.reload_below and snap.reserve > 0:
            self.tap(frame, HUD + "ReloadButton")
            self.busy_until = frame + self.args.reload_frames
            return True
        return False

    def keep_away(self, snap, frame, near):
        """Backs away sideways along the wall from a zombie within reach, stops once clear."""
        if near < self.args.back_off and snap.player[2] < SOUTH_WALL_STAND + 2:
            side = 1.0 if snap.player[0] < 0 else -1.0
            self.move_stick(frame, (side, 0.0))
            self.backing = True
        elif self.backing and near > self.args.back_off + 2:
            self.move_stick(frame, (0.0, 0.0))
            self.backing = False

    def play(self):
        self.opening()
        frame = self.args.first_frame
        until = round(self.args.until / FRAME)
        while frame < until:
            known, self.known = self.known, None
            snap = known if known and known.frame == frame else self.game.run(self.events, frame)
            if snap.result != "running":
                print(f"{snap.real_time:7.2f} {snap.result}", flush=True)
                break
            if self.args.verbose or snap.frame % 60 < self.args.step_frames:
                boss = next((z for z in snap.zombies if z.boss), None)
                print(f"{snap.real_time:7.2f} wave {snap.wave + 1} hp {snap.hit_points:5.1f} "
                      f"{snap.weapon} {snap.rounds}/{snap.reserve} zombies {len(snap.zombies)}"
                      + (f" boss {boss.hit_points:.0f}" if boss else "")
                      + f" ${snap.dollars} hits {self.hits}/{self.shots}", flush=True)
            frame = max(self.step(snap), snap.frame + 1)
        return snap


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the script to write")
    parser.add_argument("--game", default=DEFAULT_GAME, help="the quellmark executable")
    parser.add_argument("--seed", type=int, default=None, help="the run's seed (the game's default)")
    parser.add_argument("--until", type=float, default=600, help="give up after these seconds")
    parser.add_argument("--first-frame", type=int, default=120)
    parser.add_argument("--step-frames", type=int, default=3, help="frames between looks")
    parser.add_argument("--idle-frames", type=int, default=20, help="the same with no zombie")
    parser.add_argument("--shot-frames", type=int, default=6, help="frames between shots")
    parser.add_argument("--tries", type=int, default=4, help="runs to put one round on")
    parser.add_argument("--kick-ease", type=float, default=0.965, help="kick kept per frame")
    parser.add_argument("--reload-frames", type=int, default=150)
    parser.add_argument("--swap-frames", type=int, default=90)
    parser.add_argument("--reload-below", type=int, default=10)
    parser.add_argument("--safe-distance", type=float, default=12, help="reload when all are farther")
    parser.add_argument("--back-off", type=float, default=3.5, help="back away from a zombie nearer")
    parser.add_argument("--fire-range", type=float, default=20, help="shoot zombies nearer")
    parser.add_argument("--boss-fire-range", type=float, default=40, help="the same for a boss")
    parser.add_argument("--wait-frames", type=int, default=12, help="frames between looks then")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="arena-aim-") as scratch:
        driver = Driver(Game(args.game, args.seed, scratch), args)
        snap = driver.play()
        if snap.result == "mission_complete":
            # The completion screen opens five seconds after the last boss falls.
            driver.add(snap.frame + 7 * 60, do="joystick", name="Joystick", value=[0, 0])
        write_script(args.out, driver.events, HEADER)
        print(f"wrote {args.out}: {len(driver.events)} actions, {snap.result}")
        return 0 if snap.result == "mission_complete" else 1


if __name__ == "__main__":
    sys.exit(main())
