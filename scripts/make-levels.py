#!/usr/bin/env python3
"""Writes the campaign levels kept as templates and the input scripts that win them.

Each level below is a table: where its root stands in the world (inside the environment
segments the session keeps for it), its geometry (floor, walls with doorways, cover), the
player's start, its enemies and their points, and its level controller's fields. From the same
table comes the committed input script that plays the level through the HUD: the look drags
that bring each enemy under the sights are worked out from the positions, so a level and its
script cannot drift apart.

    python3 scripts/make-levels.py           # writes assets/templates/levels/ and the scripts
    python3 scripts/make-levels.py --check   # exit 1 when a written file differs
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "assets" / "templates" / "levels"
SCRIPTS = ROOT / "tests" / "data" / "app" / "levels"

# Where the levels of each environment stand: the play area lies between the two segments the
# session keeps for the level (segment 0 north, 1 east, 2 south, 3 west, 140 m out).
SOUTH_WEST = [-60, 0, -60]  # segments 2 and 3: levels 11 to 16
SOUTH_EAST = [60, 0, -60]  # segments 1 and 2: levels 17 to 19
NORTH_EAST = [60, 0, 60]  # segments 0 and 1: level 20

EYE_HEIGHT = 0.89 + 0.9  # the camera above the floor: the body's centre, then the eyes
# How far a look drag on free screen turns the view at the default sensitivity while aiming
# (half the speed of the hip): 0.875 degrees per 10 pixels of the look pad, of which the view
# settles at 98 % (measured on the HUD).
DEGREES_PER_PIXEL = 0.08584
HIP_DEGREES_PER_PIXEL = 2 * DEGREES_PER_PIXEL
DRAG_STEP_PIXELS = 15  # one finger move of a drag, every 0.05 s
# Each enemy is taken with this many bursts of HOLD seconds on the fire button, aimed at
# AIM_HEIGHT metres above its feet: the rifle's kick lifts the rounds of a burst into the chest.
BURSTS, HOLD, AIM_HEIGHT = 8, 0.25, 0.4
AIMED_WALK_SPEED = 2.3  # metres per second on the full stick with the sights up
CLOSE_AIM_HEIGHT = 1.0  # under 10 m the kick has less room to lift a burst
START_BUTTON = "Canvas/LevelStart/StartMissionButton"
FIRE = "Canvas/HUD/Controls/ShootButton"
RELOAD = "Canvas/HUD/Controls/ReloadButton"
AIM = "Canvas/HUD/Controls/ZoomButton"
BOMB = "Canvas/HUD/Controls/BombButton"
UNLOCK = "Canvas/HUD/UnlockButton"
HINT = "Canvas/HintMenu/HintButton"
GOT_IT = "Canvas/HintMenu/HintDetails/GotItButton"
PIPE_AIM_BELOW = 0.3  # metres under the pipe: the kick lifts the rounds of a burst


def box(name, position, scale, color, tag=None, collider=True, layer=0):
    components = []
    if collider:
        components.append({"type": "Collider", "fields": {"shape": "Box", "size": [1, 1, 1]}})
    components.append({"type": "MeshView", "fields": {
        "primitive": "Box", "materials": [{"name": name.lower(), "color": color}]}})
    entry = {"name": name, "layer": layer, "position": position, "scale": scale,
             "components": components}
    if tag:
        entry["tag"] = tag
    return entry


def compound(prefix, width, depth, floor_color, wall_color, floor_tag="Stone", wall_tag="Stone",
             height=3.0):
    """A floor and four walls round it: x from -width/2 to width/2, z from -depth/2 to depth/2."""
    hw, hd = width / 2, depth / 2
    return [
        box("Floor", [0, -0.5, 0], [width, 1, depth], floor_color, floor_tag),
        box("NorthWall", [0, height / 2, hd + 0.5], [width + 2, height, 1], wall_color, wall_tag),
        box("SouthWall", [0, height / 2, -hd - 0.5], [width + 2, height, 1], wall_color, wall_tag),
        box("EastWall", [hw + 0.5, height / 2, 0], [1, height, depth], wall_color, wall_tag),
        box("WestWall", [-hw - 0.5, height / 2, 0], [1, height, depth], wall_color, wall_tag),
    ]


def wall_x(name, x0, x1, z, color, gaps=(), height=3.0, tag="Stone", thickness=0.5):
    """A wall along x at depth z from x0 to x1, with doorways (gap centre, gap width)."""
    pieces, start = [], x0
    for centre, width in sorted(gaps):
        if centre - width / 2 > start:
            pieces.append((start, centre - width / 2))
        start = centre + width / 2
    if x1 > start:
        pieces.append((start, x1))
    return [box(f"{name}{i}", [(a + b) / 2, height / 2, z], [b - a, height, thickness], color, tag)
            for i, (a, b) in enumerate(pieces)]


def wall_z(name, z0, z1, x, color, gaps=(), height=3.0, tag="Stone", thickness=0.5):
    """A wall along z at x from z0 to z1, with doorways (gap centre, gap width)."""
    pieces, start = [], z0
    for centre, width in sorted(gaps):
        if centre - width / 2 > start:
            pieces.append((start, centre - width / 2))
        start = centre + width / 2
    if z1 > start:
        pieces.append((start, z1))
    return [box(f"{name}{i}", [x, height / 2, (a + b) / 2], [thickness, height, b - a], color, tag)
            for i, (a, b) in enumerate(pieces)]


def crate(name, x, z, size=1.0, color="#a07040"):
    return box(name, [x, size / 2, z], [size, size, size], color, "Wood")


def sun(pitch=50, yaw=30, intensity=0.9):
    return {"name": "Sun", "rotation": [pitch, yaw, 0],
            "components": [{"type": "Light", "fields": {"type": "Directional",
                                                        "intensity": intensity}}]}


def point(name, ident, position):
    return {"name": name, "id": ident, "position": position}


def gunman(name, ident, template, position, yaw, hp=50, strength=2, speed=3.0, extra=None):
    fields = {"fireStrength": strength, "HP": hp, "fireSpeed": speed}
    if position[1] > 0:
        fields["isAboveGround"] = True  # aims down at the player from its centre
    components = [{"type": "EnemyBase", "fields": fields}]
    components += extra or []
    return {"name": name, "id": ident, "template": template, "position": position,
            "rotation": [0, yaw, 0], "components": components}


def soldier(name, ident, kind, position, yaw, behave="STANDING", health=60, **points):
    fields = {"Health": health, "TypeOfEnemies": kind, "CurrentBehave": behave}
    for field, ids in points.items():
        fields[field] = [{"ref": i} for i in ids]
    return {"name": name, "id": ident, "template": "npc/SquadSoldier", "position": position,
            "rotation": [0, yaw, 0],
            "components": [{"type": "EnemySoldierAI", "fields": fields}]}


def level_root(number, origin, controller, children):
    return {
        "format": "quellmark-scene",
        "version": 1,
        "name": f"Level{number}",
        "objects": [{
            "name": f"Level{number}",
            "id": f"level{number}",
            "position": origin,
            "components": [
                {"type": "LevelController", "fields": controller},
                {"type": "NavSurface", "fields": {"maxAgents": 32, "agentRadius": 0.4, "cellSize": 0.3}},
            ],
            "children": children,
        }],
    }


# --- the scripts ------------------------------------------------------------------------------

class Script:
    """Timed HUD actions of one run, with the view's heading tracked for the look drags."""

    def __init__(self, comment):
        self.lines = [f"// {line}" for line in comment]
        self.at = 0.0
        self.yaw = 0.0
        self.pitch = 0.0

    def act(self, at, **action):
        self.at = max(self.at, at)
        entry = {"at": round(self.at, 2)}
        entry.update(action)
        self.lines.append(json.dumps(entry))

    def start(self, yaw):
        """The briefing's start button, then the sights up: aimed, a hit shakes the view less."""
        self.yaw = yaw
        self.act(4.5, do="tap", object=START_BUTTON)
        self.act(4.7, do="tap", object=AIM)
        self.at = 5.0

    def drag(self, dx, dy):
        """A finger on free screen moved by (dx, dy) pixels in steps, then lifted."""
        steps = max(1, math.ceil(max(abs(dx), abs(dy)) / DRAG_STEP_PIXELS))
        x, y = 1200.0, 600.0
        self.act(self.at, do="fingerDown", finger=7, position=[x, y])
        for i in range(1, steps + 1):
            self.act(self.at + 0.05, do="fingerMove", finger=7,
                     position=[round(x + dx * i / steps, 1), round(y + dy * i / steps, 1)])
        self.act(self.at + 0.05, do="fingerUp", finger=7)
        self.at += 0.3

    def look_at(self, eye, target):
        """Turns the view from where it looks to the target point (world x, y, z)."""
        dx, dy, dz = (target[i] - eye[i] for i in range(3))
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        turn = (yaw - self.yaw + 180) % 360 - 180
        lift = pitch - self.pitch
        self.drag(turn / DEGREES_PER_PIXEL, lift / DEGREES_PER_PIXEL)
        self.yaw, self.pitch = yaw, pitch

    def bursts(self, count, hold=0.25, pause=0.3, reload_after=True):
        for _ in range(count):
            self.act(self.at, do="press", object=FIRE)
            self.act(self.at + hold, do="release", object=FIRE)
            self.at += pause
        if reload_after:
            self.act(self.at, do="tap", object=RELOAD)
            self.at += 2.2

    def take_in_turn(self, eye, aims, rounds=(BURSTS, BURSTS // 2)):
        """Bursts at each aim point in turn, round after round: the later, shorter rounds are
        for whoever still stands (a hit on the player shakes the view, and the bursts fired
        while it settles go wide)."""
        for count in rounds:
            for aim in aims:
                self.look_at(eye, aim)
                self.bursts(count, hold=HOLD)

    def walk(self, metres, backwards=False):
        """The stick full forward (or back), the sights still up, for as long as the walk
        takes."""
        self.act(self.at, do="joystick", name="Joystick", value=[0, -1 if backwards else 1])
        self.act(self.at + metres / AIMED_WALK_SPEED, do="joystick", name="Joystick", value=[0, 0])
        self.at += 1.0

    def text(self):
        return "\n".join(self.lines) + "\n"


def world(origin, local):
    return [origin[i] + local[i] for i in range(3)]


# --- the levels -------------------------------------------------------------------------------

def level14():
    """The pump station: a kill-all yard of hit-scan gunmen round a pump house."""
    origin = SOUTH_WEST
    start = [0, 1, -18]
    gunmen = [
        ("GateGunman", "npc/HitScanStationary", [-4, 0, -4], 50),
        ("PumpGunman", "npc/HitScanStationary", [3, 0, 2], 50),
        ("CrateGunman", "npc/HitScanHider", [-9, 0, 4], 50),
        ("TankGunman", "npc/HitScanStationary", [9, 0, 6], 50),
        ("RoofGunman", "npc/HitScanStationary", [0, 0, 12], 50),
    ]
    children = compound("l14", 36, 44, "#5f6a5a", "#8a8272", floor_tag="Dirt")
    children += wall_x("PumpHouseSouth", -6, 6, 8, "#7a6f5f", gaps=[(0, 2.4)])
    children += wall_z("PumpHouseWest", 8, 16, -6, "#7a6f5f")
    children += wall_z("PumpHouseEast", 8, 16, 6, "#7a6f5f")
    children += [
        box("PumpHouseRoof", [0, 3.1, 12], [12.5, 0.2, 8.5], "#5a4f45", "Metal"),
        box("Tank", [12, 1.5, 8], [3, 3, 3], "#6f7b84", "Metal"),
        crate("CrateA", -8, 2.5, 1.2),
        crate("CrateB", -10.5, 2.5, 1.2),
        crate("CrateC", 5, -1),
        box("Sandbags", [-2, 0.4, -6], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("Pipe", [0, 0.4, 0], [14, 0.6, 0.6], "#707a80", "Metal"),
        sun(48, 25),
        point("PlayerStart", "l14Start", start),
        {"name": "RangeTrigger", "id": "l14RangeTrigger", "position": [0, 1, -18],
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [12, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
    ]
    for name, template, at, hp in gunmen:
        children.append(gunman(name, "l14" + name, template, at, 180, hp=hp))
    controller = {
        "missionDetails": "Gunmen hold the pump station. Clear the yard.",
        "hintText": "They turn on you as soon as you step in: drop the nearest first.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l14Start"},
        "activationTrigger": {"ref": "l14RangeTrigger"},
        "totalEnemiesCount": len(gunmen),
        "levelType": "enemiesType",
        "levelReward": 500,
        "objectives": [{"objectiveDetail": f"Eliminate the {len(gunmen)} gunmen",
                        "objectiveIndex": 1}],
        "enemies": [{"ref": "l14" + g[0], "component": "EnemyBase"} for g in gunmen],
    }
    script = Script([
        "The pump station (campaign level 14) played headless on the HUD: the briefing's start",
        "button, then from the start for each gunman, nearest first, a look drag on free screen",
        "that brings his chest under the sights and short bursts on the fire button, a reload",
        "after each. Every gunman falls and the mission is won.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    order = sorted(gunmen, key=lambda g: math.dist(g[2], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, template, at, hp in order])
    return level_root(14, origin, controller, children), script


def level15():
    """The rail cutting: a head-shot level. A squad holds the cutting's floor ahead, two
    gunmen the sandbags at either side; one of the kills must be a head shot."""
    origin = SOUTH_WEST
    start = [0, 1, -20]
    children = compound("l15", 24, 56, "#6a6355", "#7d7466", floor_tag="Dirt", height=4)
    children += [
        box("RailWest", [-1.2, 0.1, 0], [0.2, 0.2, 54], "#5b5650", "Metal"),
        box("RailEast", [1.2, 0.1, 0], [0.2, 0.2, 54], "#5b5650", "Metal"),
        crate("SleeperStackWest", -3, -2, 1.0, "#6b5034"),
        crate("SleeperStackEast", 3, 6, 1.0, "#6b5034"),
        box("WestBank", [-10.5, 0.5, 6], [3, 1, 30], "#746b5a", "Dirt"),
        box("EastBank", [10.5, 0.5, 6], [3, 1, 30], "#746b5a", "Dirt"),
        box("WestSandbags", [-7, 0.4, -9], [2.5, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("EastSandbags", [7, 0.4, -5], [2.5, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("SignalBox", [-9, 2.5, 18], [4, 3, 4], "#6c4a3a", "Wood"),
        sun(40, -20, 0.85),
        point("PlayerStart", "l15Start", start),
        {"name": "RangeTrigger", "id": "l15RangeTrigger", "position": [0, 1, -20],
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [10, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
        point("CoverWest", "l15CoverWest", [-3, 0, -0.5]),
        point("CoverEast", "l15CoverEast", [3, 0, 7.5]),
        point("RangerPoint", "l15RangerPoint", [0, 0, -3]),
        point("ChiefPoint", "l15ChiefPoint", [0, 0, 4]),
        point("SoldierPoint1", "l15SoldierPoint1", [0, 0, 9]),
        point("SoldierPoint2", "l15SoldierPoint2", [0, 0, 12]),
    ]
    squad = [
        soldier("Ranger", "l15Ranger", "Ranger", [0, 0, -6], 180, AlertPoints=["l15RangerPoint"]),
        soldier("Chief", "l15Chief", "Chief", [0, 0, 1], 180, AlertPoints=["l15ChiefPoint"],
                CoverPoints=["l15CoverWest"]),
        soldier("Soldier", "l15Soldier", "Soldier", [0, 0, 8], 180, behave="AIMING_RANDOM",
                AlertPoints=["l15SoldierPoint1", "l15SoldierPoint2"]),
        soldier("Commandor", "l15Commandor", "Commandor", [0, 0, 14], 180,
                AlertPoints=["l15SoldierPoint2"], CoverPoints=["l15CoverEast"]),
    ]
    gunmen = [
        ("WestBankGunman", [-8, 0, -10]),
        ("EastBankGunman", [8, 0, -6]),
    ]
    children += squad
    for name, at in gunmen:
        yaw = math.degrees(math.atan2(start[0] - at[0], start[2] - at[2]))
        children.append(gunman(name, "l15" + name, "npc/HitScanStationary", at, round(yaw, 1)))
    total = len(squad) + len(gunmen)
    controller = {
        "missionDetails": "A squad holds the rail cutting, gunmen the sandbags at its sides.",
        "hintText": "Aim for the head: the mission fails without a head shot.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l15Start"},
        "activationTrigger": {"ref": "l15RangeTrigger"},
        "totalEnemiesCount": total,
        "levelType": "enemiesType",
        "levelReward": 600,
        "isHeadshot": True,
        "headShotCount": 1,
        "objectives": [{"objectiveDetail": f"Eliminate all {total}, one of them with a head shot",
                        "objectiveIndex": 1}],
        "enemies": [{"ref": "l15" + g[0], "component": "EnemyBase"} for g in gunmen],
    }
    script = Script([
        "The rail cutting (campaign level 15, head shots) played headless on the HUD: the",
        "briefing's start button and the sights up, the two gunmen at the sides first with a look",
        "drag and bursts each, then the view straight down the cutting, where the squad holds",
        "the line between the rails: bursts and reloads until all four fall, the kick lifting",
        "rounds into heads.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    script.take_in_turn(
        eye, [world(origin, [at[0], at[1] + AIM_HEIGHT, at[2]]) for name, at in gunmen])
    for height in SQUAD_HEIGHTS:
        script.look_at(eye, world(origin, [0, height, 0]))
        script.bursts(BURSTS, hold=HOLD)
    return level_root(15, origin, controller, children), script


def level16():
    """The radio station: a both-type level. Gunmen hold the yard in front of the radio hut;
    the mission is won once they are all dead and the player has reached the radio."""
    origin = SOUTH_WEST
    start = [0, 1, -18]
    radio = [0, 1, 14]
    gunmen = [
        ("AerialGunman", "npc/HitScanStationary", [-5, 0, -6]),
        ("FuelGunman", "npc/HitScanStationary", [6, 0, -3]),
        ("HutGunman", "npc/HitScanHider", [-7, 0, 5]),
        ("MastGunman", "npc/HitScanStationary", [5, 0, 6]),
    ]
    children = compound("l16", 30, 44, "#596152", "#857c6a", floor_tag="Dirt")
    children += wall_x("HutSouth", -6, 6, 10, "#6d6a60", gaps=[(0, 2.4)])
    children += wall_z("HutWest", 10, 20, -6, "#6d6a60")
    children += wall_z("HutEast", 10, 20, 6, "#6d6a60")
    children += [
        box("HutRoof", [0, 3.1, 15], [12.5, 0.2, 10.5], "#4c4a44", "Metal"),
        box("RadioDesk", [3, 0.5, 17], [3, 1, 1], "#5a4430", "Wood"),
        box("Mast", [10, 4, 12], [0.4, 8, 0.4], "#8a9096", "Metal"),
        box("FuelDrums", [8, 0.6, -1], [2, 1.2, 1.2], "#6a3a2a", "Metal"),
        crate("CrateA", -7, -4, 1.2),
        crate("CrateB", -9, 3, 1.2),
        sun(45, 60),
        point("PlayerStart", "l16Start", start),
        {"name": "RangeTrigger", "id": "l16RangeTrigger", "position": [0, 1, -18],
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [10, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
        {"name": "RadioTrigger", "id": "l16RadioTrigger", "position": radio,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [4, 3, 4]}},
                        {"type": "ObjectiveTrigger", "fields": {"objectiveIndex": 1}}]},
    ]
    for name, template, at in gunmen:
        yaw = math.degrees(math.atan2(start[0] - at[0], start[2] - at[2]))
        children.append(gunman(name, "l16" + name, template, at, round(yaw, 1)))
    controller = {
        "missionDetails": "Gunmen hold the radio station. Clear it and reach the radio.",
        "hintText": "The radio is in the hut at the back of the yard.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l16Start"},
        "activationTrigger": {"ref": "l16RangeTrigger"},
        "objectToShowOnCanvas": {"ref": "l16RadioTrigger"},
        "totalEnemiesCount": len(gunmen),
        "levelType": "bothType",
        "levelReward": 550,
        "objectives": [
            {"objectiveDetail": "Reach the radio in the hut", "objectiveIndex": 1},
            {"objectiveDetail": f"Eliminate the {len(gunmen)} gunmen", "objectiveIndex": 2},
        ],
        "enemies": [{"ref": "l16" + g[0], "component": "EnemyBase"} for g in gunmen],
    }
    script = Script([
        "The radio station (campaign level 16, both objectives and kills) played headless on",
        "the HUD: the briefing's start button and the sights up, each gunman taken from the",
        "start with a look drag and bursts, then the view straight up the yard and the stick",
        "forward through the hut's door to the radio: the last objective wins the mission.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    order = sorted(gunmen, key=lambda g: math.dist(g[2], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, template, at in order])
    script.look_at(eye, world(origin, [radio[0], eye[1] - origin[1], radio[2]]))
    script.walk(math.dist(start, radio) + 2)
    return level_root(16, origin, controller, children), script


def npc(name, ident, position, yaw, shown=True, body_stays=15, holds_post=False,
        shoot_range=None, damage=3):
    """A soldier NPC on watch; one that holds its post fights from where it stands."""
    brain = {"standWatch": True}
    if shoot_range:
        brain["shootRange"] = shoot_range
    if holds_post:
        brain.update({"walkSpeed": 0, "runSpeed": 0})
    entry = {"name": name, "id": ident, "template": "npc/Soldier", "position": position,
             "rotation": [0, yaw, 0],
             "components": [{"type": "NpcAI", "fields": brain},
                            {"type": "NpcAttack", "fields": {"damage": damage, "burstShots": 0}},
                            {"type": "CharacterDamage", "fields": {"hitPoints": 60,
                                                                   "bodyStayTime": body_stays}}]}
    if not shown:
        entry["shown"] = False
    return entry


def level20():
    """The convoy road: a guided advance. The player is walked up the road from point to
    point; at each, its soldiers step out one by one, and once they are all dead the walk
    goes on to the next."""
    origin = NORTH_EAST
    start = [0, 1, -24]
    points = [[0, 1, -10], [0, 1, 8], [0, 1, 26]]
    # Per point, the soldiers it wakes: they stand on the road ahead of it.
    waves = [
        [[0, 0, 2], [0, 0, 6]],
        [[0, 0, 20], [0, 0, 24]],
        [[0, 0, 38], [0, 0, 42]],
    ]
    children = [
        box("Ground", [0, -0.5, 8], [40, 1, 80], "#5e6650", "Dirt"),
        box("Road", [0, 0.01, 8], [6, 0.02, 78], "#4a4a48", "Stone", collider=False),
        box("NorthWall", [0, 1.5, 48.5], [40, 3, 1], "#7b7466", "Stone"),
        box("SouthWall", [0, 1.5, -32.5], [40, 3, 1], "#7b7466", "Stone"),
        box("EastWall", [20.5, 1.5, 8], [1, 3, 82], "#7b7466", "Stone"),
        box("WestWall", [-20.5, 1.5, 8], [1, 3, 82], "#7b7466", "Stone"),
        box("TruckWest", [-6, 1.2, -2], [2.5, 2.4, 6], "#4f5a3c", "Metal"),
        box("TruckEast", [6, 1.2, 16], [2.5, 2.4, 6], "#4f5a3c", "Metal"),
        box("Checkpoint", [-7, 1.5, 32], [4, 3, 4], "#6e6256", "Wood"),
        crate("CrateA", 5, -6, 1.2),
        crate("CrateB", -5, 12, 1.2),
        crate("CrateC", 6, 34, 1.2),
        sun(55, -40),
        point("PlayerStart", "l20Start", start),
    ]
    for i, at in enumerate(points):
        children.append(point(f"Point{i + 1}", f"l20Point{i + 1}", at))
    soldiers = []
    for i, wave in enumerate(waves):
        for j, at in enumerate(wave):
            # The fallen are carried off the road at once, out of the way of the next.
            soldiers.append(npc(f"Soldier{i + 1}{j + 1}", f"l20Soldier{i + 1}{j + 1}", at, 180,
                                shown=False, body_stays=1, holds_post=True))
    children += soldiers
    controller = {
        "missionDetails": "Take the convoy road. Your team walks you up; clear each stop.",
        "hintText": "They step out one by one at each stop: keep firing up the road.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l20Start"},
        "totalEnemiesCount": len(soldiers),
        "levelType": "enemiesType",
        "levelReward": 800,
        "objectives": [{"objectiveDetail": f"Clear the road of its {len(soldiers)} soldiers",
                        "objectiveIndex": 1}],
        "playerPoints": [{"ref": f"l20Point{i + 1}"} for i in range(len(points))],
        "playerIndexWise": [len(w) for w in waves],
        "levelEnemies": [{"ref": s["id"], "component": "NpcAI"} for s in soldiers],
    }
    script = Script([
        "The convoy road (campaign level 20, a guided advance) played headless on the HUD: the",
        "briefing's start button sets the walk off; the road runs straight ahead, so the view",
        "is lowered a little once and then bursts on the fire button, with a reload after",
        "every eighth, go up the road while the stops' soldiers step out and fall.",
    ])
    script.act(4.5, do="tap", object=START_BUTTON)
    script.at = 4.6
    script.drag(0, -GUIDED_PITCH_DOWN / HIP_DEGREES_PER_PIXEL)
    script.at = 9.0
    # The soldiers hold the road itself; the bursts fan a little either way of it all the
    # same, for the walks leave the view a little off the road's line.
    heading = 0.0
    for _ in range(GUIDED_MAGAZINES):
        for aim in GUIDED_FAN + [0]:
            script.drag((aim - heading) / HIP_DEGREES_PER_PIXEL, 0)
            heading = aim
            if aim != 0 or _ == 0:
                script.bursts(2, hold=0.25, reload_after=False)
        script.act(script.at, do="tap", object=RELOAD)
        script.at += 2.2
    return level_root(20, origin, controller, children), script


def level17():
    """The fuel farm: a bomb level. The charge lies on the track from the gate; it is planted
    in the marked zone among the tanks, which its guards hold, and its blast takes them all."""
    origin = SOUTH_EAST
    start = [0, 1, -20]
    bomb = [0, 0.3, -14]
    zone = [0, 0, 4]
    guards = [[-6, 0, 8], [6, 0, 9], [-2, 0, 12], [3, 0, 13]]
    children = compound("l17", 34, 46, "#5b5f57", "#7e7a70", floor_tag="Stone")
    children += [
        box("TankWest", [-9, 2, 14], [5, 4, 5], "#8b8f93", "Metal"),
        box("TankEast", [9, 2, 16], [5, 4, 5], "#8b8f93", "Metal"),
        box("TankNorth", [0, 2.5, 19], [6, 5, 3], "#9a9ea2", "Metal"),
        box("PipeRack", [0, 2.6, 10], [14, 0.3, 0.4], "#6f767c", "Metal"),
        box("PumpShed", [-12, 1.5, -8], [5, 3, 6], "#6a5a48", "Wood"),
        box("Barrier", [6, 0.5, -6], [4, 1, 0.5], "#b08a30", "Metal"),
        crate("CrateA", -5, -2, 1.2),
        crate("CrateB", 8, 2, 1.2),
        sun(35, 120, 0.8),
        point("PlayerStart", "l17Start", start),
        {"name": "Bomb", "id": "l17Bomb", "position": bomb,
         "components": [{"type": "Collider", "fields": {"size": [0.5, 0.5, 0.5]}},
                        {"type": "BombPickupTrigger"}]},
        {"name": "PlantZone", "id": "l17PlantZone", "position": zone,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [4, 4, 4]}},
                        {"type": "MissionZoneTrigger", "fields": {"isPlantBombLevel": True}}]},
        {"name": "PlantedBomb", "id": "l17PlantedBomb", "position": zone, "shown": False,
         "children": [box("Charge", [0, 0.25, 0], [0.6, 0.5, 0.4], "#3a3a30", collider=False)]},
        {"name": "BombParticles", "id": "l17BombParticles", "position": zone, "shown": False},
    ]
    for i, at in enumerate(guards):
        # The tanks' guards shoot across the farm, at the gate too.
        children.append(npc(f"Guard{i + 1}", f"l17Guard{i + 1}", at, 180, holds_post=True,
                            shoot_range=30, damage=2))
    controller = {
        "missionDetails": "Carry the charge into the fuel farm and bring it down.",
        "hintText": "Plant the bomb in the marked zone, then get clear: 15 seconds.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l17Start"},
        "objectToShowOnCanvas": {"ref": "l17PlantZone"},
        "totalEnemiesCount": len(guards),
        "levelType": "ObjectiveType",
        "levelReward": 0,
        "plantedBomb": {"ref": "l17PlantedBomb"},
        "bombParticles": {"ref": "l17BombParticles"},
        "objectives": [
            {"objectiveDetail": "Pick up the bomb", "objectiveIndex": 1},
            {"objectiveDetail": "Plant it among the tanks and get clear", "objectiveIndex": 2},
        ],
    }
    script = Script([
        "The fuel farm (campaign level 17, a bomb) played headless on the HUD: the briefing's",
        "start button and the sights up, the stick forward up the track over the bomb and into",
        "the plant zone among the guards, the bomb button, then the stick back until the",
        "player stands well clear of the charge; the blast takes the guards and wins the level.",
    ])
    script.start(0)
    script.walk(zone[2] - start[2] - 1)
    script.act(script.at, do="tap", object=BOMB)
    script.at += 0.5
    script.walk(12, backwards=True)
    # A run lasts until its script's last action: a shot in the air once the blast has gone off.
    script.act(script.at + 16, do="tap", object=FIRE)
    return level_root(17, origin, controller, children), script


def terminal(name, ident, position, objective, door=None, door_open=None, count=100):
    """A security terminal: a trigger the player stands in, a console, and the poses of the
    third-person view while its unlock button is held."""
    fields = {"isObjectiveMachine": True, "objectiveIndex": objective, "isDoor": door is not None,
              "cameraPos": {"ref": ident + "Cam"}, "thirdPersonPos": {"ref": ident + "Body"},
              "count": count, "animOffset": 1}
    if door:
        fields.update({"movingObject": {"ref": door}, "targetPosition": {"ref": door_open},
                       "speed": 2})
    return {"name": name, "id": ident, "position": position,
            "components": [
                {"type": "Collider", "fields": {"shape": "Box", "size": [3, 2.5, 3],
                                                "isTrigger": True}},
                {"type": "SoundSource", "enabled": False,
                 "fields": {"clip": "beep", "loop": True, "playOnEnable": True, "volume": 0.5}},
                {"type": "SecurityMachine", "fields": fields}],
            "children": [
                box("Console", [1.4, -0.4, 0], [0.6, 1.2, 0.8], "#3d4a55", collider=False),
                {"name": "BodyPose", "id": ident + "Body", "position": [0.7, 0, 0],
                 "rotation": [0, 90, 0]},
                {"name": "CameraPose", "id": ident + "Cam", "position": [-2.5, 1.2, -2.5],
                 "rotation": [12, 45, 0]}]}


def level19():
    """The pump hall: machines and doors. Gunmen hold the forecourt; the hall behind its
    blast door opens only from the terminal before it, and more gunmen wait inside."""
    origin = SOUTH_EAST
    start = [0, 1, -20]
    stand = [0, 1, 1]  # where the walk stops, in the terminal's trigger
    forecourt = [
        ("YardGunman", [-5, 0, -8]),
        ("DrumGunman", [5, 0, -6]),
        ("LampGunman", [-7, 0, 0]),
    ]
    hall = [
        ("PumpGunman", [0, 0, 14]),
        ("ValveGunman", [-2.5, 0, 17]),
    ]
    # The door slides on a body of its own: a moving part, left out of the walkable mesh.
    blast_door = box("BlastDoor", [0, 1.5, 6], [3, 3, 0.4], "#53606b", "Metal")
    blast_door["id"] = "l19BlastDoor"
    blast_door["components"].append({"type": "RigidBody", "fields": {"kinematic": True}})
    children = compound("l19", 30, 50, "#5a5d58", "#7a766c", floor_tag="Stone", height=4)
    children += wall_x("HallWall", -15, 15, 6, "#6d6f70", gaps=[(0, 3)], height=4, tag="Metal")
    children += [
        box("HallRoof", [0, 4.1, 15.5], [30, 0.2, 19], "#55595c", "Metal"),
        box("PumpA", [-6, 1, 14], [3, 2, 3], "#4f6e7a", "Metal"),
        box("PumpB", [6, 1, 16], [3, 2, 3], "#4f6e7a", "Metal"),
        box("Drums", [8, 0.6, -4], [2, 1.2, 1.2], "#6a3a2a", "Metal"),
        box("LampPost", [-9, 2, 2], [0.3, 4, 0.3], "#3c3c3c", "Metal"),
        crate("CrateA", -4, -4, 1.2),
        {"name": "HallLamp", "position": [0, 3.6, 14],
         "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 1.2,
                                                     "range": 14}}]},
        sun(50, 200, 0.8),
        point("PlayerStart", "l19Start", start),
        {"name": "RangeTrigger", "id": "l19RangeTrigger", "position": [0, 1, -20],
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [10, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
        blast_door,
        point("BlastDoorOpen", "l19DoorOpen", [3.5, 1.5, 6]),
        terminal("DoorTerminal", "l19Terminal", [0, 1, 2.5], 1, door="l19BlastDoor",
                 door_open="l19DoorOpen"),
    ]
    gunmen = forecourt + hall
    for name, at in gunmen:
        yaw = 180 if (name, at) in hall else math.degrees(
            math.atan2(start[0] - at[0], start[2] - at[2]))
        children.append(gunman(name, "l19" + name, "npc/HitScanStationary", at, round(yaw, 1)))
    controller = {
        "missionDetails": "Take the pump hall: clear the forecourt, open the blast door.",
        "hintText": "Stand at the terminal by the door and hold the unlock button.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l19Start"},
        "activationTrigger": {"ref": "l19RangeTrigger"},
        "objectToShowOnCanvas": {"ref": "l19Terminal"},
        "totalEnemiesCount": len(gunmen),
        "levelType": "bothType",
        "levelReward": 650,
        "objectives": [
            {"objectiveDetail": "Open the blast door", "objectiveIndex": 1},
            {"objectiveDetail": f"Eliminate the {len(gunmen)} gunmen", "objectiveIndex": 2},
        ],
        "enemies": [{"ref": "l19" + g[0], "component": "EnemyBase"} for g in gunmen],
    }
    script = Script([
        "The pump hall (campaign level 19, a machine and its door) played headless on the HUD:",
        "the briefing's start button and the sights up, the forecourt's gunmen taken from the",
        "start, a walk up to the terminal before the blast door and the unlock button held",
        "until the bar fills; the door slides open on the hall, whose gunmen fall to bursts",
        "through the doorway.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    order = sorted(forecourt, key=lambda g: math.dist(g[1], start))
    script.take_in_turn(eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, at in order])
    script.look_at(eye, world(origin, [0, eye[1] - origin[1], 10]))
    script.walk(stand[2] - start[2])
    script.act(script.at, do="press", object=UNLOCK)
    script.act(script.at + 2.2, do="release", object=UNLOCK)
    script.at += 3.0  # the door slides aside
    eye = world(origin, [stand[0], stand[1] - 1 + EYE_HEIGHT, stand[2]])
    script.take_in_turn(
        eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, at in hall],
        rounds=(BURSTS, BURSTS // 2, BURSTS // 2))
    return level_root(19, origin, controller, children), script


def level18():
    """The grain store: hostages. Two gunmen hold the store's yard; past them the hostages
    are tied up below a water pipe. Stepping up to them brings the molotov: the pipe must be
    shot through before the fire reaches them."""
    origin = SOUTH_EAST
    start = [0, 1, -14]
    zone = [0, 0, 5]
    stand = [0, 1, 2.5]  # where the walk stops, inside the hostage zone
    pipes = [[-1, 3, 8], [0, 3, 8], [1, 3, 8]]
    gunmen = [
        ("SiloGunman", [-6, 0, -4]),
        ("CartGunman", [6, 0, -2]),
    ]
    children = compound("l18", 26, 40, "#655e50", "#8a7b62", floor_tag="Dirt", height=5)
    children += [
        box("StoreBackWall", [0, 2.5, 12], [14, 5, 0.5], "#7a6a52", "Wood"),
        box("StoreWestWall", [-7, 2.5, 9], [0.5, 5, 6], "#7a6a52", "Wood"),
        box("StoreEastWall", [7, 2.5, 9], [0.5, 5, 6], "#7a6a52", "Wood"),
        box("StoreRoof", [0, 5.1, 9], [14.5, 0.2, 6.5], "#5a4a3a", "Wood"),
        box("PipeRun", [0, 3, 8], [6, 0.25, 0.25], "#6f767c", "Metal", collider=False),
        box("Hostages", [0, 0.5, 10], [3, 1, 1], "#b09070", "Flesh", collider=False),
        box("Silo", [-9, 3, -8], [4, 6, 4], "#9a948a", "Metal"),
        box("Cart", [8, 0.7, 0], [3, 1.4, 2], "#6a4a2a", "Wood"),
        crate("CrateA", 3, -8, 1.2),
        sun(60, 150, 0.85),
        point("PlayerStart", "l18Start", start),
        {"name": "RangeTrigger", "id": "l18RangeTrigger", "position": [0, 1, -14],
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [10, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
        {"name": "HostageZone", "id": "l18Zone", "position": zone,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [6, 4, 4]}},
                        {"type": "MissionZoneTrigger", "fields": {"isHostageLevel": True}}]},
        {"name": "Molotov", "id": "l18Molotov", "position": [-6, 4, 16], "shown": False,
         "components": [{"type": "RigidBody", "fields": {"kinematic": True}},
                        {"type": "Collider", "fields": {"size": [0.2, 0.3, 0.2]}}]},
    ]
    for i in range(4):
        children.append(point(f"Fire{i}", f"l18Fire{i}", [-1.5 + i, 0, 10]))
        children[-1]["shown"] = False
    for i, at in enumerate(pipes):
        children.append({"name": f"Pipe{i}", "id": f"l18Pipe{i}", "position": at,
                         "components": [{"type": "Collider", "fields": {"size": [1, 0.3, 0.3]}},
                                        {"type": "PipeHitRelay"}]})
    for i in range(4):
        children.append(point(f"Water{i}", f"l18Water{i}", [-1.5 + i, 2.5, 8]))
        children[-1]["shown"] = False
    for i, at in enumerate(pipes):
        children.append(point(f"Smoke{i}", f"l18Smoke{i}", at))
        children[-1]["shown"] = False
    for name, at in gunmen:
        yaw = math.degrees(math.atan2(start[0] - at[0], start[2] - at[2]))
        children.append(gunman(name, "l18" + name, "npc/HitScanStationary", at, round(yaw, 1)))
    controller = {
        "missionDetails": "Hostages are held in the grain store. Get them out alive.",
        "hintText": "Shoot the water pipe above the hostages to put the fire out!",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l18Start"},
        "activationTrigger": {"ref": "l18RangeTrigger"},
        "objectToShowOnCanvas": {"ref": "l18Zone"},
        "totalEnemiesCount": len(gunmen),
        "levelType": "ObjectiveType",
        "levelReward": 0,
        "objectives": [{"objectiveDetail": "Save the hostages", "objectiveIndex": 1}],
        "enemies": [{"ref": "l18" + g[0], "component": "EnemyBase"} for g in gunmen],
    }
    script_fields = {
        "fireObjs": [{"ref": f"l18Fire{i}"} for i in range(4)],
        "molotovObj": {"ref": "l18Molotov"},
        "breakablePipObjs": [{"ref": f"l18Pipe{i}"} for i in range(3)],
        "waterStreams": [{"ref": f"l18Water{i}"} for i in range(4)],
        "smokeObjs": [{"ref": f"l18Smoke{i}"} for i in range(3)],
    }
    script = Script([
        "The grain store (campaign level 18, hostages) played headless on the HUD: the",
        "briefing's start button and the sights up, the yard's two gunmen taken from the start,",
        "then the stick forward into the hostages' zone, which brings the molotov; the hint",
        "screen's buttons give the HUD back, and bursts at the water pipe break it before the",
        "fire reaches the hostages.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    script.take_in_turn(eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, at in gunmen])
    script.look_at(eye, world(origin, [0, eye[1] - origin[1], 10]))
    script.walk(stand[2] - start[2])
    script.at += 2.5  # the molotov flies and the fires catch
    script.act(script.at, do="tap", object=HINT)
    script.act(script.at + 0.5, do="tap", object=GOT_IT)
    script.at += 1.0
    eye = world(origin, [stand[0], stand[1] - 1 + EYE_HEIGHT, stand[2]])
    pipe = world(origin, pipes[1])
    script.look_at(eye, [pipe[0], pipe[1] - PIPE_AIM_BELOW, pipe[2]])
    script.bursts(6, hold=HOLD, reload_after=False)
    root = level_root(18, origin, controller, children)
    root["objects"][0]["components"].append({"type": "HostageLevelScript", "fields": script_fields})
    return root, script


SQUAD_HEIGHTS = [1.2, 0.9] * 5  # the rail cutting's squad: heads, then chests
GUIDED_PITCH_DOWN, GUIDED_MAGAZINES = 5, 20
GUIDED_FAN = [-1, 1]  # degrees off the road of each pair of bursts
LEVELS = {14: level14, 15: level15, 16: level16, 17: level17, 18: level18, 19: level19,
          20: level20}
# --- the levels of the first environment, kept in the gameplay scene --------------------------
#
# Levels 2 to 6 stand in the gameplay scene itself, where the menus' checks and the session's
# tests find them by path; their roots are written in place into assets/scenes/GamePlay.json.

NORTH = [0, 0, 60]  # segment 0: levels 1 to 5
USE = "Canvas/HUD/Controls/UseButton"
BOMB = "Canvas/HUD/Controls/BombButton"
STICK = "Joystick"
# Soldiers are aimed this high above their feet: the first rounds of a burst take the hips and
# the kick carries the rest up the chest.
SOLDIER_AIM_HEIGHT = 0.9
# Aimed at the neck, the kick carries a burst into the head.
HEAD_AIM_HEIGHT = 1.3
# Time the stick held forward takes to carry the player one metre, with some to spare.
WALK_SECONDS_PER_METRE = 0.5


def atmosphere(fog_start=30, fog_end=120, fog=(0.62, 0.68, 0.74, 1), ambient=(0.38, 0.4, 0.44, 1)):
    return {"name": "SceneAtmosphere", "components": [{"type": "SceneAtmosphere", "fields": {
        "fog": True, "fogFalloff": "Linear", "fogColor": list(fog), "fogStart": fog_start,
        "fogEnd": fog_end, "ambientLight": list(ambient)}}]}


def lamp(name, position, intensity=0.6, reach=20):
    return {"name": name, "position": position, "components": [{"type": "Light", "fields": {
        "type": "Point", "intensity": intensity, "range": reach}}]}


def posted_soldier(name, ident, position, yaw, damage=2, hp=70, eye=None):
    """A rifleman of the player's enemies who holds his post: he sees the player across the
    whole level (his shooting range reaches every corner of it), so he stands and fires in
    bursts rather than closing in."""
    return {"name": name, "id": ident, "template": "npc/Soldier", "position": position,
            "rotation": [0, yaw, 0],
            "components": [
                {"type": "NpcAI", "fields": {"listenRange": 0, "shootRange": 45,
                                             "attackRange": 50, "delayShootTime": 1.5,
                                             "randShotDelay": 1.5}
                 | ({"eyeHeight": eye} if eye else {})},
                {"type": "NpcAttack", "fields": {"damage": damage, "inaccuracy": 0.6}},
                {"type": "CharacterDamage", "fields": {"hitPoints": hp}},
            ]}


def stairs(name, x, z0, steps, rise, run, width, color, tag="Stone"):
    """Solid steps climbing along +z from z0: step i is a block (i + 1) rises high."""
    return [box(f"{name}{i}", [x, rise * (i + 1) / 2, z0 + run * (i + 0.5)],
                [width, rise * (i + 1), run], color, tag) for i in range(steps)]


def level2():
    """The radar outpost: a walled yard below a guard house; the radar lies on the table at the
    start, and four riflemen hold the yard."""
    origin = NORTH
    start = [0, 1, -18]
    table = [0, -16.6]
    radar = [table[0], 0.9 + 0.1, table[1]]
    soldiers = [
        ("Rifleman1", [-6, 0, -2], 180),
        ("Rifleman2", [5, 0, 0], 180),
        ("Rifleman3", [-3, 0, 5], 180),
        ("Rifleman4", [3, 0, 7], 180),
    ]
    children = compound("l2", 30, 44, "#6b6450", "#857b66", floor_tag="Dirt")
    # The guard house across the north end, its doorway facing the yard.
    children += wall_x("GuardHouseSouth", -9, 9, 15.5, "#7d7363", gaps=[(0, 2.4)])
    children += wall_z("GuardHouseWest", 15.5, 22, -9, "#7d7363")
    children += wall_z("GuardHouseEast", 15.5, 22, 9, "#7d7363")
    children += [
        box("GuardHouseRoof", [0, 3.1, 18.75], [18.5, 0.2, 6.9], "#5a4f45", "Wood"),
        box("Table", [table[0], 0.45, table[1]], [1.2, 0.9, 0.6], "#6e5235", "Wood"),
        # Cover in the yard, beside the riflemen's lines of fire rather than across them.
        box("SandbagsWest", [-9, 0.4, -2], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("SandbagsEast", [8, 0.4, 1], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        crate("CrateA", -11, 10, 1.2),
        crate("CrateB", 11, 12, 1.2),
        crate("CrateC", 12, -8),
        box("WaterTrough", [-11, 0.3, -6], [1, 0.6, 3], "#5c6a70", "Metal"),
        box("Watchpost", [-12.5, 1.5, 19], [3, 3, 3], "#6f665a", "Stone"),
        sun(52, 35),
        lamp("YardLamp", [0, 4, 8]),
        atmosphere(35, 130),
        point("PlayerStart", "l2Start", start),
        {"name": "RadarUnit", "id": "l2Radar", "template": "props/RadarUnit", "position": radar},
    ]
    for name, at, yaw in soldiers:
        children.append(posted_soldier(name, "l2" + name, at, yaw))
    controller = {
        "missionDetails": "Recover the radar unit, then hold the valley.",
        "hintText": "The radar shows every enemy on the map.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l2Start"},
        "totalEnemiesCount": len(soldiers),
        "levelType": "enemiesType",
        "levelReward": 600,
        "objectiveParent": {"ref": "l2Radar"},
        "objectToShowOnCanvas": {"ref": "l2Radar"},
        "objectives": [
            {"objectiveDetail": "Pick up the radar", "objectiveIndex": 1},
            {"objectiveDetail": f"Eliminate all {len(soldiers)} enemies", "objectiveIndex": 2},
        ],
    }
    script = Script([
        "The radar outpost (campaign level 2) played headless on the HUD: the briefing's start",
        "button, the sights up, a look down at the radar unit on the table and the use button;",
        "then for each rifleman, nearest first, a look drag that brings him under the sights and",
        "bursts on the fire button, a reload after each. The radar is taken, every rifleman",
        "falls and the mission is won.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    script.look_at(eye, world(origin, radar))
    script.act(script.at + 0.3, do="tap", object=USE)
    script.at += 0.5
    order = sorted(soldiers, key=lambda s: math.dist(s[1], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], SOLDIER_AIM_HEIGHT, at[2]]) for name, at, yaw in order])
    root = level_root(2, origin, controller, children)["objects"][0]
    root["shown"] = False
    return root, script


def water(name, centre, size, surface_color="#3f6f86"):
    """Still water: the volume the player wades in (its top is the surface) and the surface
    seen from above, which stops nothing."""
    x, y, z = centre
    return [
        {"name": name, "position": centre, "tag": "Water", "layer": 1,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": size}},
                        {"type": "WaterZone"}]},
        box(name + "Surface", [x, y + size[1] / 2 - 0.05, z], [size[0], 0.02, size[2]],
            surface_color, "Water", collider=False, layer=1),
    ]


def level3():
    """The canal crossing: a yard cut in two by a canal with one bridge; three riflemen hold
    the far side, and the extraction point lies past the bridge against the south wall."""
    origin = NORTH
    start = [0, 1, 18]
    extraction = [0, 0, -19.5]
    soldiers = [
        ("Rifleman1", [-5, 0, 0], 0),
        ("Rifleman2", [5, 0, -2], 0),
        ("Rifleman3", [-3, 0, -5], 0),
    ]
    # The yard's walls; its floor is two banks on either side of the canal (z 4 to 8).
    children = compound("l3", 30, 44, "#6a6a5c", "#7f7a6c", floor_tag="Stone")[1:]
    children += [
        box("NorthBank", [0, -0.5, 15], [30, 1, 14], "#6a6a5c", "Stone"),
        box("SouthBank", [0, -0.5, -9], [30, 1, 26], "#6a6a5c", "Dirt"),
        box("CanalBed", [0, -1.5, 6], [30, 1, 4], "#4f5548", "Dirt"),
        box("Bridge", [0, -0.1, 6], [4, 0.2, 5], "#6e5235", "Wood"),
        box("BridgeRailWest", [-2.1, 0.5, 6], [0.2, 1, 5], "#5a4430", "Wood"),
        box("BridgeRailEast", [2.1, 0.5, 6], [0.2, 1, 5], "#5a4430", "Wood"),
    ]
    children += water("Canal", [0, -0.6, 6], [30, 0.8, 4])
    # A loading dock with its steps on the near bank, and cover on the far one.
    children += stairs("DockSteps", -10, 10, 4, 0.25, 0.4, 2.4, "#77705f")
    children += [
        box("Dock", [-10, 0.5, 13.6], [6, 1, 2], "#77705f", "Stone"),
        box("ShedWall", [10, 1.5, 19], [6, 3, 0.5], "#7d7363", "Stone"),
        box("ShedRoof", [10, 3.1, 17.5], [6.5, 0.2, 3.5], "#5a4f45", "Metal"),
        box("SandbagsWest", [-9, 0.4, -3], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("SandbagsEast", [9, 0.4, -7], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        crate("CrateA", 11, -14, 1.2),
        crate("CrateB", -11, -15),
        box("Container", [-10, 1.3, -19], [5, 2.6, 2.4], "#4d6a7a", "Metal"),
        sun(40, 200, 0.8),
        lamp("BridgeLamp", [0, 4, 6], 0.5, 18),
        atmosphere(25, 100, fog=(0.58, 0.64, 0.68, 1), ambient=(0.34, 0.37, 0.42, 1)),
        point("PlayerStart", "l3Start", start),
        {"name": "Extraction", "id": "l3Extraction", "position": extraction,
         "components": [
             {"type": "Collider", "fields": {"isTrigger": True, "size": [4, 4, 4]}},
             {"type": "ObjectiveTrigger", "fields": {"objectiveIndex": 1,
                                                      "particleEffect": {"ref": "l3Flare"}}}],
         "children": [box("Flare", [0, 0.05, 0], [1.5, 0.1, 1.5], "#d0562a", collider=False)
                      | {"id": "l3Flare"}]},
    ]
    for name, at, yaw in soldiers:
        children.append(posted_soldier(name, "l3" + name, at, yaw))
    controller = {
        "missionDetails": "Reach the extraction point and leave no one behind.",
        "hintText": "The extraction point is past the bridge.",
        "startRotationAngles": [0, 180, 0],
        "playerStartingPosition": {"ref": "l3Start"},
        "totalEnemiesCount": len(soldiers),
        "levelType": "bothType",
        "levelReward": 700,
        "objectives": [
            {"objectiveDetail": "Reach the extraction point", "objectiveIndex": 1},
            {"objectiveDetail": f"Eliminate all {len(soldiers)} enemies", "objectiveIndex": 2},
        ],
    }
    script = Script([
        "The canal crossing (campaign level 3) played headless on the HUD: the briefing's start",
        "button and the sights up; from the near bank, for each rifleman on the far one, nearest",
        "first, a look drag that brings him under the sights and bursts on the fire button, a",
        "reload after each; then a look back down the yard and the stick held forward over the",
        "bridge into the extraction point. Both objectives are done and the mission is won.",
    ])
    script.start(180)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    order = sorted(soldiers, key=lambda s: math.dist(s[1], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], SOLDIER_AIM_HEIGHT, at[2]]) for name, at, yaw in order],
        rounds=(BURSTS, BURSTS // 2, BURSTS // 2))
    script.look_at(eye, world(origin, [start[0], eye[1], extraction[2]]))
    script.act(script.at, do="joystick", name=STICK, value=[0, 1])
    script.at += WALK_SECONDS_PER_METRE * (start[2] - extraction[2])
    script.act(script.at, do="joystick", name=STICK, value=[0, 0])
    script.at += 0.5
    root = level_root(3, origin, controller, children)["objects"][0]
    root["shown"] = False
    return root, script


def level4():
    """The firing range: a long hall watched from a raised firing platform; five riflemen stand
    down range behind waist-high barriers, so a shot at the body mostly meets the barrier and
    the head is what shows."""
    origin = NORTH
    platform_top = 1.0
    start = [0, platform_top + 1, -20]
    # Each rifleman with the barrier a metre in front of him (towards the platform).
    soldiers = [
        ("Target1", [-6, 0, -8]),
        ("Target2", [6, 0, -6]),
        ("Target3", [0, 0, -4]),
        ("Target4", [-4, 0, -1]),
        ("Target5", [4, 0, 1]),
    ]
    children = compound("l4", 24, 50, "#5e5f5a", "#7c7a72", floor_tag="Stone", height=4.0)
    children += [
        box("FiringPlatform", [0, platform_top / 2, -21.5], [10, platform_top, 5], "#6e5235",
            "Wood"),
        box("PlatformRail", [-3.5, platform_top + 0.5, -19.1], [3, 1, 0.1], "#444a4f", "Metal"),
        box("Ceiling", [0, 4.1, -21.5], [24, 0.2, 7], "#55514b", "Stone"),
    ]
    # Steps down from the platform's east end to the range floor.
    for i in range(5):
        height = platform_top * (5 - i) / 6
        children.append(box(f"Step{i}", [5.0 + 0.5 * (i + 0.5), height / 2, -21.5],
                            [0.5, height, 3], "#6e5235", "Wood"))
    for i, (name, at) in enumerate(soldiers):
        children.append(box(f"Barrier{i + 1}", [at[0], 0.6, at[2] - 1], [2.2, 1.2, 0.4],
                            "#707a80", "Metal"))
    children += [
        box("SideScreenWest", [-9, 1.5, 12], [0.4, 3, 6], "#7a6f5f", "Wood"),
        box("SideScreenEast", [9, 1.5, 14], [0.4, 3, 6], "#7a6f5f", "Wood"),
        box("Backstop", [0, 1.5, 22], [20, 3, 1.5], "#8a7d5c", "Dirt"),
        lamp("RangeLampNear", [0, 3.6, -10], 0.7, 18),
        lamp("RangeLampFar", [0, 3.6, 8], 0.7, 18),
        sun(60, 15, 0.5),
        atmosphere(30, 90, fog=(0.5, 0.52, 0.55, 1), ambient=(0.3, 0.31, 0.34, 1)),
        point("PlayerStart", "l4Start", start),
    ]
    for name, at in soldiers:
        # He looks over his barrier.
        children.append(posted_soldier(name, "l4" + name, at, 180, damage=1, hp=60, eye=1.6))
    controller = {
        "missionDetails": "Sniper training: only clean head shots count.",
        "hintText": "Aim for the head: three of the five must be head shots.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l4Start"},
        "totalEnemiesCount": len(soldiers),
        "levelType": "enemiesType",
        "levelReward": 800,
        "isHeadshot": True,
        "headShotCount": 3,
        "objectives": [{"objectiveDetail": "Kill 5 enemies, at least 3 with head shots",
                        "objectiveIndex": 1}],
    }
    script = Script([
        "The firing range (campaign level 4) played headless on the HUD: the briefing's start",
        "button and the sights up; from the firing platform, for each rifleman down range,",
        "nearest first, a look drag that brings his neck under the sights above his barrier and",
        "bursts on the fire button (the kick carries them into the head), a reload after each.",
        "Every rifleman falls, enough of the rounds are head shots and the mission is won.",
    ])
    script.start(0)
    eye = world(origin, [start[0], platform_top + EYE_HEIGHT, start[2]])
    order = sorted(soldiers, key=lambda s: math.dist(s[1], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], HEAD_AIM_HEIGHT, at[2]]) for name, at in order],
        rounds=(BURSTS, BURSTS // 2, BURSTS // 2))
    root = level_root(4, origin, controller, children)["objects"][0]
    root["shown"] = False
    return root, script


def walk(script, eye, frm, to, spare=0.0):
    """Turns the view from `frm` towards `to` (local x, z on the floor) and holds the stick
    forward for the time the distance takes, with `spare` seconds more (into a wall, say)."""
    script.look_at([eye[0] + frm[0], eye[1], eye[2] + frm[1]],
                   [eye[0] + to[0], eye[1], eye[2] + to[1]])
    script.act(script.at, do="joystick", name=STICK, value=[0, 1])
    script.at += WALK_SECONDS_PER_METRE * math.dist(frm, to) + spare
    script.act(script.at, do="joystick", name=STICK, value=[0, 0])
    script.at += 0.6


def level5():
    """The fuel depot: a yard before a walled depot whose three guards keep inside; two gunmen
    watch the yard from behind sandbags. The charge lies by the start, the plant zone against
    the depot's south wall; the blast brings the guards down."""
    origin = NORTH
    start = [0, 1, -10]
    bomb = [3, 0.3, -10]
    zone = [3, 0, 10]
    gunmen = [
        ("WestGunman", [-11, 0, 2], 150),
        ("EastGunman", [12, 0, -1], 225),
    ]
    guards = [("Guard1", [-2, 0, 16]), ("Guard2", [3, 0, 18]), ("Guard3", [7, 0, 15])]
    children = compound("l5", 40, 44, "#625e52", "#7f776a", floor_tag="Dirt")
    # The depot: x -6 to 12, z 11.5 to 20.5, its doorway in the east wall, away from the yard.
    children += wall_x("DepotSouth", -6, 12, 11.75, "#8a8272", thickness=0.5, height=4)
    children += wall_x("DepotNorth", -6, 12, 20.25, "#8a8272", thickness=0.5, height=4)
    children += wall_z("DepotWest", 11.5, 20.5, -6.25, "#8a8272", height=4)
    children += wall_z("DepotEast", 11.5, 20.5, 12.25, "#8a8272", gaps=[(18, 2.4)], height=4)
    children += [
        box("DepotRoof", [3, 4.1, 16], [19, 0.2, 9.5], "#5a4f45", "Metal"),
        box("FuelTankA", [-3, 1.2, 14], [2.4, 2.4, 2.4], "#8c3b2e", "Metal"),
        box("FuelTankB", [1, 1.2, 14], [2.4, 2.4, 2.4], "#8c3b2e", "Metal"),
        box("SandbagsWest", [-10, 0.4, 0.6], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        box("SandbagsEast", [10.8, 0.4, -2.2], [3, 0.8, 0.8], "#8c7d5c", "Dirt"),
        crate("CrateA", -15, -14, 1.2),
        crate("CrateB", 17, 9),
        box("Puddle", [-8, 0.01, -16], [4, 0.02, 3], "#3f5a66", "Water", collider=False),
        box("PumpHut", [16, 1.5, 4], [4, 3, 4], "#6f665a", "Stone"),
        sun(45, 300, 0.85),
        lamp("DepotLamp", [3, 3.6, 16], 0.6, 14),
        lamp("YardLamp", [3, 4, 0], 0.5, 20),
        atmosphere(30, 110),
        point("PlayerStart", "l5Start", start),
        {"name": "Bomb", "id": "l5Bomb", "position": bomb,
         "components": [{"type": "Collider", "fields": {"size": [0.5, 0.5, 0.5]}},
                        {"type": "BombPickupTrigger"},
                        {"type": "MeshView", "fields": {"primitive": "Box", "materials": [
                            {"name": "charge", "color": "#2f3a2a"}]}}],
         "scale": [0.5, 0.5, 0.5]},
        # The plant zone comes first of the level's zone triggers: it is the one that counts.
        {"name": "PlantZone", "id": "l5PlantZone", "position": zone,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [4, 4, 4]}},
                        {"type": "MissionZoneTrigger", "fields": {"isPlantBombLevel": True}}]},
        {"name": "PlantedBomb", "id": "l5PlantedBomb", "position": zone, "shown": False,
         "children": [box("Charge", [0, 0.15, 0.8], [0.5, 0.3, 0.4], "#2f3a2a",
                          collider=False)]},
        {"name": "BombParticles", "id": "l5BombParticles", "position": zone, "shown": False},
        {"name": "RangeTrigger", "id": "l5RangeTrigger", "position": start,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [8, 3, 4]}},
                        {"type": "MissionZoneTrigger"}]},
    ]
    for name, at, yaw in gunmen:
        children.append(gunman(name, "l5" + name, "npc/HitScanStationary", at, yaw, hp=50,
                               strength=1))
    for name, at in guards:
        children.append({"name": name, "id": "l5" + name, "template": "npc/Soldier",
                         "position": at, "rotation": [0, 90, 0],
                         "components": [{"type": "NpcAI", "fields": {"listenRange": 0}}]})
    controller = {
        "missionDetails": "Carry the charge to the fuel depot and bring it down.",
        "hintText": "Plant the bomb in the marked zone, then run.",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l5Start"},
        "activationTrigger": {"ref": "l5RangeTrigger"},
        "totalEnemiesCount": len(gunmen) + len(guards),
        "levelType": "ObjectiveType",
        "levelReward": 0,
        "plantedBomb": {"ref": "l5PlantedBomb"},
        "bombParticles": {"ref": "l5BombParticles"},
        "enemies": [{"ref": "l5" + g[0], "component": "EnemyBase"} for g in gunmen],
        "objectives": [
            {"objectiveDetail": "Pick up the bomb", "objectiveIndex": 1},
            {"objectiveDetail": "Plant it at the fuel depot and get clear", "objectiveIndex": 2},
        ],
    }
    script = Script([
        "The fuel depot (campaign level 5) played headless on the HUD: the briefing's start",
        "button and the sights up; from the start, each gunman under the sights in turn and",
        "bursts on the fire button; then the stick: into the charge by the start, up the yard",
        "into the plant zone against the depot's wall, the bomb button, and back down the yard",
        "before the countdown ends. The blast brings the guards down and the level is cleared.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    order = sorted(gunmen, key=lambda g: math.dist(g[1], start))
    script.take_in_turn(
        eye, [world(origin, [at[0], AIM_HEIGHT, at[2]]) for name, at, yaw in order],
        rounds=(BURSTS, BURSTS // 2, BURSTS // 2))
    base = [eye[0] - start[0], eye[1], eye[2] - start[2]]  # local x, z to world
    walk(script, base, (start[0], start[2]), (bomb[0] + 0.5, bomb[2]))
    walk(script, base, (bomb[0] + 0.5, bomb[2]), (zone[0], zone[2] + 1.5), spare=2)
    script.act(script.at + 0.5, do="tap", object=BOMB)
    script.at += 1.0
    walk(script, base, (zone[0], zone[2] + 1.5), (zone[0], zone[2] - 12))
    script.at += 20  # the countdown, the blast and the cleared level
    script.act(script.at, do="tap", object=AIM)
    root = level_root(5, origin, controller, children)["objects"][0]
    root["shown"] = False
    root["components"].append({"type": "SoundSource", "fields": {
        "clip": "bombBlast", "playOnEnable": False, "positionalBlend": 1}})
    return root, script


NORTH_EAST_SIDE = [60, 0, 60]  # segments 0 and 1: level 6
HINT = "Canvas/HintMenu/HintButton"
HINT_GOT_IT = "Canvas/HintMenu/HintDetails/GotItButton"


def level6():
    """The warehouse: gunmen hold the yard before a warehouse where the hostages are kept
    behind a row of fire traps under a water pipe. Walking in, the player sees the molotov
    thrown; the pipe, shot through, puts the fires out."""
    origin = NORTH_EAST_SIDE
    start = [0, 1, -10]
    zone = [0, 0, 5]
    gunmen = [
        ("YardGunman", "npc/HitScanStationary", [-8, 0, -6], 125),
        ("DoorGunman", "npc/HitScanStationary", [7, 0, -5], 235),
        ("CrateGunman", "npc/HitScanHider", [-3.5, 0, -5], 160),
    ]
    tactical_post = [5, 0, -7]
    children = compound("l6", 28, 36, "#5c5a52", "#7a7468", floor_tag="Stone", height=5.0)
    # The warehouse: z -3 to 17 inside the yard's walls, a wide doorway facing the start.
    children += wall_x("WarehouseFront", -14, 14, -3, "#6f6a60", gaps=[(0, 4)], height=5.0)
    children += [
        box("WarehouseRoof", [0, 5.1, 7.5], [28, 0.2, 21], "#4f4a44", "Metal"),
        box("Cage", [0, 1.2, 12], [6, 2.4, 0.1], "#3c3f42", "Metal", collider=False),
        box("HostageA", [-1.5, 0.8, 12.8], [0.5, 1.6, 0.4], "#b08a60", "Flesh",
            collider=False),
        box("HostageB", [0, 0.8, 12.8], [0.5, 1.6, 0.4], "#9a7a5a", "Flesh", collider=False),
        box("HostageC", [1.5, 0.8, 12.8], [0.5, 1.6, 0.4], "#a88268", "Flesh",
            collider=False),
        box("PipeLine", [0, 3.0, 8], [12, 0.25, 0.25], "#5f6b73", "Metal", collider=False),
        box("ShelvesWest", [-11, 1.5, 8], [2, 3, 10], "#6e5235", "Wood"),
        box("ShelvesEast", [11, 1.5, 8], [2, 3, 10], "#6e5235", "Wood"),
        crate("YardCrateA", -5, -5, 1.2),
        crate("YardCrateB", 9, -8),
        box("Truck", [-9, 1.2, -12], [2.5, 2.4, 5], "#4a5a3a", "Metal"),
        sun(40, 25, 0.85),  # from behind the start, onto the warehouse front
        lamp("WarehouseLamp", [0, 4.5, 8], 0.7, 16),
        atmosphere(20, 90, fog=(0.55, 0.56, 0.58, 1), ambient=(0.3, 0.31, 0.34, 1)),
        point("PlayerStart", "l6Start", start),
        # The hostage zone comes first of the level's zone triggers: it is the one that counts.
        {"name": "HostageZone", "id": "l6Zone", "position": zone,
         "components": [{"type": "Collider", "fields": {"isTrigger": True, "size": [6, 4, 4]}},
                        {"type": "MissionZoneTrigger", "fields": {"isHostageLevel": True}}]},
        {"name": "Molotov", "id": "l6Molotov", "position": [-8, 4, 14], "shown": False,
         "components": [{"type": "RigidBody", "fields": {"kinematic": True}},
                        {"type": "Collider", "fields": {"size": [0.2, 0.3, 0.2]}}],
         "children": [box("Bottle", [0, 0, 0], [0.2, 0.3, 0.2], "#6a8a3a", "Glass",
                          collider=False)]},
    ]
    for i in range(4):
        children.append({"name": f"Fire{i}", "id": f"l6Fire{i}",
                         "position": [-1.5 + i, 0, 10], "shown": False,
                         "children": [box("Flames", [0, 0.5, 0], [0.8, 1, 0.8], "#e0702a",
                                          collider=False)]})
    for i in range(3):
        children.append({"name": f"Pipe{i}", "id": f"l6Pipe{i}", "position": [-1 + i, 3, 8],
                         "tag": "Metal",
                         "components": [{"type": "Collider", "fields": {"size": [1, 1, 1]}},
                                        {"type": "PipeHitRelay"},
                                        {"type": "MeshView", "fields": {
                                            "primitive": "Box", "materials": [
                                                {"name": "pipe", "color": "#6f7b84"}]}}],
                         "scale": [1, 0.3, 0.3]})
    for i in range(4):
        children.append({"name": f"Water{i}", "id": f"l6Water{i}",
                         "position": [-1 + i, 2.5, 8], "shown": False,
                         "children": [box("Stream", [0, -1.25, 0], [0.15, 2.5, 0.15],
                                          "#5a8fb0", "Water", collider=False)]})
    for i in range(3):
        children.append({"name": f"Smoke{i}", "id": f"l6Smoke{i}", "position": [-1 + i, 3, 8],
                         "shown": False})
    children.append({"name": "RangeTrigger", "id": "l6RangeTrigger", "position": start,
                     "components": [
                         {"type": "Collider", "fields": {"isTrigger": True, "size": [8, 3, 4]}},
                         {"type": "MissionZoneTrigger"}]})
    for name, template, at, yaw in gunmen:
        children.append(gunman(name, "l6" + name, template, at, yaw, hp=50, strength=1))
    # A tactical soldier keeps the yard's east side: he runs to his post when alerted, fires on
    # the move between two marks and falls back behind the truck-side crate.
    children += [
        point("TacticalPost", "l6TacticalPost", tactical_post),
        point("TacticalCover", "l6TacticalCover", [10, 0, -9.5]),
        point("TacticalMove1", "l6TacticalMove1", [6, 0, -7]),
        point("TacticalMove2", "l6TacticalMove2", [4, 0, -7]),
        soldier("YardTactical", "l6YardTactical", "Tactical", tactical_post, 225,
                AlertPoints=["l6TacticalPost"], CoverPoints=["l6TacticalCover"],
                MoveWhileFire=["l6TacticalMove1", "l6TacticalMove2"]),
    ]
    # How he times his cover: hide or fire, crouch or stand, and the pauses between (seconds).
    children[-1]["components"][0]["fields"].update({
        "AlertTime": 1, "Hide_And_Fire": [1, 0], "Up_Down": [1], "AttackDelay": [2, 3],
        "CoverDelay": [2, 3], "FireTime": [2, 4]})
    controller = {
        "missionDetails": "Free the hostages held in the warehouse.",
        "hintText": "Shoot the water pipe above the hostages to put the fire out!",
        "startRotationAngles": [0, 0, 0],
        "playerStartingPosition": {"ref": "l6Start"},
        "activationTrigger": {"ref": "l6RangeTrigger"},
        "totalEnemiesCount": len(gunmen) + 1,
        "levelType": "ObjectiveType",
        "levelReward": 0,
        "enemies": [{"ref": "l6" + g[0], "component": "EnemyBase"} for g in gunmen],
        "objectives": [{"objectiveDetail": "Save the hostages", "objectiveIndex": 1}],
    }
    script = Script([
        "The warehouse (campaign level 6) played headless on the HUD: the briefing's start",
        "button and the sights up; from the start, each gunman of the yard under the sights in",
        "turn and bursts on the fire button; then the stick straight ahead through the doorway",
        "into the hostage zone. The molotov flies and the fires catch; the hint's buttons bring",
        "the HUD back, and the fire button held on the water pipe breaks it. The fires go out.",
    ])
    script.start(0)
    eye = world(origin, [start[0], start[1] - 1 + EYE_HEIGHT, start[2]])
    targets = [(at, AIM_HEIGHT) for name, template, at, yaw in gunmen]
    targets.append((tactical_post, SOLDIER_AIM_HEIGHT))
    order = sorted(targets, key=lambda g: math.dist(g[0], start))
    for sweep in (BURSTS, BURSTS // 2):  # the rifle's rounds last for two
        for at, height in order:
            script.look_at(eye, world(origin, [at[0], height, at[2]]))
            script.bursts(sweep, hold=HOLD)
    base = [eye[0] - start[0], eye[1], eye[2] - start[2]]
    # The stick held forward into the zone: the molotov stops the walk and hides the HUD, so
    # the stick is let go once the hint's confirm button has brought the HUD back.
    script.look_at(eye, world(origin, [zone[0], eye[1] - origin[1], zone[2]]))
    script.act(script.at, do="joystick", name=STICK, value=[0, 1])
    script.at += WALK_SECONDS_PER_METRE * (zone[2] - start[2]) + 3.0
    script.act(script.at, do="tap", object=HINT)
    script.act(script.at + 0.5, do="tap", object=HINT_GOT_IT)
    script.act(script.at + 0.5, do="joystick", name=STICK, value=[0, 0])
    script.at += 1.0
    # The player stops as his capsule crosses the zone's near edge (the walk is let go there):
    # the pipe is looked at from that spot.
    stop = world(origin, [zone[0], eye[1] - origin[1], zone[2] - 2.15])
    pipe = world(origin, [0, 3, 8])
    script.look_at(stop, pipe)
    script.act(script.at, do="press", object=FIRE)
    script.act(script.at + 2.5, do="release", object=FIRE)
    script.at += 10  # the fires go out and the rescue is complete
    script.act(script.at, do="tap", object=AIM)
    root = level_root(6, origin, controller, children)["objects"][0]
    root["shown"] = False
    root["components"].append({"type": "HostageLevelScript", "fields": {
        "fireObjs": [{"ref": f"l6Fire{i}"} for i in range(4)],
        "molotovObj": {"ref": "l6Molotov"},
        "breakablePipObjs": [{"ref": f"l6Pipe{i}"} for i in range(3)],
        "waterStreams": [{"ref": f"l6Water{i}"} for i in range(4)],
        "smokeObjs": [{"ref": f"l6Smoke{i}"} for i in range(3)],
    }})
    return root, script


def scene_level(number):
    """The level root of that number as the gameplay scene holds it."""
    scene = json.loads(SCENE.read_text())
    levels = next(o for o in scene["objects"] if o["name"] == "Levels")
    return next(l for l in levels["children"] if l["name"] == f"Level{number}")


def child_at(root, name):
    return next(c for c in root["children"] if c["name"] == name)["position"]


def level8_script():
    """The gate and the server terminal (level 8, kept in the scene as it was laid out)."""
    root = scene_level(8)
    start = child_at(root, "PlayerStart")
    gate_terminal = child_at(root, "GateTerminal")
    server = child_at(root, "ServerTerminal")
    script = Script([
        "Level 8 (the gate and the server terminal) won headless on the HUD: the briefing's",
        "start button and the sights up, a walk up to the gate terminal and the unlock button",
        "held until the bar fills, then a turn to the server terminal across the yard, a walk",
        "into it and the button held again: both objectives done, the mission is won.",
    ])
    script.start(0)
    script.walk(gate_terminal[2] - 1.5 - start[2] + 0.5)
    script.act(script.at, do="press", object=UNLOCK)
    script.act(script.at + 2.2, do="release", object=UNLOCK)
    script.at += 2.5
    stand = [gate_terminal[0], start[1], gate_terminal[2] - 1.0]
    eye = [stand[0], stand[1] - 1 + EYE_HEIGHT, stand[2]]
    script.look_at(eye, [server[0], eye[1], server[2]])
    script.walk(math.dist([stand[0], stand[2]], [server[0], server[2]]))
    script.act(script.at, do="press", object=UNLOCK)
    script.act(script.at + 1.6, do="release", object=UNLOCK)
    script.at += 1.0
    return script


def level7_script():
    """The yard of three guards (level 7, kept in the scene as it was laid out)."""
    root = scene_level(7)
    start = child_at(root, "PlayerStart")
    guards = [child_at(root, f"Enemy{i}") for i in (2, 1, 3)]
    script = Script([
        "Level 7 (three guards in a yard, their backs to the entrance) won headless on the HUD:",
        "the briefing's start button and the sights up, then each guard in turn, the nearest",
        "first, brought under the sights with a look drag and taken with bursts before the",
        "others have turned; a second round for whoever still stands.",
    ])
    script.start(0)
    eye = [start[0], start[1] - 1 + EYE_HEIGHT, start[2]]
    for sweep in (4, 4):
        for at in guards:
            script.look_at(eye, [at[0], CLOSE_AIM_HEIGHT, at[2]])
            script.bursts(sweep, hold=HOLD, reload_after=False)
        script.act(script.at, do="tap", object=RELOAD)
        script.at += 2.2
    return script


# Levels laid out in the scene by hand before the generator, whose winning scripts it writes
# from their positions there.
SCENE_SCRIPTS = {7: level7_script, 8: level8_script}
SCENE_LEVELS = {2: level2, 3: level3, 4: level4, 5: level5, 6: level6}
SCENE = ROOT / "assets" / "scenes" / "GamePlay.json"


def splice_scene_levels(scene_text, roots):
    """The gameplay scene's text with the named level roots replaced, everything else as it
    stands (hand-laid lines included)."""
    lines = scene_text.split("\n")
    for number, root in roots.items():
        head = f'     "name": "Level{number}",'
        at = next(i for i, line in enumerate(lines) if line == head and lines[i - 1] == "    {")
        end = next(j for j in range(at, len(lines)) if lines[j] in ("    }", "    },"))
        body = ["    " + line for line in json.dumps(root, indent=1, ensure_ascii=False).split("\n")]
        body[-1] += lines[end][len("    }"):]
        lines[at - 1:end + 1] = body
    return "\n".join(lines)


def render(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    check = "--check" in argv
    outputs = {}
    for number, make in LEVELS.items():
        template, script = make()
        outputs[TEMPLATES / f"Level{number}.json"] = render(template)
        outputs[SCRIPTS / f"level{number}-won.jsonl"] = script.text()
    roots = {}
    for number, make in SCENE_LEVELS.items():
        roots[number], script = make()
        outputs[SCRIPTS / f"level{number}-won.jsonl"] = script.text()
    outputs[SCENE] = splice_scene_levels(SCENE.read_text(), roots)
    for number, make in SCENE_SCRIPTS.items():
        outputs[SCRIPTS / f"level{number}-won.jsonl"] = make().text()
    stale = []
    for path, text in outputs.items():
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        for path in stale:
            print(f"{path.relative_to(ROOT)}: not what scripts/make-levels.py writes; run it")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
