#!/usr/bin/env python3
"""Writes a seeded random input script (docs/script-format.md) for the soak run.

Usage: python3 scripts/soak.py SEED SECONDS > soak.jsonl

A player's hands without a plan: taps anywhere on the 1920x1080 headless screen (so every
button of the menus, the store, the level select and the HUD gets pressed sooner or later),
drags (looking around, the joystick), fingers held while others tap, keys, and the ad
networks answering in every way they can. The same seed gives the same script, so the run
it drives (headless runs are deterministic) is the same run.
"""
import json
import random
import sys

WIDTH, HEIGHT = 1920, 1080
KEYS = ["Space", "Enter", "Escape", "Tab", "W", "A", "S", "D", "R", "E", "Q", "F", "G", "1", "2",
        "3", "4"]
AD_ENDINGS = ["finish", "skip", "rewardAfterClose", "leaveApp"]
AD_FORMATS = ["banner", "interstitial", "reward video"]
VIDEO_OUTCOMES = ["Finished", "Skipped", "Failed"]


def point(rng):
    return [round(rng.uniform(0, WIDTH), 1), round(rng.uniform(0, HEIGHT), 1)]


def actions(rng, seconds):
    at = 0.5
    free_at = {finger: 0.0 for finger in range(1, 5)}  # when each finger is up again
    held = set()  # fingers left down while others tap
    while at < seconds:
        choice = rng.random()
        fingers = [f for f, t in free_at.items() if t <= at and f not in held]
        finger = rng.choice(fingers) if fingers else None
        if choice < 0.55 and finger:  # a tap
            up = at + rng.uniform(0.02, 0.3)
            free_at[finger] = up + 0.02
            yield at, {"do": "fingerDown", "finger": finger, "position": point(rng)}
            yield up, {"do": "fingerUp", "finger": finger}
        elif choice < 0.75 and finger:  # a drag
            position = point(rng)
            yield at, {"do": "fingerDown", "finger": finger, "position": position}
            t = at
            for _ in range(rng.randint(2, 12)):
                t += rng.uniform(0.02, 0.1)
                position = [round(min(max(position[0] + rng.uniform(-200, 200), 0), WIDTH), 1),
                            round(min(max(position[1] + rng.uniform(-120, 120), 0), HEIGHT), 1)]
                yield t, {"do": "fingerMove", "finger": finger, "position": position}
            yield t + 0.02, {"do": "fingerUp", "finger": finger}
            free_at[finger] = t + 0.04
        elif choice < 0.82:  # a finger held down for a while, or let go
            if held and (rng.random() < 0.5 or not finger):
                up = held.pop()
                free_at[up] = at + 0.02
                yield at, {"do": "fingerUp", "finger": up}
            elif finger:
                held.add(finger)
                yield at, {"do": "fingerDown", "finger": finger, "position": point(rng)}
        elif choice < 0.96:
            yield at, {"do": rng.choice(["pressKey", "holdKey", "releaseKey"]),
                       "key": rng.choice(KEYS)}
        elif choice < 0.98:
            yield at, {"do": "adEnding", "format": rng.choice(AD_FORMATS),
                       "end": rng.choice(AD_ENDINGS)}
        else:
            yield at, {"do": "videoEnding", "outcome": rng.choice(VIDEO_OUTCOMES)}
        at += rng.expovariate(1 / 0.4)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: soak.py SEED SECONDS")
    seed, seconds = int(sys.argv[1]), float(sys.argv[2])
    rng = random.Random(seed)
    print(f"// Soak input, seed {seed}, {seconds:g} s: python3 scripts/soak.py {seed} {seconds:g}")
    # Stable: a finger's own actions keep their order when two fall on the same time.
    for at, action in sorted(actions(rng, seconds), key=lambda item: item[0]):
        print(json.dumps({"at": round(at, 3), **action}))


if __name__ == "__main__":
    main()
